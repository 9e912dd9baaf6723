// The hooks through which the session reaches the other subsystems: the chat window and the renderer.
#include "ShellFixture.h"
#include "app/Services.h"
#include "gfx/Renderer.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "ui/WindowIds.h"

#include <string>
#include <vector>

namespace {

// Checks that ConnectSessionServices ties the session to the rest of the program. Chat lines given
// to g_sessionServices arrive at the chat window as messages, the renderer reads its distortion
// switch straight from the session, and the session's tip option follows whether the tip window is
// open. Each test connects the hooks itself, because TearDown empties g_sessionServices again.
struct ChatLine {
  std::string text;
  intptr_t color, kind;
  bool operator==(const ChatLine&) const = default;
};

class ChatRecorder : public UIWindow {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                   intptr_t v4) override {
    // The text is copied into a std::string, so the record stays valid when the caller's buffer is
    // gone.
    if (message == UM_CHAT_ADDLINE) lines.push_back({reinterpret_cast<const char*>(v1), v2, v3});
    return 0;
  }
  std::vector<ChatLine> lines;
};

class ServicesTest : public ShellTest {
 protected:
  void TearDown() override {
    g_sessionServices = SessionServices();
    ShellTest::TearDown();
  }
};

TEST_F(ServicesTest, SessionChatLinesKeepTheirColourAndKind) {
  ConnectSessionServices();
  auto* chat = new ChatRecorder;
  chat->Create(10, 10);
  // The hook's chat lines go to the window with id 1, so the recorder has to stand there. The test
  // does not delete it.
  g_windowMgr.AdoptWindow(1, chat);
  g_sessionServices.addChatLine("off", 0x0000FF, 6);  // red as the chat window takes it
  g_sessionServices.addChatLine("on", 0xC8FF00, 0);
  EXPECT_EQ(chat->lines, (std::vector<ChatLine>{{"off", 0x0000FF, 6}, {"on", 0xC8FF00, 0}}));
}

TEST_F(ServicesTest, ScreenDistortionFollowsTheSessionsEffectOption) {
  ConnectSessionServices();
  // The option is a pointer to the session's own field, so later changes show without connecting
  // again.
  ASSERT_EQ(g_screenEffectOption, &g_session.m_isEffectOn);
  const int32_t saved = g_session.m_isEffectOn;
  g_session.m_isEffectOn = 0;
  EXPECT_EQ(*g_screenEffectOption, 0);
  g_session.m_isEffectOn = 1;
  EXPECT_EQ(*g_screenEffectOption, 1);
  g_session.m_isEffectOn = saved;
  g_screenEffectOption = nullptr;
}

TEST_F(ServicesTest, TheTipCommandsStateSaysWhetherTheTipWindowIsOpen) {
  ConnectSessionServices();
  const auto tipState = [] {
    // A new session for each call, so the state comes from the link and not from an earlier load.
    CSession s;
    s.LoadOptions();
    for (const OptionState& state : s.m_optionStates)
      if (state.m_id == 42) return state.m_state;
    return -1;
  };
  EXPECT_EQ(tipState(), 0);
  ASSERT_NE(g_windowMgr.MakeWindow(WID_TIP_OF_THE_DAY), nullptr);
  EXPECT_EQ(tipState(), 1);
  g_windowMgr.DeleteWindow(WID_TIP_OF_THE_DAY);
  EXPECT_EQ(tipState(), 0);
  g_optionLinks.isTipWindowOpen = nullptr;
}

}  // namespace
