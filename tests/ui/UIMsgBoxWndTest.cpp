// Modal message boxes: answers by button, Enter, Escape and countdown; refusal of a second box; quitting.
#include "UIArtFixture.h"
#include "app/LoginMessages.h"
#include "platform/Keys.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIGauge.h"
#include "ui/UIListBox.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/windows/UIEmailInputWnd.h"
#include "ui/windows/UIWaitWnd.h"

namespace {

// The frame the box runs in: a scripted step per frame.
void (*g_step)(int frame) = nullptr;
int g_frame = 0;
UITest* g_test = nullptr;
// This runs once per frame of an open box, and the first step sees frame 0. The counter is reset
// only in SetUp, so it runs on when a test opens several boxes.
void RunStep() { g_step(g_frame++); }

// ErrorMsg does not return until the box is answered, so a test cannot act on the box from
// outside. It sets g_step first, and the modal loop calls that through RunStep. The steps are
// plain function pointers that cannot capture, which is why they reach the test through g_test and
// keep results in static variables.
class UIMsgBoxTest : public UIArtTest {
 protected:
  void SetUp() override {
    UIArtTest::SetUp();
    g_test = this;
    g_frame = 0;
    g_windowMgr.m_modalFrame = RunStep;
  }
  // Gives null when no box is open or when the modal window is of another class, such as the
  // e-mail box.
  static UIMsgBoxWnd* Box() { return dynamic_cast<UIMsgBoxWnd*>(g_windowMgr.GetModalBox()); }
};

TEST_F(UIMsgBoxTest, EnterGivesTheChoiceAndEscapeGivesMinusOne) {
  g_step = [](int) { g_windowMgr.OnKeyDown(plat::VK_RETURN, 0, 1); };
  // The third argument picks the button that Enter presses: 1 gives 121 and 0 gives 122. The box
  // of kind 0 answers 118.
  EXPECT_EQ(g_windowMgr.ErrorMsg("Really?", 2, 1), 121);
  EXPECT_EQ(g_windowMgr.ErrorMsg("Really?", 2, 0), 122);
  EXPECT_EQ(g_windowMgr.ErrorMsg("Fine.", 0), 118);
  g_step = [](int) { g_windowMgr.OnKeyDown(plat::VK_ESCAPE, 0, 1); };
  EXPECT_EQ(g_windowMgr.ErrorMsg("Really?", 2, 1), -1);
  EXPECT_FALSE(g_windowMgr.IsModalOpen());
}

TEST_F(UIMsgBoxTest, ClickOnTheButtonAnswersAndWindowsBelowGetNothing) {
  std::vector<std::string> log;
  // This window covers the whole 640 x 480 area under the box and writes what it hears to log,
  // which must still be empty at the end.
  AddAt(0, 0, 640, 480, new LogWindow(&log, "below"));
  for (const char* suffix : {".bmp", "_a.bmp", "_b.bmp"})
    Picture(std::string("유저인터페이스/btn_ok") + suffix, 42, 20, 0x808080);
  g_test = this;
  g_step = [](int frame) {
    UIWindow* ok = nullptr;
    for (UIWindow* c : Box()->GetChildren())
      if (c->GetId() == ID_OK) ok = c;
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetX(), 189);
    EXPECT_EQ(ok->GetY(), 96);
    int x = 2, y = 2;
    // GetAbsPos changes x and y in place, from a point 2 pixels inside the button to the matching
    // screen position.
    ok->GetAbsPos(x, y);
    UITest* t = g_test;
    // One input state is fed per frame: a press and release outside, then a move onto the button
    // with nothing held, a press and a release. The move comes first so that the press is a new
    // one that starts on the button.
    if (frame == 0) t->Frame(5, 5, true);  // outside the box: nobody hears it
    if (frame == 1) t->Frame(5, 5, false);
    if (frame == 2) t->Frame(x, y, false);
    if (frame == 3) t->Frame(x, y, true);
    if (frame == 4) t->Frame(x, y, false);
    // Without this way out a failed click would keep the modal loop running for good. 999 then
    // fails the check for 118.
    if (frame > 10) g_windowMgr.SetModalResult(999);  // never reached when the click works
  };
  EXPECT_EQ(g_windowMgr.ErrorMsg("Hello", 0), 118);
  EXPECT_TRUE(log.empty());
}

TEST_F(UIMsgBoxTest, AnAnsweredBoxIsGoneBeforeTheNextBoxDraws) {
  static std::vector<size_t> boxesSeen;
  // Static variables keep their contents when the test is repeated in one process, so the list is
  // emptied first.
  boxesSeen.clear();
  g_step = [](int) {
    size_t boxes = 0;
    // Counts the message boxes still in the window list during the frame. If the first were merely
    // marked for removal when answered, the second box's step would count 2.
    for (UIWindow* w : g_windowMgr.GetWindows()) boxes += dynamic_cast<UIMsgBoxWnd*>(w) != nullptr;
    boxesSeen.push_back(boxes);
    g_windowMgr.SetModalResult(ID_OK);
  };
  EXPECT_EQ(g_windowMgr.ErrorMsg("first", 0), ID_OK);
  EXPECT_EQ(g_windowMgr.ErrorMsg("second", 0), ID_OK);
  EXPECT_EQ(boxesSeen, (std::vector<size_t>{1, 1}));
  EXPECT_TRUE(g_windowMgr.GetWindows().empty());
}

TEST_F(UIMsgBoxTest, SecondBoxIsRefusedAndMayReplaceTheText) {
  static int inner;
  g_step = [](int) {
    // This call is made while the first box is still open. It must return 119 at once and not
    // start a loop of its own, and here it also puts its text into the open box. The first box
    // stays and gives its own answer, 118.
    inner = g_windowMgr.ErrorMsg("second", 0, 1, 1);
    EXPECT_EQ(Box()->GetText(), "second");
    g_windowMgr.SetModalResult(118);
  };
  EXPECT_EQ(g_windowMgr.ErrorMsg("first", 0), 118);
  EXPECT_EQ(inner, 119);
}

TEST_F(UIMsgBoxTest, CountdownEndsWith121AndQuitWith118) {
  // The clock is a test clock that moves only when told to, and the time limit is checked in
  // OnProcess, so each step does both. At 100 ms a frame the 1000 ms box ends after about ten
  // frames.
  g_step = [](int) {
    g_test->clock.Advance(100);
    g_windowMgr.OnProcess();
  };
  g_test = this;
  EXPECT_EQ(g_windowMgr.ErrorMsgCountdown("Wait", 1000), 121);
  EXPECT_EQ(g_windowMgr.ErrorMsg("Wait", 4, 0, 0, 500), 121);
  g_step = [](int) { g_quit = 1; };
  EXPECT_EQ(g_windowMgr.ErrorMsg("Bye", 2, 1), 118);
  // The flag is global, and left set it would end the boxes of later tests as well.
  g_quit = 0;
}

TEST_F(UIMsgBoxTest, BoxesSitAtTheirPlaceAndCountTheSecondsDownIntoTheirText) {
  static std::vector<std::string> texts;
  static std::vector<float> bars;
  texts.clear(), bars.clear();
  g_step = [](int) {
    UIMsgBoxWnd* box = Box();
    EXPECT_EQ(box->GetWidth(), 280);
    EXPECT_EQ(box->GetHeight(), 120);
    EXPECT_EQ(box->GetX(), 185);
    EXPECT_EQ(box->GetY(), 180);
    // A text is stored only when it differs from the last one, so the list shows the order of the
    // texts and not the number of frames.
    if (texts.empty() || texts.back() != box->GetText()) texts.push_back(box->GetText());
    // GetBar can be null, as not every box has a progress bar.
    if (box->GetBar()) bars.push_back(box->GetBar()->GetValue());
    g_test->clock.Advance(300);
    g_windowMgr.OnProcess();
  };
  g_test = this;
  // The seconds left are rounded up: 2500 and 2200 ms show 3, 1900 down to 1300 show 2, and 1000
  // down to 100 show 1. The next step passes the limit, so "0 left" is never seen.
  EXPECT_EQ(g_windowMgr.ErrorMsg("%d left", 1, 0, 0, 2500), 121);
  EXPECT_EQ(texts, (std::vector<std::string>{"3 left", "2 left", "1 left"}));  // 2500 ms rounds up
  texts.clear();
  EXPECT_EQ(g_windowMgr.ErrorMsgCountdown("Deleting in %d", 2000), 121);
  EXPECT_EQ(texts.front(), "Deleting in 2");
  ASSERT_FALSE(bars.empty());
  // The steps are 300 ms, so the last frame before the 2000 ms limit is at 1800 ms, which is 90 %.
  // The tolerance of 13 allows for that.
  EXPECT_NEAR(bars.back(), 100.0f, 13.0f);  // the bar is full when the time runs out
  texts.clear();
  // Without a limit "%d" stays as it is: the caller's text is never a format.
  g_step = [](int) {
    texts.push_back(Box()->GetText());
    g_windowMgr.SetModalResult(ID_OK);
  };
  EXPECT_EQ(g_windowMgr.ErrorMsg("100%d %s", 0), ID_OK);
  EXPECT_EQ(texts.front(), "100%d %s");
}

TEST_F(UIMsgBoxTest, TheTextSitsOnTheSkinsTextChip) {
  // Chip (2, 2) green, the viewer's own default chip (18, 2) blue.
  std::vector<uint32_t> chip(24 * 4, 0x808080);
  // The index is y x 24 + x. Green sits in the middle byte and reads the same as a COLORREF, while
  // the blue chip would read 0x00C00000, so the two cannot be mixed up.
  chip[2 * 24 + 2] = 0x00C000, chip[2 * 24 + 18] = 0x0000C0;
  m_dir.Write("data/texture/유저인터페이스/colorchip.bmp", imgtest::Bmp24(24, 4, chip));
  static std::vector<uint32_t> under;
  under.clear();
  g_step = [](int) {
    UIMsgBoxWnd* box = Box();
    // The box is drawn here because the step reads its surface directly.
    box->DoDraw(1);
    // The viewer's bottom right corner, below and beside any text.
    under.push_back(box->GetPixelRef(10 + 255, 22 + box->GetViewer()->GetHeight() - 3));
    g_windowMgr.SetModalResult(ID_CANCEL);
  };
  g_windowMgr.ErrorMsg("Hi", 0);
  g_windowMgr.ErrorMsgCountdown("Hi %d", 5000);
  UIWaitWnd wait;
  wait.Create(280, 120);
  wait.OnCreate(280, 120);
  wait.DoDraw(1);
  // The same corner is read in the wait window, with 65 as the height of its text area. All three
  // windows must show the green chip.
  under.push_back(wait.GetPixelRef(10 + 255, 22 + 65 - 3));
  EXPECT_EQ(under, (std::vector<uint32_t>(3, 0x0000C000u)));
}

TEST_F(UIMsgBoxTest, EmailBoxTakesAMaskedTextAndHandsItToTheModeOnOk) {
  g_step = [](int frame) {
    auto* box = dynamic_cast<UIEmailInputWnd*>(g_windowMgr.GetModalBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetWidth(), 280);
    EXPECT_EQ(box->GetHeight(), 48);
    EXPECT_EQ(box->GetX(), g_windowMgr.CenterX(185));
    EXPECT_EQ(box->GetY(), g_windowMgr.CenterY(180));
    UIEditCtrl* edit = box->GetEdit();
    EXPECT_EQ(edit->GetX(), 15);
    EXPECT_EQ(edit->GetWidth(), 280 - 77);
    EXPECT_EQ(edit->m_maxLength, 49);
    EXPECT_EQ(edit->m_passwordChar, '*');
    EXPECT_EQ(g_windowMgr.GetFocus(), edit);
    for (UIWindow* b : box->GetChildren())
      if (b->GetId() == ID_OK) {
        EXPECT_EQ(b->GetX(), 280 - 55);
      }
    // Enter is sent only in frame 0, and the checks above run again in any later frame.
    if (frame == 0) box->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);  // Enter is OK
  };
  int answer = 0;
  // InMode returns the messages that the mode received while the box was open. The first element
  // of each is the message number.
  const auto sent = InMode([&](RecordingMode&) { answer = g_windowMgr.EmailInputBox(); });
  EXPECT_EQ(answer, ID_OK);
  std::vector<intptr_t> messages;
  for (const auto& m : sent) messages.push_back(m[0]);
  // The last confirmed text is asked for first; OK hands the text over.
  EXPECT_EQ(messages, (std::vector<intptr_t>{MM_LOGIN_GET_DELETE_TEXT, MM_LOGIN_SET_DELETE_TEXT}));
  g_step = [](int) { g_windowMgr.OnKeyDown(plat::VK_ESCAPE, 0, 1); };
  const auto escaped = InMode([&](RecordingMode&) { answer = g_windowMgr.EmailInputBox(); });
  EXPECT_EQ(answer, -1);
  // Escape may still be preceded by the request for the last text, so only the handing over is
  // ruled out.
  for (const auto& m : escaped)
    EXPECT_NE(m[0], MM_LOGIN_SET_DELETE_TEXT) << "nothing is handed over without OK";
}

TEST_F(UIMsgBoxTest, ALongFileNameAndWideLettersWrapInsideTheBox) {
  static std::vector<std::string> rows;
  static std::vector<int> widths;
  static int room;
  g_step = [](int) {
    const UITextViewer* viewer = Box()->GetViewer();
    rows = viewer->m_rows;
    widths.clear();
    // Each row is measured with the viewer's own text measure at height 12, so the check is about
    // pixels and not about letter counts.
    for (const std::string& row : rows)
      widths.push_back(viewer->GetTextWidth(row.c_str(), static_cast<int>(row.size()), 0, 12, 0));
    room = viewer->GetWidth() - 3;  // the rows start 3 pixels in
    g_windowMgr.SetModalResult(ID_OK);
  };
  const std::string name = "data\\texture\\interface\\basic_interface\\gauge_background_of_the_bars.bmp";
  // The path is a long run with no space to break at, and the row of W is far wider than the same
  // number of average letters. A wrap that counts letters or breaks only at spaces would let them
  // run out of the box.
  for (const std::string& text :
       {"ResourceError : Can't find file " + name, std::string(30, 'W') + " MMMMMMMMMM"}) {
    EXPECT_EQ(g_windowMgr.ErrorMsg(text.c_str(), 0), ID_OK);
    ASSERT_GE(rows.size(), 2u) << text;
    std::string joined;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_LE(widths[i], room) << rows[i];
      // The rows are joined without adding anything, so the space at a break must stay in one of
      // the rows. A wrap that swallowed it would fail below.
      joined += rows[i];
    }
    EXPECT_EQ(joined, text) << "every letter is shown once";
  }
}

TEST_F(UIMsgBoxTest, NoRunningFrameMeansNoBox) {
  g_windowMgr.m_modalFrame = nullptr;
  // With no frame function nothing could ever answer the box, so the call must give 119 at once
  // and leave no window behind.
  EXPECT_EQ(g_windowMgr.ErrorMsg("nobody answers"), 119);
  EXPECT_TRUE(g_windowMgr.GetWindows().empty());
}

}  // namespace
