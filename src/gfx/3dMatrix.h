// 3D math: affine matrices, whole-degree trigonometric tables and ray tests.
#pragma once

#include <cstdint>

struct vector3d {
  float x, y, z;
};

// A 4 x 3 affine matrix applied to row vectors; the last row is the translation.
class C3dMatrix {
 public:
  float m11, m12, m13;
  float m21, m22, m23;
  float m31, m32, m33;
  float m41, m42, m43;

  void MakeIdentity();
  void MakeTranslate(float x, float y, float z);
  void MakeScale(float sx, float sy, float sz);
  void MakeXRotation(float radians);
  void MakeYRotation(float radians);
  void MakeZRotation(float radians);
  void MakeAxisRotation(const vector3d& axis, float radians);
  // Key record: a frame number followed by the quaternion x, y, z, w.
  void MakeFromQuaternion(const void* rotationKey);
  void MakeFromQuaternion(float x, float y, float z, float w);
  void MakeLookAt(const vector3d& eye, const vector3d& target, const vector3d& up);

  void AppendTranslate(const vector3d& v);
  void AppendXRotation(float radians);
  void AppendYRotation(float radians);
  void AppendZRotation(float radians);
  void AppendScale(float sx, float sy, float sz);

  vector3d Transform(const vector3d& p) const;

  // out = a x b (a first, then b); out must be neither a nor b.
  static void Multiply(C3dMatrix& out, const C3dMatrix& a, const C3dMatrix& b);
  static void Inverse(C3dMatrix& out, const C3dMatrix& m);
};

float FloatSqrt(float v);
float FloatSin(float v);
float FloatCos(float v);

// Fills the radian, sine and cosine tables for 0 to 360 degrees.
void InitTrigTables();
float GetRadian(int degrees);
float GetSin(int degrees);
float GetCos(int degrees);

struct ray3d {
  vector3d origin;
  vector3d dir;
  float length;
};

struct obb3d {
  float halfExtent[3];
  vector3d centre;
  vector3d axis[3];
};

// Moller-Trumbore without back-face rejection; t may be negative.
int IntersectRayTriangle(const ray3d& ray, const vector3d& a, const vector3d& b, const vector3d& c, float* u,
                         float* v, float* t);
int IntersectRaySlabs(const ray3d& ray, const obb3d& box);

// A 4 x 4 perspective matrix (row vectors); E_INVALIDARG for a degenerate one.
constexpr int32_t kResultInvalidArg = static_cast<int32_t>(0x80070057);
int32_t BuildProjectionMatrix(float m[16], float fov, float aspect, float nearPlane, float farPlane);
