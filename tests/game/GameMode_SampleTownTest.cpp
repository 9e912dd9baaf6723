// The end of the sample run: the sample data's town loads in a stay, with its models, and its ground is
// drawn.
#include "GameFixture.h"
#include "game/GameMode.h"
#include "res/File.h"
#include "world/View.h"
#include "world/World.h"

#include <cstdlib>
#include <string>

namespace {

TEST_F(GameStayTest, TheSampleRunEntersTheSampleTownAndDrawsIt) {
  const std::string folder = m_dir.Path() + "/sample";
  const std::string command = std::string("\"") + QEL_SAMPLEDATA + "\" \"" + folder + "\" >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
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

}  // namespace
