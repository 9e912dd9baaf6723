// The crash report dialog: the whole report in a read-only scrolling view, Copy to the clipboard, Exit,
// and the Korean texts.
#include "app/ClientInfo.h"
#include "app/CrashReportWnd.h"
#include "app/MsgIds.h"
#include "gfx/FontMgr.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Events.h"
#include "platform/InputInject.h"
#include "platform/MouseDevice.h"
#include "platform/TextInput.h"
#include "platform/Window.h"
#include "ui/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

class CrashReportWndTest : public ::testing::Test {
 public:
  void SetUp() override {
    plat::SetClock(&clock);
    plat::SetClipboardBackend(&clipboard);
    g_windowMgr.Reset();
    g_windowMgr.SetScreenSize(UICrashReportWnd::kWidth, UICrashReportWnd::kHeight);
    for (int i = 0; i < 60; ++i) report += "0x0040" + std::to_string(1000 + i) + "\tquelmora\r\n";
    report += "\r\nJob : Novice\r\n";
  }
  void TearDown() override {
    g_windowMgr.Reset();
    g_fontMgr.Clear();
    plat::SetClipboardBackend(nullptr);
    plat::SetClock(nullptr);
  }
  UICrashReportWnd* Open(bool korean) {
    auto* w = new UICrashReportWnd(report, korean);
    w->Create(UICrashReportWnd::kWidth, UICrashReportWnd::kHeight);
    g_windowMgr.AddWindow(w);
    w->DoDraw(1);
    return w;
  }

  plat::ScriptedClock clock{100000};
  plat::ScriptedClipboard clipboard;
  std::string report;
};

TEST_F(CrashReportWndTest, TheWholeReportScrollsInAViewThatTakesNoInput) {
  UICrashReportWnd* w = Open(false);
  UIReadOnlyMultiLineEditCtrl* view = w->GetView();
  EXPECT_EQ(view->GetOwnText(), report);  // not cut at an edit box's usual limit
  EXPECT_FALSE(view->CanGetFocus());
  EXPECT_GT(view->GetLineCount(), view->GetVisibleLines());
  EXPECT_TRUE(view->IsScrollShown());
  const int first = view->GetFirstLine();
  view->OnWheel(-120);
  view->DoDraw(1);
  EXPECT_GT(view->GetFirstLine(), first);
  EXPECT_EQ(view->GetOwnText(), report);
}

TEST_F(CrashReportWndTest, CopyPutsTheReportOnTheClipboardAndOnlyExitEnds) {
  UICrashReportWnd* w = Open(false);
  w->SendMsg(w->GetCopyButton(), UM_COMMAND, UICrashReportWnd::kCopy, 0, 0, 0);
  EXPECT_EQ(clipboard.text, report);
  EXPECT_EQ(g_windowMgr.GetFocus(), w->GetExitButton());
  EXPECT_FALSE(w->IsDone());
  clipboard.text.clear();
  clipboard.available = false;  // a clipboard that cannot be opened copies nothing
  w->Copy();
  EXPECT_TRUE(clipboard.text.empty());
  EXPECT_FALSE(w->IsDone());
  w->SendMsg(w->GetExitButton(), UM_COMMAND, UICrashReportWnd::kExit, 0, 0, 0);
  EXPECT_TRUE(w->IsDone());
}

// The report's own window as the report process shows it, through the system's events: it leaves the
// pointer to the system (no grab, no relative mouse), so the pointer the player sees clicks its buttons;
// Copy keeps it open, and Exit, Return, Escape or the close box close it.
class CrashReportViewerTest : public ::testing::Test {
 public:
  void TearDown() override {
    plat::SetEventSource(nullptr);
    g_fontMgr.Clear();
  }
  // Frames until the viewer closes, at most a bound; false when it stayed open.
  static bool StepsToClose(CrashReportViewer& viewer) {
    for (int i = 0; i < 50; ++i)
      if (!viewer.Step()) return true;
    return false;
  }
  // The middle of a control of the dialog, in the window's pixels.
  static std::pair<int, int> Middle(const UIWindow* control) {
    int x = control->GetWidth() / 2, y = control->GetHeight() / 2;
    control->GetAbsPos(x, y);
    return {x, y};
  }
  static void ClickAt(CrashReportViewer& viewer, std::pair<int, int> at) {
    ASSERT_TRUE(plat::PlaceSystemPointer(at.first, at.second, viewer.GetWindow()->NativeHandle()));
    viewer.Step();
    plat::InjectMouseButton(0, true, at.first, at.second);
    viewer.Step();
    plat::InjectMouseButton(0, false, at.first, at.second);
  }
  std::string report = "Module Name: quelmora\r\n";
};

TEST_F(CrashReportViewerTest, ThePointerStaysTheSystemsAndReturnEscapeTheCloseBoxOrExitCloseIt) {
  const std::function<void(CrashReportViewer&)> closers[] = {
      [](CrashReportViewer&) {
        plat::InjectKey("Return", true);
        plat::InjectKey("Return", false);
      },
      [](CrashReportViewer&) {
        plat::InjectKey("Escape", true);
        plat::InjectKey("Escape", false);
      },
      [](CrashReportViewer& viewer) { ClickAt(viewer, Middle(viewer.GetDialog()->GetExitButton())); },
  };
  int n = 0;
  for (const auto& close : closers) {
    SCOPED_TRACE(n++);
    CrashReportViewer viewer(report, false);
    ASSERT_TRUE(viewer.Open());
    EXPECT_FALSE(plat::WindowHoldsPointer());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(viewer.Step());
    close(viewer);
    EXPECT_TRUE(StepsToClose(viewer));
  }
  // Copy by the pointer keeps it open; the close box (through the event source) closes it.
  plat::ScriptedClipboard clipboard;
  plat::SetClipboardBackend(&clipboard);
  {
    CrashReportViewer viewer(report, false);
    ASSERT_TRUE(viewer.Open());
    ClickAt(viewer, Middle(viewer.GetDialog()->GetCopyButton()));
    EXPECT_FALSE(StepsToClose(viewer));
    EXPECT_EQ(clipboard.text, report);
    plat::ScriptedEvents events;
    plat::SetEventSource(&events);
    events.Push(plat::WM_CLOSE);
    EXPECT_TRUE(StepsToClose(viewer));
    plat::SetEventSource(nullptr);
  }
  plat::SetClipboardBackend(nullptr);
}

TEST_F(CrashReportWndTest, TextsOfBothLanguages) {
  UICrashReportWnd* english = Open(false);
  EXPECT_EQ(english->GetCopyButton()->GetCaption(), "Copy");
  EXPECT_EQ(english->GetExitButton()->GetCaption(), "Exit");
  EXPECT_EQ(std::string(english->GetMessageText()).rfind("Unexpected program error occured !!!\r\n", 0), 0u);
  UICrashReportWnd* korean = Open(true);
  EXPECT_EQ(korean->GetCopyButton()->GetCaption(), plat::Cp949("복사"));
  EXPECT_EQ(korean->GetExitButton()->GetCaption(), plat::Cp949("종료"));
  EXPECT_NE(
      std::string(korean->GetMessageText()).find(plat::Cp949("(복사 버튼을 누르면 클립보드로 복사됩니다.)")),
      std::string::npos);
}

}  // namespace
