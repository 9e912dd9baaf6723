// Auras and radial flashes: what each id spawns and sounds, the endless auras' restart, star sparks limited
// to four layers, the late flashes' delay, the owner's glow, and a ring pulse by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "effect/catalogue/RingPulses.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"

#include <map>
#include <string>

namespace {

// Launches auras and flashes by id, steps them a set number of frames and checks what they spawn,
// sound and do to their owner. The rows here go through ExpectCase; the later tests call Run and
// then read or change the same effect through m_effect, so a test that goes on to another id first
// sets the duration to 0 and steps once. A run of N steps covers frames 0 to N-1: a sound on frame
// 22 needs at least 23 steps, which is why some rows take 25. The last test draws a pulse and
// counts pixels.
const CatalogueIdCase kCases[] = {
    {200, 3, {{23, 1}}, nullptr, 0},
    {397, 3, {{23, 1}}, nullptr, 0},
    {679, 3, {{23, 1}}, nullptr, 0},
    {650, 3, {{26, 2}, {28, 1}, {23, 1}}, nullptr, 0},
    {651, 3, {{26, 2}, {27, 10}}, nullptr, 0},
    {687, 3, {{26, 3}}, nullptr, 0},
    {688, 3, {{26, 3}}, nullptr, 0},
    {695, 3, {{26, 1}, {27, 10}}, nullptr, 0},
    {201, 3, {{28, 1}}, nullptr, 0},
    {398, 3, {{28, 1}}, nullptr, 0},
    {680, 3, {{28, 1}}, nullptr, 0},
    {203, 3, {{35, 1}}, nullptr, 0},
    {254, 3, {{35, 1}}, "effect\\mon_얍밍굥죱.wav", 0},
    {455, 3, {{35, 1}}, nullptr, 0},
    {418, 3, {{99, 1}}, nullptr, 0},
    {485, 3, {{99, 1}}, nullptr, 0},
    {486, 3, {{99, 1}}, nullptr, 0},
    {202, 3, {{29, 1}}, nullptr, 0},
    {362, 3, {{29, 1}}, nullptr, 0},
    {678, 3, {{29, 1}}, nullptr, 0},
    {692, 3, {{29, 1}}, nullptr, 0},
    {703, 3, {{129, 1}, {29, 1}}, nullptr, 0},
    {711, 3, {{79, 1}, {29, 1}}, nullptr, 0},
    {713, 3, {{130, 1}}, nullptr, 0},
    {714, 3, {{130, 1}}, nullptr, 0},
    {506, 3, {{111, 1}}, nullptr, 0},
    {850, 3, {{111, 1}}, nullptr, 0},
    {503, 25, {{109, 1}, {68, 2}}, "effect\\T_캐스팅.wav", 0},  // the letters on frames 1 and 21
    {366, 25, {{89, 5}}, "effect\\세크리파이스.wav", 22},
    {377, 8, {{89, 8}}, "effect\\mon_룡초한그.wav", 5},
    {386, 3, {{89, 12}}, "effect\\erenka_detecting.wav", 0},
    {399, 3, {{89, 6}}, "effect\\툐해 해휴포.wav", 0},
    {400, 25, {{89, 6}}, "effect\\븅졈 방캐더.wav", 22},
    {628, 3, {{89, 6}}, "effect\\피롬쳘뎌.wav", 0},
};

class RingPulsesTest : public CatalogueTest {};

TEST_F(RingPulsesTest, EachIdSpawnsItsAurasAndSounds) {
  for (const CatalogueIdCase& c : kCases) ExpectCase(c);
}

TEST_F(RingPulsesTest, TheSoulCastSoundsAgainHigherOnFrame145AndFlashesLiveTheirLives) {
  // Frame 145 is reached by the 146th step, so one step fewer would miss the second sound.
  const EffectRun soul = Run(503, 146);
  EXPECT_TRUE(soul.Sounded(plat::Cp949("effect\\T_영혼.wav"), 145));
  m_effect->m_duration = 0;
  Step();
  EXPECT_EQ(Run(366, 200).endedAfterStep, 200);
}

TEST_F(RingPulsesTest, EndlessAurasSpawnAgainOnTheRestartMarker) {
  for (int id : {200, 201, 202, 713}) {
    const EffectRun run = Run(id, 3);
    ASSERT_EQ(run.SpawnedTotal(), 1) << id;
    EXPECT_EQ(m_effect->m_duration, CEffect::kUntilStopped) << id;
    // Puts the marker in by hand, as these auras have no end of their own. The next step treats it
    // as frame 0 and counts on to 1, and the list then holds the old aura and a new one.
    m_effect->m_frame = CEffect::kRestartFrame;
    Step();
    EXPECT_EQ(m_effect->m_frame, 1) << id;
    EXPECT_EQ(m_effect->m_primList.size(), 2u) << id;
    m_effect->m_duration = 0;
    Step();
  }
}

TEST_F(RingPulsesTest, StarSparksFillOneLayerPerStarAndLateFlashesWait) {
  const EffectRun one = Run(203, 1);
  ASSERT_EQ(one.primitives.size(), 1u);
  const PrimElement* e = one.primitives[0]->m_element;
  EXPECT_EQ(e[0].active, 1);
  EXPECT_EQ(e[1].active, 0);
  EXPECT_GT(e[0].value[5], e[0].value[1]);  // the second spark waits longer than the first
  m_effect->m_duration = 0;
  Step();
  const EffectRun late = Run(399, 1);
  ASSERT_EQ(late.primitives.size(), 6u);
  // Still negative after one step: the flash is counting up to its start.
  EXPECT_LT(late.primitives[0]->m_element[0].frame, 0);
  // The second element of each flash is turned 22 degrees further than in the flash before, so the
  // sixth stands at 200.
  EXPECT_EQ(late.primitives[5]->m_element[1].tilt, 90 + 22 * 5);
}

TEST_F(RingPulsesTest, FlashesGlowAndTintTheOwnerInTheirWindow) {
  CGameActor* owner = AddOwner();
  // Twenty steps end with frame 19, the last before the tint, so the owner is still white.
  Run(399, 20, owner);
  EXPECT_EQ(owner->m_color & 0xffffffu, 0xffffffu);
  Step();  // frame 20
  EXPECT_EQ(owner->m_color & 0xffffffu, 0xffffc8u);
  EXPECT_TRUE(owner->m_effectState & kEffGlow);
}

// The blue ring pulse: petals around its owner.
class RingPulsesDrawTest : public EffectDrawTest {};

TEST_F(RingPulsesDrawTest, ARingPulseDrawsAroundItsOwner) {
  m_dir.Write("data/texture/effect/ring_blue.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFF4080FF)));
  g_textureMgr.ReloadAll();
  CGameActor* owner = AddOwner({0, 10, kDepth});
  ASSERT_NE(owner->LaunchEffect(200, 0, 0, 0, 0), nullptr);
  Step(30);
  Draw();
  unsigned blue = 0, red = 0;
  for (int y = 0; y < kScreenH; y += 2)
    for (int x = 0; x < kScreenW; x += 2) {
      const uint32_t c = Pixel(x, y);
      if ((c & 0xff) > 40) ++blue;
      // Red counts only where it exceeds blue, which the texture's 0x40 against 0xFF never does.
      // The shift also keeps the top byte, so Pixel has to leave that at zero.
      if ((c >> 16) > (c & 0xff) && (c >> 16) > 40) ++red;
    }
  EXPECT_GT(blue, 50u);
  EXPECT_EQ(red, 0u);  // in its own colour
}

}  // namespace
