// Windows by id: single, new and replaced windows, ids without a window, refusals, closing rules, toggling.
#include "UITestFixture.h"
#include "app/ClientInfo.h"
#include "app/RegistrySettings.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIStatusLevelUpWnd.h"
#include "ui/windows/items/UIHomunSkillListWnd.h"
#include "ui/windows/social/ImeWindows.h"
#include "ui/windows/social/UIWorldMapWnd.h"

namespace {

using UIMakeTest = UITest;

// Expands the name list into an array and looks each id up in the window table. An entry with a
// class name must find a row with exactly that text; an entry with a null class name must find no
// row, so an id that has no window is checked too.
TEST(WindowIds, EveryNameMatchesItsRowOfTheWindowTable) {
  struct Named {
    const char* name;
    int id;
    const char* className;
  };
// #name turns the constant's own identifier into text, so a failure prints the name of the id that
// disagrees and not just a number.
#define QEL_WINDOW_ID_ROW(name, id, className) Named{#name, id, className},
  const Named kNamed[] = {QEL_WINDOW_IDS(QEL_WINDOW_ID_ROW)};
#undef QEL_WINDOW_ID_ROW
  for (const Named& n : kNamed) {
    const char* row = GetWindowClassName(n.id);
    if (!n.className) {
      EXPECT_EQ(row, nullptr) << n.name;
    } else {
      ASSERT_NE(row, nullptr) << n.name;
      EXPECT_STREQ(row, n.className) << n.name;
    }
  }
}

// Ids 54 and 149 lie between ids that do have windows and still give nullptr, so a caller has to
// check the result even for an id in range. 150 is made and 151 is not, which pins the upper end;
// -1 and 100000 must be turned down without harm.
TEST_F(UIMakeTest, EveryIdGivesItsClassOrNothing) {
  struct Case {
    int id;
    bool made;
  };
  for (Case c : {Case{85, true}, Case{147, true}, Case{9, true}, Case{150, true}, Case{54, false},
                 Case{149, false}, Case{-1, false}, Case{151, false}, Case{100000, false}}) {
    UIWindow* w = g_windowMgr.MakeWindow(c.id);
    if (!c.made) {
      EXPECT_EQ(w, nullptr) << c.id;
      EXPECT_FALSE(g_windowMgr.DeleteWindow(c.id));
      continue;
    }
    ASSERT_NE(w, nullptr) << c.id;
    EXPECT_EQ(w->GetId(), c.id);
  }
  // The id alone would match even if the wrong class had been built, so the casts check the
  // concrete type.
  EXPECT_NE(dynamic_cast<UIImeCompositionWnd*>(g_windowMgr.FindWindow(85)), nullptr);
  EXPECT_NE(dynamic_cast<UIWorldMapWnd*>(g_windowMgr.FindWindow(147)), nullptr);
  EXPECT_NE(dynamic_cast<UIQuestNoticeWnd*>(g_windowMgr.FindWindow(150)), nullptr);
}

TEST_F(UIMakeTest, SizesAndStateTheSessionDecides) {
  // More than 12 characters widen the integration choice.
  g_session.m_charCount = 12;
  EXPECT_EQ(g_windowMgr.MakeWindow(134)->GetWidth(), 540);
  g_session.m_charCount = 13;
  // No deletion comes between the two calls for 134, yet the second must show the new width, so
  // the width follows the session at each call.
  EXPECT_EQ(g_windowMgr.MakeWindow(134)->GetWidth(), 783);
  g_session.m_charCount = 0;
  // The candidate window's layout follows the language type.
  g_languageType = 2;
  UIWindow* tall = g_windowMgr.MakeWindow(51);
  EXPECT_EQ(tall->GetWidth(), 120);
  EXPECT_EQ(tall->GetHeight(), 212);
  // The window of language type 2 has to go before the type changes, so that the next call lays
  // out a new one; Frame runs the input step in which queued deletions happen.
  g_windowMgr.DeleteWindow(51);
  Frame(0, 0);
  g_languageType = 0;
  EXPECT_EQ(g_windowMgr.MakeWindow(51)->GetWidth(), 292);
  // Character select empties the status effects and the skill delays.
  g_session.m_activeStates = {3, 4};
  // Both containers are filled first, since finding them empty after MakeWindow(5) would otherwise
  // prove nothing.
  g_session.SetSkillDelay(5, 0, 1000);
  g_windowMgr.MakeWindow(5);
  EXPECT_TRUE(g_session.m_activeStates.empty());
  EXPECT_TRUE(g_session.m_skillDelays.empty());
  auto* mercSkills = dynamic_cast<UIHomunSkillListWnd*>(g_windowMgr.MakeWindow(133));
  ASSERT_NE(mercSkills, nullptr);
  // The class takes a kind, so the cast alone would not show that id 133 got the mercenary list.
  EXPECT_EQ(mercSkills->GetKind(), UIHomunSkillListWnd::kMercenary);
}

// The session holds the window's name and place. DeleteAllWindows writes the moved place (70, 90)
// back and leaves the name, so the window can be made again; DeleteWindow ends it for good by
// clearing the name and the state.
TEST_F(UIMakeTest, MemorialWindowLivesOnTheSessionsNameAndPlace) {
  g_session.m_dungeonName = "Crypt";
  g_session.m_dungeonWndX = 40;
  g_session.m_dungeonWndY = 60;
  UIWindow* w = g_windowMgr.MakeWindow(144);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetX(), 40);
  EXPECT_EQ(w->GetY(), 60);
  EXPECT_EQ(g_session.m_dungeonWndState, 1);
  w->Move(70, 90);
  g_windowMgr.AdoptWindow(1, new LogWindow);  // with a chat window all other windows go
  g_windowMgr.DeleteAllWindows();
  EXPECT_EQ(g_session.m_dungeonWndX, 70);
  EXPECT_EQ(g_session.m_dungeonWndY, 90);
  g_windowMgr.MakeWindow(144);
  EXPECT_TRUE(g_windowMgr.DeleteWindow(144));
  EXPECT_TRUE(g_session.m_dungeonName.empty());
  EXPECT_EQ(g_session.m_dungeonWndState, 0);
  g_session.m_dungeonWndX = g_session.m_dungeonWndY = -1;
}

TEST_F(UIMakeTest, AWindowMadeKeepsItsWholeFrameOnTheScreen) {
  // A place saved on a larger screen, which the quest list's record takes as it is.
  *g_windowMgr.GetWndInfo(WI_QUEST) = UIWndInfo{900, 700, 280, 220, 220};
  UIWindow* quest = g_windowMgr.MakeWindow(WID_QUEST);
  ASSERT_NE(quest, nullptr);
  // The saved point (900, 700) is pulled back until the right and lower edges touch those of the
  // 640 by 480 screen. At a size of 280 by 220 that gives (360, 260).
  EXPECT_EQ(quest->GetX(), 640 - quest->GetWidth());
  EXPECT_EQ(quest->GetY(), 480 - quest->GetHeight());
  // Layout points past the screen's right and lower edges: the trade and the mail reader.
  for (int id : {WID_EXCHANGE, WID_MAIL_READ}) {
    UIWindow* w = g_windowMgr.MakeWindow(id);
    ASSERT_NE(w, nullptr) << id;
    EXPECT_LE(w->GetX() + w->GetWidth(), 640) << id;
    EXPECT_LE(w->GetY() + w->GetHeight(), 480) << id;
    EXPECT_GE(w->GetX(), 0) << id;
    EXPECT_GE(w->GetY(), 0) << id;
  }
  // A window that fits stays at its layout point.
  UIWindow* esc = g_windowMgr.MakeWindow(WID_ESC_MENU);
  EXPECT_EQ(std::make_pair(esc->GetX(), esc->GetY()), std::make_pair(185, 300));
}

// Ids differ in what a second MakeWindow does: 8 gives the same window back, 20 gives another one
// that DeleteWindow cannot find, 99 replaces the old one, and 15 gives back the existing one
// without showing it.
TEST_F(UIMakeTest, SingleNewAndReplacedWindows) {
  UIWindow* item = g_windowMgr.MakeWindow(8);
  EXPECT_EQ(g_windowMgr.MakeWindow(8), item);
  EXPECT_EQ(g_windowMgr.GetWindow(8), nullptr);  // only MakeWindow reaches it
  UIWindow* question = g_windowMgr.MakeWindow(20);
  EXPECT_NE(g_windowMgr.MakeWindow(20), question);
  EXPECT_FALSE(g_windowMgr.DeleteWindow(20));  // made anew each time, never a member

  UIWindow* spells = g_windowMgr.MakeWindow(99);
  UIWindow* again = g_windowMgr.MakeWindow(99);
  EXPECT_NE(again, spells);
  // Counted after the replacement, while the old window is still in the list waiting for deletion,
  // so one Frame must lower the count by exactly one.
  const size_t before = g_windowMgr.GetWindows().size();
  Frame(0, 0);
  EXPECT_EQ(g_windowMgr.GetWindows().size(), before - 1);  // the old one went at the next input step

  UIWindow* count = g_windowMgr.MakeWindow(15);
  count->SetShow(0);
  EXPECT_EQ(g_windowMgr.MakeWindow(15)->GetShow(), 0);  // returned untouched
  // The result is false although the call has just shown the hidden window, so it does not tell
  // whether the window is visible.
  EXPECT_FALSE(g_windowMgr.ToggleWindow(15, 1));
  EXPECT_EQ(count->GetShow(), 1);
  EXPECT_EQ(g_windowMgr.MakeWindow(137)->GetShow(), 0);
  EXPECT_EQ(g_windowMgr.MakeWindow(137)->GetShow(), 0);
}

// Id 59 opens the guild page kept in curTab: 4 gives window 64 and 0 gives window 60, which is 60
// plus the tab. DeleteWindow(59) closes the page that is open, whatever its own id.
TEST_F(UIMakeTest, GuildTabsAndThePartyWindowTab) {
  g_windowMgr.GetWndInfo(WI_GUILD)->curTab = 4;
  g_windowMgr.GetWndInfo(WI_GUILD)->w = 400;
  g_windowMgr.GetWndInfo(WI_GUILD)->h = 317;
  EXPECT_EQ(g_windowMgr.MakeWindow(59)->GetId(), 64);
  EXPECT_TRUE(g_windowMgr.DeleteWindow(59));
  EXPECT_EQ(g_windowMgr.FindWindow(64), nullptr);
  // A page past the last makes the record invalid: it is reset and the first page opens.
  g_windowMgr.GetWndInfo(WI_GUILD)->curTab = 9;
  EXPECT_EQ(g_windowMgr.MakeWindow(59)->GetId(), 60);
  EXPECT_EQ(g_windowMgr.GetWndInfo(WI_GUILD)->curTab, 0);
  EXPECT_TRUE(g_windowMgr.DeleteWindow(59));

  // A nullptr here is no refusal: the call opens window 34 instead and marks its record as shown.
  EXPECT_EQ(g_windowMgr.MakeWindow(69), nullptr);
  EXPECT_NE(g_windowMgr.FindWindow(34), nullptr);
  EXPECT_EQ(g_windowMgr.GetWndInfo(WI_MESSENGERGROUP)->show, 1);
}

TEST_F(UIMakeTest, RefusalsTellTheChatAndDeleteRulesCloseDependants) {
  std::vector<std::string> log;
  // A LogWindow under id 1 takes the chat window's place, so the messages the manager sends to it
  // can be counted.
  auto* chat = new LogWindow(&log);
  g_windowMgr.AdoptWindow(1, chat);
  g_windowMgr.MakeWindow(117);
  // With 117 open, 40 is refused, and the chat window must hear of it exactly once.
  EXPECT_EQ(g_windowMgr.MakeWindow(40), nullptr);
  // The chat window is opened for the line (message 16); the line itself
  // is the message table's text.
  EXPECT_EQ(std::count(chat->messages.begin(), chat->messages.end(), 16), 1);
  g_windowMgr.MakeWindow(26);
  EXPECT_TRUE(g_windowMgr.DeleteWindow(1));
  EXPECT_EQ(g_windowMgr.FindWindow(26), nullptr);
  EXPECT_EQ(g_windowMgr.m_chatWndShow, 0);
  g_session.m_dungeonName.clear();
  EXPECT_EQ(g_windowMgr.MakeWindow(144), nullptr);
}

TEST_F(UIMakeTest, OpenStateFollowsTheShowFlags) {
  g_windowMgr.MakeWindow(8);
  EXPECT_EQ(g_windowMgr.GetWndInfo(WI_ITEM)->show, 1);
  EXPECT_TRUE(g_windowMgr.DeleteWindow(8));
  EXPECT_EQ(g_windowMgr.GetWndInfo(WI_ITEM)->show, 0);
  EXPECT_FALSE(g_windowMgr.DeleteWindow(8));
}

TEST_F(UIMakeTest, LeftClickElsewhereClosesTheDropDown) {
  // Covers 300 to 400 on both axes, so the click at (5, 470) misses it.
  AddAt(300, 300, 100, 100, new LogWindow);
  g_windowMgr.MakeWindow(26);
  Click(5, 470);
  EXPECT_EQ(g_windowMgr.FindWindow(26), nullptr);
}

}  // namespace

namespace {

TEST_F(UIMakeTest, BasicInfoOpensTheMinimapButtonsAndTheDetailOffer) {
  struct Case {
    int32_t minimap, lowMemory, autoOpen;
    uint32_t spriteMode, textureMode;
    bool zoom, detail;
  };
  // Each row after the first changes one field of it, so a failure points at one condition. The
  // detail offer needs low memory, a nonzero autoOpen (5 counts like 1) and both modes at 2; the
  // minimap buttons follow the first field alone.
  const Case cases[] = {
      {1, 1, 1, 2, 2, true, true},  {0, 1, 1, 2, 2, false, true}, {1, 0, 1, 2, 2, true, false},
      {1, 1, 0, 2, 2, true, false}, {1, 1, 5, 2, 2, true, true},  {1, 1, 1, 1, 2, true, false},
      {1, 1, 1, 2, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimap << c.lowMemory << c.autoOpen << c.spriteMode
                                    << c.textureMode);
    // Windows left from the row before would make FindWindow succeed for the wrong reason.
    g_windowMgr.RemoveAllWindows();
    g_session.m_minimapZoomWanted = c.minimap;
    g_session.m_isLowMemory = c.lowMemory;
    g_session.m_bAutoOpenDetailWindowIfLowMemory = c.autoOpen;
    g_registry.spriteMode = c.spriteMode;
    g_registry.textureMode = c.textureMode;
    g_windowMgr.MakeWindow(WID_BASIC_INFO);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_MINIMAP_ZOOM) != nullptr, c.zoom);
    EXPECT_EQ(g_windowMgr.FindWindow(WID_DETAIL_LEVEL) != nullptr, c.detail);
  }
  g_windowMgr.RemoveAllWindows();
  // These globals outlive the test, so they are set back for whichever test runs next.
  g_session.m_minimapZoomWanted = 1;
  g_session.m_isLowMemory = g_session.m_bAutoOpenDetailWindowIfLowMemory = 0;
  g_registry.spriteMode = g_registry.textureMode = 2;
}

}  // namespace
