// The ".str" player: layers waiting, playing and finished, absolute and delta keys, the texture index
// modes, the end of a clip, mirrored quads, and a clip's key frames over its owner by pixels.
#include "../gfx/ImageWriters.h"
#include "EffectFixture.h"
#include "gfx/Renderer.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace mw = mapwriter;

// A key whose values add nothing when it is a delta key.
mw::StrKey DeltaKey(int frame) {
  mw::StrKey k;
  k.frame = frame;
  k.kind = 1;
  k.x = k.y = 0;
  k.texWidth = k.texHeight = 0;
  for (float& c : k.cornerX) c = 0;
  for (float& c : k.cornerY) c = 0;
  for (float& c : k.color) c = 0;
  return k;
}

mw::StrKey AbsoluteKey(int frame, float x) {
  mw::StrKey k;
  k.frame = frame;
  k.x = x;
  return k;
}

// A parsed clip an effect plays without a world.
class Player {
 public:
  explicit Player(const mw::Str& clip) : m_bytes(mw::WriteStr(clip)) {
    m_ok = m_res.Parse("t.str", reinterpret_cast<const uint8_t*>(m_bytes.data()), m_bytes.size());
    m_effect = std::make_unique<CEffect>();
    m_effect->SetAniClip(&m_res);
  }
  ~Player() { m_effect.reset(); }
  // One logic frame at frame f; false once the clip has ended.
  bool At(int f) {
    m_effect->m_frame = f;
    return m_effect->UpdateAniClip(0, -80, 0);
  }
  bool Shown(int layer) const { return m_effect->m_aniLayerShown[layer] != 0; }
  const StrKey& State(int layer) const { return m_effect->m_aniLayerState[layer]; }
  CEffect& Effect() { return *m_effect; }
  const CStrRes& Clip() const { return m_res; }
  bool ok() const { return m_ok; }

 private:
  std::string m_bytes;
  CStrRes m_res;
  std::unique_ptr<CEffect> m_effect;
  bool m_ok = false;
};

TEST(AniClipTest, ALayerWaitsForItsFirstKeyAndIsGoneAfterItsLast) {
  mw::Str clip;
  mw::StrLayer late;
  late.keys = {AbsoluteKey(10, 100), AbsoluteKey(30, 200)};
  mw::StrLayer pair;
  pair.keys = {AbsoluteKey(0, 100), AbsoluteKey(20, 200)};
  clip.layers = {late, pair};
  Player p(clip);
  ASSERT_TRUE(p.ok());
  for (int f = 0; f <= 19; ++f) {
    ASSERT_TRUE(p.At(f));
    EXPECT_EQ(p.Shown(0), f >= 10) << f;
    EXPECT_TRUE(p.Shown(1)) << f;
    EXPECT_FLOAT_EQ(p.State(1).x, 100) << f;
  }
  EXPECT_EQ(p.Effect().m_aniLayersDone, 0);
  ASSERT_TRUE(p.At(20));
  EXPECT_FLOAT_EQ(p.State(1).x, 200);  // the last key, applied once
  EXPECT_EQ(p.Effect().m_aniLayersDone, 1);
  ASSERT_TRUE(p.At(21));
  EXPECT_FALSE(p.Shown(1));
  for (int f = 22; f <= 30; ++f) ASSERT_TRUE(p.At(f));
  EXPECT_FALSE(p.At(31));  // both layers done: the clip has ended
  // Rewound, it plays from its first keys again.
  p.Effect().RewindAniClip();
  EXPECT_EQ(p.Effect().m_frame, 0);
  EXPECT_TRUE(p.At(0));
  EXPECT_TRUE(p.Shown(1));
}

TEST(AniClipTest, ALayerWithoutKeysAtZeroNeverHoldsTheClipOpen) {
  mw::Str clip;
  mw::StrLayer frame;  // layer 0: no keys
  mw::StrLayer quad;
  quad.keys = {AbsoluteKey(0, 1), AbsoluteKey(5, 2)};
  clip.layers = {frame, quad};
  Player p(clip);
  for (int f = 0; f <= 5; ++f) ASSERT_TRUE(p.At(f)) << f;
  EXPECT_FALSE(p.At(6));  // the keyed layer finished in frame 5
}

// A clip's pictures are read as it starts: a layer that first shows many frames in finds its textures
// loaded rather than reading them in the middle of a busy frame. Layer 0 is never drawn, so its own are not.
TEST(AniClipTest, TheDrawnLayersPicturesAreLoadedWhenTheClipStarts) {
  mw::Str clip;
  mw::StrLayer frame, late;
  frame.textures = {"frame"};
  frame.keys = {AbsoluteKey(0, 0), AbsoluteKey(100, 0)};
  late.textures = {"late1", "late2.tga"};
  late.keys = {AbsoluteKey(50, 0), AbsoluteKey(60, 0)};
  clip.layers = {frame, late};
  Player p(clip);
  ASSERT_TRUE(p.ok());
  const StrLayer* drawn = p.Clip().GetLayer(1);
  ASSERT_NE(drawn, nullptr);
  ASSERT_NE(drawn->textures[0], nullptr);
  ASSERT_NE(drawn->textures[1], nullptr);
  EXPECT_STREQ(drawn->textures[1]->GetName(), "effect\\late2.tga");
  EXPECT_EQ(p.Clip().GetLayer(0)->textures[0], nullptr);
}

TEST(AniClipTest, DeltaKeysMoveTheTextureIndexByTheirMode) {
  struct Case {
    int mode;
    float step;
    std::vector<float> indexes;  // frames 0 up
  } cases[] = {
      {3, 0.5f, {0, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 0.0f, 0.5f}},  // wrap
      {5, 1.0f, {0, 1, 3, 0, 2, 1, 1, 2, 2}},                                // ping-pong
      {2, 1.5f, {0, 1.5f, 3.0f, 3.0f}},                                      // clamp
      {4, 1.5f, {0, 2.5f, 1.0f, 3.5f}},                                      // reverse wrap
  };
  for (const Case& c : cases) {
    mw::Str clip;
    mw::StrLayer layer;
    layer.textures = {"a", "b", "c", "d"};
    mw::StrKey key = DeltaKey(0);
    key.textureIndexMode = c.mode;
    key.textureIndexStep = c.step;
    // Wrap, clamp and reverse start from an absolute key at index 0.
    if (c.mode != 5) {
      mw::StrKey start = DeltaKey(0);
      start.kind = 0;
      key.frame = 1;
      layer.keys = {start, key, DeltaKey(500)};
    } else {
      layer.keys = {key, DeltaKey(500)};
    }
    clip.layers = {layer};
    Player p(clip);
    for (size_t f = 0; f < c.indexes.size(); ++f) {
      ASSERT_TRUE(p.At(static_cast<int>(f)));
      EXPECT_FLOAT_EQ(p.State(0).textureIndex, c.indexes[f]) << "mode " << c.mode << " frame " << f;
    }
  }
}

TEST(AniClipTest, DeltaKeysAddTheirValuesEveryFrame) {
  mw::Str clip;
  mw::StrLayer layer;
  mw::StrKey start = AbsoluteKey(0, 100);
  mw::StrKey drift = DeltaKey(1);
  drift.x = 2;
  drift.color[3] = -10;
  drift.angle = 4;
  layer.keys = {start, drift, AbsoluteKey(100, 0)};
  clip.layers = {layer};
  Player p(clip);
  for (int f = 0; f <= 5; ++f) ASSERT_TRUE(p.At(f));
  EXPECT_FLOAT_EQ(p.State(0).x, 110);
  EXPECT_FLOAT_EQ(p.State(0).color[3], 205);
  EXPECT_FLOAT_EQ(p.State(0).angle, 20);
}

TEST(AniClipTest, QuadsMirrorWhenTheirCornersAreReversed) {
  StrKey s{};
  s.x = 320, s.y = 240;
  s.texLeft = 0, s.texTop = 0, s.texWidth = 1, s.texHeight = 1;
  const float xs[4] = {-10, 10, 10, -10}, ys[4] = {-5, -5, 5, 5};
  std::copy(std::begin(xs), std::end(xs), s.cornerX);
  std::copy(std::begin(ys), std::end(ys), s.cornerY);
  s.color[0] = 300, s.color[3] = 255;  // channels keep their low 8 bits
  AniQuadPlace place;
  place.anchorX = 100, place.anchorY = 50, place.scale = 2;
  ScreenVertex v[4];
  BuildAniClipQuad(s, place, v);
  // Strip order: bottom left, top left, bottom right, top right.
  EXPECT_FLOAT_EQ(v[0].x, 80);
  EXPECT_FLOAT_EQ(v[0].y, 60);
  EXPECT_FLOAT_EQ(v[3].x, 120);
  EXPECT_FLOAT_EQ(v[3].y, 40);
  EXPECT_FLOAT_EQ(v[1].tu, 0);
  EXPECT_FLOAT_EQ(v[3].tu, 1);
  EXPECT_EQ(v[0].color, 0xFF2C0000u);
  EXPECT_FLOAT_EQ(v[0].z, 3.102122e-05f);
  std::swap(s.cornerX[0], s.cornerX[1]);  // corner x 0 >= corner x 1
  BuildAniClipQuad(s, place, v);
  EXPECT_FLOAT_EQ(v[1].x, 80);  // top left still on the left,
  EXPECT_FLOAT_EQ(v[1].tu, 1);  // showing the right edge of the texture
  EXPECT_FLOAT_EQ(v[3].tu, 0);
  // A quarter turn (256 of 1024) stands the quad on its side.
  std::swap(s.cornerX[0], s.cornerX[1]);
  s.angle = 256;
  BuildAniClipQuad(s, place, v);
  EXPECT_NEAR(v[3].x, 100 + 2 * 5, 1e-3);  // top right (10, -5) turns to (5, 10)
  EXPECT_NEAR(v[3].y, 50 + 2 * 10, 1e-3);
}

using AniClipDrawTest = EffectDrawTest;

TEST_F(AniClipDrawTest, AnAnimationsKeyFramesDrawOverItsOwner) {
  // Layer 0 is the frame of reference; layer 1 a red square at the anchor,
  // then from frame 30 a green one 40 clip units to the right, ending at 60.
  mw::Str clip;
  mw::StrLayer square;
  mw::StrKey red = AbsoluteKey(0, 320);
  red.color[0] = 255, red.color[1] = 0, red.color[2] = 0;
  mw::StrKey green = AbsoluteKey(30, 360);
  green.color[0] = 0, green.color[1] = 255, green.color[2] = 0;
  mw::StrKey end = green;
  end.frame = 60;
  square.keys = {red, green, end};
  clip.layers = {mw::StrLayer{}, square};
  for (const char* name : {"Firewall1.str", "Firewall2.str"})
    m_dir.Write(std::string("data/texture/effect/") + name, mw::WriteStr(clip));
  CGameActor* owner = AddOwner({0, 0, kDepth});
  const auto effect = Watch(owner->LaunchEffect(25, 0, 0, 0, 0));  // its life is its animation
  ASSERT_NE(effect, nullptr);
  ASSERT_NE(effect->m_aniRes, nullptr);
  float ox = 0, oy = 0;
  ScreenOf(owner->m_pos, &ox, &oy);
  const float scale = g_renderer->GetScreenScale(1.0f / kDepth);
  const int ax = static_cast<int>(ox), ay = static_cast<int>(oy - 80);  // 80 pixels above the feet
  const int right = static_cast<int>(ox + 40 * scale);
  Step(10);
  Draw();
  EXPECT_TRUE(ColorNear(Pixel(ax, ay), 0xFF0000, 8));
  EXPECT_TRUE(ColorNear(Pixel(right + 2, ay), 0x000000, 8));
  Step(25);  // frame 35
  Draw();
  EXPECT_TRUE(ColorNear(Pixel(right, ay), 0x00FF00, 8));
  EXPECT_TRUE(ColorNear(Pixel(ax - static_cast<int>(10 * scale), ay), 0x000000, 8));
  // The owner moves: the animation follows it on the screen.
  owner->m_pos.x += 20;
  Step();
  float mx = 0, my = 0;
  ScreenOf(owner->m_pos, &mx, &my);
  Draw();
  EXPECT_TRUE(ColorNear(Pixel(static_cast<int>(mx + 40 * scale), ay), 0x00FF00, 8));
  Step(30);  // past its last key: the effect is gone with its animation
  EXPECT_FALSE(Alive(effect));
  Draw();
  EXPECT_TRUE(ColorNear(Pixel(right, ay), 0x000000, 8));
}

// A clip's picture has a black ground (its colour key): over a blended layer only the picture shows, never a
// dark square around it.
TEST_F(AniClipDrawTest, APicturesBlackGroundLeavesWhatIsBehindIt) {
  std::vector<uint32_t> glow(32 * 32, 0x000000);
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x) glow[static_cast<size_t>(y) * 32 + x] = 0xFFFFFF;
  m_dir.Write("data/texture/effect/glow.bmp", imgtest::Bmp24(32, 32, glow));
  // Layer 1 a green square twice the picture's size, layer 2 the picture over it; both blended by the
  // picture's alpha.
  mw::StrKey ground = AbsoluteKey(0, 320);
  ground.color[0] = 0, ground.color[2] = 0;
  for (float& c : ground.cornerX) c *= 2;
  for (float& c : ground.cornerY) c *= 2;
  ground.destBlend = 6;
  mw::StrKey picture = AbsoluteKey(0, 320);
  picture.destBlend = 6;
  mw::StrLayer under, over;
  under.keys = {ground, ground};
  under.keys[1].frame = 60;
  over.textures = {"glow"};
  over.keys = {picture, picture};
  over.keys[1].frame = 60;
  mw::Str clip;
  clip.layers = {mw::StrLayer{}, under, over};
  for (const char* name : {"Firewall1.str", "Firewall2.str"})
    m_dir.Write(std::string("data/texture/effect/") + name, mw::WriteStr(clip));
  CGameActor* owner = AddOwner({0, 0, kDepth});
  const auto effect = Watch(owner->LaunchEffect(25, 0, 0, 0, 0));
  ASSERT_NE(effect, nullptr);
  float ox = 0, oy = 0;
  ScreenOf(owner->m_pos, &ox, &oy);
  const float scale = g_renderer->GetScreenScale(1.0f / kDepth);
  const int ax = static_cast<int>(ox), ay = static_cast<int>(oy - 80);
  const int corner = static_cast<int>(12 * scale);  // inside the picture's black ground
  Step(10);
  Draw();
  EXPECT_TRUE(ColorNear(Pixel(ax, ay), 0xFFFFFF, 8)) << "the picture";
  for (const auto& [dx, dy] : {std::pair{-corner, -corner}, {corner, corner}, {-corner, corner}})
    EXPECT_TRUE(ColorNear(Pixel(ax + dx, ay + dy), 0x00FF00, 8)) << "its ground at " << dx << "," << dy;
}

}  // namespace
