// Skill and item sprite effects: one sprite particle per id with the fields of its sprite number, the
// sounds of the cases, the late sprite, the heading actions, the rocket punch's four sprites, and a sprite
// read back by pixels.
#include "CatalogueFixture.h"
#include "SpriteWriter.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/GroundAngles.h"

#include <string>

namespace sw = spritewriter;

namespace {

struct SpriteCase {
  int id;
  int life;
  const char* sound;  // UTF-8; null: none
  int soundFrame;
};

// Every id of the sprite routine and the greeting sprites.
constexpr SpriteCase kSpriteCases[] = {
    {570, 100, nullptr, 0},
    {571, 100, "effect\\h_blood_lust.wav", 0},
    {576, 100, nullptr, 0},
    {577, 100, nullptr, 0},
    {578, 100, nullptr, 0},
    {579, 100, nullptr, 0},
    {580, 100, nullptr, 0},
    {583, 50, "effect\\ef_firehit.wav", 0},
    {584, 100, "effect\\맹귬세뵹.wav", 5},
    {585, 100, nullptr, 0},
    {586, 99999999, nullptr, 0},
    {587, 100, nullptr, 0},
    {588, 100, nullptr, 0},
    {589, 100, nullptr, 0},
    {612, 100, nullptr, 0},
    {630, 100, "effect\\시행굴음챔.wav", 0},
    {631, 100, nullptr, 0},
    {632, 100, "effect\\엠율범래.wav", 0},
    {633, 100, "effect\\퓨균.wav", 0},
    {634, 23, nullptr, 0},
    {637, 200, "effect\\데스페라도.wav", 10},
    {638, 23, nullptr, 0},
    {639, 23, nullptr, 0},
    {640, 23, nullptr, 0},
    {641, 23, nullptr, 0},
    {642, 23, nullptr, 0},
    {643, 100, "effect\\민탠차룜댕.wav", 20},
    {644, 100, "effect\\튜헬툐래을.wav", 0},
    {645, 100, nullptr, 0},
    {647, 100, nullptr, 0},
    {666, 100, "effect\\earth_quake.wav", 0},
    {682, 100, "effect\\itempokjuk.wav", 0},
    {683, 100, "effect\\itempokjuk.wav", 0},
    {684, 100, "effect\\itempokjuk.wav", 0},
    {685, 100, "effect\\itempokjuk.wav", 0},
    {686, 100, "effect\\itempokjuk.wav", 0},
    {707, 100, nullptr, 0},
    {729, 100, "effect\\t_에너지방출.wav", 0},
    {730, 100, "effect\\루뱀 즌규넝.wav", 0},
    {739, 23, nullptr, 0},
    {740, 23, nullptr, 0},
    {741, 23, nullptr, 0},
    {742, 23, nullptr, 0},
    {743, 23, nullptr, 0},
    {797, 300, "effect\\kz_ibamozulnedapu.wav", 0},
    {363, 100, "effect\\vallentine.wav", 0},
    {364, 100, "effect\\vallentine.wav", 0},
    {509, 100, "effect\\vallentine.wav", 0},
    {519, 100, "effect\\vallentine.wav", 0},
    {545, 200, "effect\\vallentine.wav", 0},
};

// Every sprite these ids show (UTF-8, without extension).
constexpr const char* kStems[] = {
    "이팩트/캐슬링",
    "이팩트/블러드러스트",
    "이팩트/item_thunder",
    "이팩트/item_cloud",
    "이팩트/item_curse",
    "이팩트/item_zzz",
    "이팩트/item_rain",
    "이팩트/m_ef01",
    "이팩트/m_ef02",
    "이팩트/m_ef03",
    "이팩트/m_ef04",
    "이팩트/m_ef05",
    "이팩트/m_ef06",
    "이팩트/m_ef07",
    "이팩트/합격_",
    "이팩트/시행굴음챔",
    "이팩트/다다미",
    "이팩트/엠율범래",
    "이팩트/퓨균",
    "이팩트/느츠텅",
    "이팩트/데스페라도",
    "이팩트/퀸카바브쥬미렌",
    "이팩트/바움샤델실핀크",
    "이팩트/핀쿤피무벤비",
    "이팩트/파온젠오르토",
    "이팩트/탈드무벨루로",
    "이팩트/민탠차룜댕",
    "이팩트/린달움델토",
    "이팩트/스프레드",
    "이팩트/트래킹",
    "이팩트/준멈숑군베",
    "이팩트/어스퀘이크",
    "이팩트/폭죽_러브",
    "이팩트/폭죽_화이트데이",
    "이팩트/폭죽_발렌타인",
    "이팩트/폭죽_생일",
    "이팩트/폭죽_크리스마스",
    "이팩트/mobile_ef04",
    "이팩트/lurveki",
    "이팩트/brevo",
    "이팩트/기본트랩",
    "이팩트/담황색트랩",
    "이팩트/암청색트랩",
    "이팩트/자홍색트랩",
    "이팩트/청록색트랩",
    "몬스터/nurel",
    "이팩트/vallentine",
    "이팩트/05vallentine",
    "이팩트/fast",
    "이팩트/qm2effect",
    "이팩트/남_셀델쿠젤모",
};

// A red square sprite of eight pictures in each of eight actions (a sprite that does not loop ends after
// the last picture of its action).
std::string ActOfEight(int size) {
  sw::Act act;
  for (int a = 0; a < 8; ++a) {
    std::vector<sw::Motion> motions(8);
    for (sw::Motion& m : motions) {
      sw::Clip clip;
      clip.width = clip.height = size;
      m.clips = {clip};
    }
    act.actions.push_back({motions, 4.0f});
  }
  return sw::WriteAct(act);
}
std::string RedSquare(int size) {
  sw::Sprite spr;
  spr.palette = sw::SamplePalette();
  spr.palette[1] = 0xFF0000;
  spr.palImages = {{static_cast<int16_t>(size), static_cast<int16_t>(size),
                    std::vector<uint8_t>(static_cast<size_t>(size * size), 1)}};
  return sw::WriteSpr(spr);
}

}  // namespace

class SkillSpriteTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    for (const char* stem : kStems) {
      m_dir.Write(std::string("data/sprite/") + stem + ".spr", RedSquare(4));
      m_dir.Write(std::string("data/sprite/") + stem + ".act", ActOfEight(4));
    }
  }
};

TEST_F(SkillSpriteTest, EachSkillSpriteIdSpawnsOneSpriteLivingItsEffectsLife) {
  for (const SpriteCase& c : kSpriteCases) {
    SCOPED_TRACE("effect " + std::to_string(c.id));
    const EffectRun first = Run(c.id, 1);
    EXPECT_EQ(first.Spawned(5), 1);
    EXPECT_EQ(first.SpawnedTotal(), 1);
    ASSERT_FALSE(first.primitives.empty());
    EXPECT_EQ(first.primitives[0]->m_duration, c.life);
    // Over 25 frames: no further sprite, the sounds, and the short lives end.
    const EffectRun run = Run(c.id, 25);
    EXPECT_LE(run.SpawnedTotal(), 1);
    EXPECT_EQ(run.endedAfterStep, c.life <= 25 ? c.life : -1);
    if (c.sound) {
      EXPECT_EQ(run.sounds.size(), c.soundFrame < 25 ? 1u : 0u);
      EXPECT_TRUE(run.Sounded(EffectFileName(c.sound), c.soundFrame));
    } else {
      EXPECT_TRUE(run.sounds.empty());
    }
  }
}

TEST_F(SkillSpriteTest, SpriteNumbersSetTheirOwnFields) {
  // The trap form: one tick of life per frame played in a loop, plain render flags, lifted one unit.
  EffectRun run = Run(743, 1);  // the basic trap
  ASSERT_EQ(run.primitives.size(), 1u);
  CEffectPrimitive* trap = run.primitives[0];
  EXPECT_EQ(trap->m_renderFlag, 1);
  EXPECT_TRUE(trap->m_isLoop);
  EXPECT_FLOAT_EQ(trap->m_anchorOffset.y, -1.0f);
  EXPECT_EQ(trap->m_flags, 0x200u);
  EXPECT_EQ(trap->m_texFrameInterval, 2);
  // The fire hit: no flags, alpha 220, three frames a picture.
  run = Run(583, 1);
  ASSERT_EQ(run.primitives.size(), 1u);
  EXPECT_EQ(run.primitives[0]->m_flags, 0u);
  EXPECT_EQ(run.primitives[0]->m_renderFlag, 0x201);
  EXPECT_EQ(run.primitives[0]->m_texFrameInterval, 3);
  EXPECT_FALSE(run.primitives[0]->m_isLoop);
  // The random-step sprite: 3 to 7 frames a picture, looping, lifted one unit.
  run = Run(634, 1);
  ASSERT_EQ(run.primitives.size(), 1u);
  EXPECT_GE(run.primitives[0]->m_texFrameInterval, 3);
  EXPECT_LE(run.primitives[0]->m_texFrameInterval, 7);
  EXPECT_TRUE(run.primitives[0]->m_isLoop);
  // The monster sprite stands 8 units up and plays action 0 or 7.
  run = Run(797, 1);
  ASSERT_EQ(run.primitives.size(), 1u);
  EXPECT_FLOAT_EQ(run.primitives[0]->m_anchorOffset.y, -8.0f);
  EXPECT_TRUE(run.primitives[0]->m_curAction == 0 || run.primitives[0]->m_curAction == 7);
}

TEST_F(SkillSpriteTest, TheLateSpriteComesFiveFramesAfterItsSound) {
  EffectRun run = Run(648, 30);
  EXPECT_EQ(run.SpawnedTotal(), 0);
  EXPECT_TRUE(run.Sounded(EffectFileName("effect\\준멈숑군베.wav"), 25));
  run = Run(648, 31);
  EXPECT_EQ(run.Spawned(5), 1);
}

TEST_F(SkillSpriteTest, TheEndlessSpriteSpawnsAfreshWhenItsFrameCounterStartsOver) {
  CGameActor* owner = AddOwner();
  const EffectRun run = Run(586, 3, owner);
  ASSERT_EQ(run.Spawned(5), 1);
  ASSERT_NE(m_effect, nullptr);
  m_effect->m_frame = CEffect::kRestartFrame;
  const size_t before = m_effect->m_primList.size();
  Step();
  EXPECT_EQ(m_effect->m_primList.size(), before + 1);
  EXPECT_EQ(m_effect->m_frame, 1);
}

TEST_F(SkillSpriteTest, HeadingSpritesTurnAwayFromTheLaunchPointByQuarterOfTheView) {
  // The launch point behind the owner along -x: the heading away from it is 0.
  EXPECT_EQ(AngleFromVector(1, 0), 0);
  EXPECT_EQ(AngleFromVector(-1, 0), 180);
  EXPECT_EQ(AngleFromVector(0, 0), 180);
  EXPECT_EQ(AngleFromVector(0, 1), 91);
  EXPECT_EQ(AngleFromVector(0, -1), 269);
  EXPECT_EQ(AngleFromVector(1, 1), 46);
  const int expected[4] = {0, 3, 2, 1};
  for (int quarter = 0; quarter < 4; ++quarter) {
    SCOPED_TRACE(quarter);
    m_view.m_angle = static_cast<float>(quarter * 90 + 10);
    CGameActor* owner = AddOwner({0, 0, 300});
    const EffectRun run = Run(584, 1, owner, {-50, 0, 300});
    ASSERT_EQ(run.primitives.size(), 1u);
    EXPECT_EQ(run.primitives[0]->m_curAction, expected[quarter]);
  }
  m_view.m_angle = 0;
}

TEST_F(SkillSpriteTest, TheRocketPunchSendsFourFadingSpritesToItsTarget) {
  CGameActor* owner = AddOwner({0, 0, 300});
  const EffectRun run = Run(806, 7, owner, {40, 0, 300});  // all four out, the first still flying
  ASSERT_EQ(run.primitives.size(), 4u);
  const float alphas[4] = {254, 60, 40, 20};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    CEffectPrimitive* p = run.primitives[static_cast<size_t>(i)];
    EXPECT_EQ(p->m_duration, 20);
    EXPECT_EQ(p->m_flags & 0x100u, 0x100u);
    EXPECT_EQ((p->m_flags & 0x200u) != 0, i == 0);
    EXPECT_FLOAT_EQ(p->m_speed, -2.0f);  // 40 units in 20 frames
    if (i > 0) {
      EXPECT_LE(p->m_alpha, alphas[i]);
    }
  }
  // The first sprite moves toward the target.
  EXPECT_GT(run.primitives[0]->m_pos.x, 0.0f);
  // A target on the owner: speed 0, and each sprite is within reach of its target at once, so it ends.
  CGameActor* still = AddOwner({0, 0, 300});
  const EffectRun here = Run(806, 8, still, {0, 0, 300});
  EXPECT_EQ(here.endedAfterStep, -1);
  EXPECT_EQ(here.SpawnedTotal(), 0);
}

class SkillSpriteDrawTest : public EffectDrawTest {};

TEST_F(SkillSpriteDrawTest, TheItemSpriteShowsAtTheOwnersFeet) {
  // A 60 x 60 red sprite: at the effect's scale it covers a few screen pixels around the owner.
  m_dir.Write("data/sprite/이팩트/item_thunder.spr", RedSquare(60));
  m_dir.Write("data/sprite/이팩트/item_thunder.act", ActOfEight(60));
  CGameActor* owner = AddOwner({0, 0, kDepth});
  CEffect* effect = owner->LaunchEffect(576, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step();
  ASSERT_EQ(effect->m_primList.size(), 1u);
  ASSERT_NE(effect->m_primList[0]->GetSpr(), nullptr);
  Draw();
  float x = 0, y = 0;
  ScreenOf(effect->m_primList[0]->m_pos, &x, &y);
  EXPECT_GT(Pixel(static_cast<int>(x), static_cast<int>(y)) >> 16 & 0xff, 200u);
  EXPECT_LT(Pixel(static_cast<int>(x) + 60, static_cast<int>(y)) >> 16 & 0xff, 10u);
}
