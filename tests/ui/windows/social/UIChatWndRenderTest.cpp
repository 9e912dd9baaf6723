// The chat window drawn for real: the translucent tabs and body under its lines, the selected tab lighter
// than the other, nothing behind the typing line alone, and a line in its colour.
#include "../../UIRenderFixture.h"
#include "ChatWndFixture.h"

#include <cstring>

namespace {

class UIChatWndRenderTest : public ChatWndTest {
 protected:
  void SetUp() override {
    ChatWndTest::SetUp();
    frame.Open(640, 480);
    g_renderer->m_clearColor = 0xFF808080u;  // a grey ground the translucent boxes darken
    std::memset(g_session.m_chatFilters, 1, sizeof g_session.m_chatFilters);
    g_windowMgr.m_chatStickOn = 1;
  }
  void TearDown() override {
    g_windowMgr.Reset();
    frame.Close();
    ChatWndTest::TearDown();
  }
  void DrawFrame() {
    g_renderer->Clear();
    g_windowMgr.Render();
    g_renderer->DrawScene();
  }
  static int Grey(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }
  HeadlessFrame frame;
};

TEST_F(UIChatWndRenderTest, TheBodyAndTabsAreTranslucentAndTheLinesShowInTheirColour) {
  UIChatWnd* chat = OpenChat();
  ASSERT_NE(chat, nullptr);
  chat->SetLineLevel(4);
  Line("a red line", 0x0000FF, 0);
  DrawFrame();
  const int x = chat->GetX(), y = chat->GetY(), tab = chat->GetTabWidth();
  const int ground = Grey(frame.Pixel(620, 10));
  const int body = Grey(frame.Pixel(x + 300, y + 60));
  // Right of the captions.
  const int selected = Grey(frame.Pixel(x + tab - 5, y + 8));
  const int other = Grey(frame.Pixel(x + 2 * tab - 5, y + 8));
  EXPECT_EQ(ground, 0x80);
  EXPECT_LT(body, ground);  // 40 % black over the ground
  EXPECT_GT(body, 0);
  EXPECT_LT(other, selected);  // the other tab is darker (60 %)
  // The red line is drawn in red on the first row of the list.
  bool red = false;
  for (int px = x + 5; px < x + 120 && !red; ++px)
    for (int py = y + 18; py < y + 32 && !red; ++py) {
      const uint32_t p = frame.Pixel(px, py);
      red = (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
    }
  EXPECT_TRUE(red);
  // With the typing line alone nothing translucent is drawn above it.
  chat->SetLineLevel(0);
  DrawFrame();
  EXPECT_EQ(Grey(frame.Pixel(chat->GetX() + 300, chat->GetY() - 20)), ground);
}

}  // namespace
