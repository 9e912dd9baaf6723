// Modal message boxes: answers by button, Enter, Escape and countdown; refusal of a second box; quitting.
#include "UITestFixture.h"
#include "platform/Keys.h"
#include "ui/UIMsgBoxWnd.h"

namespace {

// The frame the box runs in: a scripted step per frame.
void (*g_step)(int frame) = nullptr;
int g_frame = 0;
UITest* g_test = nullptr;
void RunStep() { g_step(g_frame++); }

class UIMsgBoxTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    g_test = this;
    g_frame = 0;
    g_windowMgr.m_modalFrame = RunStep;
  }
  static UIMsgBoxWnd* Box() { return dynamic_cast<UIMsgBoxWnd*>(g_windowMgr.GetModalBox()); }
};

TEST_F(UIMsgBoxTest, EnterGivesTheChoiceAndEscapeGivesMinusOne) {
  g_step = [](int) { g_windowMgr.OnKeyDown(plat::VK_RETURN, 0, 1); };
  EXPECT_EQ(g_windowMgr.ErrorMsg("Really?", 2, 1), 121);
  EXPECT_EQ(g_windowMgr.ErrorMsg("Really?", 2, 0), 122);
  EXPECT_EQ(g_windowMgr.ErrorMsg("Fine.", 0), 118);
  g_step = [](int) { g_windowMgr.OnKeyDown(plat::VK_ESCAPE, 0, 1); };
  EXPECT_EQ(g_windowMgr.ErrorMsg("Really?", 2, 1), -1);
  EXPECT_FALSE(g_windowMgr.IsModalOpen());
}

TEST_F(UIMsgBoxTest, ClickOnTheButtonAnswersAndWindowsBelowGetNothing) {
  std::vector<std::string> log;
  AddAt(0, 0, 640, 480, new LogWindow(&log, "below"));
  g_test = this;
  g_step = [](int frame) {
    UIWindow* ok = Box()->GetChildren()[0];
    int x = 2, y = 2;
    ok->GetAbsPos(x, y);
    UITest* t = g_test;
    if (frame == 0) t->Frame(5, 5, true);  // outside the box: nobody hears it
    if (frame == 1) t->Frame(5, 5, false);
    if (frame == 2) t->Frame(x, y, false);
    if (frame == 3) t->Frame(x, y, true);
    if (frame == 4) t->Frame(x, y, false);
    if (frame > 10) g_windowMgr.SetModalResult(999);  // never reached when the click works
  };
  EXPECT_EQ(g_windowMgr.ErrorMsg("Hello", 0), 118);
  EXPECT_TRUE(log.empty());
}

TEST_F(UIMsgBoxTest, SecondBoxIsRefusedAndMayReplaceTheText) {
  static int inner;
  g_step = [](int) {
    inner = g_windowMgr.ErrorMsg("second", 0, 1, 1);
    EXPECT_EQ(Box()->GetText(), "second");
    g_windowMgr.SetModalResult(118);
  };
  EXPECT_EQ(g_windowMgr.ErrorMsg("first", 0), 118);
  EXPECT_EQ(inner, 119);
}

TEST_F(UIMsgBoxTest, CountdownEndsWith121AndQuitWith118) {
  g_step = [](int) {
    g_test->clock.Advance(100);
    g_windowMgr.OnProcess();
  };
  g_test = this;
  EXPECT_EQ(g_windowMgr.ErrorMsgCountdown("Wait", 1000), 121);
  EXPECT_EQ(g_windowMgr.ErrorMsg("Wait", 4, 0, 0, 500), 121);
  g_step = [](int) { g_quit = 1; };
  EXPECT_EQ(g_windowMgr.ErrorMsg("Bye", 2, 1), 118);
  g_quit = 0;
}

TEST_F(UIMsgBoxTest, EmailBoxIs280By48WithItsButtonsInside) {
  g_step = [](int) {
    UIMsgBoxWnd* box = Box();
    EXPECT_EQ(box->GetWidth(), 280);
    EXPECT_EQ(box->GetHeight(), 48);
    EXPECT_EQ(box->GetX(), g_windowMgr.CenterX(185));
    EXPECT_EQ(box->GetY(), g_windowMgr.CenterY(180));
    for (UIWindow* b : box->GetChildren()) EXPECT_LE(b->GetY() + b->GetHeight(), 48);
    box->SendMsg(nullptr, UM_COMMAND, ID_YES, 0, 0, 0);
  };
  EXPECT_EQ(g_windowMgr.EmailInputBox(), ID_YES);
}

TEST_F(UIMsgBoxTest, NoRunningFrameMeansNoBox) {
  g_windowMgr.m_modalFrame = nullptr;
  EXPECT_EQ(g_windowMgr.ErrorMsg("nobody answers"), 119);
  EXPECT_TRUE(g_windowMgr.GetWindows().empty());
}

}  // namespace
