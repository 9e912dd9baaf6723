// Skeletal models "gr2": meshes, embedded textures, a model instance and the poses that draw one body part.
#pragma once

#include "gfx/3dMatrix.h"
#include "platform/SkelRuntime.h"
#include "res/Res.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C3dGrannyAnimBank;
class CTexture;

class C3dGrannyModelRes : public CRes {
 public:
  static constexpr int kMaxTriangles = 10000;

  C3dGrannyModelRes();
  ~C3dGrannyModelRes() override;

  CRes* Clone() const override { return new C3dGrannyModelRes; }
  bool Load(const char* path) override;
  void Reset() override;
  // Builds the model from a file image; path gives the model kind and names
  // the file in messages.
  bool LoadFromImage(const char* path, const uint8_t* data, size_t size);

  // Reactivates an existing control, or starts the bank's animation of
  // (model kind, motion) at time 0 with the loop count; 0 when the bank has
  // none.
  plat::SkelControlId PlayAnimation(int motion, plat::SkelInstance& instance, plat::SkelControlId control,
                                    int loopCount);
  void StopAnimation(plat::SkelInstance& instance, plat::SkelControlId control);
  // Samples the instance at the clock into the resource's world pose and
  // frees completed controls; null when no model was built.
  const plat::SkelWorldPose* UpdatePose(float clock, plat::SkelInstance& instance);
  // The mesh ready to draw: rigid meshes give their copy and their bone's
  // matrix, deformable ones are skinned by the pose (the resource's own
  // when null) into the deform target with the identity matrix. Null when
  // the mesh cannot be given.
  const plat::SkelPntVertex* DeformMesh(int meshIndex, CTexture** texture, const uint16_t** indices,
                                        int* triangleCount, C3dMatrix* matrix,
                                        const plat::SkelWorldPose* pose);
  const plat::SkelPntVertex* GetRigidMeshData(int meshIndex) const;
  int GetTriangleCount(int meshIndex) const;
  // This model's meshes follow the other model's bones from now on.
  void BindToSkeleton(const C3dGrannyModelRes& other);
  // box: left, top, right, bottom, 1/z. False when the model is off the screen.
  bool CalcScreenBox(float box[5], const C3dMatrix& a, const C3dMatrix& b, const vector3d& camera) const;

  // The caller's buffer for skinned vertices, of the given byte size (at
  // least GetMaxDeformBytes()).
  void SetDeformTarget(plat::SkelPntVertex* target, size_t bytes) {
    m_deformTarget = target;
    m_deformTargetBytes = bytes;
  }
  size_t GetMaxDeformBytes() const { return m_maxDeformBytes; }
  plat::SkelInstance* GetModelInstance() const { return m_holder ? m_holder->instance.get() : nullptr; }
  // A new instance of the model for one actor or object; null without a model.
  std::unique_ptr<plat::SkelInstance> InstantiateModel() const;
  int GetMeshCount() const { return m_holder ? static_cast<int>(m_holder->meshes.size()) : 0; }
  const std::string& GetMeshName(int meshIndex) const;
  int GetModelKind() const { return m_modelKind; }
  int GetTextureCount() const { return static_cast<int>(m_textures.size()); }
  CTexture* GetTexture(int index) const;

  vector3d m_boundCenter{0, 0, 0};
  float m_boundRadius[2] = {10.0f, 10.0f};

 private:
  struct TextureRecord {
    std::string fileName;
    std::unique_ptr<CTexture> texture;
  };
  struct MeshRecord {
    const plat::SkelMesh* mesh = nullptr;
    plat::SkelMeshBinding binding;
    int maxBone = 0;  // the largest bone the binding names
    std::vector<uint16_t> indices;
    std::vector<plat::SkelPntVertex> rigidVertices;
    std::vector<const TextureRecord*> materials;
  };
  struct Holder {
    std::unique_ptr<plat::SkelInstance> instance;
    std::unique_ptr<plat::SkelWorldPose> worldPose;
    std::vector<MeshRecord> meshes;
  };
  const MeshRecord* Mesh(int meshIndex) const;
  void GrowPoses(size_t boneCount);

  std::unique_ptr<plat::SkelFile> m_file;
  std::vector<TextureRecord> m_textures;
  std::unique_ptr<Holder> m_holder;
  std::unique_ptr<plat::SkelLocalPose> m_localPose;
  size_t m_maxDeformBytes = 0;
  plat::SkelPntVertex* m_deformTarget = nullptr;
  size_t m_deformTargetBytes = 0;
  C3dGrannyAnimBank* m_animBank = nullptr;
  int m_modelKind = 0;
};
