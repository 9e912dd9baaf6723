// The hooks through which the session reaches the windows: what arrives at the chat window.
#include "ShellFixture.h"
#include "app/Services.h"
#include "session/SessionServices.h"

#include <string>
#include <vector>

namespace {

struct ChatLine {
  std::string text;
  intptr_t color, kind;
  bool operator==(const ChatLine&) const = default;
};

class ChatRecorder : public UIWindow {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                   intptr_t v4) override {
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
  g_windowMgr.AdoptWindow(1, chat);
  g_sessionServices.addChatLine("off", 0x0000FF, 6);  // red as the chat window takes it
  g_sessionServices.addChatLine("on", 0xC8FF00, 0);
  EXPECT_EQ(chat->lines, (std::vector<ChatLine>{{"off", 0x0000FF, 6}, {"on", 0xC8FF00, 0}}));
}

}  // namespace
