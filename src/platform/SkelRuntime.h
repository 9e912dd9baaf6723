// Skeletal runtime: model instances, animation controls, local and world poses, mesh bindings and skinning.
#pragma once

#include "platform/SkelModel.h"

#include <cstdint>
#include <vector>

namespace plat {

// A control of an instance; 0 is none. A freed control's id is never
// given out again, so a stale id finds nothing instead of another control.
using SkelControlId = uint32_t;

struct SkelLocalPose {
  explicit SkelLocalPose(size_t boneCount) : bones(boneCount) {}
  std::vector<SkelTransform> bones;
};

struct SkelWorldPose {
  explicit SkelWorldPose(size_t boneCount) : world(boneCount), composite(boneCount) {}
  // World matrices of the bones (parents first) and their composites: the
  // inverse bind matrix times the world matrix.
  void Build(const SkelSkeleton& skeleton, const SkelLocalPose& local);
  std::vector<SkelMatrix> world;
  std::vector<SkelMatrix> composite;
};

class SkelInstance {
 public:
  // The file outlives the instance.
  SkelInstance(const SkelFile& file, int model);

  const SkelSkeleton& GetSkeleton() const { return *m_skeleton; }
  const SkelModel& GetModel() const { return *m_model; }
  void SetClock(float seconds) { m_clock = seconds; }
  float GetClock() const { return m_clock; }

  // Starts the animation at the start time, once (loop count 1), active.
  // The animation outlives its control.
  SkelControlId Play(float startTime, const SkelAnimation& animation);
  // 0 plays for ever.
  bool SetLoopCount(SkelControlId id, int loops);
  bool SetActive(SkelControlId id, bool active);
  bool Free(SkelControlId id);
  bool Has(SkelControlId id) const { return Find(id) != nullptr; }
  size_t GetControlCount() const { return m_controls.size(); }
  // Frees the controls whose loops have all played by the clock.
  void FreeCompleted();
  // The rest pose with every active control's tracks at the clock on top,
  // later controls over earlier ones.
  void Sample(SkelLocalPose& pose) const;

 private:
  struct Control {
    SkelControlId id;
    const SkelAnimation* animation;
    float start;
    int loops = 1;
    bool active = true;
    std::vector<int> boneOfTrack;  // -1 for a track of a bone this skeleton lacks
  };
  Control* Find(SkelControlId id) const;
  // The time into the animation at the clock; true when complete.
  bool LocalTime(const Control& c, float& t) const;

  const SkelModel* m_model;
  const SkelSkeleton* m_skeleton;
  float m_clock = 0;
  SkelControlId m_nextId = 1;
  mutable std::vector<Control> m_controls;
};

// Per bone slot of the mesh, the bone of the target skeleton that drives it:
// the slot's bone by name, else its nearest ancestor in the source skeleton
// that the target has, else the target's first bone.
struct SkelMeshBinding {
  std::vector<int> bones;
};
SkelMeshBinding BindMesh(const SkelMesh& mesh, const SkelSkeleton& from, const SkelSkeleton& to);

// Skins a deformable mesh with the pose's composite matrices into out
// (the mesh's vertex count entries).
void DeformVertices(const SkelMesh& mesh, const SkelMeshBinding& binding, const SkelWorldPose& pose,
                    SkelPntVertex* out);

}  // namespace plat
