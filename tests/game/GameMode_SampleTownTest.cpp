// The end of the sample run: the sample data's town loads in a stay, with its models, and its ground is
// drawn.
#include "GameFixture.h"
#include "ZoneCommands.h"
#include "ZoneVisitor.h"
#include "ZoneWarps.h"
#include "game/GameMode.h"
#include "res/File.h"
#include "world/View.h"
#include "world/World.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The sample run's data, made by the sample data generator in a folder of the test, with its archive.
class SampleDataTest : public GameStayTest {
 protected:
  void SetUp() override {
    GameStayTest::SetUp();
    const std::string folder = m_dir.Path() + "/sample";
    const std::string command = std::string("\"") + QEL_SAMPLEDATA + "\" \"" + folder + "\" >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    m_inSample = std::make_unique<ScopedChdir>(folder);
    ASSERT_TRUE(g_fileMgr.AddArchive("sdata.kbf"));
  }
  void TearDown() override {
    g_fileMgr.RemoveAllArchives();
    m_inSample.reset();
    GameStayTest::TearDown();
  }
  std::unique_ptr<ScopedChdir> m_inSample;
};

TEST_F(SampleDataTest, TheSampleRunEntersTheSampleTownAndDrawsIt) {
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
}

// The sample run's second map and the actors the zone commands bring: the field loads with its portal,
// and in the town the portal, the visitor and the entry command's actors find every file they ask for.
TEST_F(SampleDataTest, TheSampleFieldAndTheCommandsActorsFindEveryFileTheyAskFor) {
  g_session.BuildJobDisplayNames();
  auto stay = [&](const char* map, const std::vector<std::vector<uint8_t>>& packets) {
    g_session.SetStartPos(30, 34, 0);
    CGameMode mode;
    mode.OnInit((std::string(map) + ".rsw").c_str());
    ASSERT_NE(mode.GetWorld(), nullptr);
    EXPECT_EQ(g_modeMgr.GetNextWorldName()[0], '\0') << "the stay did not end";
    for (const auto& p : packets) CConnection::GetInstance()->InjectReceived(p.data(), p.size());
    for (int i = 0; i < 30; ++i) {
      clock.Advance(17);
      mode.OnUpdate();
    }
    EXPECT_GE(mode.GetWorld()->GetActors().size(), packets.size()) << map;
    mode.OnExit();
  };
  stay(testserver::kSampleField, testserver::WarpEntries(testserver::kSampleField));
  testserver::ZoneVisitor visitor;
  visitor.Start(0);
  std::vector<std::vector<uint8_t>> town = testserver::WarpEntries(testserver::kSampleMap);
  for (const auto& p : visitor.Tick(0)) town.push_back(p);
  for (const auto& p : testserver::EntriesAround(30, 34, 0)) town.push_back(p);
  stay(testserver::kSampleMap, town);
  // (The water's pictures are the sample data's own matter, not the actors'.)
  for (const auto& box : boxes.shown)
    if (box.text.find("water") == std::string::npos) ADD_FAILURE() << box.text;
}

}  // namespace
