// Placed models: one lit, animated copy of an "rsm" model standing in the map, with its node tree.
#pragma once

#include "gfx/3dMatrix.h"
#include "gfx/KeyTrack.h"

#include <cstdint>
#include <memory>
#include <vector>

class C3dModelInstance;
class CGround;
class CRsmNode;
class CRsmRes;
class CTexture;
struct C3dMesh;

// One node of a placed model: the model node's mesh with this copy's
// matrices, lit face colours and ground tint.
class C3dNode {
 public:
  struct Face {
    uint8_t rgb[3][3];  // per corner: red, green, blue
    float uv[3][2];
  };

  virtual ~C3dNode() = default;
  virtual void Build(const CRsmNode& node);
  virtual void Light(const C3dMatrix& parent, const vector3d& dir, const float* diffuse, const float* ambient,
                     int shadeType);
  virtual void Draw(const C3dMatrix& parent, bool mirrored, bool clip);
  void SetFrame(int32_t time);
  void ExtendBounds(vector3d& lo, vector3d& hi, const C3dMatrix& parent) const;
  void TintFromGround(const C3dMatrix& combined, const CGround* ground);

  C3dModelInstance* m_owner = nullptr;
  const C3dMesh* m_mesh = nullptr;  // owned by the model resource
  int32_t m_numTextures = 0;
  std::vector<CTexture*> m_textures;  // owned by the texture manager
  std::vector<std::unique_ptr<C3dNode>> m_children;
  C3dMatrix m_matrix{};
  CPosKeyTrack m_posTrack;
  CRotKeyTrack m_rotTrack;
  CScaleKeyTrack m_scaleTrack;
  std::vector<Face> m_faces;
  std::vector<int32_t> m_tint;  // nine per face: red, green, blue of corners 0 to 2
};

class C3dModelInstance {
 public:
  static constexpr int kMaxMeshItems = 3000;

  C3dModelInstance() = default;
  ~C3dModelInstance() = default;
  C3dModelInstance(const C3dModelInstance&) = delete;
  C3dModelInstance& operator=(const C3dModelInstance&) = delete;

  // Builds the node tree from the model's first root node; false (nothing
  // built) for a model without nodes or with a node beyond the mesh limits.
  bool Build(const CRsmRes& model);
  void SetFrame(int32_t time);
  // One animation step per drawn frame.
  void AdvanceAnimation();
  // Lights the whole tree; the ground, when given, adds its cell light.
  void UpdateLighting(const vector3d& dir, const float* diffuse, const float* ambient, const CGround* ground);
  void Draw(const C3dMatrix& view, bool clip);
  // Rebuilds m_matrix when it is dirty.
  const C3dMatrix& GetMatrix();

  std::unique_ptr<C3dNode> m_root;
  vector3d m_pos{0, 0, 0};
  vector3d m_rot{0, 0, 0};
  vector3d m_scale{1, 1, 1};
  int32_t m_shadeType = 0;
  int32_t m_animTime = 0;
  int32_t m_animType = 2;
  int32_t m_animLength = 0;
  float m_animSpeed = 0.0f;
  C3dMatrix m_matrix{};
  vector3d m_pivot{0, 0, 0};
  int32_t m_matrixDirty = 1;
  float m_obbHalf[3] = {};
  vector3d m_obbCenter{0, 0, 0};
  vector3d m_obbAxis[3] = {};
  vector3d m_boundsMin{0, 0, 0};
  vector3d m_boundsMax{0, 0, 0};
  uint32_t m_frameStamp = 0;
  uint8_t m_alpha = 255;
  CRsmRes* m_model = nullptr;  // locked in the resource manager by whoever built the instance

 private:
  void ComputeBounds();
};
