// 3D math: affine matrices, whole-degree trigonometric tables and ray tests.
#include "gfx/3dMatrix.h"

#include <cmath>
#include <cstring>

namespace {

// Supplies the affine matrices, angle tables, ray tests and projection used in 3D. Points are row
// vectors: the upper 3x3 turns and scales, the fourth row translates, and a fourth column of 0, 0,
// 0, 1 is implied. The Make methods overwrite a matrix, while the Append methods build a second
// one and multiply it on the right, so it acts after what is already there. The degree tables fill
// themselves on first use.
float g_radianTable[361];
float g_sinTable[361];
float g_cosTable[361];
bool g_tablesReady = false;

vector3d Sub(const vector3d& a, const vector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
vector3d Cross(const vector3d& a, const vector3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const vector3d& a, const vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The vector must not have zero length, as the length is the divisor.
vector3d Normalize(const vector3d& v) {
  float len = FloatSqrt(Dot(v, v));
  return {v.x / len, v.y / len, v.z / len};
}

// Index into the tables after folding the angle into -360..360.
int FoldDegrees(int d) {
  // The remainder keeps its sign, so 725 becomes 5 and -725 becomes -5. Exactly 360 stays, which
  // is why the tables have 361 entries.
  if (d > 360 || d < -360) d %= 360;
  return d;
}

}  // namespace

void C3dMatrix::MakeIdentity() {
  m11 = 1, m12 = 0, m13 = 0;
  m21 = 0, m22 = 1, m23 = 0;
  m31 = 0, m32 = 0, m33 = 1;
  m41 = 0, m42 = 0, m43 = 0;
}

void C3dMatrix::MakeTranslate(float x, float y, float z) {
  MakeIdentity();
  m41 = x, m42 = y, m43 = z;
}

void C3dMatrix::MakeScale(float sx, float sy, float sz) {
  MakeIdentity();
  m11 = sx, m22 = sy, m33 = sz;
}

// A positive angle turns +y towards +z.
void C3dMatrix::MakeXRotation(float a) {
  MakeIdentity();
  float c = FloatCos(a), s = FloatSin(a);
  m22 = c, m23 = s, m32 = -s, m33 = c;
}

// A positive angle turns +z towards +x, hence the minus on m13 rather than m31.
void C3dMatrix::MakeYRotation(float a) {
  MakeIdentity();
  float c = FloatCos(a), s = FloatSin(a);
  m11 = c, m13 = -s, m31 = s, m33 = c;
}

void C3dMatrix::MakeZRotation(float a) {
  MakeIdentity();
  float c = FloatCos(a), s = FloatSin(a);
  m11 = c, m12 = s, m21 = -s, m22 = c;
}

// Expects a unit quaternion and does not normalise it; any other length distorts the scale. The
// translation is cleared.
void C3dMatrix::MakeFromQuaternion(float x, float y, float z, float w) {
  m11 = 1 - 2 * y * y - 2 * z * z, m12 = 2 * (x * y + w * z), m13 = 2 * (x * z - w * y);
  m21 = 2 * (x * y - w * z), m22 = 1 - 2 * x * x - 2 * z * z, m23 = 2 * (y * z + w * x);
  m31 = 2 * (x * z + w * y), m32 = 2 * (y * z - w * x), m33 = 1 - 2 * x * x - 2 * y * y;
  m41 = m42 = m43 = 0;
}

void C3dMatrix::MakeFromQuaternion(const void* rotationKey) {
  float q[4];
  // The first four bytes of the key are skipped, then x, y, z, w follow as floats, so 20 bytes
  // must be readable. Copying avoids any alignment demand on the pointer.
  std::memcpy(q, static_cast<const uint8_t*>(rotationKey) + 4, sizeof q);
  MakeFromQuaternion(q[0], q[1], q[2], q[3]);
}

// The axis must have unit length. A quaternion holds half the angle: 90 degrees about z gives z
// and w of about 0.7071, so m11 is 0 and m12 is 1, as in MakeZRotation.
void C3dMatrix::MakeAxisRotation(const vector3d& axis, float a) {
  float s = FloatSin(a / 2);
  MakeFromQuaternion(axis.x * s, axis.y * s, axis.z * s, FloatCos(a / 2));
}

// Builds a view matrix: the eye goes to the origin and the target onto +z. The target must differ
// from the eye, and up must not be parallel to the line of sight, or Normalize divides by zero.
void C3dMatrix::MakeLookAt(const vector3d& eye, const vector3d& target, const vector3d& up) {
  vector3d z = Normalize(Sub(target, eye));
  vector3d x = Normalize(Cross(up, z));
  vector3d y = Normalize(Cross(z, x));
  // The camera axes fill the columns, which inverts the rotation; the last row then moves the eye
  // to the origin.
  m11 = x.x, m21 = x.y, m31 = x.z;
  m12 = y.x, m22 = y.y, m32 = y.z;
  m13 = z.x, m23 = z.y, m33 = z.z;
  m41 = -Dot(x, eye), m42 = -Dot(y, eye), m43 = -Dot(z, eye);
}

// After a scale by 2, appending a move of 5 sends x = 1 to 7; in the opposite order it would be
// 12.
void C3dMatrix::AppendTranslate(const vector3d& v) {
  C3dMatrix f, r;
  f.MakeTranslate(v.x, v.y, v.z);
  // The product goes to a separate matrix because Multiply still reads its inputs while writing
  // the output.
  Multiply(r, *this, f);
  *this = r;
}

void C3dMatrix::AppendXRotation(float a) {
  C3dMatrix f, r;
  f.MakeXRotation(a);
  Multiply(r, *this, f);
  *this = r;
}

void C3dMatrix::AppendYRotation(float a) {
  C3dMatrix f, r;
  f.MakeYRotation(a);
  Multiply(r, *this, f);
  *this = r;
}

void C3dMatrix::AppendZRotation(float a) {
  C3dMatrix f, r;
  f.MakeZRotation(a);
  Multiply(r, *this, f);
  *this = r;
}

// Also scales a translation already present: m41 of 5 with sx of 2 becomes 10.
void C3dMatrix::AppendScale(float sx, float sy, float sz) {
  C3dMatrix f, r;
  f.MakeScale(sx, sy, sz);
  Multiply(r, *this, f);
  *this = r;
}

vector3d C3dMatrix::Transform(const vector3d& p) const {
  return {p.x * m11 + p.y * m21 + p.z * m31 + m41, p.x * m12 + p.y * m22 + p.z * m32 + m42,
          p.x * m13 + p.y * m23 + p.z * m33 + m43};
}

// The result applies a first, then b. The output must be neither a nor b, since its elements are
// written while theirs are still needed.
void C3dMatrix::Multiply(C3dMatrix& o, const C3dMatrix& a, const C3dMatrix& b) {
  o.m11 = a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31;
  o.m12 = a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32;
  o.m13 = a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33;
  o.m21 = a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31;
  o.m22 = a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32;
  o.m23 = a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33;
  o.m31 = a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31;
  o.m32 = a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32;
  o.m33 = a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33;
  o.m41 = a.m41 * b.m11 + a.m42 * b.m21 + a.m43 * b.m31 + b.m41;
  o.m42 = a.m41 * b.m12 + a.m42 * b.m22 + a.m43 * b.m32 + b.m42;
  o.m43 = a.m41 * b.m13 + a.m42 * b.m23 + a.m43 * b.m33 + b.m43;
}

// Divides the cofactors by the determinant, so m must be invertible; the determinant is not
// tested. The output must be a different matrix from m.
void C3dMatrix::Inverse(C3dMatrix& o, const C3dMatrix& m) {
  float det = m.m11 * (m.m22 * m.m33 - m.m32 * m.m23) - m.m12 * (m.m21 * m.m33 - m.m31 * m.m23) +
              m.m13 * (m.m21 * m.m32 - m.m31 * m.m22);
  float f = 1.0f / det;
  o.m11 = f * (m.m22 * m.m33 - m.m32 * m.m23);
  o.m12 = -f * (m.m12 * m.m33 - m.m32 * m.m13);
  o.m13 = f * (m.m12 * m.m23 - m.m13 * m.m22);
  o.m21 = -f * (m.m21 * m.m33 - m.m31 * m.m23);
  o.m22 = f * (m.m11 * m.m33 - m.m31 * m.m13);
  o.m23 = -f * (m.m11 * m.m23 - m.m21 * m.m13);
  o.m31 = f * (m.m21 * m.m32 - m.m31 * m.m22);
  o.m32 = -f * (m.m11 * m.m32 - m.m31 * m.m12);
  o.m33 = f * (m.m11 * m.m22 - m.m21 * m.m12);
  // Uses the inverted 3x3 just written to o, so these lines must come after it.
  o.m41 = -(m.m41 * o.m11 + m.m42 * o.m21 + m.m43 * o.m31);
  o.m42 = -(m.m41 * o.m12 + m.m42 * o.m22 + m.m43 * o.m32);
  o.m43 = -(m.m41 * o.m13 + m.m42 * o.m23 + m.m43 * o.m33);
}

// Worked out in double and rounded once to float: double is ample for a float result, and long double costs
// many times as much (these run for every turned matrix of every frame).
float FloatSqrt(float v) { return std::sqrt(v); }
float FloatSin(float v) { return static_cast<float>(std::sin(static_cast<double>(v))); }
float FloatCos(float v) { return static_cast<float>(std::cos(static_cast<double>(v))); }

void InitTrigTables() {
  const long double pi = 3.141592f;
  const long double perDegree = 0.0055555557f;
  // Both ends are included. Sine and cosine are taken from the radian already rounded to float, so
  // the three tables agree.
  for (int i = 0; i <= 360; ++i) {
    float r = static_cast<float>(i * pi * perDegree);
    g_radianTable[i] = r;
    g_sinTable[i] = static_cast<float>(std::sin(static_cast<long double>(r)));
    g_cosTable[i] = static_cast<float>(std::cos(static_cast<long double>(r)));
  }
  // Set last, once all entries are filled.
  g_tablesReady = true;
}

float GetRadian(int d) {
  if (!g_tablesReady) InitTrigTables();
  d = FoldDegrees(d);
  return d >= 0 ? g_radianTable[d] : -g_radianTable[-d];
}

float GetSin(int d) {
  if (!g_tablesReady) InitTrigTables();
  d = FoldDegrees(d);
  // Sine is odd, so a negative angle negates the mirrored entry: -30 gives -0.5.
  return d >= 0 ? g_sinTable[d] : -g_sinTable[-d];
}

float GetCos(int d) {
  if (!g_tablesReady) InitTrigTables();
  d = FoldDegrees(d);
  // Cosine is even, so the mirrored entry keeps its sign: -60 gives 0.5.
  return d >= 0 ? g_cosTable[d] : g_cosTable[-d];
}

// Möller-Trumbore test that accepts either side of the triangle. On a hit the point is a + u*(b-a)
// + v*(c-a), at t times ray.dir from the origin. Neither the sign of t nor ray.length is checked,
// so that is left to the caller; after a miss the outputs may be partly written.
int IntersectRayTriangle(const ray3d& ray, const vector3d& a, const vector3d& b, const vector3d& c, float* u,
                         float* v, float* t) {
  vector3d e1 = Sub(b, a), e2 = Sub(c, a);
  vector3d p = Cross(ray.dir, e2);
  float det = Dot(e1, p);
  // The ray is nearly parallel to the triangle, or the triangle has almost no area; dividing by
  // det would be meaningless.
  if (det > -0.00001f && det < 0.00001f) return 0;
  vector3d s = Sub(ray.origin, a);
  *u = Dot(s, p) / det;
  if (*u < 0 || *u > 1) return 0;
  vector3d q = Cross(s, e1);
  *v = Dot(ray.dir, q) / det;
  if (*v < 0 || *u + *v > 1) return 0;
  *t = Dot(e2, q) / det;
  return 1;
}

// Narrows the range of t in which the ray lies between the box's faces, one axis at a time; an
// empty range is a miss.
int IntersectRaySlabs(const ray3d& ray, const obb3d& box) {
  float tmin = -999999.0f, tmax = 999999.0f;
  vector3d toCentre = Sub(box.centre, ray.origin);
  for (int k = 0; k < 3; ++k) {
    float e = Dot(box.axis[k], ray.dir);
    float f = Dot(box.axis[k], toCentre);
    float h = box.halfExtent[k];
    // A ray parallel to these faces never crosses them, so only its origin decides, and the
    // division by e is avoided.
    if (std::fabs(e) <= 0.00001f) {
      if (f < -h || f > h) return 0;
    } else {
      float t1 = (f + h) / e, t2 = (f - h) / e;
      // A negative e swaps entry and exit, so they are sorted. With f 10, h 2 and e 1 the ray
      // enters at 8 and leaves at 12.
      float lo = t1 < t2 ? t1 : t2, hi = t1 < t2 ? t2 : t1;
      if (lo > tmin) tmin = lo;
      if (hi < tmax) tmax = hi;
    }
    // A negative tmax means the box lies wholly behind the origin.
    if (tmin > tmax || tmax < 0) return 0;
  }
  // When the origin is inside the box, tmin is not positive and the exit distance is used.
  float dist = tmin > 0 ? tmin : tmax;
  return dist <= ray.length ? 1 : 0;
}

int32_t BuildProjectionMatrix(float m[16], float fov, float aspect, float nearPlane, float farPlane) {
  // Both refusals return before m is touched.
  if (std::fabs(farPlane - nearPlane) < 0.01f) return kResultInvalidArg;
  float s = std::sin(fov / 2), c = std::cos(fov / 2);
  if (std::fabs(s) < 0.01f) return kResultInvalidArg;
  for (int i = 0; i < 16; ++i) m[i] = 0;
  // Maps depth to 0 at the near plane and 1 at the far one. With 10 and 1010, q is 1.01 and m[14]
  // is -10.1: z = 10 gives 0, and z = 1010 gives 1010, which is 1 after division by w.
  float q = farPlane / (farPlane - nearPlane);
  // The angle applies to the vertical axis; aspect multiplies the horizontal one, so it is height
  // over width.
  m[0] = aspect * c / s;
  m[5] = c / s;
  m[10] = q;
  // Copies the view depth into w for the perspective division.
  m[11] = 1;
  m[14] = -q * nearPlane;
  return 0;
}
