// The effect primitive: its alpha (keys, swing, fading with its effect, its own fade-out), flip-book and
// trail, the tick gate, the kinds without a routine, and the triangle emitters' records.
#include "../EffectFixture.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "world/ActorMsgIds.h"

#include <string>
#include <vector>

namespace {

class PrimitiveTest : public EffectLogicTest {
 protected:
  CEffectPrimitive* Spawn(int kind, int effectId = kPlainEffect) {
    if (!m_effect) m_effect = AddOwner()->LaunchEffect(effectId, 0, 0, 0, 0);
    return m_effect->SpawnPrimitive(kind, 0, 0, 0);
  }
  CEffect* m_effect = nullptr;
};

TEST_F(PrimitiveTest, AlphaSwingsBetweenItsBoundsAndClampsAt254) {
  CEffectPrimitive* p = Spawn(3);
  p->m_flags = 0x80;
  p->m_alpha = 250;
  p->m_alphaSpeed = 10;
  p->UpdateAlpha();
  EXPECT_FLOAT_EQ(p->m_alpha, 254);
  p->UpdateAlpha();
  EXPECT_FLOAT_EQ(p->m_alpha, 244);
  EXPECT_EQ(p->m_argb >> 24, 244u);
  for (int i = 0; i < 25; ++i) p->UpdateAlpha();
  EXPECT_FLOAT_EQ(p->m_alpha, 0);  // 244 falls by 10 and stops at the lower bound
  p->UpdateAlpha();
  EXPECT_FLOAT_EQ(p->m_alpha, 10);  // and turns back up
}

TEST_F(PrimitiveTest, APrimitiveOutlivingItsEffectFadesOutWithIt) {
  CEffectPrimitive* p = Spawn(3);
  m_effect->m_duration = 100;
  m_effect->m_frame = 50;  // 50 frames left
  p->m_duration = 300;
  p->m_alpha = 200;
  p->m_flags = 0x80;
  for (int f = 0; f < 50; ++f) {
    p->m_frame = f;
    p->UpdateAlpha();
  }
  EXPECT_EQ(p->m_isFadingOut, 1);
  EXPECT_EQ(p->m_flags & 0x80, 0u);
  EXPECT_NEAR(p->m_alpha, 0, 1e-3);
}

TEST_F(PrimitiveTest, OwnFadeOutAndKeyTables) {
  CEffectPrimitive* p = Spawn(3);
  p->m_duration = 20;
  p->m_fadeOutFrame = 10;
  p->m_alpha = 100;
  p->m_frame = 10;
  p->UpdateAlpha();
  EXPECT_FLOAT_EQ(p->m_alphaSpeed, -10);
  EXPECT_FLOAT_EQ(p->m_alpha, 90);

  CEffectPrimitive* keyed = Spawn(3);
  keyed->m_isAlphaKey = 1;
  keyed->m_alphaKeyFrame = {2, 5};
  keyed->m_alphaKeyValue = {40, 120};
  keyed->m_alphaKeyMax = {80, 200};
  std::vector<float> alphas;
  for (int f = 0; f <= 6; ++f) {
    keyed->m_frame = f;
    keyed->UpdateAlpha();
    alphas.push_back(keyed->m_alpha);
  }
  EXPECT_EQ(alphas, (std::vector<float>{254, 254, 40, 40, 40, 120, 120}));
  EXPECT_FLOAT_EQ(keyed->m_maxAlpha, 200);

  CEffectPrimitive* speedKeyed = Spawn(3);
  speedKeyed->m_isAlphaSpeedKey = 1;
  speedKeyed->m_alphaKeyFrame = {1};
  speedKeyed->m_alphaKeyValue = {-4};
  for (int f = 0; f <= 3; ++f) {
    speedKeyed->m_frame = f;
    speedKeyed->UpdateAlpha();
  }
  EXPECT_FLOAT_EQ(speedKeyed->m_alpha, 254 - 12);  // from frame 1 on; the table does not wrap
  EXPECT_EQ(speedKeyed->m_alphaKeyIndex, 1);
}

TEST_F(PrimitiveTest, ANonLoopingFlipBookEndsThePrimitiveAfterItsLastPicture) {
  const auto p = Watch(Spawn(0));
  p->m_numTexture = 3;
  p->m_isLoop = false;
  Step();
  EXPECT_EQ(p->m_curMotion, 1);  // frame 0 is a multiple of 4
  Step(4);
  EXPECT_EQ(p->m_curMotion, 2);  // frame 4
  Step(3);
  EXPECT_TRUE(Alive(p));
  Step();  // frame 8
  EXPECT_FALSE(Alive(p));
}

TEST_F(PrimitiveTest, TrailRecordsFadeAndShrinkAlongTheTrail) {
  CEffectPrimitive* p = Spawn(3);
  p->m_numTrail = 5;
  p->m_alpha = 200;
  p->m_scale = 2;
  p->ResetTrail();
  p->m_pos = {1, 2, 3};
  p->PushTrail();
  EXPECT_FLOAT_EQ(p->m_trail[0].pos.x, 1);
  EXPECT_FLOAT_EQ(p->m_trail[1].pos.x, m_effect->m_pos.x);  // the state before
  EXPECT_FLOAT_EQ(p->m_trail[4].alpha, 200.0f / 5);
  EXPECT_FLOAT_EQ(p->m_trail[4].scale, 2 * 0.6f);
  EXPECT_EQ(p->m_trail[4].argb >> 24, 40u);
}

// A trail starts in a block for the records it keeps and moves to larger ones as it lengthens.
TEST_F(PrimitiveTest, ATrailThatLengthensKeepsItsRecords) {
  CEffectPrimitive* p = Spawn(3);
  p->m_numTrail = 1;
  p->m_pos = {4, 5, 6};
  p->ResetTrail();
  for (int length : {3, 12, CEffectPrimitive::kMaxTrail}) {
    p->m_numTrail = length;
    p->m_pos.x += 1;
    p->PushTrail();
    EXPECT_FLOAT_EQ(p->m_trail[0].pos.x, p->m_pos.x) << length;
    EXPECT_FLOAT_EQ(p->m_trail[1].pos.x, p->m_pos.x - 1) << length;  // the record before the push
    EXPECT_FLOAT_EQ(p->m_trail[1].pos.z, 6) << length;
  }
  const TrailRecords<CEffectPrimitive::kMaxTrail> copy = p->m_trail;
  EXPECT_FLOAT_EQ(copy[1].pos.x, p->m_pos.x - 1);
  EXPECT_FLOAT_EQ(copy[CEffectPrimitive::kMaxTrail - 1].pos.y,
                  p->m_trail[CEffectPrimitive::kMaxTrail - 1].pos.y);
}

TEST_F(PrimitiveTest, WithoutATickOnlyMarkedKindsAdvanceWhileFollowersStillFollow) {
  const auto plain = Watch(Spawn(3));
  CEffectPrimitive* icon = Spawn(0);
  icon->m_element[0].active = 'b';
  CEffectPrimitive* follower = Spawn(23);
  g_frameTicks = 0;
  m_effect->m_pos = {5, 6, 7};
  Step(3);
  EXPECT_EQ(plain->m_frame, 0);
  EXPECT_EQ(icon->m_frame, 3);
  EXPECT_EQ(follower->m_frame, 0);
  EXPECT_FLOAT_EQ(follower->m_pos.x, 5);
  // Its effect gone, a primitive ends at its next step even without a tick.
  m_effect->SendMsg(nullptr, AM_EFFECT_DETACHPRIM, 1, 0, 0);
  Step();
  EXPECT_FALSE(Alive(plain));
}

TEST_F(PrimitiveTest, LifeInFramesAndTheKindWithoutARoutine) {
  const auto once = Watch(Spawn(3));
  once->m_duration = 0;
  const auto illegal = Watch(Spawn(83));
  illegal->m_duration = 5;
  Step();
  EXPECT_FALSE(Alive(once));  // processed once, then deleted
  Step(4);
  EXPECT_TRUE(Alive(illegal));
  Step();
  EXPECT_FALSE(Alive(illegal));
  // The box once, not in every frame it lived.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Illegal Effect PrimitiveId 83"});
  // Another illegal kind with the same low byte has its own box; the first kind none again.
  Spawn(83 + 256)->m_duration = 1;
  Spawn(83)->m_duration = 1;
  Step();
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Illegal Effect PrimitiveId 83", "Illegal Effect PrimitiveId 339"}));
}

using EmitterTest = EffectDrawTest;

TEST_F(EmitterTest, PresetsColumnsAndTheRecordLimit) {
  CEffect* effect = AddOwner()->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  CEffectPrimitive* p = effect->SpawnPrimitive(23, 0, 0, 0);
  p->m_pos = {100, -50, kDepth};
  const vector3d c1{0, 0, 0}, c2{10, 0, 0}, c3{10, -10, 0}, c4{0, -10, 0};
  const C3dMatrix& view = m_view.m_viewMatrix;
  struct Case {
    float scale;
    int column;
    int16_t alpha;
    uint32_t color;
    uint32_t destBlend;
    float u0, u1, vTop;
  } cases[] = {
      {3.7f, 0, 200, 0x50FFFFFFu, 6, 0, 1 / 21.0f, 1},        // preset 3: alpha 80, alpha-blended
      {33.0f, 20, 200, 0xC8FFFFFFu, 2, 20 / 21.0f, 1, 1},     // a character code: white, additive
      {1.0f, 150, 300, 0x2CFFAFAFu, 2, 0.55f, 0.65f, 1},      // alpha 300 keeps its low byte
      {100.0f, 100, 10, 0x0AFAFAFFu, 6, 0.35f, 0.45f, 0.9f},  // preset 100: top edge at v 0.9
  };
  for (const Case& c : cases) {
    p->m_scale = c.scale;
    int count = 0;
    const size_t first = g_renderer->GetTriangleCount();
    p->EmitPresetTriangle(count, c.column, c.alpha, c1, c2, c3, c4, view, 0);
    ASSERT_EQ(count, 2);
    ASSERT_EQ(g_renderer->GetTriangleCount(), first + 2);
    const RenderTriangle& t = g_renderer->GetTriangle(first);
    EXPECT_EQ(t.v[0].color, c.color) << c.scale;
    EXPECT_EQ(t.destBlend, c.destBlend) << c.scale;
    EXPECT_EQ(t.srcBlend, 5u);
    EXPECT_FLOAT_EQ(t.v[0].tu, c.u0) << c.scale;
    EXPECT_FLOAT_EQ(t.v[1].tu, c.u1) << c.scale;
    EXPECT_FLOAT_EQ(t.v[0].tv, c.vTop) << c.scale;
    EXPECT_FLOAT_EQ(t.v[2].tv, 0) << c.scale;
    // Corner 1 lies at the primitive's position.
    ScreenVertex at{};
    g_renderer->ProjectPoint(p->m_pos, view, &at);
    EXPECT_FLOAT_EQ(t.v[0].x, at.x);
    EXPECT_FLOAT_EQ(t.v[0].y, at.y);
    EXPECT_EQ(t.v[0].specular, 0xFF000000u);
  }
  // From 509 the pair still fits (509, 510); from 511 nothing is queued.
  int count = 509;
  const size_t before = g_renderer->GetTriangleCount();
  p->EmitPresetTriangle(count, 0, 10, c1, c2, c3, c4, view, 0);
  EXPECT_EQ(count, 511);
  p->EmitPresetTriangle(count, 0, 10, c1, c2, c3, c4, view, 0);
  EXPECT_EQ(count, 511);
  EXPECT_EQ(g_renderer->GetTriangleCount(), before + 2);

  // Explicit colour: absolute corners, and drawn on top.
  count = 0;
  const size_t at = g_renderer->GetTriangleCount();
  p->EmitTriangle(count, 255, {0, 0, kDepth}, c2, c3, c4, view, 1, 0, 1, 1, 2, 3, 0.25f, 0.75f, 0.1f, 0.9f,
                  1);
  const RenderTriangle& t = g_renderer->GetTriangle(at);
  EXPECT_EQ(t.v[0].color, 0xFF010203u);
  EXPECT_EQ(t.destBlend, 6u);
  float cx = 0, cy = 0;
  ScreenOf({0, 0, kDepth}, &cx, &cy);
  EXPECT_FLOAT_EQ(t.v[0].x, cx);
  EXPECT_FLOAT_EQ(t.v[0].oow, 1.0f);
  EXPECT_FLOAT_EQ(t.v[0].z, 1e-9f);
  EXPECT_FLOAT_EQ(t.v[0].tv, 0.75f);
  EXPECT_FLOAT_EQ(t.v[2].tv, 0.25f);
  g_renderer->ClearRenderLists();
}

// Slots past the few held in place move to larger blocks as they are loaded; every texture stays in its slot
// and locked until the slots are sized again or the primitive ends.
TEST_F(EmitterTest, TextureSlotsKeepTheirTexturesAsTheyGrowAndGiveThemBack) {
  CEffect* effect = AddOwner()->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  const auto p = Watch(effect->SpawnPrimitive(3, 0, 0, 0));
  p->SetTextureSlots(2);
  const int slots[] = {0, 3, 4, 15, 16, 127, 128, 300};
  std::vector<CTexture*> loaded;
  for (int slot : slots) {
    p->LoadTexture(slot, ("slot" + std::to_string(slot) + ".bmp").c_str());
    loaded.push_back(p->GetTexture(slot));
    ASSERT_NE(loaded.back(), &g_defaultTexture);
  }
  for (size_t i = 0; i < loaded.size(); ++i) {
    EXPECT_EQ(p->GetTexture(slots[i]), loaded[i]) << "slot " << slots[i];
    EXPECT_EQ(loaded[i]->GetLockCount(), 1) << "slot " << slots[i];
  }
  EXPECT_EQ(p->GetTexture(5), &g_defaultTexture);  // a slot between, never loaded
  EXPECT_EQ(p->GetTexture(301), &g_defaultTexture);

  // Sized again (smaller, then larger within the block it has): every slot empty, every texture unlocked.
  p->SetTextureSlots(1);
  p->SetTextureSlots(400);
  for (int slot : slots) EXPECT_EQ(p->GetTexture(slot), &g_defaultTexture) << "slot " << slot;
  for (CTexture* t : loaded) EXPECT_EQ(t->GetLockCount(), 0);

  p->LoadTexture(399, "slot399.bmp");
  CTexture* last = p->GetTexture(399);
  EXPECT_EQ(last->GetLockCount(), 1);
  p->m_duration = 0;  // ends in the next step
  Step();
  ASSERT_FALSE(Alive(p));
  EXPECT_EQ(last->GetLockCount(), 0);
}

TEST(RotateVectorsTest, PitchTurnsAboutXThenYawAboutY) {
  vector3d v[4] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {2, 0, 0}};
  CEffectPrimitive::RotateVectors(v, 0, 90);
  EXPECT_NEAR(v[0].y, 0, 1e-5);
  EXPECT_NEAR(v[0].z, -1, 1e-5);
  vector3d w[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
  CEffectPrimitive::RotateVectors(w, 90, 0);
  EXPECT_NEAR(w[0].x, 0, 1e-5);
  EXPECT_NEAR(w[0].z, 1, 1e-5);
  EXPECT_NEAR(w[2].x, -1, 1e-5);
  EXPECT_NEAR(w[1].y, 1, 1e-5);
}

}  // namespace
