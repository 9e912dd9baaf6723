// Saved rectangles: defaults, validity on the current screen, option normalising, save and restore across a
// restart.
#include "UITestFixture.h"
#include "app/ClientInfo.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"

#include <string>
#include <utility>

namespace {

const std::string kKey = std::string(GetProductKey()) + "\\UIRectInfo";

using UIWndInfoTest = UITest;

TEST_F(UIWndInfoTest, NoKeyGivesDefaults) {
  g_windowMgr.LoadWndInfo();
  UIWindow* basic = g_windowMgr.MakeWindow(0);
  EXPECT_EQ(basic->GetX(), 0);
  EXPECT_EQ(basic->GetY(), 0);
  EXPECT_EQ(basic->GetWidth(), 280);
  EXPECT_EQ(basic->GetHeight(), 120);
}

TEST_F(UIWndInfoTest, ValidityRulesOnTheScreen) {
  struct Case {
    int id, x, y, w, h, org;
    int screenW;
    bool valid;
  };
  const Case cases[] = {
      {WI_STATUS, 185, 300, 280, 17, 120, 640, true},  // shrunk to its title bar
      {WI_STATUS, 185, 300, 280, 50, 120, 640, false},
      {WI_SAYDIALOG, 700, 100, 280, 180, 0, 800, false},  // 700 > 800 - 280
      {WI_SAYDIALOG, 520, 100, 280, 180, 0, 800, true},
      {WI_SAYDIALOG, -1, 100, 280, 180, 0, 800, false},
      {WI_CHATROOM, 0, 0, 300, 400, 0, 640, true},
      {WI_CHATROOM, 0, 0, 2000000000, 400, 0, 640, false},  // absurd sizes are off the screen
      {WI_QUEST, -5000, 9, 1, 1, 0, 640, true},             // this one is always taken as it is
  };
  for (const Case& c : cases) {
    UIWndInfo r;
    r.x = c.x, r.y = c.y, r.w = c.w, r.h = c.h, r.orgHeight = c.org;
    EXPECT_EQ(WndInfoValid(c.id, r, c.screenW, 600), c.valid) << c.id << " " << c.x << " " << c.h;
  }
  UIWndInfo r;
  WndInfoDefault(WI_ITEMIDENTIFY, &r, 1024, 768);
  EXPECT_EQ(r.x, 392);
  EXPECT_EQ(r.y, 320);
  r = UIWndInfo{};
  r.x = 0, r.y = 0, r.w = 280, r.h = 50, r.orgHeight = 120;
  ApplyWndInfo(WI_STATUS, &r, 640, 480);
  EXPECT_EQ(r.x, 185);
  EXPECT_EQ(r.h, 120);
  r = UIWndInfo{};
  r.x = 2000000000, r.y = -2000000000, r.w = 2000000000, r.h = 0;  // the quest rule takes anything
  ApplyWndInfo(WI_QUEST, &r, 640, 480);
  EXPECT_LE(r.x, 8192);
  EXPECT_GE(r.y, -4096);
  EXPECT_EQ(r.w, 4096);
  EXPECT_EQ(r.h, 1);
}

// The friend options window opens where the player left it, across a restart, and where a stored record of
// its own size puts it; a record of another size, or off the screen, gives its default place.
TEST_F(UIWndInfoTest, TheFriendOptionsOpenWhereTheyWereLeft) {
  g_windowMgr.LoadWndInfo();
  UIWindow* options = g_windowMgr.MakeWindow(WID_FRIEND_OPTION);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->GetX(), 200);
  EXPECT_EQ(options->GetY(), 120);
  options->Move(300, 200);
  g_windowMgr.RemoveAllWindows();
  g_windowMgr.SaveWndInfo();
  const auto restart = [] {
    g_windowMgr.Reset();
    g_windowMgr.SetScreenSize(640, 480);
    g_windowMgr.LoadWndInfo();
    return g_windowMgr.MakeWindow(WID_FRIEND_OPTION);
  };
  options = restart();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->GetX(), 300);
  EXPECT_EQ(options->GetY(), 200);
  struct Case {
    int x, y, w, h, shownX, shownY;
  } cases[] = {{250, 150, 213, 90, 250, 150}, {250, 150, 280, 120, 200, 120}, {600, 150, 213, 90, 200, 120}};
  for (const Case& c : cases) {
    g_windowMgr.RemoveAllWindows();
    for (const auto& [field, value] :
         {std::pair{"X", c.x}, std::pair{"Y", c.y}, std::pair{"W", c.w}, std::pair{"H", c.h}})
      plat::Settings().SetDword(kKey, std::string("FRIENDOPTIONWNDINFO.") + field,
                                static_cast<uint32_t>(value));
    options = restart();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(std::make_pair(options->GetX(), options->GetY()), std::make_pair(c.shownX, c.shownY))
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
    EXPECT_EQ(std::make_pair(options->GetWidth(), options->GetHeight()), std::make_pair(213, 90));
  }
}

TEST_F(UIWndInfoTest, OptionValuesAreNormalised) {
  plat::Settings().SetDword(kKey, "M_MINIMAPARGB", 0x80FF0000u);
  plat::Settings().SetDword(kKey, "M_ISDRAGALL", 5);
  g_windowMgr.LoadWndInfo();
  EXPECT_EQ(g_windowMgr.m_minimapColor, 0xAAFFFFFFu);
  EXPECT_EQ(g_windowMgr.m_dragAll, 1);
  EXPECT_EQ(g_windowMgr.m_drawCompass, 0);  // missing
  EXPECT_EQ(g_windowMgr.GetWndInfo(WI_MESSENGERGROUP)->radio, 1);
  plat::Settings().SetDword(kKey, "M_MINIMAPARGB", 0xFFFFFFFFu);
  plat::Settings().DeleteValue(kKey, "M_ISDRAGALL");
  g_windowMgr.LoadWndInfo();
  EXPECT_EQ(g_windowMgr.m_minimapColor, 0xFFFFFFFFu);
  EXPECT_EQ(g_windowMgr.m_dragAll, 1);
}

TEST_F(UIWndInfoTest, RectanglesSurviveARestartAndBadValuesAreCaught) {
  g_windowMgr.LoadWndInfo();
  UIWindow* say = g_windowMgr.MakeWindow(16);
  say->Move(300, 200);
  g_windowMgr.RemoveAllWindows();  // every window stores its rectangle
  g_windowMgr.SaveWndInfo();
  EXPECT_EQ(plat::Settings().Serialize().find("SAYDIALOGWNDINFO.X") != std::string::npos, true);

  // The next start: a fresh manager over the same store.
  g_windowMgr.Reset();
  g_windowMgr.SetScreenSize(640, 480);
  g_windowMgr.LoadWndInfo();
  say = g_windowMgr.MakeWindow(16);
  EXPECT_EQ(say->GetX(), 300);
  EXPECT_EQ(say->GetY(), 200);

  // A value of the wrong type or size: read no further than four bytes,
  // and the rule throws the rectangle out.
  g_windowMgr.Reset();
  g_windowMgr.SetScreenSize(640, 480);
  plat::Settings().SetString(kKey, "SAYDIALOGWNDINFO.X", "a long text value");
  const uint8_t two[2] = {0xFF, 0x7F};
  plat::Settings().SetBinary(kKey, "SAYDIALOGWNDINFO.W", two, 2);
  g_windowMgr.LoadWndInfo();
  say = g_windowMgr.MakeWindow(16);
  EXPECT_EQ(say->GetX(), g_windowMgr.CenterX(200));
  EXPECT_EQ(say->GetWidth(), 280);
}

TEST_F(UIWndInfoTest, ShortcutSlotsRoundTripUnderTheServersKey) {
  g_session.m_serverNameForKeys = "Tistal 2";
  g_session.ResetShortcutTexts();
  g_session.SetShortcutText("sunberry", 3);
  g_session.SetShortcutLevel(7, 3);
  g_session.SetShortcutSkill("#skill", 4, 1);
  g_session.m_shortcutPage = 2;
  g_session.SetShortcutSkill("#potion", 0, 20);
  g_windowMgr.SaveShortcutItems();
  g_session.ResetShortcutTexts();
  g_session.ResetShortcutLevels();
  g_session.m_serverNameForKeys = "Tistal 9";  // the Tistal servers share one key
  g_windowMgr.LoadShortcutItems();
  EXPECT_STREQ(g_session.GetShortcutText(3), "sunberry");
  EXPECT_EQ(g_session.GetShortcutLevel(3), 7);
  EXPECT_STREQ(g_session.GetShortcutText(1), "#skill");
  EXPECT_EQ(g_session.GetShortcutLevel(1), 4);
  EXPECT_STREQ(g_session.GetShortcutText(20), "#potion");
  EXPECT_STREQ(g_session.GetShortcutText(0), "nothing");
  EXPECT_EQ(g_session.m_shortcutPage, 0);
  // Another server's key does not exist: the bar stays as it is.
  g_session.m_serverNameForKeys = "Other";
  g_windowMgr.LoadShortcutItems();
  EXPECT_STREQ(g_session.GetShortcutText(3), "sunberry");
  g_session.ResetShortcutTexts();
  g_session.ResetShortcutLevels();
  g_session.m_serverNameForKeys.clear();
}

}  // namespace
