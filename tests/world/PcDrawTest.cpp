// Player-character drawing read back by pixels: layer order by facing, palettes, sexes, jobs and mirroring.
#include "../gfx/GfxFixture.h"
#include "CharacterArt.h"
#include "SpriteWriter.h"
#include "platform/CodePage.h"
#include "res/ImfRes.h"
#include "res/Res.h"
#include "session/Session.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "world/LocalPlayer.h"
#include "world/Pc.h"
#include "world/SpriteDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace la = loginart;

namespace {

class PcDrawTest : public GfxTest {
 protected:
  static constexpr int kSize = 160;
  static constexpr float kDepth = 300.0f;

  void SetUp() override {
    Open(kSize, kSize);
    g_renderer->SetSize(kSize, kSize);
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    for (const la::ArtFile& f : la::CharacterFiles({0, 1})) {
      std::string path = f.path;
      for (char& c : path)
        if (c == '\\') c = '/';
      m_dir.Write("data/" + path, f.bytes);
    }
    m_view.MakeIdentity();
    m_view.m43 = kDepth;
  }
  void TearDown() override {
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
    Close();
  }
  // A character of job and sex with every sample piece, in the ready pose facing direction dir.
  void Dress(CPc& pc, int job, int sex, int dir, int hairColor = 0, int clothesColor = 0) {
    pc.m_aid = 7;
    pc.m_isShadowOn = 0;
    pc.SetAppearance(job, sex, 0, 2, la::kSampleLowerHeadgear, la::kSampleUpperHeadgear,
                     la::kSampleMiddleHeadgear, la::kSampleShieldKind, hairColor, clothesColor);
    pc.m_zoom = 7.0f * kDepth / g_renderer->m_focalX;
    pc.SetAction(32, 0, CRenderObject::kMotionLoop);
    pc.m_curAction = 32 + dir;
  }
  void Draw(CPc& pc) {
    ++g_renderer->m_frameCounter;
    g_renderer->ClearEx(true);
    pc.Render(m_view);
    ASSERT_TRUE(g_renderer->DrawScene());
  }
  uint32_t At(int dx, int dy) { return Pixel(g_renderer->m_centerX + dx, g_renderer->m_centerY + dy); }
  bool Is(int dx, int dy, uint32_t rgb) { return ColorNear(At(dx, dy), rgb, 12); }

  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
  C3dMatrix m_view{};
};

// Sample points from the anchor: the body spans x -10..10 and y -43..0, the head above it; the shield
// covers the body's left half, the blade, its guard and glow stand right of it.
struct Spot {
  int x, y;
};
constexpr Spot kTunic{0, -38}, kSkirt{0, -8}, kShieldOverBody{-5, -24}, kShieldBeside{-12, -24};
constexpr Spot kBlade{14, -25}, kGuard{17, -13}, kGlow{20, -25};
constexpr Spot kUpperOnly{0, -59}, kUpperOverMiddle{0, -56}, kMiddleOnly{-6, -54}, kLowerOverMiddle{0, -52};

TEST_F(PcDrawTest, LayersStackByFacingForBothSexesAndTwoJobs) {
  for (int job : {0, 1}) {
    for (int sex : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "job " << job << " sex " << sex);
      CPc pc;
      Dress(pc, job, sex, 0);
      Draw(pc);
      EXPECT_TRUE(Is(kTunic.x, kTunic.y, la::JobTunicColor(job)));
      EXPECT_EQ(Is(kSkirt.x, kSkirt.y, la::JobTunicColor(job)), sex == 0) << "the sex's own body";
      // Toward the viewer the shield comes last, over the body.
      EXPECT_TRUE(Is(kShieldOverBody.x, kShieldOverBody.y, la::kShieldColor));
      EXPECT_TRUE(Is(kBlade.x, kBlade.y, la::kBladeColor));
      EXPECT_TRUE(Is(kGuard.x, kGuard.y, la::kGuardColor));
      EXPECT_TRUE(Is(kGlow.x, kGlow.y, la::kGlowColor));
      // Middle headgear first, then the upper and the lower over it.
      EXPECT_TRUE(Is(kUpperOnly.x, kUpperOnly.y, la::kUpperHeadgearColor));
      EXPECT_TRUE(Is(kUpperOverMiddle.x, kUpperOverMiddle.y, la::kUpperHeadgearColor));
      EXPECT_TRUE(Is(kMiddleOnly.x, kMiddleOnly.y, la::kMiddleHeadgearColor));
      EXPECT_TRUE(Is(kLowerOverMiddle.x, kLowerOverMiddle.y, la::kLowerHeadgearColor));

      // Facing away the shield goes first, behind the body.
      pc.m_curAction = 32 + 4;
      Draw(pc);
      EXPECT_TRUE(Is(kShieldOverBody.x, kShieldOverBody.y, la::JobTunicColor(job)));
      EXPECT_TRUE(Is(kShieldBeside.x, kShieldBeside.y, la::kShieldColor));
      EXPECT_TRUE(Is(kUpperOverMiddle.x, kUpperOverMiddle.y, la::kUpperHeadgearColor));
      EXPECT_TRUE(Is(kLowerOverMiddle.x, kLowerOverMiddle.y, la::kLowerHeadgearColor));
    }
  }
}

TEST_F(PcDrawTest, MirroredDirectionsTurnWeaponAndShieldToTheOtherSide) {
  CPc pc;
  Dress(pc, 1, 1, 7);
  Draw(pc);
  EXPECT_FALSE(Is(kBlade.x, kBlade.y, la::kBladeColor));
  EXPECT_TRUE(Is(-11, kBlade.y, la::kBladeColor));  // the blade on the inner side of the flipped image
  EXPECT_TRUE(Is(-15, kGuard.y, la::kGuardColor));  // the guard still points outward
  EXPECT_TRUE(Is(-18, kGlow.y, la::kGlowColor));
  EXPECT_TRUE(Is(-kShieldOverBody.x, kShieldOverBody.y, la::kShieldColor));
  EXPECT_TRUE(Is(kShieldOverBody.x, kShieldOverBody.y, la::JobTunicColor(1)));
}

TEST_F(PcDrawTest, OnlyReadyAndAttackActionsShowWeaponGlowAndShield) {
  CPc pc;
  Dress(pc, 0, 1, 0);
  for (int action : {0, 8, 16, 32, 80, 88, 96}) {
    SCOPED_TRACE(action);
    pc.SetAction(action, 0, CRenderObject::kMotionLoop);
    pc.m_curAction = action;
    Draw(pc);
    const bool armed = action == 32 || action == 80 || action == 88;
    EXPECT_EQ(Is(kBlade.x, kBlade.y, la::kBladeColor), armed);
    EXPECT_EQ(Is(kGlow.x, kGlow.y, la::kGlowColor), armed);
    EXPECT_EQ(Is(kShieldBeside.x, kShieldBeside.y, la::kShieldColor), armed);
    EXPECT_TRUE(Is(kUpperOnly.x, kUpperOnly.y, la::kUpperHeadgearColor));
  }
}

TEST_F(PcDrawTest, HairAndClothesPalettesApplyOnlyWithAColour) {
  CPc pc;
  pc.m_isShadowOn = 0;
  pc.m_zoom = 7.0f * kDepth / g_renderer->m_focalX;
  const Spot hair{0, -58};
  for (int sex : {0, 1}) {
    SCOPED_TRACE(sex);
    pc.SetAppearance(0, sex, 0, 0, 0, 0, 0, 0, 3, 2);
    Draw(pc);
    EXPECT_TRUE(Is(hair.x, hair.y, la::HairPaletteColor(3)));
    EXPECT_TRUE(Is(kTunic.x, kTunic.y, la::ClothesPaletteColor(2)));
  }
  // Colour 0 returns to the sprite's own colours although the palette names stay.
  pc.SetBodyPalette(0);
  pc.SetHeadPalette(0);
  EXPECT_FALSE(pc.m_palName.empty());
  Draw(pc);
  EXPECT_TRUE(Is(hair.x, hair.y, la::kHairColor));
  EXPECT_TRUE(Is(kTunic.x, kTunic.y, la::kTunicColor));
}

TEST_F(PcDrawTest, AHiddenCharacterShowsAsABlackFigureOnlyToAPlayerWhoSeesHidden) {
  CPc pc;
  Dress(pc, 0, 1, 0);
  pc.m_isBodyVisible = 0;  // hidden
  // On a grey ground, so that black shows.
  auto drawOnGrey = [&] {
    ++g_renderer->m_frameCounter;
    g_3dDevice.Clear(0xFF808080u);
    pc.Render(m_view);
    ASSERT_TRUE(g_renderer->DrawScene());
  };
  drawOnGrey();
  EXPECT_TRUE(Is(kTunic.x, kTunic.y, 0x808080)) << "nothing is drawn for an ordinary player";
  g_statusChanges.push_back({kSeeHiddenStatus, 1});
  drawOnGrey();
  EXPECT_TRUE(Is(kTunic.x, kTunic.y, 0x000000)) << std::hex << At(kTunic.x, kTunic.y);
  pc.m_option = 0x40;  // this kind of hiding stays hidden even then
  drawOnGrey();
  EXPECT_TRUE(Is(kTunic.x, kTunic.y, 0x808080));
  g_statusChanges.clear();
}

TEST_F(PcDrawTest, AHeadgearAnimatedWithinAHeadFrameStaysOnTheHeadInEachOfItsFrames) {
  // The upper headgear in two frames per head frame, its attach point 10 pixels below the head's: the head's
  // anchor of the current head frame lifts it back onto the head.
  namespace sw = spritewriter;
  sw::Act act;
  act.actions.resize(la::kActionCount);
  for (sw::Action& a : act.actions) {
    sw::Motion m;
    sw::Clip c;
    c.y = -6 + 10;
    c.width = 14;
    c.height = 6;
    m.clips = {c};
    m.attachPoints = {{0, 9 + 10, 0}};
    a.motions = {m, m};
  }
  char buf[160];
  int32_t hair = 0;
  std::string path =
      "data/sprite/" +
      plat::ToUtf8(g_session.GetAccessoryActPath(0, hair, 1, la::kSampleUpperHeadgear, buf, sizeof buf), 949);
  std::replace(path.begin(), path.end(), '\\', '/');
  m_dir.Write(path, sw::WriteAct(act));

  plat::ScriptedClock clock{100000};
  qeltest::ScopedClock scoped{clock};
  CPc pc;
  Dress(pc, 0, 1, 0);
  // Frames of 4 units of 24 ms: the first 96 ms show frame 0, the next frame 1.
  for (uint32_t elapsed : {10u, 110u}) {
    SCOPED_TRACE(elapsed);
    pc.m_motionStartTime = clock.NowMs() - elapsed;
    Draw(pc);
    EXPECT_TRUE(Is(kUpperOnly.x, kUpperOnly.y, la::kUpperHeadgearColor));
  }
}

TEST_F(PcDrawTest, AHeadgearOfVeryLongActionsPastTheHeadsFramesIsNotDrawn) {
  // The ready action of the body is very long and the head's one frame, so the upper headgear, as long as
  // the body, runs its whole length within that frame: a body frame far on times that length passes any
  // int, and any headgear frame.
  namespace sw = spritewriter;
  constexpr int kLong = 46400;
  // The body draws nothing and holds the head at its attach point; the head's picture is its clip 1.
  enum class Part { kBody, kHead, kHeadgear };
  const auto write = [&](const char* path, int motions, Part part) {
    sw::Motion m;
    sw::Clip c, none;
    c.y = -6, c.width = 14, c.height = 6;
    none.index = -1;
    m.clips = part == Part::kBody   ? std::vector<sw::Clip>{}
              : part == Part::kHead ? std::vector{none, c}
                                    : std::vector{c};
    m.attachPoints = {{0, part == Part::kBody ? -40 : 9, 0}};
    sw::Act act;
    act.actions.assign(la::kActionCount, sw::Action{{m}, 4.0f});
    act.actions[32].motions.assign(static_cast<size_t>(motions), m);
    std::string file = "data/sprite/" + plat::ToUtf8(path, 949);
    std::replace(file.begin(), file.end(), '\\', '/');
    m_dir.Write(file, sw::WriteAct(act));
  };
  char buf[160];
  int32_t hair = 0;
  write(g_session.GetBodyActPath(0, 1, buf), kLong, Part::kBody);
  write(g_session.GetHeadActPath(0, hair, 1, buf), 1, Part::kHead);
  write(g_session.GetAccessoryActPath(0, hair, 1, la::kSampleUpperHeadgear, buf, sizeof buf), kLong,
        Part::kHeadgear);

  plat::ScriptedClock clock{100000};
  qeltest::ScopedClock scoped{clock};
  CPc pc;
  Dress(pc, 0, 1, 0);
  // Headgear pixels over the head or the body.
  const auto headgearShown = [&] {
    for (int dy = -75; dy < 0; dy += 5)
      if (Is(0, dy, la::kUpperHeadgearColor)) return true;
    return false;
  };
  // Frames of 4 units of 24 ms: the body's last frame, past every frame of the headgear.
  pc.m_motionStartTime = clock.NowMs() - (kLong - 1) * 96u - 10u;
  pc.ProcessMotion();
  ASSERT_EQ(pc.m_curMotion, kLong - 1);
  Draw(pc);
  EXPECT_FALSE(headgearShown());
}

TEST_F(PcDrawTest, TheKeptLayoutFileIsAskedForAgainOnceTheResourceManagerFreedIt) {
  CPc pc;
  Dress(pc, 0, 0, 0);
  CResMgr& res = CResMgr::GetInstance();
  const CImfRes* first = pc.LayoutFile();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, res.Get(pc.m_imfName.c_str()));
  Draw(pc);
  EXPECT_EQ(pc.LayoutFile(), first);
  res.Release(const_cast<CImfRes*>(first));  // freed alone: the layers the character holds stay
  const CImfRes* again = pc.LayoutFile();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again, res.Get(pc.m_imfName.c_str()));
  EXPECT_EQ(again->GetLayerOrder(1, 32, 0), 1);  // the head's stack position, read from the live object
}

TEST(PcLayerOrderTest, TheLayoutAnswersAndFacingGiveTheStack) {
  struct Case {
    bool away;
    int imf1, imf0;
    int order[kPcLayerCount];
  } cases[] = {
      {false, 0, 1, {0, 1, 4, 3, 2, 5, 6, 7}},   {false, 1, 0, {1, 4, 0, 3, 2, 5, 6, 7}},
      {true, 0, 1, {7, 0, 1, 4, 3, 2, 5, 6}},    {true, 1, 0, {7, 1, 4, 0, 3, 2, 5, 6}},
      {false, -1, -1, {0, 0, 4, 3, 2, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    int layers[kPcLayerCount];
    CPc::GetDrawOrder(c.away, c.imf1, c.imf0, layers);
    EXPECT_TRUE(std::equal(std::begin(layers), std::end(layers), std::begin(c.order)))
        << c.away << " " << c.imf1 << " " << c.imf0;
  }
}

}  // namespace
