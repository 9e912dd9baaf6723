// Key-frame animation tracks: position, rotation and scale keys giving a node's matrix for a frame.
#include "gfx/KeyTrack.h"

#include "res/ByteReader.h"

#include <cmath>

namespace {

// The pair (i - 1, i) around the frame and its fraction t, for a track of
// two or more keys; frames are subtracted in 64 bits, and keys with equal
// frames give t = 0 instead of a division by zero. Returns null then, or
// the key whose value the track holds: its only key, or its last one for a
// frame at or past it.
template <class Key>
const Key* FindPair(const std::vector<Key>& keys, int32_t frame, size_t& i, float& t) {
  for (i = 1; i < keys.size(); ++i) {
    if (keys[i].frame > frame) {
      const int64_t span = static_cast<int64_t>(keys[i].frame) - keys[i - 1].frame;
      const int64_t into = static_cast<int64_t>(frame) - keys[i - 1].frame;
      t = span != 0 ? static_cast<float>(into) / static_cast<float>(span) : 0.0f;
      return nullptr;
    }
  }
  return &keys.back();
}

bool ReadKey(ByteReader& r, PosKey& k) { return r.I32(k.frame) && r.F32(k.x) && r.F32(k.y) && r.F32(k.z); }

bool ReadKey(ByteReader& r, RotKey& k) {
  return r.I32(k.frame) && r.F32(k.q.x) && r.F32(k.q.y) && r.F32(k.q.z) && r.F32(k.q.w);
}

template <class Key>
bool LoadKeys(ByteReader& file, std::vector<Key>& keys, size_t keySize) {
  int32_t count;
  if (!file.I32(count) || count < 0 || !file.Fits(static_cast<uint64_t>(count), keySize)) return false;
  keys.reserve(keys.size() + static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    Key key{};
    if (!ReadKey(file, key)) return false;
    keys.push_back(key);
  }
  return true;
}

}  // namespace

Quaternion AxisAngleQuaternion(float axisX, float axisY, float axisZ, float angle) {
  const float s = std::sin(angle * 0.5f);
  return {axisX * s, axisY * s, axisZ * s, std::cos(angle * 0.5f)};
}

Quaternion QuatSlerp(float t, const Quaternion& q0, const Quaternion& q1, int32_t extraHalfTurns) {
  const float dot = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
  const float d = std::fabs(dot);
  float k0, k1;
  if (1.0f - d < 0.000001f) {
    k0 = 1.0f - t;
    k1 = t;
  } else {
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    const float phi = t * (static_cast<float>(extraHalfTurns) * 3.141592f + theta);
    k0 = std::sin(theta - phi) / s;
    k1 = std::sin(phi) / s;
  }
  if (dot < 0) k1 = -k1;
  return {k0 * q0.x + k1 * q1.x, k0 * q0.y + k1 * q1.y, k0 * q0.z + k1 * q1.z, k0 * q0.w + k1 * q1.w};
}

bool CPosKeyTrack::Load(ByteReader& file) { return LoadKeys(file, m_keys, kKeySize); }

void CPosKeyTrack::GetMatrix(int32_t frame, C3dMatrix& out) const {
  if (m_keys.empty()) {
    out.MakeIdentity();
    return;
  }
  size_t i;
  float t;
  if (const PosKey* k = FindPair(m_keys, frame, i, t)) {
    out.MakeTranslate(k->x, k->y, k->z);
    return;
  }
  const PosKey& a = m_keys[i - 1];
  const PosKey& b = m_keys[i];
  out.MakeTranslate((1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y, (1 - t) * a.z + t * b.z);
}

bool CRotKeyTrack::Load(ByteReader& file) { return LoadKeys(file, m_keys, kKeySize); }

void CRotKeyTrack::GetMatrix(int32_t frame, C3dMatrix& out) const {
  if (m_keys.empty()) {
    out.MakeIdentity();
    return;
  }
  size_t i;
  float t;
  if (const RotKey* k = FindPair(m_keys, frame, i, t)) {
    out.MakeFromQuaternion(k->q.x, k->q.y, k->q.z, k->q.w);
    return;
  }
  const Quaternion& a = m_keys[i - 1].q;
  const Quaternion& b = m_keys[i].q;
  if (a.w == 1.0f && b.w == 1.0f) {
    out.MakeIdentity();
    return;
  }
  const Quaternion q = QuatSlerp(t, a, b, 0);
  out.MakeFromQuaternion(q.x, q.y, q.z, q.w);
}

void CScaleKeyTrack::GetMatrix(int32_t frame, C3dMatrix& out) const {
  if (m_keys.empty()) {
    out.MakeIdentity();
    return;
  }
  // Scale tracks hold one key; with more the first key's scale stands for
  // the whole track, so the caller's matrix is always written.
  const ScaleKey& k = m_keys.front();
  out.MakeScale(k.sx, k.sy, k.sz);
}
