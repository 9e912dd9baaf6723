// Frame window: dragging from the press origin, half opacity while dragged, default commands, capture to the
// end, the title kept to its bar.
#include "UIArtFixture.h"
#include "UIControlTestUtil.h"
#include "UITestFixture.h"
#include "ui/UIFrameWnd.h"

#include <string>

namespace {

class LogFrame : public UIFrameWnd {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                   intptr_t v4) override {
    if (message == UM_COMMAND) commands.push_back({sender, static_cast<int>(v1)});
    return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
  std::vector<std::pair<UIWindow*, int>> commands;
};

using UIFrameWndTest = UITest;

TEST_F(UIFrameWndTest, DragMovesFromTheOriginAndFades) {
  auto* w = AddAt(40, 30, 100, 80, new LogFrame);
  Frame(100, 100);
  Frame(100, 100, true);  // press
  EXPECT_EQ(g_windowMgr.GetCapture(), w);
  EXPECT_EQ(w->GetTargetAlpha(), 128u);
  Frame(110, 95, true);
  EXPECT_EQ(w->GetX(), 50);
  EXPECT_EQ(w->GetY(), 25);
  Frame(130, 105, true);  // each move from the origin, not the last place
  EXPECT_EQ(w->GetX(), 70);
  EXPECT_EQ(w->GetY(), 35);
  Frame(130, 105, false);
  EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
  EXPECT_EQ(w->GetTargetAlpha(), 255u);
}

TEST_F(UIFrameWndTest, ReleaseOverAnotherWindowStillEndsTheDrag) {
  auto* other = AddAt(300, 300, 100, 100, new LogWindow);
  auto* w = AddAt(100, 100, 100, 80, new LogFrame);
  Frame(150, 150);
  Frame(150, 150, true);
  Frame(350, 350, true);
  Frame(350, 350, false);
  EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
  EXPECT_EQ(w->GetX(), 300);
  EXPECT_TRUE(other->commands.empty());
  EXPECT_EQ(w->GetTargetAlpha(), 255u);
}

TEST_F(UIFrameWndTest, AWindowLetGoPastTheScreensEdgeComesBackWhole) {
  auto* w = AddAt(100, 100, 100, 80, new LogFrame);
  Frame(150, 150);
  Frame(150, 150, true);
  Frame(630, 470, true);
  EXPECT_EQ(w->GetX(), 580) << "it follows the pointer while dragged";
  Frame(630, 470, false);
  EXPECT_EQ(std::make_pair(w->GetX(), w->GetY()), std::make_pair(640 - 100, 480 - 80));
  Frame(560, 410);
  Frame(560, 410, true);
  Frame(530, 200, true);
  Frame(530, 200, false);
  EXPECT_EQ(std::make_pair(w->GetX(), w->GetY()), std::make_pair(510, 190)) << "one on the screen stays put";
  Frame(600, 200);
  Frame(600, 200, true);
  Frame(2, 200, true);
  EXPECT_EQ(w->GetX(), -88);
  Frame(2, 200, false);
  EXPECT_EQ(w->GetX(), 0);
}

TEST_F(UIFrameWndTest, DefaultCommandsTurnEnterIntoCommands) {
  LogFrame w;
  w.SetDefaultCommands(0, 135);
  EXPECT_EQ(w.SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0), 0);
  EXPECT_TRUE(w.commands.empty());
  w.SendMsg(nullptr, UM_DEFAULTCMD2, 0, 0, 0, 0);
  w.SetDefaultCommands(118, 0);
  auto* control = new UIWindow;
  w.AddChild(control);
  control->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);  // Enter on a control reaches the dialog
  EXPECT_EQ(w.commands, (std::vector<std::pair<UIWindow*, int>>{{&w, 135}, {&w, 118}}));
}

TEST_F(UIFrameWndTest, MovesSnapToTheScreenEdge) {
  auto* w = AddAt(100, 100, 100, 80, new LogFrame);
  w->Move(6, 4);
  EXPECT_EQ(w->GetX(), 0);
  EXPECT_EQ(w->GetY(), 0);
  w->Move(535, 395);  // right and bottom within 10 pixels
  EXPECT_EQ(w->GetX(), 540);
  EXPECT_EQ(w->GetY(), 400);
}

}  // namespace

namespace {

using UIFrameTitleTest = UIArtTest;

// The title keeps to its bar: in a font taller than the layout's it moves up so that it and its shadow end
// in the bar; one that would run under the bar's buttons is cut with "..." before them. A short title in the
// layout's font stays where the layout puts it.
TEST_F(UIFrameTitleTest, TheTitleKeepsToItsBarUpToItsButtons) {
  for (const char* part : {"left", "mid", "right"})
    Picture(std::string("유저인터페이스/basic_interface/titlebar_") + part + ".bmp", 8, 17, 0x8090A0);
  auto* frame = AddAt(0, 0, 160, 60, new UIFrameWnd);
  auto* button = new UIWindow;
  button->Create(12, 12);
  button->Move(140, 3);
  frame->AddChild(button);
  {
    DrawnTexts texts;
    ASSERT_EQ(frame->DrawTitleBar(0, "Party"), 17);
    ASSERT_EQ(texts.drawn.size(), 2u);
    EXPECT_EQ(texts.drawn[1].box.y, 3);
  }
  const int savedLanguage = g_languageType;
  g_languageType = 1;
  DrawnTexts texts;
  frame->DrawTitleBar(0, "A window title far too long for its little bar");
  ASSERT_EQ(texts.drawn.size(), 2u);  // the shadow, then the title
  for (const DrawnTexts::Drawn& d : texts.drawn) {
    EXPECT_GE(d.box.x, 18);
    EXPECT_LE(d.box.x + d.box.width, 140) << d.text;
    EXPECT_GE(d.box.y, 0);
    EXPECT_LE(d.box.y + d.box.height, 17) << d.text;
    EXPECT_EQ(std::make_pair(d.room.x, d.room.width), std::make_pair(18, 140 - 18));
  }
  EXPECT_EQ(texts.drawn[1].text.substr(texts.drawn[1].text.size() - 3), "...");
  g_languageType = savedLanguage;
}

}  // namespace
