// Ground pictures, footprints, light motes, quarter bursts and the novom uverf: what each id spawns and
// sounds and when, the pieces' set-up values, and a spider web drawn on the ground by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/GroundPictures.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"

#include <map>
#include <string>

namespace {

// The step counts sit right at the frames that matter. For 411, 35 steps run frames 0 to 34 and
// the empty map demands that nothing was spawned, while 37 steps take in the burst. For 462 and
// 463, 16 steps end on frame 15, where the sound plays.
const CatalogueIdCase kCases[] = {
    {226, 3, {{34, 1}, {37, 1}}, "effect\\cru_novom uverf.wav", 0},
    {450, 3, {{34, 1}, {37, 1}}, "effect\\cru_novom uverf.wav", 0},
    {242, 3, {{39, 1}}, nullptr, 0},
    {404, 3, {{39, 1}}, nullptr, 0},
    {671, 3, {{39, 1}}, nullptr, 0},
    {672, 3, {{39, 1}}, nullptr, 0},
    {822, 3, {{39, 1}, {63, 1}}, nullptr, 0},
    {828, 3, {{39, 1}, {63, 1}}, nullptr, 0},
    {825, 3, {{66, 1}, {39, 1}, {63, 1}}, "effect\\dimension.wav", 1},
    {517, 3, {{114, 1}}, nullptr, 0},
    {326, 3, {{67, 1}}, nullptr, 0},
    {327, 3, {{67, 1}}, nullptr, 0},
    {447, 3, {{67, 1}}, nullptr, 0},
    {448, 3, {{67, 1}}, nullptr, 0},
    {411, 35, {}, nullptr, 0},  // nothing before frame 35
    {411, 37, {{96, 30}, {94, 16}}, nullptr, 0},
    {462, 16, {{96, 30}}, "effect\\T_회피.wav", 15},
    {463, 16, {{96, 30}}, "effect\\T_회피.wav", 15},
};

class GroundPicturesTest : public CatalogueTest {
 protected:
  // Call this between runs in one test, after the last read of the run's primitives, since they
  // belong to the effect being ended. The step is taken even when m_effect is null.
  void EndIt() {
    if (m_effect) m_effect->m_duration = 0;  // the next run starts alone
    Step();
  }
};

TEST_F(GroundPicturesTest, EachIdSpawnsItsPiecesAndSoundsOnItsFrames) {
  for (const CatalogueIdCase& c : kCases) ExpectCase(c);
}

TEST_F(GroundPicturesTest, TheEffectsLiveTheirDurations) {
  for (const auto& [id, life] : std::map<int, int>{{326, 340}, {462, 200}, {411, 300}}) {
    // One step more than the life is run, so an effect that lasted a frame too long would report a
    // different step instead of passing.
    const EffectRun run = Run(id, life + 1);
    EXPECT_EQ(run.endedAfterStep, life) << id;
  }
}

TEST_F(GroundPicturesTest, AFootprintPointsAlongTheFirstLaunchValue) {
  const EffectRun small = Run(326, 1, nullptr, {271.9f, 0, 0});
  ASSERT_EQ(small.primitives.size(), 1u);
  const CEffectPrimitive* p = small.primitives[0];
  // The launch value is cut to whole degrees, not rounded: 271.9 gives 271.
  EXPECT_EQ(p->m_element[0].angle, 271);
  EXPECT_EQ(p->m_renderFlag, 1);
  EXPECT_FLOAT_EQ(p->m_scale, 0);
  EXPECT_FLOAT_EQ(p->m_element[0].radius, 5);
  // The expected alpha is worked out from the element's own frame, so the check does not depend on
  // how far the first step moved it. Integer division gives 149 at frames 1 and 2, then 148 at
  // frame 3.
  EXPECT_EQ(p->m_element[0].alpha, 150 - (p->m_element[0].frame + 1) / 2);  // fades a step every 2nd frame
  EXPECT_EQ(p->m_element[1].active, 0);
  EndIt();
  const EffectRun large = Run(448, 1, nullptr, {90, 0, 0});
  ASSERT_EQ(large.primitives.size(), 1u);
  EXPECT_EQ(large.primitives[0]->m_element[0].angle, 90);
  EXPECT_FLOAT_EQ(large.primitives[0]->m_scale, 100);
  EXPECT_FLOAT_EQ(large.primitives[0]->m_element[0].radius, 6);
}

// The preset is read back from m_scale and the kind from value[4] of the first element, so neither
// field holds what its name might suggest for these pictures.
TEST_F(GroundPicturesTest, GroundPicturesTakeTheLookOfTheirKindAndFollowTheOwner) {
  struct Look {
    int id;
    float radius;
    int angle, alpha;
    float preset, kind;
  };
  for (const Look& l : {Look{242, 7, 0, 100, 5, 1}, Look{404, 12, 0, 100, 5, 2},
                        Look{671, 10, 225, 250, 111, 3}, Look{822, 12, 0, 200, 4, 4}}) {
    CGameActor* owner = AddOwner({5, 0, 300});
    const EffectRun run = Run(l.id, 1, owner);
    // At least one is asked for, not exactly one, because 822 also spawns a piece of kind 63. The
    // ground picture has to come first in the list.
    ASSERT_GE(run.primitives.size(), 1u) << l.id;
    const CEffectPrimitive* p = run.primitives[0];
    ASSERT_EQ(p->m_primId, 39);
    const PrimElement& e = p->m_element[0];
    EXPECT_FLOAT_EQ(e.radius, l.radius) << l.id;
    if (l.kind != 4) {  // kind 4 turns from its first frame
      EXPECT_EQ(e.angle, l.angle) << l.id;
    }
    EXPECT_EQ(e.alpha, l.alpha) << l.id;
    EXPECT_FLOAT_EQ(p->m_scale, l.preset) << l.id;
    EXPECT_FLOAT_EQ(e.value[4], l.kind) << l.id;
    EXPECT_FLOAT_EQ(e.value[0], -2) << l.id;
    EXPECT_EQ(p->m_duration, 29999) << l.id;
    // The owner moves from x 5 to 40 after the launch, so the effect must take its position again
    // while it runs and not just at the start.
    owner->m_pos.x = 40;
    Step();
    EXPECT_FLOAT_EQ(m_effect->m_pos.x, 40) << l.id;
    EndIt();
  }
}

TEST_F(GroundPicturesTest, QuarterBurstsStayWithinTheirQuarterAndMotesTakeTheirMode) {
  for (unsigned seed : {1u, 7u, 99u}) {
    // Tilts are random, so a fixed seed makes a failure repeatable, and three seeds try different
    // draws. The seed is printed with a failed range check.
    plat::SRand(seed);
    // Frame 35, where the pieces come, is the last of these 36 steps, so the values are read right
    // after the spawn. The 30 motes come before the 16 bursts in the list, and the indexes below
    // depend on that order.
    const EffectRun run = Run(411, 36);
    ASSERT_EQ(run.primitives.size(), 46u);
    for (int i = 0; i < 30; ++i) {
      const CEffectPrimitive* mote = run.primitives[static_cast<size_t>(i)];
      EXPECT_EQ(mote->m_element[0].active, 1);
      EXPECT_EQ(mote->m_element[1].active, 0);
      EXPECT_EQ(mote->m_element[0].flag[0], 1);
    }
    for (int i = 0; i < 16; ++i) {
      const CEffectPrimitive* burst = run.primitives[static_cast<size_t>(30 + i)];
      // Four bursts share a quarter: burst 5 has 5 / 4 = 1, so its tilts must lie from 90 to 179.
      // The last four end at 270 + 89 = 359, which keeps a tilt below a full turn.
      const int base = 90 * (i / 4);
      for (const PrimElement& e : burst->m_element) {
        EXPECT_GE(e.tilt, base) << seed;
        EXPECT_LE(e.tilt, base + 89) << seed;
        EXPECT_LE(e.tilt, 359);
        EXPECT_FLOAT_EQ(e.pos.y, -4);
      }
    }
    EndIt();
  }
  CGameActor* owner = AddOwner();
  // These motes come on frame 15, the last of the 16 steps. The owner is passed in because the
  // effect also changes its state, read at the end. Unlike the motes of 411, which fill one
  // element and carry mode 1, these fill them all and carry mode 2.
  const EffectRun dodge = Run(463, 16, owner);
  ASSERT_EQ(dodge.primitives.size(), 30u);
  for (const PrimElement& e : dodge.primitives[0]->m_element) {
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.flag[0], 2);
    EXPECT_GE(e.width, 0.08f);
    EXPECT_LE(e.width, 0.131f);
  }
  EXPECT_EQ(owner->m_stateId, 37);
}

TEST_F(GroundPicturesTest, TheNovomUverfCrossesFourArmsOverTwoRings) {
  const EffectRun white = Run(226, 1);
  ASSERT_EQ(white.primitives.size(), 2u);
  const CEffectPrimitive* arms = white.primitives[0];
  EXPECT_FLOAT_EQ(arms->m_scale, 1);
  // The four arms are 90 degrees wide and start a quarter turn apart, so together they close the
  // circle. Their shifts are the four sign pairs of 23, one for each corner.
  const int angles[4] = {180, 90, 0, 270};
  const int shifts[4][2] = {{23, 23}, {23, -23}, {-23, -23}, {-23, 23}};
  for (int i = 0; i < 4; ++i) {
    const PrimElement& e = arms->m_element[i];
    EXPECT_EQ(e.angle, angles[i]);
    // The shifts are signed values kept in a byte, and the cast restores the sign: -23 read as an
    // unsigned byte would be 233.
    EXPECT_EQ(static_cast<int8_t>(e.flag[0]), shifts[i][0]);
    EXPECT_EQ(static_cast<int8_t>(e.flag[1]), shifts[i][1]);
    EXPECT_EQ(e.arc, 90);
    EXPECT_EQ(e.tilt, 90);
  }
  const CEffectPrimitive* rings = white.primitives[1];
  EXPECT_EQ(rings->m_element[0].active, 1);
  EXPECT_EQ(rings->m_element[1].angle, 90);
  EXPECT_EQ(rings->m_element[2].active, 0);
  EndIt();
  const EffectRun black = Run(450, 1);
  ASSERT_EQ(black.primitives.size(), 2u);
  EXPECT_FLOAT_EQ(black.primitives[0]->m_scale, 12);
  EXPECT_EQ(black.primitives[0]->m_element[3].flag[4], 1);
}

// A white spider web lies on the ground where its owner stands.
class GroundPicturesDrawTest : public EffectDrawTest {
 protected:
  void TearDown() override {
    // The actors and their effects go first, while the textures their primitives use still exist.
    // Releasing the textures then keeps this test's white web from being found by a later one, and
    // the base class comes last because both steps still need what it set up.
    m_world.ClearAll();
    g_textureMgr.ReleaseAll();
    EffectDrawTest::TearDown();
  }
  // The brightest channel sum in a box around a world point's screen place.
  unsigned BrightestNear(const vector3d& at, int half) {
    // The box is 2 * half + 1 pixels wide, so a half of 3 reads 49 pixels. Taking the brightest
    // one allows for small shifts in where the point lands on screen, and the sum can reach 765.
    float x = 0, y = 0;
    ScreenOf(at, &x, &y);
    unsigned best = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx) {
        const uint32_t c = Pixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy);
        best = std::max(best, ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff));
      }
    return best;
  }
};

TEST_F(GroundPicturesDrawTest, ASpiderWebLiesOnTheGroundUnderItsOwner) {
  // Cached textures are dropped before the picture is written, so the web is loaded from this file
  // and not from an earlier test.
  g_textureMgr.ReleaseAll();
  m_dir.Write("data/texture/effect/spiderweb.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFFFFFFFF)));
  m_view.m_latitude = 0;
  CGameActor* owner = AddOwner({0, 20, kDepth});  // below the eye: the web is seen at a slant
  ASSERT_NE(owner->LaunchEffect(404, 0, 0, 0, 0), nullptr);
  Step(2);
  Draw();
  // The probe sits at y 18, two units off the owner's 20, which agrees with the -2 that the looks
  // test finds in value[0] for this id.
  EXPECT_GT(BrightestNear({0, 18, kDepth}, 3), 150u);
  EXPECT_LT(BrightestNear({40, 18, kDepth}, 3), 10u);  // beyond the web's 12 units
  // With the world emptied the same spot must turn dark, which proves that the brightness came
  // from the web and not from the background.
  m_world.ClearAll();
  Draw();
  EXPECT_LT(BrightestNear({0, 18, kDepth}, 3), 10u);
}

}  // namespace
