// Small effect objects: the copies of a character and their fading, the fading corpse by pixels, and the
// map's sound sources.
#include "../gfx/GfxFixture.h"
#include "CharacterArt.h"
#include "SpriteWriter.h"
#include "app/Globals.h"
#include "platform/Clock.h"
#include "res/3dWorldRes.h"
#include "res/Res.h"
#include "support/TempDir.h"
#include "world/ActorMsgIds.h"
#include "world/FadeOutSprite.h"
#include "world/LocalPlayer.h"
#include "world/PcImage.h"
#include "world/Scene.h"
#include "world/SoundSource.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sw = spritewriter;

namespace {

class SmallObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetClock(&clock);
    world.CreatePlayer();
    SetScene(&world, nullptr);
    g_isEffectOn = 1;
  }
  void TearDown() override {
    SetScene(nullptr, nullptr);
    plat::SetClock(nullptr);
  }
  // Steps the object until it asks to be deleted; the number of the step that did.
  static int StepsUntilDeleted(CGameObject& object, int limit = 10000) {
    for (int step = 1; step <= limit; ++step)
      if (!object.OnProcess()) return step;
    return -1;
  }
  template <class T>
  T* Add(T* object) {
    world.AddObject(object);
    return object;
  }
  static uint32_t Alpha(const CRenderObject& object) { return object.m_color >> 24; }

  plat::ScriptedClock clock{100000};
  CWorld world;
};

TEST_F(SmallObjectsTest, ACopyTakesTheCharactersPlaceLookAndIdentity) {
  CPc source;
  source.m_aid = 2000077;
  source.m_sex = 1;
  source.SetJob(4001);
  source.m_pos = {10, -2, 30};
  source.m_baseAction = 16;
  source.m_curAction = 19;
  source.m_curMotion = 3;
  source.m_zoom = 1.5f;
  source.m_option = 0x10;
  source.m_headPalette = 4;
  source.m_usePalName = 3;
  source.SetGuild(77, 2);
  auto* copy = Add(new CPcAfterImage(source));
  EXPECT_EQ(copy->m_aid, 2000077u);
  EXPECT_EQ(copy->m_sex, 1);
  EXPECT_EQ(copy->m_job, source.GetEffectiveJob());
  EXPECT_EQ(copy->GetGuildId(), 77);
  EXPECT_FLOAT_EQ(copy->m_pos.z, 30);
  EXPECT_EQ(copy->m_curAction, 19);
  EXPECT_EQ(copy->m_curMotion, 3);
  EXPECT_FLOAT_EQ(copy->m_zoom, 1.5f);
  EXPECT_EQ(copy->m_option, 0x10);
  EXPECT_EQ(copy->m_headPalette, 4);
  EXPECT_EQ(copy->m_usePalName, 0);  // the sprite's own body colours
  EXPECT_EQ(copy->m_isShadowOn, 0);
  EXPECT_EQ(copy->GetLayerSprNames(), source.GetLayerSprNames());
  EXPECT_EQ(copy->m_motionStartTime, plat::TimeMs());
}

TEST_F(SmallObjectsTest, AnAfterImageFadesByEightAStepAndGoesOnItsTwentyThird) {
  CPc source;
  auto* copy = Add(new CPcAfterImage(source));
  copy->SendMsg(nullptr, 0, 0x11, 0x22, 0x33);
  EXPECT_EQ(copy->m_color, 0xB4112233u);
  ASSERT_TRUE(copy->OnProcess());
  EXPECT_EQ(Alpha(*copy), 172u);
  EXPECT_EQ(StepsUntilDeleted(*copy), 22);  // 23 steps in all

  // Message 1 masks the alpha and sets the step; 2 keeps a value; 3 stops the frame.
  auto* other = Add(new CPcAfterImage(source));
  other->SendMsg(nullptr, 1, 0x3F, 2, 0);
  EXPECT_EQ(Alpha(*other), 0x3Fu);
  EXPECT_EQ(other->m_fadeStep, 0x02000000u);
  other->SendMsg(nullptr, 2, 1234, 0, 0);
  other->SendMsg(nullptr, 3, 0, 0, 0);
  EXPECT_EQ(other->m_isMotionFrozen, 1);
  EXPECT_EQ(StepsUntilDeleted(*other), 32);  // 63 / 2 whole steps, then below the step
}

TEST_F(SmallObjectsTest, AnEffectImageHoldsItsColourThenFadesEveryFourthStepAfterItsEffect) {
  CPc source;
  auto* copy = Add(new CPcEffectImage(source));
  copy->SendMsg(nullptr, 0, 0, 0, 0xFF);
  const uint32_t start = copy->m_color;
  for (int step = 1; step <= 107; ++step) ASSERT_TRUE(copy->OnProcess());
  EXPECT_EQ(copy->m_color, start);
  ASSERT_TRUE(copy->OnProcess());  // step 108
  EXPECT_EQ(Alpha(*copy), 172u);
  EXPECT_FALSE(copy->HasEffect(CPcEffectImage::kEffectId));
  copy->OnProcess();
  copy->OnProcess();  // step 110
  EXPECT_TRUE(copy->HasEffect(CPcEffectImage::kEffectId));
  copy->OnProcess();
  EXPECT_EQ(Alpha(*copy), 172u);
  copy->OnProcess();  // step 112
  EXPECT_EQ(Alpha(*copy), 164u);
  // 180 / 8 = 22 fades at steps 108 to 192, and the step after the last fade that leaves less than 8 ends it.
  EXPECT_EQ(112 + StepsUntilDeleted(*copy), 193);
}

TEST_F(SmallObjectsTest, AFadeOutSpriteLosesOneAlphaEvery24MsAndEndsAfter255) {
  auto* corpse = Add(new CFadeOutSprite);
  EXPECT_EQ(corpse->m_isLying, 1);
  clock.Advance(24 * 100);
  ASSERT_TRUE(corpse->OnProcess());
  EXPECT_EQ(Alpha(*corpse), 155u);
  EXPECT_EQ(corpse->m_color & 0xFFFFFF, 0xFFFFFFu);
  clock.Advance(24 * 154);
  EXPECT_TRUE(corpse->OnProcess());
  EXPECT_EQ(Alpha(*corpse), 1u);
  clock.Advance(24);
  EXPECT_FALSE(corpse->OnProcess());
}

TEST_F(SmallObjectsTest, ASoundSourcePlaysOnlyWhileThePlayerIsNearAndItsIntervalHasPassed) {
  RswSound record;
  record.waveName = "river.wav";
  record.position = {100, 0, 100};
  record.width = 20;
  record.height = 10;
  record.range = 30;
  record.repeatInterval = 0;
  auto* source = Add(new CSoundSource);
  source->SendMsg(nullptr, AM_SET_VECTOR, reinterpret_cast<intptr_t>(&record), 0, 0);
  EXPECT_FLOAT_EQ(source->m_radius, std::sqrt(500.0f));
  CLocalPlayer* player = world.GetPlayer();

  // With no interval it plays on every step while the player is near.
  player->m_pos = {150, 0, 100};
  for (int step = 0; step < 3; ++step) {
    clock.Advance(16);
    EXPECT_TRUE(source->OnProcess());
    EXPECT_EQ(source->m_lastPlayTime, plat::TimeMs());
  }
  // Too far from the rectangle's nearest point, or nameless: quiet.
  player->m_pos = {250, 0, 100};
  clock.Advance(16);
  source->OnProcess();
  EXPECT_NE(source->m_lastPlayTime, plat::TimeMs());

  // A repeat interval holds the next play back; the first chance comes at once.
  record.repeatInterval = 2.5f;
  auto* slow = Add(new CSoundSource);
  slow->SendMsg(nullptr, AM_SET_VECTOR, reinterpret_cast<intptr_t>(&record), 0, 0);
  player->m_pos = {100, 0, 150};
  slow->OnProcess();
  const uint32_t first = slow->m_lastPlayTime;
  EXPECT_EQ(first, plat::TimeMs());
  clock.Advance(2499);
  slow->OnProcess();
  EXPECT_EQ(slow->m_lastPlayTime, first);
  clock.Advance(1);
  slow->OnProcess();
  EXPECT_EQ(slow->m_lastPlayTime, plat::TimeMs());
}

TEST_F(SmallObjectsTest, TheNearestPointOfASoundRectangle) {
  RswSound record;
  record.position = {0, 0, 0};
  record.width = 20;
  record.height = 10;
  CSoundSource source;
  source.SendMsg(nullptr, AM_SET_VECTOR, reinterpret_cast<intptr_t>(&record), 0, 0);
  struct Case {
    float px, pz, x, z;
  } cases[] = {
      {50, 0, 10, 0},  {-50, 0, -10, 0},                     // level with it: the side edges
      {0, 50, 0, 5},   {0, -50, 0, -5},                      // straight above and below: the top and bottom
      {40, 20, 10, 5}, {-40, -20, -10, -5}, {10, 50, 1, 5},  // steep: the top edge where the line crosses it
  };
  for (const Case& c : cases) {
    float x = 0, z = 0;
    source.NearestPoint(c.px, c.pz, x, z);
    EXPECT_FLOAT_EQ(x, c.x) << c.px << "," << c.pz;
    EXPECT_FLOAT_EQ(z, c.z) << c.px << "," << c.pz;
  }
  // A damaged file's range and interval become no range and no wait.
  record.range = 1.0e30f;
  record.repeatInterval = -5;
  source.SendMsg(nullptr, AM_SET_VECTOR, reinterpret_cast<intptr_t>(&record), 0, 0);
  EXPECT_EQ(source.m_range, 0);
  EXPECT_EQ(source.m_repeatMs, 0u);
  // A rectangle of no width from a damaged file never divides by zero.
  record.width = 0;
  source.SendMsg(nullptr, AM_SET_VECTOR, reinterpret_cast<intptr_t>(&record), 0, 0);
  float x = 0, z = 0;
  source.NearestPoint(30, 7, x, z);
  EXPECT_TRUE(std::isfinite(x) && std::isfinite(z));
}

// The fading corpse and a copy of a dressed character drawn over black.
class FadingDrawTest : public GfxTest {
 protected:
  static constexpr int kSize = 160;
  void SetUp() override {
    Open(kSize, kSize);
    g_renderer->SetSize(kSize, kSize);
    plat::SetClock(&clock);
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    sw::Sprite sprite;
    sprite.palette[0] = 0xFF00FF;
    sprite.palette[1] = 0xFFFFFF;
    sprite.palImages = {{12, 12, std::vector<uint8_t>(144, 1)}};
    sw::Act act;
    sw::Motion motion;
    sw::Clip clip;
    clip.width = clip.height = 12;
    motion.clips = {clip};
    act.actions.assign(8, {{motion, motion}, 4.0f});
    m_dir.Write("data/sprite/test/corpse.spr", sw::WriteSpr(sprite));
    m_dir.Write("data/sprite/test/corpse.act", sw::WriteAct(act));
    for (const loginart::ArtFile& f : loginart::CharacterFiles({0})) {
      std::string path = f.path;
      std::replace(path.begin(), path.end(), '\\', '/');
      m_dir.Write("data/" + path, f.bytes);
    }
    m_view.MakeIdentity();
    m_view.m43 = 300.0f;
    m_source = std::make_unique<CPc>();
    m_source->m_aid = 7;
    m_source->SetAppearance(0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    m_source->m_zoom = OnePixelZoom();
    m_source->SetAction(32, 0, CRenderObject::kMotionLoop);
  }
  void TearDown() override {
    m_source.reset();  // its layers go back before the resources do
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
    plat::SetClock(nullptr);
    Close();
  }
  static float OnePixelZoom() { return 7.0f * 300.0f / g_renderer->m_focalX; }
  // The brightness the object draws at dy pixels above its anchor.
  int Brightness(CRenderObject& object, int dy) {
    ++g_renderer->m_frameCounter;
    g_renderer->ClearEx(true);
    object.Render(m_view);
    EXPECT_TRUE(g_renderer->DrawScene());
    const uint32_t rgb = Pixel(g_renderer->m_centerX, g_renderer->m_centerY - dy);
    return static_cast<int>(((rgb >> 16) & 255) + ((rgb >> 8) & 255) + (rgb & 255));
  }

  plat::ScriptedClock clock{100000};
  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
  C3dMatrix m_view{};
  std::unique_ptr<CPc> m_source;
};

TEST_F(FadingDrawTest, TheCorpseDimsAsItFades) {
  CFadeOutSprite corpse;
  corpse.SetSpr("test\\corpse.spr");
  corpse.SetAct("test\\corpse.act");
  ASSERT_NE(corpse.GetAct(), nullptr);
  corpse.m_zoom = OnePixelZoom();
  corpse.OnProcess();
  const int full = Brightness(corpse, 2);
  EXPECT_EQ(corpse.m_curMotion, 1);  // the action's last frame
  clock.Advance(24 * 128);
  corpse.OnProcess();
  const int half = Brightness(corpse, 2);
  clock.Advance(24 * 127);
  EXPECT_FALSE(corpse.OnProcess());
  EXPECT_GT(full, 600);
  EXPECT_NEAR(half, full / 2, 72);
}

TEST_F(FadingDrawTest, ACopyDimsAsItFadesAndAHiddenOneIsNotDrawn) {
  CPcAfterImage copy(*m_source);
  copy.SendMsg(nullptr, 0, 255, 255, 255);
  const int start = Brightness(copy, 38);
  EXPECT_GT(start, 60);
  for (int step = 0; step < 11; ++step) ASSERT_TRUE(copy.OnProcess());  // alpha 180 -> 92
  const int faded = Brightness(copy, 38);
  EXPECT_LT(faded, start * 3 / 4);
  EXPECT_GT(faded, start / 4);
  for (int32_t hidden : {0x2, 0x4, 0x40}) {
    copy.m_option = hidden;
    EXPECT_EQ(Brightness(copy, 38), 0) << hidden;
  }
}

}  // namespace
