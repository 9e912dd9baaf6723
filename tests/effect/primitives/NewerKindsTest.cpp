// The newer primitive kinds: what each draws (triangles and lit pixels) after scripted steps with the fixed
// seed, and the schedules of their process steps.
#include "../../gfx/ImageWriters.h"
#include "../EffectFixture.h"
#include "SpriteWriter.h"
#include "effect/catalogue/ScanAndWaterEffects.h"
#include "effect/primitives/BubbleBands.h"
#include "effect/primitives/CrossFadePicture.h"
#include "effect/primitives/MusicNotes.h"
#include "effect/primitives/RisingBubbles.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

namespace sw = spritewriter;

// The first primitive of a kind the effect spawned, or null.
CEffectPrimitive* FirstOfKind(const CEffect* effect, int kind) {
  for (CEffectPrimitive* p : effect->m_primList)
    if (p->m_primId == kind) return p;
  return nullptr;
}

class NewerKindDrawTest : public EffectDrawTest {
 protected:
  void SetUp() override {
    EffectDrawTest::SetUp();
    g_textureMgr.ReleaseAll();  // pictures of the same names other tests found missing
    m_view.m_latitude = 0;      // facing quads turn toward the camera looking down +z
    // White pictures under the names the effects ask for.
    const std::vector<uint32_t> white(64, 0xFFFFFFFFu);
    for (const char* name :
         {"elec1", "ring_yellow", "W_Comp_00", "W_Comp_24", "line3", "waterp1", "회전카운터1"})
      m_dir.Write(std::string("data/texture/effect/") + name + ".tga", imgtest::Tga(8, 8, 32, white));
    for (const char* name : {"freezing_stick", "melody_a", "melody_b", "번개1", "white01", "freeze_a_small"})
      m_dir.Write(std::string("data/texture/effect/") + name + ".bmp",
                  imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0xFFFFFF)));
    char name[64];
    for (int i = 0; i < 30; ++i)
      for (const char* sheet : {"A", "B", "C"}) {
        std::snprintf(name, sizeof name, "data/texture/effect/W_%s_water_%02d.tga", sheet, i);
        m_dir.Write(name, imgtest::Tga(8, 8, 32, white));
      }
    for (int i = 1; i <= 27; ++i) {
      std::snprintf(name, sizeof name, "data/texture/effect/W_bubble%02d.tga", i);
      m_dir.Write(name, imgtest::Tga(8, 8, 32, white));
    }
  }
  void TearDown() override {
    m_world.ClearAll();
    g_textureMgr.ReleaseAll();
    EffectDrawTest::TearDown();
  }
  // Pixels of the frame brighter than the clear colour.
  int LitPixels() {
    const uint32_t* f = g_3dDevice.LockBackBuffer();
    int lit = 0;
    for (int i = 0; f && i < kScreenW * kScreenH; ++i) {
      const uint32_t p = f[i];
      if ((p & 0xFF) > 24 || ((p >> 8) & 0xFF) > 24 || ((p >> 16) & 0xFF) > 24) ++lit;
    }
    g_3dDevice.UnlockBackBuffer(false);
    return lit;
  }
  size_t QuadsOf(CEffectPrimitive* p) {
    const size_t first = g_renderer->GetQuadCount();
    p->Render(m_view.m_viewMatrix);
    const size_t n = g_renderer->GetQuadCount() - first;
    g_renderer->ClearRenderLists();
    return n;
  }
  size_t TrianglesOf(CEffectPrimitive* p) {
    const size_t first = g_renderer->GetTriangleCount();
    p->Render(m_view.m_viewMatrix);
    const size_t n = g_renderer->GetTriangleCount() - first;
    g_renderer->ClearRenderLists();
    return n;
  }
  // A blob monster whose action 16 plays one 6 x 8 motion.
  void WriteMonster(const char* stem) {
    sw::Sprite spr;
    spr.palette = sw::SamplePalette();
    spr.palette[1] = 0xFF0000;
    spr.palImages = {{6, 8, std::vector<uint8_t>(48, 1)}};
    sw::Act act = sw::FlipBookAct(spr.palImages, 4.0f);
    act.actions.resize(24, act.actions.front());
    m_dir.Write(std::string("data/sprite/몬스터/") + stem + ".spr", sw::WriteSpr(spr));
    m_dir.Write(std::string("data/sprite/몬스터/") + stem + ".act", sw::WriteAct(act));
  }
  // The owner stands below the eye so that flat pieces are seen at a slant.
  CGameActor* Owner() { return AddOwner({0, 20, kDepth}); }
};

TEST_F(NewerKindDrawTest, EachKindDrawsItsQuadsAndLightsTheFrame) {
  struct Case {
    const char* what;
    int id, steps, kind;
    size_t triangles;
  };
  const Case cases[] = {
      {"infrared scan: tube and fans of 18 segments", 794, 2, 135, 216},
      {"flaring cones: two bands of 20 quads", 339, 29, 73, 80},
      {"frost sticks: one quad a stick", 811, 2, 141, 8},
      {"water column: three sheets and the bubbles", 821, 2, 142, 8},
      {"bubble curtain: four bands of 20 quads", 830, 3, 144, 160},
      {"bubble wave: band 0 alone, 21 quads", 832, 3, 146, 42},
      {"counter picture: ten copies and ten halos", 758, 3, 147, 40},
      {"cross-fading picture: two textures", 839, 2, 148, 4},
      {"bubble bands: four bands drawn twice", 831, 3, 149, 320},
      {"light wedges: two wedges of two layers", 863, 3, 154, 8},
      {"flying notes: two notes of two layers", 854, 3, 155, 8},
      {"hovering note: the note and four glow copies", 856, 2, 156, 10},
      {"falling bolts: four bolts and their red halos", 857, 3, 157, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::SRand(1);
    CGameActor* owner = Owner();
    CEffect* effect = owner->LaunchEffect(c.id, 0, 0, 0, 0);
    ASSERT_NE(effect, nullptr);
    Step(c.steps);
    CEffectPrimitive* p = FirstOfKind(effect, c.kind);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TrianglesOf(p), c.triangles);
    Draw();
    EXPECT_GT(LitPixels(), 10);
    m_world.ClearAll();
    Draw();
    EXPECT_EQ(LitPixels(), 0);
  }
}

TEST_F(NewerKindDrawTest, TheBlueHelixDrawsTwoPassesWhereItsOwnerStood) {
  CGameActor* owner = Owner();
  CEffect* effect = owner->LaunchEffect(kPlainEffect, 0, 0, 0, 0);
  effect->m_duration = 1999;
  effect->m_frame = 0;
  SetupBlueHelix(*effect, "effect\\white01.bmp", 0);
  CEffectPrimitive* p = FirstOfKind(effect, 136);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(TrianglesOf(p), 0u);  // alpha 0 until its second frame
  Step(10);
  EXPECT_EQ(p->m_element[0].alpha, 90);
  EXPECT_EQ(TrianglesOf(p), 144u);
  owner->m_pos.x += 100;  // the spiral's foot stays
  Step();
  EXPECT_FLOAT_EQ(p->m_element[0].pos.x, 0);
  Draw();
  EXPECT_GT(LitPixels(), 10);
}

TEST_F(NewerKindDrawTest, RisingBubblesShowOnlyOnceAboveTheAnchor) {
  CGameActor* owner = Owner();
  CEffect* effect = owner->LaunchEffect(846, 0, 0, 0, 0);
  const float white = 999999;  // the colour pairs 99, 99, 99 (black without them)
  effect->m_extParam[2] = std::bit_cast<int32_t>(white);
  Step();
  ASSERT_EQ(effect->m_primList.size(), 40u);
  CEffectPrimitive* p = effect->m_primList.front();
  EXPECT_EQ(TrianglesOf(p), 0u);  // every bubble is born under the ground
  for (PrimElement& e : p->m_element)
    for (int b = 0; b < 4; ++b) RisingBubble(e, b).y = -6;
  EXPECT_EQ(TrianglesOf(p), 32u);
  for (CEffectPrimitive* q : effect->m_primList)
    for (PrimElement& e : q->m_element)
      for (int b = 0; b < 4; ++b) RisingBubble(e, b).y = -6;
  Draw();
  EXPECT_GT(LitPixels(), 10);
}

TEST_F(NewerKindDrawTest, MonsterCopiesDrawSpriteAndGlowAndScatterOnTheGround) {
  WriteMonster("tokog");
  WriteMonster("geographer");
  CGameActor* owner = Owner();
  CEffect* wander = owner->LaunchEffect(852, 0, 0, 0, 0);
  Step(12);
  EXPECT_EQ(wander->m_primList.size(), 10u);
  CEffectPrimitive* first = FirstOfKind(wander, 152);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->m_alpha, 100);  // four elements raise the one alpha by 3 each a frame
  // The copies have wandered apart from the anchor.
  EXPECT_NE(first->m_element[0].aux[1].x, first->m_element[0].pos.x);
  // Twelve copies, each a sprite quad and a glow quad.
  EXPECT_EQ(QuadsOf(first), 24u);
  Draw();
  EXPECT_GT(LitPixels(), 10);

  CEffect* scatter = owner->LaunchEffect(853, 0, 0, 0, 0);
  Step(50);
  ASSERT_EQ(scatter->m_primList.size(), 50u);
  int apart = 0;
  for (CEffectPrimitive* p : scatter->m_primList) {
    const float dx = p->m_pos.x - owner->m_pos.x, dz = p->m_pos.z - owner->m_pos.z;
    EXPECT_LT(dx * dx + dz * dz, 50.0f * 50.0f);
    EXPECT_FLOAT_EQ(p->m_pos.y, 0);                           // the ground height without a map
    EXPECT_EQ(p->m_duration, 400 - static_cast<int>(apart));  // all end with the effect
    ++apart;
  }
  CEffectPrimitive* last = scatter->m_primList.back();
  owner->m_pos.x += 80;
  const vector3d stays = last->m_pos;
  Step();
  EXPECT_FLOAT_EQ(last->m_pos.x, stays.x);
}

using NewerKindStepTest = EffectLogicTest;

TEST_F(NewerKindStepTest, TheScanBuildsItsProfileOnceAndTurnsItsArmsApart) {
  CGameActor* owner = AddOwner();
  owner->m_roty = 90;  // heading 0
  CEffect* effect = owner->LaunchEffect(794, 0, 0, 0, 0);
  Step();
  ASSERT_EQ(effect->m_primList.size(), 2u);
  CEffectPrimitive* down = effect->m_primList[0];
  CEffectPrimitive* up = effect->m_primList[1];
  const PrimElement& arc = down->m_element[0];
  EXPECT_FLOAT_EQ(arc.value[0], 180);
  EXPECT_FLOAT_EQ(arc.value[1], 180);
  EXPECT_FLOAT_EQ(arc.value[2], 171);
  EXPECT_FLOAT_EQ(arc.value[20], 9);
  EXPECT_EQ(arc.tilt, 358);  // direction 0 from heading 0
  EXPECT_EQ(up->m_element[0].tilt, 2);
  EXPECT_EQ(down->m_element[1].tilt, 0);  // the first copy waits ten frames
  Step(70);
  EXPECT_EQ(up->m_element[0].tilt - up->m_element[1].tilt, 20);
  EXPECT_EQ(arc.alpha, 250 - 6 * 11);  // fading from the 61st frame
}

TEST_F(NewerKindStepTest, FlaringBandsFlashWithinElevenFrames) {
  CEffect* effect = LongEffect();
  effect->m_effectId = 339;
  CEffectPrimitive* p = nullptr;
  for (int f = 0; f <= 27; ++f) {
    effect->m_frame = f;
    SetupFlaringCones(*effect, "effect\\ring_yellow.tga");
  }
  p = FirstOfKind(effect, 73);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_element[0].tilt, 66);
  EXPECT_EQ(p->m_element[1].angle, 21);
  EXPECT_FLOAT_EQ(p->m_element[0].width, 18.6f);
  Step(8);
  EXPECT_EQ(p->m_element[0].alpha, 80);
  EXPECT_EQ(p->m_element[1].alpha, 40);
  Step(2);
  EXPECT_EQ(p->m_element[1].active, 0);  // off on its tenth frame
  EXPECT_EQ(p->m_element[0].active, 1);
  Step();
  EXPECT_EQ(p->m_element[0].active, 0);
}

TEST_F(NewerKindStepTest, CurtainBandsRestartOnlyBeforeTheLastThirtyFrames) {
  CGameActor* owner = AddOwner();
  CEffect* effect = owner->LaunchEffect(830, 0, 0, 0, 0);
  Step();
  CEffectPrimitive* blue = FirstOfKind(effect, 144);
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->m_duration, 100);
  EXPECT_EQ(blue->m_numTexture, 27);  // a bubble picture a frame
  const PrimElement& band1 = blue->m_element[1];
  Step(44);  // frame 45 of the primitive
  EXPECT_FLOAT_EQ(band1.radius, 3.37f);
  EXPECT_EQ(band1.tilt, 74);
  Step(9);
  EXPECT_EQ(band1.alpha, 90);
  EXPECT_LT(band1.radius, 4.0f);  // 3.37 and nine steps of 0.07 stay below 4 in floats
  Step(30);                       // frame 84: dark and past the restart limit
  EXPECT_EQ(band1.alpha, 0);
  Step(5);
  EXPECT_EQ(band1.alpha, 0);
}

TEST_F(NewerKindStepTest, TheWaveTravelsTowardItsTargetAndItsBandsEndOnSchedule) {
  CGameActor* owner = AddOwner();
  CEffect* effect = owner->LaunchEffect(832, owner->m_pos.x + 100, 0, owner->m_pos.z, 0);
  Step();
  CEffectPrimitive* p = FirstOfKind(effect, 146);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_element[0].angle, 195);  // the heading 0 plus 195
  Step(47);                               // frame 48
  EXPECT_EQ(p->m_element[2].active, 0);
  EXPECT_EQ(p->m_element[1].active, 1);
  Step(24);  // frame 72
  for (const PrimElement& e : p->m_element) EXPECT_EQ(e.active, 0);
  // The drift points away from the target; the render subtracts it.
  EXPECT_NEAR(p->m_element[0].aux[0].x, -64, 0.01f);
  EXPECT_NEAR(p->m_element[0].aux[0].z, 0, 0.01f);
}

TEST_F(NewerKindStepTest, CounterPicturesKeepTheirPictureAndSpellPicturesFadeAndGrow) {
  CGameActor* owner = AddOwner();
  CEffect* counter = owner->LaunchEffect(758, 0, 0, 0, 0);
  CEffect* spell = owner->LaunchEffect(859, 0, 0, 0, 0);
  Step();
  EXPECT_EQ(FirstOfKind(spell, 147), nullptr);  // its picture comes on frame 1
  Step();
  CEffectPrimitive* c = FirstOfKind(counter, 147);
  CEffectPrimitive* s = FirstOfKind(spell, 147);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(s, nullptr);
  Step(60);
  EXPECT_FLOAT_EQ(c->m_element[0].value[10], 190);  // below its cap of 250
  EXPECT_FLOAT_EQ(c->m_element[0].value[1], 0);
  EXPECT_NEAR(c->m_element[0].radius, 3.2f, 0.01f);
  Step(100);
  EXPECT_FLOAT_EQ(c->m_element[0].value[10], 190);
  EXPECT_FLOAT_EQ(s->m_element[0].value[10], 0);
  EXPECT_NEAR(s->m_element[0].radius, 11.2f * std::pow(1.01f, 37.0f), 0.05f);
}

TEST_F(NewerKindStepTest, SmallRulesOfTheNewerKinds) {
  // Cross-fade: up over 128 frames, down over the next.
  EXPECT_EQ(CrossFadeAlpha(0), 0);
  EXPECT_EQ(CrossFadeAlpha(128), 255);
  EXPECT_EQ(CrossFadeAlpha(255), 1);
  EXPECT_EQ(CrossFadeAlpha(256), 0);
  // Bubble band glows.
  EXPECT_EQ(BubbleBandGlowAlpha(0, 87), 255);
  EXPECT_EQ(BubbleBandGlowAlpha(4, 87), 174);
  EXPECT_EQ(BubbleBandGlowPreset(8), 22);
  // Rising bubbles fade in over half a unit and out above four.
  EXPECT_EQ(RisingBubbleAlpha(-0.25f), 25);
  EXPECT_EQ(RisingBubbleAlpha(-2), 50);
  EXPECT_EQ(RisingBubbleAlpha(-5), 35);
  EXPECT_EQ(RisingBubbleAlpha(-8), 0);
  // Weaving note headings.
  float heading = 10, target = 350;
  SteerNoteAngle(
      heading, target, 2, [](int) { return 123; }, 0);
  EXPECT_FLOAT_EQ(heading, 8);
  EXPECT_FLOAT_EQ(target, 350);
  heading = 350, target = 10;
  SteerNoteAngle(
      heading, target, 2, [](int) { return 123; }, 0);
  EXPECT_FLOAT_EQ(heading, 352);
  EXPECT_FLOAT_EQ(target, 123);
}

TEST_F(NewerKindStepTest, BoltsSticksAndWedgesFollowTheirSchedules) {
  CGameActor* owner = AddOwner();
  CEffect* bolts = owner->LaunchEffect(857, 0, 0, 0, 0);
  CEffect* sticks = owner->LaunchEffect(811, 0, 0, 0, 0);
  CEffect* wedges = owner->LaunchEffect(863, 0, 0, 0, 0);
  Step();
  CEffectPrimitive* b = FirstOfKind(bolts, 157);
  CEffectPrimitive* s = FirstOfKind(sticks, 141);
  CEffectPrimitive* w = FirstOfKind(wedges, 154);
  ASSERT_TRUE(b && s && w);
  // A bolt from 60 up at 3 a frame, as after its first frame.
  PrimElement& bolt = b->m_element[0];
  bolt = PrimElement{};
  bolt.active = 1;
  bolt.width = 3.0f;
  bolt.pos.y = -57;
  bolt.frame = 1;
  bolt.alpha = 25;
  Step(19);  // its 20th frame: on the ground
  EXPECT_FLOAT_EQ(bolt.pos.y, 0);
  EXPECT_EQ(bolt.alpha, 225);
  EXPECT_EQ(w->m_element[0].alpha, 195);  // 13 a frame for 15 frames, held to frame 20
  EXPECT_EQ(s->m_element[3].angle, 0);    // the last stick waits 30 frames
  Step(15);
  EXPECT_EQ(bolt.active, 1);
  Step();  // its 36th frame
  EXPECT_EQ(bolt.active, 0);
  EXPECT_EQ(s->m_element[3].angle, 30);
  EXPECT_EQ(s->m_element[0].angle, 100);
  EXPECT_EQ(s->m_element[0].alpha, 255 - 2 * 16);
  Step(49);  // frame 85: the wedges at 0
  EXPECT_EQ(w->m_element[0].active, 1);
  EXPECT_EQ(w->m_element[0].alpha, 0);
  Step();
  EXPECT_EQ(w->m_element[0].active, 0);
}

}  // namespace
