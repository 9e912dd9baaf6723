// The patch notice: pages, the read mark that keeps a read notice closed, and the copy that tells a changed
// notice.
#include "../UITestFixture.h"
#include "support/TempDir.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/windows/UINoticeWnd.h"

#include <fstream>
#include <iterator>

namespace {

std::string Lines(int count, const char* prefix = "line ") {
  std::string text;
  for (int i = 0; i < count; ++i) text += prefix + std::to_string(i) + "\n";
  return text;
}

class UINoticeWndTest : public UITest {
 public:
  void SetUp() override {
    UITest::SetUp();
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
  }
  void TearDown() override {
    UITest::TearDown();
    m_chdir.reset();
  }
  // Makes the window as the manager does; null when it queued itself for deletion.
  UINoticeWnd* Open() {
    auto* w = static_cast<UINoticeWnd*>(g_windowMgr.MakeWindow(93));
    g_windowMgr.OnProcess();
    g_windowMgr.ProcessInput();  // runs the deletion queue
    return g_windowMgr.IsInList(w) ? w : nullptr;
  }
  std::string File(const char* name) const {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  uint8_t ReadMark() const {
    const std::string mark = File("notice_read.txt");
    return mark.empty() ? 0xEE : static_cast<uint8_t>(mark[0]);
  }
  void Press(UINoticeWnd* w, int id) { w->SendMsg(nullptr, UM_COMMAND, id, 0, 0, 0); }

  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
};

TEST_F(UINoticeWndTest, NewNoticeShowsFromTheTopAndIsRememberedOnlyWhenReadToItsEnd) {
  m_dir.Write("notice_patch.txt", Lines(60));
  UINoticeWnd* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(File("notice_check.txt"), Lines(60));  // the placeholder copy differed: the notice is new
  EXPECT_EQ(ReadMark(), 0);
  EXPECT_EQ(w->GetTopLine(), 0);
  EXPECT_EQ(w->GetLabel(0)->GetFullText(), "line 0");
  EXPECT_EQ(w->GetLabel(18)->GetFullText(), "line 18");
  Press(w, ID_OK);
  EXPECT_EQ(ReadMark(), 19);  // closed half-way: reopens one screen further down

  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTopLine(), 19);
  EXPECT_EQ(w->GetLabel(0)->GetFullText(), "line 19");
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL, 100, 0, 0, 0), 41 - 19);  // clamped to the last screen
  EXPECT_EQ(w->GetTopLine(), 41);
  EXPECT_EQ(w->GetScrollBar()->GetPos(), 41);
  Press(w, ID_OK);
  EXPECT_EQ(ReadMark(), 0xFF);

  EXPECT_EQ(Open(), nullptr);  // read to its end and unchanged: not shown again
  // One byte changed within the first 1000 makes it unread again.
  m_dir.Write("notice_patch.txt", "LINE" + Lines(60).substr(4));
  EXPECT_NE(Open(), nullptr);
  EXPECT_EQ(ReadMark(), 0);
}

TEST_F(UINoticeWndTest, ShortNoticesAreNeverMarkedReadAndExactScreensAre) {
  m_dir.Write("notice_patch.txt", Lines(5));
  UINoticeWnd* w = Open();
  ASSERT_NE(w, nullptr);
  Press(w, ID_OK);
  EXPECT_EQ(ReadMark(), 0);
  EXPECT_NE(Open(), nullptr);

  g_windowMgr.Reset();
  m_dir.Write("notice_patch.txt", Lines(19));
  w = Open();
  ASSERT_NE(w, nullptr);
  Press(w, ID_OK);
  EXPECT_EQ(ReadMark(), 0xFF);
}

TEST_F(UINoticeWndTest, SeparatorsMakePagesThatNextAndBackWalk) {
  m_dir.Write("notice_patch.txt", "a\nb\nc\n^\nd\n");
  UINoticeWnd* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetLastPage(), 1);
  EXPECT_EQ(w->GetPageFirst(0), 0);
  EXPECT_EQ(w->GetPageLast(0), 2);
  EXPECT_EQ(w->GetPageFirst(1), 4);
  EXPECT_EQ(w->GetPageLast(1), 5);
  // The first fill leaves the separator out.
  EXPECT_EQ(w->GetLabel(2)->GetFullText(), "c");
  EXPECT_EQ(w->GetLabel(3)->GetFullText(), "d");

  Press(w, 180);  // Back on the first page: nothing
  EXPECT_EQ(w->GetPage(), 0);
  Press(w, 152);
  EXPECT_EQ(w->GetPage(), 1);
  EXPECT_EQ(w->GetTopLine(), 4);
  EXPECT_EQ(w->GetLabel(0)->GetFullText(), "d");
  EXPECT_FALSE(w->GetLabel(1)->GetShow());
  Press(w, 152);  // Next on the last page: nothing
  EXPECT_EQ(w->GetPage(), 1);
  Press(w, 180);
  EXPECT_EQ(w->GetTopLine(), 0);
  EXPECT_EQ(w->GetLabel(0)->GetFullText(), "a");
  EXPECT_EQ(w->GetLabel(1)->GetFullText(), "b");
  EXPECT_FALSE(w->GetLabel(2)->GetShow());  // the line before a separator is not shown by a page
}

TEST_F(UINoticeWndTest, MissingNoticeLeavesAPlaceholderAndCloses) {
  EXPECT_EQ(Open(), nullptr);
  EXPECT_FALSE(File("notice_patch.txt").empty());
  EXPECT_FALSE(File("notice_check.txt").empty());
}

TEST_F(UINoticeWndTest, ManySeparatorsNeverOverrunThePageTable) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "p" + std::to_string(i) + "\n^\n";
  m_dir.Write("notice_patch.txt", text);
  UINoticeWnd* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetLastPage(), UINoticeWnd::kMaxPages - 1);
  for (int i = 0; i < 20; ++i) Press(w, 152);
  EXPECT_EQ(w->GetPage(), UINoticeWnd::kMaxPages - 1);
}

}  // namespace
