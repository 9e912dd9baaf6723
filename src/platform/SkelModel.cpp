// Skeletal-model files: skeletons, meshes, materials, embedded textures and bone animations read from glTF
// binaries.
#include "platform/SkelModel.h"

#include <cmath>

namespace plat {

// Transform arithmetic for skeletons, plus bone lookup by name. Points are row vectors, so the
// left factor of a product acts first and translation sits in the bottom row. ComposeTransform
// turns scale, rotation and translation into a matrix, and DecomposeAffine reads them back using
// the same row layout, so a sign changed in one must change in the other. Nothing here keeps
// state, and degenerate input yields identity parts instead of a division by zero.
SkelMatrix SkelMatrix::Identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

// Linear scan: the first of several bones with the same name wins, and -1 means not found, which
// callers must test before indexing.
int SkelSkeleton::FindBone(const std::string& name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

// Expects a unit quaternion; any other length distorts the rotation rows.
SkelMatrix ComposeTransform(const SkelTransform& x) {
  const float qx = x.r[0], qy = x.r[1], qz = x.r[2], qw = x.r[3];
  // Rows of the rotation for row vectors.
  const float r[3][3] = {
      {1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy + qz * qw), 2 * (qx * qz - qy * qw)},
      {2 * (qx * qy - qz * qw), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz + qx * qw)},
      {2 * (qx * qz + qy * qw), 2 * (qy * qz - qx * qw), 1 - 2 * (qx * qx + qy * qy)},
  };
  SkelMatrix m;
  for (int i = 0; i < 3; ++i) {
    // Scaling whole rows applies the scale before the rotation. A quarter turn about z gives row 0
    // as (0, 1, 0), and x scale 2 makes it (0, 2, 0).
    for (int j = 0; j < 3; ++j) m.m[i * 4 + j] = r[i][j] * x.s[i];
    m.m[i * 4 + 3] = 0;
  }
  m.m[12] = x.t[0];
  m.m[13] = x.t[1];
  m.m[14] = x.t[2];
  m.m[15] = 1;
  return m;
}

SkelMatrix Multiply(const SkelMatrix& a, const SkelMatrix& b) {
  SkelMatrix out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      out.m[i * 4 + j] = a.m[i * 4] * b.m[j] + a.m[i * 4 + 1] * b.m[4 + j] + a.m[i * 4 + 2] * b.m[8 + j] +
                         a.m[i * 4 + 3] * b.m[12 + j];
  return out;
}

// Divides the cofactors of the upper 3 x 3 by its determinant; the last column is taken to be 0,
// 0, 0, 1.
SkelMatrix InverseAffine(const SkelMatrix& m) {
  const float* a = m.m;
  const float c00 = a[5] * a[10] - a[6] * a[9], c01 = a[6] * a[8] - a[4] * a[10],
              c02 = a[4] * a[9] - a[5] * a[8];
  const float det = a[0] * c00 + a[1] * c01 + a[2] * c02;
  if (det == 0 || !std::isfinite(det)) return SkelMatrix::Identity();
  const float inv = 1 / det;
  SkelMatrix out = SkelMatrix::Identity();
  float* o = out.m;
  o[0] = c00 * inv;
  o[1] = (a[2] * a[9] - a[1] * a[10]) * inv;
  o[2] = (a[1] * a[6] - a[2] * a[5]) * inv;
  o[4] = c01 * inv;
  o[5] = (a[0] * a[10] - a[2] * a[8]) * inv;
  o[6] = (a[2] * a[4] - a[0] * a[6]) * inv;
  o[8] = c02 * inv;
  o[9] = (a[1] * a[8] - a[0] * a[9]) * inv;
  o[10] = (a[0] * a[5] - a[1] * a[4]) * inv;
  // Runs last because it sends the negated translation through the finished 3 x 3 inverse: scale 2
  // with x translation 4 gives scale 0.5 and translation -2.
  for (int j = 0; j < 3; ++j) o[12 + j] = -(a[12] * o[j] + a[13] * o[4 + j] + a[14] * o[8 + j]);
  return out;
}

SkelTransform DecomposeAffine(const SkelMatrix& m) {
  SkelTransform x;
  float r[3][3];
  for (int i = 0; i < 3; ++i) {
    const float* row = m.m + i * 4;
    const float len = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
    x.s[i] = len;
    // A zero-length row has no direction, so the matching identity axis stands in for it.
    for (int j = 0; j < 3; ++j) r[i][j] = len != 0 ? row[j] / len : (i == j ? 1.0f : 0.0f);
  }
  x.t[0] = m.m[12], x.t[1] = m.m[13], x.t[2] = m.m[14];
  // Rotation rows back to a quaternion (the rows are those of ComposeTransform).
  const float trace = r[0][0] + r[1][1] + r[2][2];
  float q[4];
  // Each branch divides by four times a quaternion component that is well away from zero. A half
  // turn about x has diagonal 1, -1, -1 and w = 0, so the next branch takes s = 4 and x = 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    q[3] = 0.25f * s;
    q[0] = (r[1][2] - r[2][1]) / s;
    q[1] = (r[2][0] - r[0][2]) / s;
    q[2] = (r[0][1] - r[1][0]) / s;
  } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
    const float s = std::sqrt(1 + r[0][0] - r[1][1] - r[2][2]) * 2;
    q[3] = (r[1][2] - r[2][1]) / s;
    q[0] = 0.25f * s;
    q[1] = (r[0][1] + r[1][0]) / s;
    q[2] = (r[2][0] + r[0][2]) / s;
  } else if (r[1][1] > r[2][2]) {
    const float s = std::sqrt(1 + r[1][1] - r[0][0] - r[2][2]) * 2;
    q[3] = (r[2][0] - r[0][2]) / s;
    q[0] = (r[0][1] + r[1][0]) / s;
    q[1] = 0.25f * s;
    q[2] = (r[1][2] + r[2][1]) / s;
  } else {
    const float s = std::sqrt(1 + r[2][2] - r[0][0] - r[1][1]) * 2;
    q[3] = (r[0][1] - r[1][0]) / s;
    q[0] = (r[2][0] + r[0][2]) / s;
    q[1] = (r[1][2] + r[2][1]) / s;
    q[2] = 0.25f * s;
  }
  for (int i = 0; i < 4; ++i) x.r[i] = std::isfinite(q[i]) ? q[i] : (i == 3 ? 1.0f : 0.0f);
  return x;
}

}  // namespace plat
