// The end of the sample run: the sample data's town loads in a stay, with its models, and its ground is
// drawn.
#include "GameFixture.h"
#include "app/ClientInfo.h"
#include "effect/Effect.h"
#include "effect/WeatherMgr.h"
#include "game/GameMode.h"
#include "platform/CodePage.h"
#include "res/File.h"
#include "world/LocalPlayer.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The sample data written into a folder of the test's own.
std::string WriteSampleData(const std::string& parent) {
  const std::string folder = parent + "/sample";
  const std::string command = std::string("\"") + QEL_SAMPLEDATA + "\" \"" + folder + "\" >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 ? folder : std::string();
}

TEST_F(GameStayTest, TheSampleRunEntersTheSampleTownAndDrawsIt) {
  const std::string folder = WriteSampleData(m_dir.Path());
  ASSERT_FALSE(folder.empty());
  ScopedChdir inSample(folder);
  ASSERT_TRUE(g_fileMgr.AddArchive("sdata.kbf"));
  g_session.SetStartPos(testserver::kSampleStartX, testserver::kSampleStartY, 0);
  CGameMode mode;
  mode.OnInit((std::string(testserver::kSampleMap) + ".rsw").c_str());
  ASSERT_NE(mode.GetWorld(), nullptr);
  EXPECT_EQ(g_modeMgr.GetNextWorldName()[0], '\0') << "the stay did not end";
  // Every file the stay asked for while it loaded, its loading picture among them, was there.
  for (const auto& box : boxes.shown) ADD_FAILURE() << box.text;
  for (int i = 0; i < 3; ++i) {
    clock.Advance(17);
    mode.OnUpdate();
  }
  EXPECT_GT(mode.GetWorld()->GetModelCount(), 0u);
  // The camera looks at the entry cell: the ground fills the middle of the screen.
  g_renderer->Clear();
  mode.GetView()->Render();
  ASSERT_TRUE(g_renderer->DrawScene());
  const uint32_t* frame = g_3dDevice.LockBackBuffer();
  ASSERT_NE(frame, nullptr);
  const uint32_t centre =
      frame[static_cast<size_t>(g_3dDevice.m_height / 2) * g_3dDevice.m_width + g_3dDevice.m_width / 2] &
      0xFFFFFF;
  g_3dDevice.UnlockBackBuffer(false);
  EXPECT_NE(centre, 0u);
  mode.OnExit();
  g_fileMgr.RemoveAllArchives();
}

TEST_F(GameStayTest, TheSampleTownSnowsAndItsTorchBurnsWithEffectsOn) {
  const std::string folder = WriteSampleData(m_dir.Path());
  ASSERT_FALSE(folder.empty());
  ScopedChdir inSample(folder);
  ASSERT_TRUE(g_fileMgr.AddArchive("sdata.kbf"));
  LoadClientInfo(nullptr);  // the weather of "etcinfo.txt"
  g_session.m_isEffectOn = 1;
  g_session.SetStartPos(testserver::kSampleStartX, testserver::kSampleStartY, 0);
  CGameMode mode;
  mode.OnInit((std::string(testserver::kSampleMap) + ".rsw").c_str());
  ASSERT_NE(mode.GetWorld(), nullptr);
  ASSERT_NE(g_weatherMgr.HeldEffect(), nullptr);
  EXPECT_EQ(g_weatherMgr.HeldEffect()->GetEffectId(), CWeatherMgr::kSnowEffect);
  // The player next to the torch: its sources burn, a flame sprite and a flame animation.
  CLocalPlayer* player = mode.GetWorld()->GetPlayer();
  ASSERT_NE(player, nullptr);
  player->m_pos = {0, 0, -90};
  std::vector<int> shown;
  for (int i = 0; i < 120; ++i) {
    clock.Advance(17);
    mode.OnUpdate();
    for (const auto& object : mode.GetWorld()->GetObjects())
      if (const auto* effect = dynamic_cast<const CEffect*>(object.get())) {
        if (effect->GetEffectId() == 25) EXPECT_NE(effect->m_aniRes, nullptr);
        if (std::find(shown.begin(), shown.end(), effect->GetEffectId()) == shown.end())
          shown.push_back(effect->GetEffectId());
      }
  }
  for (int id : {CWeatherMgr::kSnowEffect, 25, 47})
    EXPECT_NE(std::find(shown.begin(), shown.end(), id), shown.end()) << id;
  EXPECT_GT(g_weatherMgr.HeldEffect()->m_primList.size(), 100u);  // snowflakes
  // Every file the effects asked for was there: no box names one.
  for (const auto& box : boxes.shown) {
    const std::string text = plat::ToUtf8(box.text, 949);
    EXPECT_EQ(text.find(".str"), std::string::npos) << text;
    EXPECT_EQ(text.find("effect"), std::string::npos) << text;
    EXPECT_EQ(text.find("이팩트"), std::string::npos) << text;
  }
  mode.OnExit();
  g_weatherMgr.ClearMapWeathers();
  ResetClientInfo();
  g_fileMgr.RemoveAllArchives();
}

}  // namespace
