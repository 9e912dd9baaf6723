// Chat log views: the line limit, following new lines, shadowed lines read back, extras on double click,
// saved logs byte for byte with their key, log file names that stay in their folder, and the mail list.
#include "UIArtFixture.h"
#include "UIControlTestUtil.h"
#include "UITestFixture.h"
#include "app/ClientInfo.h"
#include "net/Md5.h"
#include "support/TempDir.h"
#include "ui/UIButtons.h"
#include "ui/UIScrollBar.h"
#include "ui/UITextList.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using UITextListTest = UITest;

// Init runs before AddChild, so the list joins its parent with its size already set. The default
// argument is evaluated on each call, so a call without a list makes a new one; tests of derived
// lists pass their own. A height of 140 shows ten rows of 14 pixels, which the scroll positions
// below rely on.
UITextList* AddTextList(UIWindow* parent, int w, int h, UITextList* list = new UITextList) {
  list->Init(0, 0, w, h, 0);
  parent->AddChild(list);
  return list;
}

TEST_F(UITextListTest, TheLineAfterTheLimitDropsTheOlderHalf) {
  auto* dialog = AddAt(0, 0, 300, 200, new LogWindow);
  UITextList* list = AddTextList(dialog, 250, 140);
  EXPECT_EQ(list->m_transparent, 1);
  for (int i = 0; i < 241; ++i) list->AddLine(("line " + std::to_string(i)).c_str(), 0x00FFFFFF, nullptr);
  ASSERT_EQ(list->GetCount(), 121);
  EXPECT_EQ(list->m_rows.front(), "line 120");
  EXPECT_EQ(list->m_rows.back(), "line 240");
  // Extras and colours run parallel to the rows by index. They must lose the same 120 entries, or
  // a line would take the colour or extra of another.
  EXPECT_EQ(list->m_extras.size(), 121u);
  EXPECT_EQ(list->m_colors.size(), 121u);
  // Ten rows fit, so the last possible first row is 121 - 10 = 111.
  EXPECT_EQ(list->m_first, 121 - 10);  // still on the newest line
}

TEST_F(UITextListTest, AReaderScrolledUpKeepsHisLinesWhenTheOlderHalfGoes) {
  auto* dialog = AddAt(0, 0, 300, 200, new LogWindow);
  UITextList* list = AddTextList(dialog, 250, 140);
  for (int i = 0; i < 240; ++i) list->AddLine(("line " + std::to_string(i)).c_str(), 0, nullptr);
  // UM_SCROLL takes a distance, not a position. With 240 lines the view starts at 230, so this
  // sends 150 - 230 = -80.
  list->SendMsg(list->GetVBar(), UM_SCROLL, 150 - list->m_first, 0, 0, 0);
  ASSERT_EQ(list->m_first, 150);
  list->AddLine("line 240", 0, nullptr);
  ASSERT_EQ(list->GetCount(), 121);
  EXPECT_EQ(list->m_rows[static_cast<size_t>(list->m_first)], "line 150");
  EXPECT_EQ(list->GetVBar()->GetPos(), list->m_first);
  // Lines that went are replaced by the oldest that stayed.
  list->SendMsg(list->GetVBar(), UM_SCROLL, -1000, 0, 0, 0);
  // The 121 lines left plus 120 more make 241, so the older half goes a second time. The view is
  // already at row 0 and must stop there instead of going to -120.
  for (int i = 0; i < 120; ++i) list->AddLine("more", 0, nullptr);
  EXPECT_EQ(list->m_first, 0);
  EXPECT_EQ(list->GetVBar()->GetPos(), 0);
}

TEST_F(UITextListTest, WrappedLinesLeaveRoomForTheBarBeforeItShows) {
  auto* dialog = AddAt(0, 0, 300, 200, new LogWindow);
  UITextList* list = AddTextList(dialog, 100, 140);
  // A line that fits the whole width but not the width beside the bar.
  std::string text;
  // The text grows word by word until it is wider than 84 pixels, the width left beside the bar in
  // a list of 100.
  for (int i = 0; list->GetTextWidth(text.c_str(), static_cast<int>(text.size()), 0, 12, 0) <= 84; ++i)
    text += std::string(i ? " " : "") + "ab";
  // Only a text of 85 to 100 pixels tells the two widths apart. A wider one would wrap in either
  // case and prove nothing.
  ASSERT_LE(list->GetTextWidth(text.c_str(), static_cast<int>(text.size()), 0, 12, 0), 100);
  list->AddWrappedText(text.c_str(), 0, nullptr);
  // Two rows are far fewer than the ten that fit, so the narrower width applies even while there
  // is nothing to scroll.
  EXPECT_EQ(list->GetCount(), 2) << "a short log wraps as a long one does";
}

TEST_F(UITextListTest, AReaderWhoScrolledUpStaysWhileTheBottomFollows) {
  auto* dialog = AddAt(0, 0, 300, 200, new LogWindow);
  UITextList* list = AddTextList(dialog, 250, 140);
  for (int i = 0; i < 20; ++i) list->AddLine("x", 0, "");
  // Twenty lines with ten visible put the first row at 10 while the view follows the bottom.
  EXPECT_EQ(list->m_first, 10);
  list->SendMsg(list->GetVBar(), UM_SCROLL, -4, 0, 0, 0);
  list->AddLine("new", 0, "");
  // The scroll by -4 left the view at 6, and a line added while it is off the bottom does not move
  // it.
  EXPECT_EQ(list->m_first, 6);
  // With 21 lines the scroll by 100 stops at 21 - 10 = 11. That is the bottom again, so following
  // resumes and the 22nd line moves the view to 12.
  list->SendMsg(list->GetVBar(), UM_SCROLL, 100, 0, 0, 0);
  list->AddLine("newer", 0, "");
  EXPECT_EQ(list->m_first, 12);
  EXPECT_EQ(list->GetVBar()->GetPos(), 12);
}

TEST_F(UITextListTest, LinesAreDrawnWithABlackShadowAndDoubleClickHandsOverTheExtra) {
  auto* dialog = AddAt(0, 0, 300, 200, new ReportWindow);
  UITextList* list = AddTextList(dialog, 250, 140);
  // Colours are in COLORREF order, with red in the low byte, so 0x000000FF is pure red and differs
  // from the black of the shadow.
  list->AddLine("Hello", 0x000000FF, "Alice");
  list->AddLine("no extra", 0x000000FF, nullptr);
  dialog->DoDraw(1);
  const int red = CountRed(*list, 0, 14);
  EXPECT_GT(red, 0);
  EXPECT_GT(CountPixels(*list, 0, 0, 250, 14, 0), 0);  // the shadow copy
  // Each red pixel's shadow lies one pixel right and down, unless red covers it.
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 240; ++x)
      if (list->GetPixelRef(x, y) == 0x000000FF) {
        // The x loop ends before 240, so x + 1 stays inside the 250 pixel wide list.
        const uint32_t below = list->GetPixelRef(x + 1, y + 1);
        ASSERT_TRUE(below == 0 || below == 0x000000FF) << x << "," << y;
      }

  list->OnLBtnDown(5, 3);
  list->OnLBtnDblClk(5, 3);
  auto* owner = static_cast<ReportWindow*>(dialog);
  ASSERT_EQ(owner->reports.size(), 1u);
  EXPECT_EQ(owner->reports[0].v1, UM_TEXTLIST_EXTRA);
  // The extra travels as a text pointer inside the integer argument v2, so it is cast back before
  // comparing.
  EXPECT_STREQ(reinterpret_cast<const char*>(owner->reports[0].v2), "Alice");
  // y = 14 + 3 lies in the second row, whose extra is null. A double click there reports nothing,
  // so the count stays at one.
  list->OnLBtnDown(5, 14 + 3);
  list->OnLBtnDblClk(5, 14 + 3);
  EXPECT_EQ(owner->reports.size(), 1u);
}

// Reads in binary mode, so CR LF pairs reach the comparison unchanged. A file that cannot be
// opened gives an empty string, which then fails the caller's comparison.
std::string ReadFile(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

TEST_F(UITextListTest, SavedLogsHoldTheLinesWithCrLfAndAKeyOverExactlyThoseBytes) {
  TempDir dir;
  UITextList list;
  // A list without lines, and here even without a surface, still saves successfully. The file then
  // holds the key line alone.
  EXPECT_EQ(list.SaveTextWithKey((dir.Path() + "/empty.txt").c_str()), 1);
  EXPECT_EQ(ReadFile(dir.Path() + "/empty.txt"), "Key value:4GP0DO17QEWA10XQMN661GVW61Z0");

  list.Create(200, 100);
  list.AddLine("ab", 0, nullptr);
  list.AddLine("x", 0, nullptr);
  EXPECT_EQ(list.SaveText((dir.Path() + "/plain.txt").c_str()), 1);
  EXPECT_EQ(ReadFile(dir.Path() + "/plain.txt"), "ab\r\nx\r\n");
  EXPECT_EQ(list.SaveTextWithKey((dir.Path() + "/key.txt").c_str()), 1);
  CMd5 md5;
  // The digest covers 2 + 2 + 1 + 2 = 7 bytes, both line ends included. The "Key value:" label
  // itself is not part of it.
  md5.Update("ab\r\nx\r\n", 7);
  uint8_t digest[16];
  md5.Final(digest);
  EXPECT_EQ(ReadFile(dir.Path() + "/key.txt"), "ab\r\nx\r\nKey value:" + LogKeyText(digest));
  // SaveText does not create folders: a path into a missing one returns 0.
  EXPECT_EQ(list.SaveText((dir.Path() + "/missing/folder/x.txt").c_str()), 0);
}

TEST_F(UITextListTest, LogFileNamesCountUpAndNamesFromOutsideNeverLeaveTheFolder) {
  TempDir dir;
  const int oldCodePage = g_codePage;
  // The code page decides which bytes are trail bytes, so it is fixed here for the name with a
  // backslash as its second byte. It is a global that the fixture does not restore, so the test
  // puts it back at the end.
  g_codePage = 949;
  dir.Write("Chat/Chat.txt", "");
  dir.Write("Chat/Chat001.txt", "");
  // The plain name and 001 are taken, so the first free number is 002.
  EXPECT_EQ(PickLogFileName(dir.Path(), "Chat", "Chat", ""), dir.Path() + "\\Chat\\Chat002.txt");
  // The folder does not exist yet: picking a name creates it. A free name gets no number.
  EXPECT_EQ(PickLogFileName(dir.Path(), "Chat_BM", "Chat", "_BM"), dir.Path() + "\\Chat_BM\\Chat_BM.txt");
  EXPECT_TRUE(fs::is_directory(dir.Path() + "/Chat_BM"));
  dir.Write("Chat_BM/Chat_BM.txt", "");
  // The number goes between the base name and the suffix, not at the end.
  EXPECT_EQ(PickLogFileName(dir.Path(), "Chat_BM", "Chat", "_BM"), dir.Path() + "\\Chat_BM\\Chat001_BM.txt");

  EXPECT_EQ(LogFileNamePart("a:b"), "a_b");
  // Names a server sent: separators, parent steps, control bytes, a trail byte that is a backslash.
  const std::string hostile[] = {"../../etc/passwd", "..\\..\\boot",       "..", "", "a\nb\x01",
                                 "\x95\\x",          std::string(300, 'z')};
  UITextList list;
  list.Create(100, 50);
  list.AddLine("line", 0, nullptr);
  for (const std::string& name : hostile) {
    const std::string part = LogFileNamePart(name);
    EXPECT_EQ(part.find_first_of("/\\:\n\x01"), std::string::npos) << name;
    EXPECT_LE(part.size(), 64u);
    const std::string file = PickLogFileName(dir.Path(), "Whisper", part, "");
    // Saving before the next name is picked makes each file exist, so a later name that comes out
    // the same gets a number instead of overwriting it.
    ASSERT_EQ(list.SaveText(file.c_str()), 1) << name;
  }
  // Every file landed in the whisper folder itself.
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
    if (!entry.is_regular_file()) continue;
    const std::string parent = entry.path().parent_path().filename().string();
    EXPECT_TRUE(parent == "Chat" || parent == "Chat_BM" || parent == "Whisper") << entry.path();
    files += parent == "Whisper";
  }
  // Seven names went in, the empty one included. Two names sharing a file, or one landing
  // elsewhere, would make this count smaller.
  EXPECT_EQ(files, 7);
  g_codePage = oldCodePage;
}

TEST_F(UITextListTest, MailListWrapsWithAPrefixAndFollowsOnlyWithAutomaticScroll) {
  auto* dialog = AddAt(0, 0, 300, 200, new LogWindow);
  auto* mail = new UIMailTextList;
  AddTextList(dialog, 200, 56, mail);
  EXPECT_EQ(mail->m_transparent, 0);
  EXPECT_EQ(mail->GetVBar()->GetX(), 190);
  mail->AddWrappedText(
      "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
      "seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three twenty-four twenty-five",
      0x000000FF, "> ");
  ASSERT_GT(mail->GetCount(), 4);
  // Each wrapped row carries the prefix, not just the first.
  for (const std::string& row : mail->m_rows) EXPECT_EQ(row.compare(0, 2, "> "), 0);
  // A height of 56 shows four rows of 14 pixels, so following the bottom means count - 4.
  EXPECT_EQ(mail->m_first, mail->GetCount() - 4);
  mail->m_autoScroll = 0;
  mail->AddColoredLine("quiet", 0);
  // The count grew by one while the first row stayed, so the distance between them goes from 4 to
  // 5.
  EXPECT_EQ(mail->m_first, mail->GetCount() - 5);
  mail->SetScrollPos(0);
  EXPECT_EQ(mail->GetVBar()->GetPos(), 0);
  dialog->DoDraw(1);
  EXPECT_GT(CountRed(*mail, 0, 56), 0);
}

TEST_F(UITextListTest, RightToLeftServiceEndsLinesAtTheRight) {
  const int oldService = g_serviceType, oldCodePage = g_codePage;
  // These globals are set before the lists are made and restored at the end, since the fixture
  // resets neither the service type nor the code page.
  g_serviceType = 19;
  g_codePage = 1256;
  g_windowMgr.m_rightToLeft = 1;
  auto* dialog = AddAt(0, 0, 300, 200, new LogWindow);
  UITextList* list = AddTextList(dialog, 250, 140);
  auto* plain = new UIPlainTextList;
  AddTextList(dialog, 250, 140, plain);
  const char* arabic = "\xC7\xE1\xD3\xE1\xC7\xE3";  // code page 1256
  list->AddLine(arabic, 0x000000FF, nullptr);
  plain->AddLine(arabic, 0x000000FF, nullptr);
  dialog->DoDraw(1);
  const int width = list->GetTextWidth(arabic, 0, 0, 12, 0);
  ASSERT_GT(width, 0);
  for (UITextList* l : {list, static_cast<UITextList*>(plain)}) {
    // Both bounds start outside the list on the opposite side, so the first red pixel found sets
    // them both.
    int left = 250, right = -1;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 250; ++x)
        if (l->GetPixelRef(x, y) == 0x000000FF) left = std::min(left, x), right = std::max(right, x);
    // The text should end 19 pixels before the right edge, at 250 - 19 = 231, and start its own
    // width before that. Two pixels of tolerance cover glyph edges.
    EXPECT_GE(left, 250 - width - 19 - 2);
    EXPECT_LE(right, 250 - 19 + 2);
  }
  g_windowMgr.m_rightToLeft = 0;
  g_serviceType = oldService;
  g_codePage = oldCodePage;
}

TEST_F(UITextListTest, MemberListSelectsOnEitherButtonAndAsksForTheMenu) {
  auto* dialog = AddAt(0, 0, 300, 200, new ReportWindow);
  auto* members = new UIChatRoomMemberList;
  AddTextList(dialog, 120, 70, members);
  members->AddLine("alice", 0, nullptr);
  members->AddLine("bob", 0, nullptr);
  // The right press alone selects the row under it, index 1; the menu request follows on release.
  members->OnRBtnDown(5, 14 + 3);
  EXPECT_EQ(members->m_selected, 1);
  members->OnRBtnUp(5, 14 + 3);
  auto* owner = static_cast<ReportWindow*>(dialog);
  ASSERT_EQ(owner->reports.size(), 1u);
  EXPECT_EQ(owner->reports[0].message, UM_MEMBER_MENU);
  EXPECT_EQ(owner->senders[0], nullptr);
  dialog->DoDraw(1);
  // x = 110 is well past the end of "bob", so the pixel shows the selection colour behind the row
  // and not the text.
  EXPECT_EQ(members->GetPixelRef(110, 14 + 2), 0x00C8C832u);
  // y = 60 falls in row 60 / 14 = 4, but there are only two members. A press below the last line
  // clears the selection to -1.
  members->OnLBtnDown(5, 60);
  EXPECT_EQ(members->m_selected, -1);
}

using UITextListTipTest = UIArtTest;

// A member's name that the drawing cuts to the list's width shows whole in a tip where the pointer rests,
// even one cut by the pixel or two of the row's margin only.
TEST_F(UITextListTipTest, AMemberNameCutByItsRowsMarginShowsWholeInItsTip) {
  auto* dialog = AddAt(0, 0, 300, 200, new ReportWindow);
  auto* members = new UIChatRoomMemberList;
  AddTextList(dialog, 100, 70, members);
  const std::string name = "Wandering Moonlit";
  const int width = members->GetTextWidth(name.c_str(), 0, 0, 12, 0);
  ASSERT_GT(width, 0);
  // The list is wider than the name, so comparing the name with the full list width would wrongly
  // find that it fits. The tip has to use the same narrower width as the drawing.
  members->Resize(width + 1, 70);  // the row's text has one pixel less than the name takes
  members->AddLine(name.c_str(), 0, nullptr);
  std::string tip;
  InMode([&](RecordingMode& mode) {
    members->OnMouseHover(5, 3);
    // Without a balloon the tip stays empty and the comparison below fails. Joining the lines
    // keeps the check independent of how the balloon breaks the name.
    if (UIBalloonText* balloon = mode.GetHelpBalloon())
      for (const std::string& line : balloon->GetLines()) tip += line;
  });
  EXPECT_EQ(tip, name);
}

}  // namespace
