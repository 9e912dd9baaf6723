// Skeletal body: one model instance with its motion controls, model clock and per-mesh draw buffers.
#pragma once

#include "gfx/3dMatrix.h"
#include "platform/SkelRuntime.h"

#include <cstdint>
#include <memory>
#include <vector>

class C3dGrannyModelRes;
class CTexture;
class CTriBuffer;

// What one drawing of a body looks like.
struct SkelDrawSetup {
  C3dMatrix model{};          // turns and places the model in the world
  vector3d light{0, 1, 0};    // unit light vector in model space
  float lightScale = 128.0f;  // brightness = trunc(scale x (normal . light) + bias)
  float lightBias = 127.0f;
  uint8_t alpha = 255;
  bool useMeshMatrix = true;         // rigid meshes carry their bone's matrix
  CTexture* mesh1Texture = nullptr;  // replaces mesh 1's texture (the guild flag's emblem face)
  int watchMesh = -1;                // the mesh whose vertex 64 is reported back
};

class CSkelBody {
 public:
  static constexpr int kMaxMeshes = 30;
  static constexpr int kMotions = 20;

  CSkelBody();
  ~CSkelBody();
  CSkelBody(const CSkelBody&) = delete;
  CSkelBody& operator=(const CSkelBody&) = delete;

  // Takes the model of that name and makes this body's instance and
  // buffers; an earlier instance and its controls go. False without a model.
  bool Load(const char* modelName);
  void Release();
  bool HasModel() const { return m_instance != nullptr; }
  C3dGrannyModelRes* GetRes() const { return m_res; }
  int GetMeshCount() const { return static_cast<int>(m_meshes.size()); }

  // The model clock: reset to 0 at the current moment; advanced by the
  // real time since the last step times the factor, then the pose is built.
  void ResetClock();
  void Advance(float factor);
  float GetModelSeconds() const { return m_modelSeconds; }

  // Motions: a control of the motion (the old control reactivated when it
  // still runs); 0 when the model has no such motion.
  plat::SkelControlId Play(int motion, plat::SkelControlId control, int loopCount);
  void Stop(plat::SkelControlId control);
  // A control the runtime freed once all its loops had played.
  bool HasCompleted(plat::SkelControlId control) const;

  // Deforms and queues every mesh; false when nothing was drawn. With a
  // watched mesh drawn, *watched is its vertex 64 in model space.
  bool Draw(const C3dMatrix& view, const SkelDrawSetup& setup, vector3d* watched = nullptr);

 private:
  struct MeshBuffers {
    std::unique_ptr<CTriBuffer> tris;
    std::vector<plat::SkelPntVertex> verts;
  };

  C3dGrannyModelRes* m_res = nullptr;  // owned by the resource manager
  std::unique_ptr<plat::SkelInstance> m_instance;
  std::vector<MeshBuffers> m_meshes;
  uint32_t m_clockLast = 0;
  float m_modelSeconds = 0;
};

// The model matrix of a skeletal model: stood up by a quarter turn about x
// when its name holds "90" (else a half turn), turned by facing + 180
// degrees about y and moved to the position.
C3dMatrix SkelModelMatrix(const char* modelName, float facing, const vector3d& pos);
// A world direction carried into the model's frame by the inverse view, normalised.
vector3d SkelLightVector(const C3dMatrix& view, const vector3d& dir);
// A guild flag's light: the camera's view direction carried by the view matrix itself (as a point),
// normalised, so that the flag's face is lit by where the camera looks from, not by the weather.
vector3d SkelFlagLightVector(const C3dMatrix& view, const vector3d& viewDir);
