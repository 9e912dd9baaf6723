// Skeletal runtime: model instances, animation controls, local and world poses, mesh bindings and skinning.
#include "platform/SkelRuntime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace plat {

namespace {

// The curve's value at time t into out (3 or 4 floats).
void Evaluate(const SkelCurve& curve, int n, float t, float* out) {
  // At least one key is required, as the first time is read unconditionally; Sample skips empty
  // curves.
  const size_t keys = curve.times.size();
  const bool cubic = curve.mode == SkelCurve::Mode::CubicSpline;
  // Key k's value (cubic keys hold in-tangent, value, out-tangent).
  auto value = [&](size_t k, int part) {
    // With n = 3, the value (part 1) of cubic key 2 starts at float (2 * 3 + 1) * 3 = 21. Other
    // modes ignore part.
    return &curve.values[(cubic ? k * 3 + static_cast<size_t>(part) : k) * static_cast<size_t>(n)];
  };
  // Times outside the keys hold the end values. These two returns also guarantee that the search
  // below finds a key on both sides of t.
  if (t <= curve.times[0] || keys == 1) {
    std::copy_n(value(0, 1), n, out);
    return;
  }
  if (t >= curve.times[keys - 1]) {
    std::copy_n(value(keys - 1, 1), n, out);
    return;
  }
  // The first key strictly later than t: for times 0, 1, 2 and t = 1, k1 is 2 and k0 is 1, so u
  // starts at 0.
  const size_t k1 =
      static_cast<size_t>(std::upper_bound(curve.times.begin(), curve.times.end(), t) - curve.times.begin());
  const size_t k0 = k1 - 1;
  const float span = curve.times[k1] - curve.times[k0];
  const float u = span > 0 ? (t - curve.times[k0]) / span : 0;
  const float* a = value(k0, 1);
  const float* b = value(k1, 1);
  switch (curve.mode) {
    case SkelCurve::Mode::Step:
      std::copy_n(a, n, out);
      return;
    case SkelCurve::Mode::CubicSpline: {
      // Hermite blend of the two keys. Tangents are slopes per unit of time, so span scales them
      // to the interval; at u = 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125.
      const float* outTangent = value(k0, 2);
      const float* inTangent = value(k1, 0);
      const float u2 = u * u, u3 = u2 * u;
      for (int i = 0; i < n; ++i)
        out[i] = (2 * u3 - 3 * u2 + 1) * a[i] + (u3 - 2 * u2 + u) * span * outTangent[i] +
                 (-2 * u3 + 3 * u2) * b[i] + (u3 - u2) * span * inTangent[i];
      break;
    }
    case SkelCurve::Mode::Linear: {
      float sign = 1;
      // q and -q are the same rotation, so flipping b when the dot product is negative avoids the
      // long arc.
      if (n == 4 && a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] < 0) sign = -1;  // the short way
      for (int i = 0; i < n; ++i) out[i] = a[i] * (1 - u) + sign * b[i] * u;
      break;
    }
  }
  // Four floats mean a quaternion. Blending changes its length, and ComposeTransform needs unit
  // length.
  if (n == 4) {
    const float len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3]);
    if (len > 0)
      for (int i = 0; i < 4; ++i) out[i] /= len;
  }
}

// Adds to out instead of setting it, so bone influences accumulate; the caller must zero out
// first.
void TransformPoint(const SkelMatrix& m, const float* p, float w, float* out) {
  for (int j = 0; j < 3; ++j)
    out[j] += w * (p[0] * m.m[j] + p[1] * m.m[4 + j] + p[2] * m.m[8 + j] + m.m[12 + j]);
}

// Leaves out the translation row, since a normal is a direction.
void TransformNormal(const SkelMatrix& m, const float* n, float w, float* out) {
  for (int j = 0; j < 3; ++j) out[j] += w * (n[0] * m.m[j] + n[1] * m.m[4 + j] + n[2] * m.m[8 + j]);
}

}  // namespace

void SkelWorldPose::Build(const SkelSkeleton& skeleton, const SkelLocalPose& local) {
  assert(world.size() >= skeleton.bones.size() && local.bones.size() >= skeleton.bones.size() &&
         "pose smaller than the skeleton");
  // One pass is enough because a parent's index is below its child's, so world[parent] is already
  // built.
  for (size_t i = 0; i < skeleton.bones.size(); ++i) {
    const SkelBone& bone = skeleton.bones[i];
    const SkelMatrix m = ComposeTransform(local.bones[i]);
    world[i] = bone.parent < 0 ? m : Multiply(m, world[static_cast<size_t>(bone.parent)]);
    // Takes a model-space rest vertex into bone space, then out to the bone's current pose;
    // DeformVertices reads this matrix.
    composite[i] = Multiply(bone.inverseBind, world[i]);
  }
}

// Keeps pointers into the file's vectors, so the file must outlive the instance and those vectors
// must not reallocate.
SkelInstance::SkelInstance(const SkelFile& file, int model)
    : m_model(&file.models[static_cast<size_t>(model)]),
      m_skeleton(&file.skeletons[static_cast<size_t>(m_model->skeleton)]) {
  assert(model >= 0 && static_cast<size_t>(model) < file.models.size() && "no such model in the file");
}

// Resolves bone names once, so Sample needs no string lookups. The animation is held by pointer
// and must outlive the control.
SkelControlId SkelInstance::Play(float startTime, const SkelAnimation& animation) {
  Control c;
  c.id = m_nextId++;
  c.animation = &animation;
  c.start = startTime;
  for (const SkelTrack& track : animation.tracks) c.boneOfTrack.push_back(m_skeleton->FindBone(track.bone));
  m_controls.push_back(std::move(c));
  return m_controls.back().id;
}

SkelInstance::Control* SkelInstance::Find(SkelControlId id) const {
  for (Control& c : m_controls)
    if (c.id == id) return &c;
  return nullptr;
}

bool SkelInstance::SetLoopCount(SkelControlId id, int loops) {
  Control* c = Find(id);
  // Zero loops means endless repetition, and negative counts are folded into it.
  if (c) c->loops = loops < 0 ? 0 : loops;
  return c != nullptr;
}

// Only sets the flag. Local time still follows the clock, so a reactivated control continues where
// the clock has got to, not where it was switched off.
bool SkelInstance::SetActive(SkelControlId id, bool active) {
  Control* c = Find(id);
  if (c) c->active = active;
  return c != nullptr;
}

bool SkelInstance::Free(SkelControlId id) {
  auto it = std::find_if(m_controls.begin(), m_controls.end(), [id](const Control& c) { return c.id == id; });
  if (it == m_controls.end()) return false;
  m_controls.erase(it);
  return true;
}

// Returns true once a limited control has played all its loops. With duration 2, 3 loops and start
// 1, clock 6 gives t = 1, and clock 7 gives t = 2 and true.
bool SkelInstance::LocalTime(const Control& c, float& t) const {
  const float duration = c.animation->duration;
  const float local = std::max(0.0f, m_clock - c.start);
  if (c.loops > 0 && local >= duration * static_cast<float>(c.loops)) {
    // Holds the final frame; fmod would wrap to 0 and snap back to the start.
    t = duration;
    return true;
  }
  t = duration > 0 ? std::fmod(local, duration) : 0;
  return false;
}

// Inactive controls are removed as well once their time is up; endless ones stay until Free.
void SkelInstance::FreeCompleted() {
  std::erase_if(m_controls, [this](const Control& c) {
    float t;
    return LocalTime(c, t);
  });
}

void SkelInstance::Sample(SkelLocalPose& pose) const {
  assert(pose.bones.size() >= m_skeleton->bones.size() && "pose smaller than the skeleton");
  // Starting from rest gives channels without keys a defined value and clears the previous frame's
  // pose.
  for (size_t i = 0; i < m_skeleton->bones.size(); ++i) pose.bones[i] = m_skeleton->bones[i].rest;
  // Controls apply in the order they were played, without blending: where two drive the same
  // channel of a bone, the later one wins.
  for (const Control& c : m_controls) {
    if (!c.active) continue;
    float t;
    LocalTime(c, t);
    for (size_t k = 0; k < c.animation->tracks.size(); ++k) {
      const int bone = c.boneOfTrack[k];
      // The skeleton has no bone of this name, so the track is skipped.
      if (bone < 0) continue;
      const SkelTrack& track = c.animation->tracks[k];
      SkelTransform& x = pose.bones[static_cast<size_t>(bone)];
      if (!track.translation.times.empty()) Evaluate(track.translation, 3, t, x.t);
      if (!track.rotation.times.empty()) Evaluate(track.rotation, 4, t, x.r);
      if (!track.scale.times.empty()) Evaluate(track.scale, 3, t, x.s);
    }
  }
}

// Maps each mesh slot to a bone index in the target skeleton, so the binding suits only poses
// built for that skeleton.
SkelMeshBinding BindMesh(const SkelMesh& mesh, const SkelSkeleton& from, const SkelSkeleton& to) {
  SkelMeshBinding binding;
  for (const std::string& name : mesh.boneSlots) {
    int bone = to.FindBone(name);
    // If the target lacks the bone, climbs the source hierarchy to the nearest ancestor it does
    // have: a missing finger follows the hand. Bone 0 is the last resort.
    for (int up = from.FindBone(name); bone < 0 && up >= 0; up = from.bones[static_cast<size_t>(up)].parent)
      bone = to.FindBone(from.bones[static_cast<size_t>(up)].name);
    binding.bones.push_back(bone < 0 ? 0 : bone);
  }
  return binding;
}

// out must have room for one entry per mesh vertex.
void DeformVertices(const SkelMesh& mesh, const SkelMeshBinding& binding, const SkelWorldPose& pose,
                    SkelPntVertex* out) {
  for (size_t v = 0; v < mesh.vertices.size(); ++v) {
    const SkelVertex& in = mesh.vertices[v];
    SkelPntVertex& o = out[v];
    o = SkelPntVertex{{0, 0, 0}, {0, 0, 0}, {in.pnt.uv[0], in.pnt.uv[1]}};
    float total = 0;
    for (int i = 0; i < 4; ++i) {
      const float w = in.weights[i];
      // Skipping unused influences also means their slot numbers are never looked up.
      if (w <= 0) continue;
      const size_t bone = static_cast<size_t>(binding.bones[in.bones[i]]);
      TransformPoint(pose.composite[bone], in.pnt.position, w, o.position);
      TransformNormal(pose.composite[bone], in.pnt.normal, w, o.normal);
      // The total only detects unweighted vertices; weights are applied as given, so they should
      // sum to 1.
      total += w;
    }
    // Without this fallback the vertex would stay at the origin. It needs at least one bone slot.
    if (total <= 0) {
      // Unweighted vertices follow the first slot's bone.
      const size_t bone = static_cast<size_t>(binding.bones[0]);
      TransformPoint(pose.composite[bone], in.pnt.position, 1, o.position);
      TransformNormal(pose.composite[bone], in.pnt.normal, 1, o.normal);
    }
  }
}

}  // namespace plat
