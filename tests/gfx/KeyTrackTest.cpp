// Key-frame tracks: interpolation, extrapolation, holding the last key, the short way and appending loads.
#include "gfx/KeyTrack.h"
#include "res/ByteReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Shifting makes the bytes little-endian whatever the byte order of the host.
std::string Le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  return s;
}

// Copies the bit pattern rather than converting the value: 1.0f is 0x3F800000 and gives 00 00 80
// 3F.
std::string LeF(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return Le32(u);
}

TEST(PosKeyTrack, InterpolatesExtrapolatesAndHoldsTheLastKey) {
  CPosKeyTrack track;
  C3dMatrix m;
  // Without keys the track must still write the matrix, as an identity.
  track.GetMatrix(3, m);
  EXPECT_EQ(m.m41, 0.0f);
  EXPECT_EQ(m.m11, 1.0f);
  track.AddKey(0, 0, 0, 0);
  track.GetMatrix(99, m);  // one key: whatever the frame
  EXPECT_EQ(m.m41, 0.0f);
  track.AddKey(10, 10, 0, 0);
  // The keys rise by 1 a frame. Frame -5 runs on along that slope to -5, but past the last key the
  // value stays at 10, so frame 20 gives 10 and not 20.
  const struct {
    int frame;
    float x;
  } cases[] = {{5, 5}, {0, 0}, {-5, -5}, {10, 10}, {20, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    track.GetMatrix(c.frame, m);
    EXPECT_FLOAT_EQ(m.m41, c.x);
    EXPECT_EQ(m.m42, 0.0f);
  }
}

TEST(PosKeyTrack, KeysWithEqualFramesGiveTheFirstValueNotNaN) {
  CPosKeyTrack track;
  track.AddKey(5, 1, 2, 3);
  track.AddKey(5, 9, 9, 9);
  track.AddKey(8, 9, 9, 9);
  C3dMatrix m;
  // Frame 2 lies before the first key, where the slope would come from two keys that are 5 - 5 = 0
  // frames apart; dividing by that must not reach the matrix.
  track.GetMatrix(2, m);
  EXPECT_EQ(m.m41, 1.0f);
  EXPECT_FALSE(std::isnan(m.m42));
}

TEST(RotKeyTrack, IdentityBetweenKeysWithWOneAndShortWaySlerp) {
  CRotKeyTrack track;
  track.AddKey(0, 1, 0, 0, 0);  // angle 0: w = 1, x = y = z = 0 for any axis
  EXPECT_EQ(track.GetKeys()[0].q.w, 1.0f);
  EXPECT_EQ(track.GetKeys()[0].q.x, 0.0f);
  C3dMatrix m;
  CRotKeyTrack flat;
  flat.AddKey(0, 0, 0, 1, 0);
  flat.AddKey(10, 0, 0, 1, 0);
  // Both keys are the identity, and an unguarded slerp between equal rotations divides by sin 0.
  // The checks are exact, so no rounding is allowed either.
  flat.GetMatrix(5, m);
  EXPECT_EQ(m.m11, 1.0f);
  EXPECT_EQ(m.m12, 0.0f);

  // q1 is -q0 turned a little: the dot is just below 0, so the result
  // follows q0's side (k1 negated) instead of going the long way round.
  const Quaternion q0{0, 0, 0, 1};
  const Quaternion q1{0, 0, -0.0998f, -0.995f};
  // Negated, q1 is about (0, 0, 0.1, 0.995). Halfway from q0, z is near 0.05 and w near 0.999,
  // both positive.
  const Quaternion half = QuatSlerp(0.5f, q0, q1, 0);
  EXPECT_GT(half.w, 0.99f);
  EXPECT_GT(half.z, 0.0f);

  track.AddKey(10, 0, 0, 1, 3.14159265f / 2);
  track.GetMatrix(10, m);  // exactly the second key: a quarter turn
  EXPECT_NEAR(m.m11, 0.0f, 1e-5f);
  track.GetMatrix(5, m);
  EXPECT_NEAR(m.m11, std::cos(3.14159265f / 4), 1e-5f);
}

TEST(ScaleKeyTrack, OneKeyScalesAndMoreKeysStillWrite) {
  CScaleKeyTrack track;
  C3dMatrix m;
  track.GetMatrix(0, m);
  EXPECT_EQ(m.m11, 1.0f);
  track.AddKey(0, 2, 3, 4, 0, 1, 0, 1.0f);
  track.AddKey(9, 5, 5, 5, 0, 1, 0, 1.0f);
  // Frame 4 lies between the keys, yet the first key's scale is expected unchanged; interpolation
  // would give m11 about 3.33.
  track.GetMatrix(4, m);
  EXPECT_EQ(m.m11, 2.0f);
  EXPECT_EQ(m.m33, 4.0f);
}

TEST(KeyTrackLoad, AppendsAfterExistingKeysAndRefusesCountsPastTheEnd) {
  // The file is a key count, then 16 bytes a key: the frame and three floats. The frames are 0 and
  // 4.
  std::string file = Le32(2);
  for (int k = 0; k < 2; ++k) file += Le32(static_cast<uint32_t>(k * 4)) + LeF(1) + LeF(2) + LeF(3);
  CPosKeyTrack track;
  track.AddKey(-1, 0, 0, 0);
  ByteReader r(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  ASSERT_TRUE(track.Load(r));
  ASSERT_EQ(track.GetKeys().size(), 3u);
  EXPECT_EQ(track.GetKeys()[0].frame, -1);
  EXPECT_EQ(track.GetKeys()[2].frame, 4);
  EXPECT_EQ(track.GetKeys()[2].z, 3.0f);

  // The bytes after the count were built for two keys. 3 is one too many, 0x80000000 is negative
  // as a signed int, and 0x7FFFFFFF times a key's size overflows 32 bits.
  for (uint32_t count : {3u, 0x80000000u, 0x7FFFFFFFu}) {
    std::string bad = Le32(count) + file.substr(4);
    ByteReader br(reinterpret_cast<const uint8_t*>(bad.data()), bad.size());
    CRotKeyTrack rot;
    EXPECT_FALSE(rot.Load(br)) << count;
  }
}

}  // namespace
