// The camera of a stay and the world renderer: easing, shake, view matrix, frustum culling of the model tree.
#pragma once

#include "gfx/3dMatrix.h"

#include <cstdint>
#include <vector>

class CModelTree;
class CWorld;

// Sprite depth factors that follow the camera; sprite drawing reads them with the renderer's depth slopes
// (g_depthSlopeTan, g_depthSlopeCot), which the view sets too.
extern float g_depthStep;
extern float g_depthOffset;

struct Plane {
  float a, b, c, d;
};

// The attribute cell under the mouse as the game mode's input publishes it for the ground: its colour, and
// whether it is hidden or a cell the player cannot walk to.
struct HoverCell {
  int x = 0, y = 0;
  uint32_t color = 0;
  bool hidden = true;
};

class CView {
 public:
  explicit CView(CWorld* world);
  virtual ~CView();
  CView(const CView&) = delete;
  CView& operator=(const CView&) = delete;

  virtual void ResetCamera();
  virtual void BeforeDelete() {}
  virtual void Render();
  virtual void UpdateView();

  void AddAngle(float degrees) { m_targetAngle += degrees; }
  void StartShake(int active, int mode, float lateral, float distance, float latitude);
  void SetShakeAmplitudes(float lateral, float distance, float latitude);
  vector3d GetViewDirection() const;

  // Where the camera follows to while the world has no placed local player.
  void SetFollowPosition(const vector3d& pos) { m_follow = pos; }
  void SetLookAt(const vector3d& pos) { m_at = pos; }
  // The renderer's frustum slopes: depth over half width and over half
  // height, the x and y factors of the side planes (z - h x > 0 and so on).
  void SetFrustumSlopes(float h, float v) {
    m_slopeH = h;
    m_slopeV = v;
  }

  float m_targetLatitude = -45, m_targetAngle = 0, m_targetDistance = 300;
  float m_latitude = -45, m_angle = 0, m_distance = 300;
  vector3d m_at{0, 0, 0};
  vector3d m_follow{0, 0, 0};
  vector3d m_eye{0, 0, 0};
  C3dMatrix m_viewMatrix{};
  C3dMatrix m_invViewMatrix{};
  Plane m_planes[6] = {};
  std::vector<const CModelTree*> m_insideLeaves;
  std::vector<const CModelTree*> m_crossingLeaves;
  // Counts of the last Render, for tests and benchmarks.
  int m_modelsDrawn = 0;
  HoverCell m_hoverCell;
  static constexpr uint32_t kMarkedCellColor = 0xFEFF0000;

 private:
  void BuildFrustum();
  Plane ToWorld(const Plane& viewPlane) const;
  // -1 outside, 0 crossing, 1 inside.
  int ClassifyBox(const vector3d& centre, const vector3d& half) const;
  void CullNode(const CModelTree* node, int depth, bool inside);
  void DrawLeaf(const CModelTree* leaf, bool clip);
  // The hover cell and the session's marked cell on the ground.
  void DrawHighlights();

  float m_shakeLateral = 0, m_shakeDistance = 0, m_shakeLatitude = 0;
  int m_shakeActive = 0;
  uint32_t m_shakeStart = 0, m_shakeDuration = 0;
  bool m_shakeStepAllowed = true;
  vector3d m_up{0, 1, 0};
  float m_slopeH = 1.0f, m_slopeV = 0.75f;
  // The screen edges and the eye's plane in world space, for the ground's cells.
  Plane m_cellPlanes[5] = {};
  bool m_hasCellPlanes = false;
  CWorld* m_world;
};
