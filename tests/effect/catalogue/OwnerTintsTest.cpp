// Owner tints and after-images: the tint with and without an override, the flicker marker, the copies' pace
// by id and life, and the berserk auras' bands, sound, end and lifted tint.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/OwnerTints.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "world/ActorMsgIds.h"
#include "world/PcImage.h"

#include <vector>

namespace {

class OwnerTintTest : public CatalogueTest {
 protected:
  CPc* AddPc() {
    auto* pc = new CPc;
    pc->m_pos = {0, 0, 300};
    m_world.AddActor(pc);
    return pc;
  }
  // Launches the id on the character with its colour in the position, as message 44 leaves it.
  CEffect* Tinting(CPc* pc, int id, const vector3d& colour) {
    CEffect* effect = pc->LaunchEffect(id, 0, 0, 0, 0);
    if (effect) effect->m_pos = colour;
    return effect;
  }
  template <typename Copy>
  int Copies() const {
    int n = 0;
    for (const auto& o : m_world.GetObjects())
      if (dynamic_cast<const Copy*>(o.get())) ++n;
    return n;
  }
  static uint32_t Rgb(const CRenderObject& o) { return o.m_color & 0xFFFFFFu; }
};

TEST_F(OwnerTintTest, AfterImagesComeEveryFifthFrameInTheTintOrEveryFrameForTheirMarkedLife) {
  CPc* pc = AddPc();
  CEffect* effect = Tinting(pc, 166, {250, 150, 150});
  ASSERT_NE(effect, nullptr);
  Step(11);
  EXPECT_EQ(Rgb(*pc), 0xFA9696u);
  EXPECT_EQ(Copies<CPcAfterImage>(), 3);  // frames 0, 5 and 10
  CPc* fast = AddPc();
  CEffect* every = Tinting(fast, 166, {200, 200, 200});
  every->m_duration = 30;
  Step(4);
  EXPECT_EQ(Copies<CPcAfterImage>(), 3 + 4);
}

TEST_F(OwnerTintTest, AnOverrideOnTheOwnerHalvesTheSumOfTheColours) {
  CPc* pc = AddPc();
  pc->SendMsg(nullptr, AM_FORCE_COLOR, 250, 120, 120);
  CEffect* effect = Tinting(pc, 166, {250, 150, 150});
  ASSERT_NE(effect, nullptr);
  Step();
  EXPECT_EQ(Rgb(*pc), 0xFA8787u);  // (250, 135, 135)
  EXPECT_EQ(Copies<CPcAfterImage>(), 1);
}

TEST_F(OwnerTintTest, TheFlickerMarkerTintsWhiteOrPinkAndLeavesNoCopies) {
  CPc* pc = AddPc();
  CEffect* effect = Tinting(pc, 166, {-1, 0, 0});
  ASSERT_NE(effect, nullptr);
  int white = 0, pink = 0;
  for (int i = 0; i < 70; ++i) {
    Step();
    if (Rgb(*pc) == 0xFAFAFAu) ++white;
    if (Rgb(*pc) == 0xFAC8C8u) ++pink;
  }
  EXPECT_EQ(white + pink, 70);
  EXPECT_GT(pink, white);
  EXPECT_EQ(Copies<CPcAfterImage>(), 0);
}

TEST_F(OwnerTintTest, EffectImagesComeEveryTwentiethFrameOrOnce) {
  CEffect* images = Tinting(AddPc(), 792, {100, 100, 250});
  ASSERT_NE(images, nullptr);
  Step(41);
  EXPECT_EQ(Copies<CPcEffectImage>(), 3);  // frames 0, 20 and 40
  CEffect* single = Tinting(AddPc(), 824, {100, 100, 250});
  ASSERT_NE(single, nullptr);
  Step(60);
  EXPECT_EQ(Copies<CPcEffectImage>(), 3 + 3 + 1);  // the first goes on: 60, 80 and 100; the second once
}

TEST_F(OwnerTintTest, TheBerserkAuraRaisesItsBandsShakesAndLiftsItsTintOnFrame151) {
  CPc* pc = AddPc();
  const EffectRun run = Run(220, 200, pc);
  EXPECT_EQ(run.Spawned(16), 24);
  EXPECT_EQ(run.Spawned(13), 1);
  EXPECT_EQ(run.sounds, (std::vector<std::pair<int, std::string>>{{18, "effect\\jm_kerabotinmutu.wav"}}));
  EXPECT_EQ(run.endedAfterStep, 152);
  EXPECT_EQ(pc->m_isForcedColor, 0);
  const EffectRun gold = Run(756, 120, AddPc());
  EXPECT_TRUE(gold.sounds.empty());
  EXPECT_EQ(gold.Spawned(16), 24);
  EXPECT_EQ(Run(756, 210, AddPc()).endedAfterStep, 199);  // its result ends nothing
}

using OwnerTintDrawTest = EffectDrawTest;

TEST_F(OwnerTintDrawTest, TheBerserkAurasBandsRiseAroundItsOwner) {
  m_dir.Write("data/texture/effect/ac_center2.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
  g_textureMgr.ReleaseAll();  // earlier tests may have cached it as missing
  CEffect* effect = AddOwner({0, 0, kDepth})->LaunchEffect(220, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(40);
  Draw();
  int lit = 0;
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if (Pixel(x, y)) ++lit;
  EXPECT_GT(lit, 20);
  EXPECT_EQ(Pixel(1, 1), 0u);
}

}  // namespace
