// The companions' windows: the pet's words and commands, the homunculus's values, feeding, renaming and
// deleting, the mercenary's title and dismissal, and a companion that leaves while its window is open.
#include "../../LabelColumnCheck.h"
#include "../GameWndFixture.h"
#include "SpriteWriter.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/MsgFormat.h"
#include "app/MsgIds.h"
#include "platform/CodePage.h"
#include "platform/Keys.h"
#include "platform/Window.h"
#include "ui/LabelColumn.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/UIWndInfo.h"
#include "ui/windows/general/UICompanionInfoWnd.h"
#include "world/GameActor.h"

#include <algorithm>

namespace {

// Each picture has a colour of its own, so that counting pixels of that colour shows whether the
// picture was drawn and where.
constexpr uint32_t kHomunBg = 0xC0B090, kDel = 0xA00000, kFeedBtn = 0x00A0A0;

// Gives the session a homunculus, a pet and a mercenary, and draws their windows from pictures of
// plain colour. Answer stands in for the player at the question boxes.
class UICompanionInfoWndTest : public GameWndTest {
 public:
  void SetUp() override {
    GameWndTest::SetUp();
    Picture("유저인터페이스/basic_interface/homuninfo_bg.bmp", 280, 180, kHomunBg);
    Picture("유저인터페이스/btn_del.bmp", 40, 16, kDel);
    Picture("유저인터페이스/btn_feed.bmp", 40, 16, kFeedBtn);
    // The windows read these globals when they are made. The class values matter most: with -1 in
    // m_homunState, m_petJob or m_mercJob, MakeWindow returns null for that companion.
    CSession& s = g_session;
    s.m_homunId = 500, s.m_homunState = 6001, s.m_homunNameChanged = 0;
    std::snprintf(s.m_homunName, sizeof s.m_homunName, "%s", "Bup");
    s.m_homunHp = 120, s.m_homunMaxHp = 150, s.m_homunHunger = 20, s.m_homunIntimacy = 3;
    s.m_petId = 600, s.m_petJob = 1002, s.m_petNameChanged = 0, s.m_petHunger = 0, s.m_petIntimacy = 250;
    std::snprintf(s.m_petName, sizeof s.m_petName, "%s", "Pip");
    s.m_mercId = 700, s.m_mercJob = 6026, s.m_hasMercenary = 1;
  }
  // The session and the window manager outlive a test, so windows, ids, flags and the modal hook
  // are all taken back before the base fixture is torn down.
  void TearDown() override {
    for (int id : {WID_PET_INFO, WID_HOMUN_INFO, WID_MERCENARY_INFO}) g_windowMgr.DeleteWindow(id);
    g_session.m_homunId = g_session.m_petId = g_session.m_mercId = 0;
    g_session.m_hasMercenary = g_session.m_homunActive = 0;
    g_windowMgr.m_modalFrame = nullptr;
    GameWndTest::TearDown();
  }
  // Sets the answer for the modal boxes that follow, until the next call replaces it. The hook
  // captures nothing and reads the static, so the value outlives this call.
  static void Answer(int answer) {
    static int s_answer;
    s_answer = answer;
    g_windowMgr.m_modalFrame = [] { g_windowMgr.SetModalResult(s_answer); };
  }
};

// The cases sit on the edges of the ranges, where a wrong comparison would show. Fullness 10 still
// has the lowest word and 11 the next, and 101 is past the top and falls to message 676, as does a
// pet intimacy of 1001.
TEST_F(UICompanionInfoWndTest, ThePetWindowNamesFullnessAndIntimacyByTheirRanges) {
  struct Case {
    int32_t value;
    int msg;
  };
  for (const Case& c :
       {Case{0, 667}, Case{10, 667}, Case{11, 668}, Case{90, 670}, Case{100, 671}, Case{101, 676}})
    EXPECT_STREQ(UIPetInfoWnd::FullnessWord(c.value), MsgStr(c.msg)) << c.value;
  for (const Case& c : {Case{250, 673}, Case{251, 669}, Case{900, 674}, Case{1000, 675}, Case{1001, 676}})
    EXPECT_STREQ(UIPetInfoWnd::IntimacyWord(c.value), MsgStr(c.msg)) << c.value;
  // The homunculus has steps of its own: 3 and 4 differ, and so do 910 and 911, while a negative
  // value gets the out-of-range word 676.
  for (const Case& c : {Case{3, 1022}, Case{4, 1021}, Case{910, 674}, Case{911, 675}, Case{-1, 676}})
    EXPECT_STREQ(UIHomunInfoWnd::IntimacyWord(c.value), MsgStr(c.msg)) << c.value;
  for (const Case& c : {Case{6026, 1181}, Case{6027, 1183}, Case{6046, 1182}, Case{6047, 1367}})
    EXPECT_EQ(UIMercenaryInfoWnd::TitleMsg(c.value), c.msg) << c.value;
}

// Runs the commands by sending the list's selection message directly. The number sent is not the
// row but the command's code: 1 feeds, 2 performs, 3 returns the pet to its egg and 4 takes its
// equipment off.
TEST_F(UICompanionInfoWndTest, PetCommandsGoToTheGameAndFeedingAsksFirst) {
  auto* w = dynamic_cast<UIPetInfoWnd*>(g_windowMgr.MakeWindow(WID_PET_INFO));
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->GetNameEdit()->GetText(), "Pip");
  // The whole command box is the command button that opens the list, not only its arrow.
  for (int x : {152, 200, 268}) {
    UIWindow* box = w->HitTest(w->GetX() + x, w->GetY() + 50);
    ASSERT_NE(box, nullptr) << x;
    EXPECT_EQ(box->GetId(), UIPetInfoWnd::kCommand) << x;
  }
  Answer(ID_NO);
  auto sent = InMode([&](RecordingMode&) {
    w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, UIPetInfoWnd::kFeed, 0, 0, 0);  // refused: nothing
    w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, UIPetInfoWnd::kPerform, 0, 0, 0);
    w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, UIPetInfoWnd::kUnequip, 0, 0, 0);
    w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 7, 0, 0, 0);  // no such row
  });
  auto pet = Of(sent, MM_REQ_01A1);
  // Four rows were chosen but two messages are expected: the feeding was answered with no, and row
  // 7 does not exist.
  ASSERT_EQ(pet.size(), 2u);
  EXPECT_EQ(pet[0][1], 2);
  EXPECT_EQ(pet[1][1], 4);
  Answer(ID_YES);
  sent = InMode(
      [&](RecordingMode&) { w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, UIPetInfoWnd::kFeed, 0, 0, 0); });
  ASSERT_EQ(Of(sent, MM_REQ_01A1).size(), 1u);
  EXPECT_EQ(Of(sent, MM_REQ_01A1)[0][1], 1);
  // Back into the egg: the window goes at once.
  sent = InMode(
      [&](RecordingMode&) { w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, UIPetInfoWnd::kToEgg, 0, 0, 0); });
  EXPECT_EQ(Of(sent, MM_REQ_01A1)[0][1], 3);
  // The class is cleared together with the window, and without a class the pet window cannot be
  // made again.
  EXPECT_EQ(g_session.m_petJob, -1);
  EXPECT_EQ(g_windowMgr.GetWindow(WID_PET_INFO), nullptr);
}

// Builds a small sprite in memory, saves it under the pet's own sprite name and checks the drawn
// pixels, both for the place of the body and for the cut at the box's edge.
TEST_F(UICompanionInfoWndTest, APetWithoutAnIllustrationShowsItsSpriteInThePictureBox) {
  // Two layers: a green 10 x 20 body, and a blue 40 x 4 strip to its right that runs past the box's edge.
  namespace sw = spritewriter;
  // The name tables must exist before the sprite name of class 1002 can be looked up.
  g_session.BuildNameTables();
  const char* name = g_session.GetJobSpriteName(1002);
  ASSERT_TRUE(name && *name);
  sw::Sprite sprite;
  // One palette index for each pixel: 10 x 20 gives the 200 bytes here, and 40 x 4 the 160 of the
  // strip below.
  sprite.palImages.push_back({10, 20, std::vector<uint8_t>(200, 1)});
  sprite.palImages.push_back({40, 4, std::vector<uint8_t>(160, 2)});
  sprite.palette[1] = 0x00FF00;
  sprite.palette[2] = 0x0000FF;
  sw::Act act;
  act.actions.resize(1);
  act.actions[0].motions.resize(1);
  sw::Clip body, strip;
  // The box's middle is (5 + 45, 21 + 67) = (50, 88), and a body of 10 x 20 centred there starts
  // at (45, 78). With the offsets -5 and -20 this puts the sprite's origin at (50, 98), from which
  // the strip's offset 35 gives x 85.
  body.x = -5, body.y = -20;
  strip.index = 1;  // offsets stored as edges (no size in the clip)
  strip.x = 35, strip.y = 0;
  act.actions[0].motions[0].clips = {body, strip};
  // The sprite name is in code page 949 with backslashes, while the test folder is written with
  // UTF-8 names and forward slashes, so both are converted.
  std::string stem =
      "data/sprite/" + plat::ToUtf8((std::string(plat::Cp949("몬스터\\")) + name).c_str(), 949);
  std::replace(stem.begin(), stem.end(), '\\', '/');
  m_dir.Write(stem + ".spr", sw::WriteSpr(sprite));
  m_dir.Write(stem + ".act", sw::WriteAct(act));
  Picture("유저인터페이스/sysboxs_ld.bmp", 12, 12, kHomunBg);
  Picture("유저인터페이스/sysboxs_rd.bmp", 12, 12, kHomunBg);
  auto* w = g_windowMgr.MakeWindow(WID_PET_INFO);
  ASSERT_NE(w, nullptr);
  Draw(w);
  // The body centred in the 90 x 134 box at (5, 21): x 45 to 54, y 78 to 97.
  EXPECT_EQ(w->GetPixelRef(50, 88), Ref(0x00FF00));
  EXPECT_NE(w->GetPixelRef(43, 88), Ref(0x00FF00));
  // The strip from (85, 98) is cut at x 95, the box's right edge.
  EXPECT_EQ(w->GetPixelRef(90, 99), Ref(0x0000FF));
  // Uncut, the strip would run to x 125, so a blue pixel at x 96 would mean that the picture
  // spills out of its box.
  EXPECT_NE(w->GetPixelRef(96, 99), Ref(0x0000FF));
}

// Goes through the window's whole life in one test. The order matters, since the rename takes its
// controls away and the delete closes the window.
TEST_F(UICompanionInfoWndTest, TheHomunculusWindowDrawsItsValuesAndFeedsRenamesAndDeletes) {
  auto* w = dynamic_cast<UIHomunInfoWnd*>(g_windowMgr.MakeWindow(WID_HOMUN_INFO));
  ASSERT_NE(w, nullptr);
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);  // Enter does nothing here
  ASSERT_EQ(g_windowMgr.GetWindow(WID_HOMUN_INFO), w);
  Draw(w);
  EXPECT_GT(Count(w, kHomunBg, 0, 17, 280, 180), 1000) << "the background";
  // The button is 40 x 16 pixels at (187, 44), so the area searched is just its own. The count is
  // a lower bound and leaves room for anything drawn over it.
  EXPECT_GT(Count(w, kDel, 187, 44, 227, 60), 100) << "the delete button";
  EXPECT_GT(Count(w, kFeedBtn, 210, 155, 250, 171), 100) << "the feed button";
  EXPECT_GT(Count(w, 0x000000, 200, 68, 280, 84), 0) << "HP as text";
  // Feeding asks, and only a yes feeds.
  Answer(ID_NO);
  auto sent =
      InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMMAND, UIHomunInfoWnd::kFeed, 0, 0, 0); });
  EXPECT_TRUE(Of(sent, MM_REQ_022D).empty());
  Answer(ID_YES);
  sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMMAND, UIHomunInfoWnd::kFeed, 0, 0, 0); });
  ASSERT_EQ(Of(sent, MM_REQ_022D).size(), 1u);
  // The same message carries both actions: 1 feeds, and 2, checked at the end of this test,
  // deletes.
  EXPECT_EQ(Of(sent, MM_REQ_022D)[0][1], 1);
  // A name of 24 bytes is refused; 23 are asked about and sent.
  w->GetNameEdit()->SetText(std::string(24, 'n').c_str());
  // The answer is still yes here, so it is the length of 24 bytes and not the player that stops
  // the rename.
  sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMMAND, UIHomunInfoWnd::kRename, 0, 0, 0); });
  EXPECT_TRUE(Of(sent, MM_CASE_199).empty());
  EXPECT_EQ(g_session.m_homunNameChanged, 0);
  w->GetNameEdit()->SetText(std::string(23, 'n').c_str());
  sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMMAND, UIHomunInfoWnd::kRename, 0, 0, 0); });
  EXPECT_EQ(Of(sent, MM_CASE_199).size(), 1u);
  EXPECT_EQ(g_session.m_homunNameChanged, 1);
  // The session takes the new name as soon as the request is sent, without waiting for a reply.
  EXPECT_STREQ(g_session.m_homunName, std::string(23, 'n').c_str());
  EXPECT_LT(w->GetRenameButton()->GetX(), 0) << "the rename controls are gone for good";
  // Deleting closes the window and clears the active flag before the server answers.
  g_session.m_homunActive = 1;
  sent = InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMMAND, UIHomunInfoWnd::kDelete, 0, 0, 0); });
  EXPECT_EQ(Of(sent, MM_REQ_022D).back()[1], 2);
  EXPECT_EQ(g_session.m_homunActive, 0);
  EXPECT_EQ(g_windowMgr.GetWindow(WID_HOMUN_INFO), nullptr);
}

// Sends real key messages through WndProc, so that the edit with the focus, the window and the
// game's own Escape handling are all passed in their usual order.
TEST_F(UICompanionInfoWndTest, EscapeWhileTypingTheHomunculusNameClosesItsWindowAndNothingElse) {
  auto* w = dynamic_cast<UIHomunInfoWnd*>(g_windowMgr.MakeWindow(WID_HOMUN_INFO));
  ASSERT_NE(w, nullptr);
  CLanguage language;
  plat::ScriptedWindow window;
  // WndProc works with these globals, so the test lends it a language and a window of its own.
  g_language = &language;
  g_hwnd = &window;
  UIEditCtrl* name = w->GetNameEdit();
  int x = name->GetWidth() / 2, y = name->GetHeight() / 2;
  // The middle of the box is worked out in its own coordinates, and GetAbsPos turns x and y into
  // screen coordinates in place.
  name->GetAbsPos(x, y);
  Click(x, y);
  ASSERT_EQ(g_windowMgr.GetFocus(), name);
  Answer(ID_NO);  // a question Escape might ask past the box stays unanswered
  // Taken now, because w is gone once Escape has closed the window.
  const std::pair<int, int> place{w->GetX(), w->GetY()};
  const auto sent = InMode([&](RecordingMode&) {
    // The typed letter leaves a changed name in the box, so the test also shows that Escape drops
    // it without a rename.
    WndProc(&window, plat::WM_CHAR, 'B', 0);
    WndProc(&window, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
    WndProc(&window, plat::WM_KEYUP, plat::VK_ESCAPE, 0);
    Frame(0, 0);
  });
  // Both globals point at locals of this test, so they are cleared before those go out of scope.
  g_language = nullptr;
  g_hwnd = nullptr;
  EXPECT_EQ(g_windowMgr.GetWindow(WID_HOMUN_INFO), nullptr);
  EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
  EXPECT_TRUE(Of(sent, MM_CASE_199).empty()) << "no rename";
  EXPECT_TRUE(Of(sent, MM_QUIT).empty());
  EXPECT_EQ(g_session.m_homunNameChanged, 0);
  const UIWndInfo& record = *g_windowMgr.GetWndInfo(WI_HOMUNINFO);
  EXPECT_EQ(std::make_pair(record.x, record.y), place) << "its place kept";
}

// Return typed in the name box asks the rename question, as the rename button does: no keeps the typed name
// in the box, yes renames. The homunculus window and the pet window alike.
TEST_F(UICompanionInfoWndTest, ReturnInTheNameBoxAsksTheRenameQuestion) {
  CLanguage language;
  plat::ScriptedWindow window;
  g_language = &language;
  g_hwnd = &window;
  // Static because the hook below captures nothing; the test still has to change the answer and
  // read the questions between calls.
  static std::vector<std::string> s_asked;
  static int s_answer;
  g_windowMgr.m_modalFrame = [] {
    // The cast leaves out modal windows that are not message boxes, but the answer is given to
    // those as well.
    if (auto* box = dynamic_cast<UIMsgBoxWnd*>(g_windowMgr.GetModalBox())) s_asked.push_back(box->GetText());
    g_windowMgr.SetModalResult(s_answer);
  };
  struct Case {
    int windowId, askMsg, sentMsg;
    // A function and not a stored pointer or copy, so that the session's name is read at the
    // moment of the check, after the rename.
    const char* (*name)();
  } cases[] = {
      {WID_HOMUN_INFO, 939, MM_CASE_199, [] { return static_cast<const char*>(g_session.m_homunName); }},
      {WID_PET_INFO, 683, MM_REQ_01A5, [] { return static_cast<const char*>(g_session.m_petName); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowId);
    auto* w = dynamic_cast<UICompanionInfoWnd*>(g_windowMgr.MakeWindow(c.windowId));
    ASSERT_NE(w, nullptr);
    UIEditCtrl* name = w->GetNameEdit();
    // Clicks into the name box, types the text and presses Return, then runs one frame. It returns
    // the messages sent meanwhile.
    const auto returnInBox = [&](const char* typed) {
      int x = name->GetWidth() / 2, y = name->GetHeight() / 2;
      name->GetAbsPos(x, y);
      Click(x, y);  // the name is selected: typing replaces it
      return InMode([&](RecordingMode&) {
        // The cast to an unsigned byte keeps a character above 127 from reaching WndProc as a
        // negative value.
        for (const char* t = typed; *t; ++t) WndProc(&window, plat::WM_CHAR, static_cast<uint8_t>(*t), 0);
        WndProc(&window, plat::WM_KEYDOWN, plat::VK_RETURN, 0);
        WndProc(&window, plat::WM_KEYUP, plat::VK_RETURN, 0);
        Frame(0, 0);
      });
    };
    // The question contains the typed name, so comparing the whole text also proves that the name
    // in the box was used and not the session's old one.
    const std::string asked = FormatMsg(MsgStr(c.askMsg), {"Bo"});
    s_asked.clear();
    s_answer = ID_NO;
    auto sent = returnInBox("Bo");
    EXPECT_EQ(s_asked, std::vector<std::string>{asked});
    EXPECT_TRUE(Of(sent, c.sentMsg).empty());
    EXPECT_STREQ(name->GetText(), "Bo") << "the typed name stays";
    EXPECT_EQ(g_windowMgr.GetWindow(c.windowId), w) << "Enter in the box does not close the window";
    s_asked.clear();
    s_answer = ID_YES;
    // Nothing is typed this time: the box still holds "Bo" from the refused try, so the same
    // question must come again.
    sent = returnInBox("");
    EXPECT_EQ(s_asked, std::vector<std::string>{asked});
    EXPECT_EQ(Of(sent, c.sentMsg).size(), 1u);
    EXPECT_STREQ(c.name(), "Bo");
    // Renamed for good: Return in the gone box asks nothing more.
    s_asked.clear();
    // The focus is set by hand, since there is no box left to click.
    g_windowMgr.SetFocus(name);
    sent = InMode([&](RecordingMode&) { WndProc(&window, plat::WM_KEYDOWN, plat::VK_RETURN, 0); });
    EXPECT_TRUE(s_asked.empty());
    EXPECT_TRUE(Of(sent, c.sentMsg).empty());
  }
  g_language = nullptr;
  g_hwnd = nullptr;
}

// Covers both ways a window depends on its companion: an open one goes when the companion does,
// and a new one is not made without a companion.
TEST_F(UICompanionInfoWndTest, ACompanionThatLeavesTakesItsOpenWindowWithIt) {
  ASSERT_NE(g_windowMgr.MakeWindow(WID_HOMUN_INFO), nullptr);
  ASSERT_NE(g_windowMgr.MakeWindow(WID_MERCENARY_INFO), nullptr);
  CGameActor homun, merc;
  // These are the ids SetUp stored in the session for the homunculus and the mercenary, which is
  // how the actors are known to be the player's own.
  homun.m_aid = 500;
  merc.m_aid = 700;
  homun.ForgetDeadCompanion();
  merc.ForgetDeadCompanion();
  EXPECT_EQ(g_windowMgr.GetWindow(WID_HOMUN_INFO), nullptr);
  EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCENARY_INFO), nullptr);
  EXPECT_EQ(g_session.m_hasMercenary, 0);
  // Without a companion's class no window is made, whatever id is left behind.
  g_session.m_petJob = g_session.m_homunState = g_session.m_mercJob = -1;
  for (int id : {WID_PET_INFO, WID_HOMUN_INFO, WID_MERCENARY_INFO})
    EXPECT_EQ(g_windowMgr.MakeWindow(id), nullptr) << id;
}

// The same dismiss command is sent twice, and the answer alone decides. A yes clears the mercenary
// flag and closes the window at once, before any reply.
TEST_F(UICompanionInfoWndTest, TheMercenaryIsDismissedOnlyOnYes) {
  auto* w = g_windowMgr.MakeWindow(WID_MERCENARY_INFO);
  ASSERT_NE(w, nullptr);
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);  // Enter does nothing here either
  ASSERT_EQ(g_windowMgr.GetWindow(WID_MERCENARY_INFO), w);
  Draw(w);
  Answer(ID_NO);
  auto sent =
      InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMMAND, UIMercenaryInfoWnd::kDismiss, 0, 0, 0); });
  EXPECT_TRUE(Of(sent, MM_REQ_029F).empty());
  Answer(ID_YES);
  sent =
      InMode([&](RecordingMode&) { w->SendMsg(nullptr, UM_COMMAND, UIMercenaryInfoWnd::kDismiss, 0, 0, 0); });
  ASSERT_EQ(Of(sent, MM_REQ_029F).size(), 1u);
  EXPECT_EQ(g_session.m_hasMercenary, 0);
  EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCENARY_INFO), nullptr);
}

TEST_F(UICompanionInfoWndTest, IntimacyStartsPastItsLabelWhereOurFontDrawsTheLabelWiderThanItsColumn) {
  // A translation whose intimacy label reaches past the columns of the pet's word and the homunculus's
  // colon; the homunculus's word follows its colon.
  const ScopedMessageFile messages(m_dir, {{586, "Intimacy level"}, {673, "Awkward"}, {1022, "Shy"}});
  Picture("유저인터페이스/sysboxs_ld.bmp", 12, 12, kHomunBg);
  Picture("유저인터페이스/sysboxs_rd.bmp", 12, 12, kHomunBg);
  struct Case {
    int id, y, column;
  } cases[] = {{WID_PET_INFO, 89, 145}, {WID_HOMUN_INFO, 159, 140}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    UIWindow* w = g_windowMgr.MakeWindow(c.id);
    ASSERT_NE(w, nullptr);
    Draw(w);
    // The label starts at x 100, so its end depends on the width of the translated text in the
    // drawing font and cannot be a fixed number.
    const int labelEnd = 100 + w->GetTextWidth(MsgStr(586), 0, 0, 12, 0);
    // Guards the test itself: if the label were narrower than its column, the value would start at
    // the column and the checks below would prove nothing.
    ASSERT_GT(labelEnd + kLabelGap, c.column) << "the fixture's label is wider than its column";
    const int ink = FirstInk(*w, labelEnd + 1, labelEnd + 40, c.y, 14, c.y - 4);
    // The first inked pixel of a letter need not lie exactly at its starting place, so one pixel
    // before and three after are allowed.
    EXPECT_GE(ink, labelEnd + kLabelGap - 1);
    EXPECT_LE(ink, labelEnd + kLabelGap + 3);
  }
}

TEST_F(UICompanionInfoWndTest, NamesAndTheNameBoxStartPastANameLabelWiderThanTheirColumn) {
  const ScopedMessageFile messages(m_dir, {{407, "Given name"}});
  Picture("유저인터페이스/sysboxs_ld.bmp", 12, 12, kHomunBg);
  Picture("유저인터페이스/sysboxs_rd.bmp", 12, 12, kHomunBg);
  // The mercenary's name is drawn as text and needs some letters, or there would be no value
  // beside the label to find.
  std::snprintf(g_session.m_mercName, sizeof g_session.m_mercName, "%s", "Brann");
  // Deletes the window, lets the deletion take effect and makes it anew, because the choice
  // between drawn name and name box follows the session flags set before each round. It returns
  // null after noting a failure, so the callers check the result.
  const auto remake = [](int id) {
    g_windowMgr.DeleteWindow(id);
    g_windowMgr.ProcessInput();
    auto* w = dynamic_cast<UICompanionInfoWnd*>(g_windowMgr.MakeWindow(id));
    EXPECT_NE(w, nullptr) << id;
    if (w) Draw(w);
    return w;
  };
  // A changed name is drawn, and the mercenary's always.
  g_session.m_petNameChanged = g_session.m_homunNameChanged = 1;
  for (int id : {WID_PET_INFO, WID_HOMUN_INFO, WID_MERCENARY_INFO}) {
    SCOPED_TRACE(id);
    if (UICompanionInfoWnd* w = remake(id)) ExpectValueBesideLabel(*w, 100, MsgStr(407), 135, 24, true);
  }
  // A name that may still change stands in its box, which keeps clear of the rename button.
  g_session.m_petNameChanged = g_session.m_homunNameChanged = 0;
  // The mercenary is left out, since its name cannot be changed and is drawn in each case. The
  // homunculus's box stands at y 22, two pixels above the place where its name is drawn.
  for (const auto& [id, y] : {std::pair{WID_PET_INFO, 24}, std::pair{WID_HOMUN_INFO, 22}}) {
    SCOPED_TRACE(id);
    UICompanionInfoWnd* w = remake(id);
    if (!w) continue;
    ExpectValueBesideLabel(*w, 100, MsgStr(407), 135, y, true);
    const UIWindow* box = w->GetNameEdit();
    // The box moves right with the wide label, so its right edge has to be checked too: it must
    // not run under the button.
    EXPECT_LE(box->GetX() + box->GetWidth(), w->GetRenameButton()->GetX());
  }
}

// Checks each labelled value on its own line, with one label that fits its column among the wide
// ones, so that both ways of placing a value are seen.
TEST_F(UICompanionInfoWndTest, TheMercenarysValuesStartPastLabelsWiderThanTheirColumns) {
  const ScopedMessageFile messages(
      m_dir, {{408, "Level now"}, {1184, "Contract ends"}, {1185, "Loyalty"}, {1186, "Times summoned"}});
  CSession& s = g_session;
  s.m_mercLevel = 7;
  s.m_mercValues[0] = 86400, s.m_mercValues[1] = 55, s.m_mercValues[2] = 3, s.m_mercValues[3] = 12;
  UIWindow* w = g_windowMgr.MakeWindow(WID_MERCENARY_INFO);
  ASSERT_NE(w, nullptr);
  Draw(w);
  struct Case {
    int y, msg, column;
    // Whether the label reaches past its column. "Loyalty" is short enough for column 170, so its
    // case is false, while the other three labels push their values to the right.
    bool wide;
  } cases[] = {{47, 408, 135, true}, {111, 1184, 155, true}, {133, 1185, 170, false}, {157, 1186, 170, true}};
  for (const Case& c : cases) ExpectValueBesideLabel(*w, 100, MsgStr(c.msg), c.column, c.y, c.wide);
  // TearDown does not touch these fields and the session is shared, so the test sets them back to
  // zero itself.
  s.m_mercLevel = 0;
  for (int32_t& v : s.m_mercValues) v = 0;
}

}  // namespace
