// Matrices, whole-degree tables, ray tests and the projection matrix.
#include "gfx/3dMatrix.h"

#include <gtest/gtest.h>

namespace {

// Checks the 3D maths against values worked out by hand: sine, cosine and radian lookups by whole
// degree, building, chaining and inverting matrices, ray tests against a triangle and an oriented
// box, and the projection matrix. The trig test fills the tables before its first lookup. Expected
// values are compared exactly where two lookups must agree, and within a small tolerance where
// rounding is expected.
TEST(TrigTables, LookupsFoldAndMirrorAngles) {
  InitTrigTables();
  EXPECT_FLOAT_EQ(GetSin(90), 1.0f);
  EXPECT_FLOAT_EQ(GetSin(-90), -1.0f);
  EXPECT_EQ(GetCos(-90), GetCos(90));
  // Half a turn is held as 3.141592, slightly less than pi, so 90 degrees falls just short of a
  // right angle and its cosine is about 3e-7 instead of 0.
  EXPECT_NEAR(GetCos(90), 0.000000314f, 1e-7f);
  EXPECT_FLOAT_EQ(GetCos(0), 1.0f);
  EXPECT_EQ(GetCos(-360), GetCos(360));
  EXPECT_EQ(GetRadian(180), 3.141592f);
  EXPECT_EQ(GetRadian(-180), -3.141592f);
  EXPECT_EQ(GetRadian(540), GetRadian(180));
  EXPECT_EQ(GetSin(370), GetSin(10));
  EXPECT_EQ(GetSin(-370), GetSin(-10));
  EXPECT_EQ(GetSin(720), GetSin(0));
  EXPECT_EQ(GetSin(-1), -GetSin(1));
}

TEST(Matrix, RotationsTranslationsAndInverse) {
  C3dMatrix m;
  m.MakeYRotation(GetRadian(90));
  vector3d p = m.Transform({1, 0, 0});
  EXPECT_NEAR(p.x, 0, 1e-5f);
  EXPECT_NEAR(p.z, -1, 1e-5f);

  // Rotate first, then translate.
  m.MakeXRotation(GetRadian(90));
  m.AppendTranslate({5, 0, 0});
  p = m.Transform({0, 1, 0});
  EXPECT_NEAR(p.x, 5, 1e-5f);
  EXPECT_NEAR(p.y, 0, 1e-5f);
  EXPECT_NEAR(p.z, 1, 1e-5f);

  C3dMatrix r, inv, id;
  r.MakeZRotation(0.7f);
  r.AppendYRotation(0.3f);
  r.AppendTranslate({3, -2, 9});
  C3dMatrix::Inverse(inv, r);
  C3dMatrix::Multiply(id, r, inv);
  // Reads the matrix as twelve floats in a row from m11: three rows of rotation, then the
  // translation. This relies on the members staying contiguous and in that order.
  const float* f = &id.m11;
  const float want[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(f[i], want[i], 1e-5f) << i;

  C3dMatrix look;
  look.MakeLookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
  p = look.Transform({0, 0, 0});
  EXPECT_NEAR(p.z, 10, 1e-5f);
}

TEST(RayTests, TriangleHitsMissesAndBehind) {
  const vector3d a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  float u, v, t;
  ray3d down{{0.25f, 0.25f, 5}, {0, 0, -1}, 100};
  ASSERT_EQ(IntersectRayTriangle(down, a, b, c, &u, &v, &t), 1);
  EXPECT_FLOAT_EQ(t, 5);
  EXPECT_FLOAT_EQ(u, 0.25f);
  EXPECT_FLOAT_EQ(v, 0.25f);
  ray3d inPlane{{-1, 0.2f, 0}, {1, 0, 0}, 100};
  EXPECT_EQ(IntersectRayTriangle(inPlane, a, b, c, &u, &v, &t), 0);
  ray3d away{{0.25f, 0.25f, 5}, {0, 0, 1}, 100};
  // A triangle behind the origin still counts as a hit, here with t = -5, so a caller that wants
  // only hits ahead must check the sign of t.
  ASSERT_EQ(IntersectRayTriangle(away, a, b, c, &u, &v, &t), 1);
  EXPECT_LT(t, 0);
  ray3d outside{{2, 2, 5}, {0, 0, -1}, 100};
  EXPECT_EQ(IntersectRayTriangle(outside, a, b, c, &u, &v, &t), 0);
}

TEST(RayTests, OrientedBoxByRayLength) {
  obb3d box{{10, 10, 10}, {0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  struct Case {
    ray3d ray;
    int hit;
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, 5}, 0},     // inside, exit 10 away, too short
      {{{0, 0, 0}, {1, 0, 0}, 20}, 1},    // inside, reaches the exit
      {{{-30, 0, 0}, {1, 0, 0}, 25}, 1},  // enters at 20
      {{{30, 0, 0}, {1, 0, 0}, 100}, 0},  // box behind the origin
      {{{0, 30, 0}, {1, 0, 0}, 100}, 0},  // parallel outside the slab
  };
  for (const Case& c : cases)
    EXPECT_EQ(IntersectRaySlabs(c.ray, box), c.hit) << c.ray.origin.x << "," << c.ray.length;
}

TEST(ProjectionMatrix, BuildsPerspectiveAndRejectsDegenerate) {
  float m[16];
  // A marker value: rejected arguments must leave the output array untouched.
  m[0] = 42;
  EXPECT_EQ(BuildProjectionMatrix(m, 0.5f, 0.75f, 10, 10), kResultInvalidArg);
  EXPECT_EQ(BuildProjectionMatrix(m, 0.0f, 0.75f, 10, 1500), kResultInvalidArg);
  EXPECT_EQ(m[0], 42);
  ASSERT_EQ(BuildProjectionMatrix(m, 0.26179934f, 0.75f, 10, 1500), 0);
  // The depth scale is far / (far - near), and m[14] is minus that times near, so depth 10 maps to
  // 0 and depth 1500 to 1 after the divide by w.
  EXPECT_FLOAT_EQ(m[10], 1500.0f / 1490.0f);
  EXPECT_FLOAT_EQ(m[11], 1.0f);
  EXPECT_FLOAT_EQ(m[14], -1500.0f / 1490.0f * 10);
}

}  // namespace
