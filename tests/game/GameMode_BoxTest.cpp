// An error box raised in play: the game's hold on the pointer is let go while the box waits, so the box can
// be clicked, and taken back after.
#include "ZoneStayFixture.h"
#include "app/Mouse.h"
#include "platform/MessageBox.h"
#include "platform/MouseDevice.h"
#include "session/Session.h"
#include "session/SocialState.h"

#include <string>
#include <vector>

namespace {

namespace ts = testserver;

// A box backend that notes, as each box appears, whether a window still holds the pointer.
class PointerAtBox final : public plat::MessageBoxBackend {
 public:
  plat::BoxAnswer Show(std::string_view text, std::string_view, plat::BoxButtons) override {
    texts.emplace_back(text);
    heldAtBox.push_back(plat::WindowHoldsPointer());
    return plat::BoxAnswer::Ok;
  }
  std::vector<std::string> texts;
  std::vector<bool> heldAtBox;
};

class GameModeBoxTest : public ZoneStayTest {
 protected:
  void SetUp() override {
    ZoneStayTest::SetUp();
    g_session.SetStartPos(ts::kSampleStartX, ts::kSampleStartY, 0);
    g_session.m_accountId = ts::kSampleAccountId;
    plat::SetMessageBoxBackend(&recorder);
  }
  void TearDown() override {
    g_mouse.Init(std::unique_ptr<plat::MouseDevice>());
    g_socialState.Reset();
    ZoneStayTest::TearDown();
  }
  PointerAtBox recorder;
};

TEST_F(GameModeBoxTest, AnErrorBoxInPlayFindsThePointerFreeAndTheGameTakesItBackAfter) {
  // The game's own mouse, as the client opens it on its window.
  g_mouse.Init(plat::CreateSystemMouse(m_window));
  if (!plat::WindowHoldsPointer()) GTEST_SKIP() << "the display gives no relative mouse";
  // The small test town lacks pictures the stay draws: their boxes come up in the middle of its frames.
  CGameMode mode;
  mode.OnInit("sample_port.rsw");
  ASSERT_TRUE(PumpUntil(mode, [&] { return mode.GetKeepAliveCount() > 0; }));
  RunFrames(mode, 100);
  ASSERT_FALSE(recorder.texts.empty());
  for (size_t i = 0; i < recorder.heldAtBox.size(); ++i)
    EXPECT_FALSE(recorder.heldAtBox[i]) << "the pointer was held at box " << recorder.texts[i];
  EXPECT_TRUE(plat::WindowHoldsPointer()) << "the game has its mouse back after the boxes";
  mode.OnExit();
}

}  // namespace
