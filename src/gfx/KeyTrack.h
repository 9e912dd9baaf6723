// Key-frame animation tracks: position, rotation and scale keys giving a node's matrix for a frame.
#pragma once

#include "gfx/3dMatrix.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;

struct Quaternion {
  float x, y, z, w;
};

struct PosKey {
  int32_t frame;
  float x, y, z;
};

struct RotKey {
  int32_t frame;
  Quaternion q;
};

struct ScaleKey {
  int32_t frame;
  float sx, sy, sz;
  Quaternion axis;  // stored with the key; no result uses it
};

// The quaternion of a turn by angle radians about an axis (not normalised).
Quaternion AxisAngleQuaternion(float axisX, float axisY, float axisZ, float angle);
// Spherical interpolation the short way, not renormalised.
Quaternion QuatSlerp(float t, const Quaternion& q0, const Quaternion& q1, int32_t extraHalfTurns);

class CPosKeyTrack {
 public:
  static constexpr size_t kKeySize = 16;

  void AddKey(int32_t frame, float x, float y, float z) { m_keys.push_back({frame, x, y, z}); }
  // Appends the keys of a stored track (count, then keys); false when the
  // count does not fit the rest of the file.
  bool Load(ByteReader& file);
  void GetMatrix(int32_t frame, C3dMatrix& out) const;
  const std::vector<PosKey>& GetKeys() const { return m_keys; }
  std::vector<PosKey>& GetKeys() { return m_keys; }

 private:
  std::vector<PosKey> m_keys;
};

class CRotKeyTrack {
 public:
  static constexpr size_t kKeySize = 20;

  void AddKey(int32_t frame, float axisX, float axisY, float axisZ, float angle) {
    m_keys.push_back({frame, AxisAngleQuaternion(axisX, axisY, axisZ, angle)});
  }
  bool Load(ByteReader& file);
  void GetMatrix(int32_t frame, C3dMatrix& out) const;
  const std::vector<RotKey>& GetKeys() const { return m_keys; }
  std::vector<RotKey>& GetKeys() { return m_keys; }

 private:
  std::vector<RotKey> m_keys;
};

class CScaleKeyTrack {
 public:
  void AddKey(int32_t frame, float sx, float sy, float sz, float axisX, float axisY, float axisZ,
              float angle) {
    m_keys.push_back({frame, sx, sy, sz, AxisAngleQuaternion(axisX, axisY, axisZ, angle)});
  }
  void GetMatrix(int32_t frame, C3dMatrix& out) const;
  const std::vector<ScaleKey>& GetKeys() const { return m_keys; }

 private:
  std::vector<ScaleKey> m_keys;
};
