// The login mode's own rules in the real frame loop against the test servers: the chosen connection's
// settings, the Arabic service's language switch, the login music, when a frame is drawn, what entering
// character select resets, the server line and the billing text.
#include "LoginModeFixture.h"
#include "SpriteWriter.h"
#include "app/MsgStr.h"
#include "app/Sound.h"
#include "app/WinMain.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "net/LoginProtocol.h"
#include "platform/CodePage.h"
#include "session/SkillInfo.h"
#include "support/MusicFades.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIListBox.h"
#include "ui/windows/UILoginWnd.h"
#include "ui/windows/UISelectCharWnd.h"
#include "ui/windows/UISelectServerWnd.h"
#include "world/LocalPlayer.h"

#include <cstdio>
#include <cstring>

namespace logintest {
namespace {

// Configure writes the client file for a test, and ChooseAndLogIn then drives the windows one step
// per frame from inside RunLogin. typed lasts for the whole test, so a test that logs in again
// must clear it before the next run.
class LoginRulesTest : public LoginModeTest {
 protected:
  // A client configuration of the service with the given connections, each reaching the account server.
  void Configure(const char* service, const std::vector<std::string>& connections, const char* extra = "") {
    // extra goes in beside the service type and applies to the whole file, while settings for a
    // single connection belong in the text made by Connection.
    std::string xml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<clientinfo>\n  <servicetype>";
    xml += service;
    xml += "</servicetype>\n  <servertype>primary</servertype>\n";
    xml += extra;
    for (const std::string& c : connections) xml += "  <connection>\n" + c + "  </connection>\n";
    xml += "</clientinfo>\n";
    dir.Write("data/sclientinfo.xml", xml);
    ResetClientInfo();
    LoadClientInfo("sclientinfo.xml");
  }
  // The fields of a connection to the account server.
  std::string Connection(const char* display, int version, int langtype, const char* extra = "") {
    // Nested subconnections come in through extra and must fit here too, or snprintf cuts the XML
    // short. The North and South pair in the Thai connection comes to about 495 bytes with a
    // five-digit port, so a third one would not fit.
    char text[512];
    std::snprintf(text, sizeof text,
                  "    <display>%s</display>\n    <address>127.0.0.1</address>\n    <port>%u</port>\n"
                  "    <version>%d</version>\n    <langtype>%d</langtype>\n%s",
                  display, servers.account.Port(), version, langtype, extra);
    return text;
  }
  // Picks the row of the open list window, then logs in with the login window; false once the mode reached
  // the sub-state (the run ends there).
  bool ChooseAndLogIn(int row, int until) {
    // Without a login mode there is nothing left to drive, so the run ends here too.
    CLoginMode* mode = Mode();
    if (!mode) return false;
    const int s = mode->GetSubMode();
    // A next sub-state of -1 means that no change is waiting. Stopping only then makes sure the
    // wanted sub-state has really been entered and is not about to be left.
    if (s == until && mode->GetNextSubMode() == -1) return false;
    // While a modal box is open nothing is clicked, and the run simply goes on to the next frame.
    if (g_windowMgr.IsModalOpen()) return true;
    // The same window class serves the service list and the subservice list, hence the check of
    // the sub-state. Asking for more rows than the wanted index waits until the list has been
    // filled.
    if (auto* list = Open<UISelectServerWnd>();
        list && (s == kLoginServiceList || s == kLoginSubServiceList) && list->GetList()->GetCount() > row) {
      list->GetList()->m_selected = row;
      ClickControl(list, ID_OK);
    } else if (auto* login = Open<UILoginWnd>(); login && s == kLoginWindow && !typed) {
      // Return is pressed once per run: typed keeps the following frames from sending a second
      // login while the answer is on its way.
      Type("tester1");
      login->GetPasswordEdit()->SetText("secret12");
      Key(plat::VK_RETURN);
      typed = true;
    }
    return true;
  }
  bool typed = false;
};

TEST_F(LoginRulesTest, TheLoginRequestCarriesTheChosenConnectionsSettingsAndTheRowIsRemembered) {
  StartServers(1);
  // Different versions, 7 and 9, and password encryption on the second connection alone let the
  // request show which row its settings came from.
  Configure("america", {Connection("Plain", 7, 1), Connection("Salted", 9, 1, "    <passwordencrypt/>\n")});
  RunLogin(kLoginServiceList, [&](int) { return ChooseAndLogIn(0, kLoginServerList); });
  // The remembered row is expected to be 0, so the variable starts at 99 to show that the value
  // was read from the settings.
  uint32_t remembered = 99;
  ASSERT_TRUE(plat::Settings().QueryDword(GetProductKey(), "NUMACCOUNT", remembered));
  EXPECT_EQ(remembered, 0u);
  auto plain = Requests(servers.account, 0x0064);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].U32(2), 7u);

  // The next service list opens on the row chosen last, not on the service type's row.
  typed = false;
  // Only the first sight of the list counts, since ChooseAndLogIn changes the selection in the
  // same frame.
  int openedOn = -1;
  RunLogin(kLoginServiceList, [&](int) {
    if (auto* list = Open<UISelectServerWnd>(); list && openedOn < 0) openedOn = list->GetList()->m_selected;
    return ChooseAndLogIn(1, kLoginServerList);
  });
  EXPECT_EQ(openedOn, 0);
  EXPECT_EQ(Requests(servers.account, 0x01db).size(), 1u) << "the second connection asks for a salt";
  auto salted = Requests(servers.account, 0x01dd);
  ASSERT_EQ(salted.size(), 1u);
  EXPECT_EQ(salted[0].U32(2), 9u) << "the second connection's version";
  // The server keeps the requests of both runs, so a count of one means that the second login sent
  // no plain request.
  EXPECT_EQ(Requests(servers.account, 0x0064).size(), 1u);
}

TEST_F(LoginRulesTest, ASubServiceBringsItsOwnVersion) {
  StartServers(1);
  // The versions are 20 for the service and 21 and 22 for its subservices. Picking the second
  // subservice must send 22, so neither the parent's version nor the first row's can pass.
  const std::string subs = "    <subconnection>\n" + Connection("North", 21, 5) +
                           "    </subconnection>\n    <subconnection>\n" + Connection("South", 22, 5) +
                           "    </subconnection>\n";
  Configure("thai", {Connection("Thai", 20, 5, subs.c_str())});
  int subRows = 0;
  RunLogin(kLoginServiceList, [&](int) {
    // The row count is taken while the subservice list is open, because the window is gone once
    // the run ends.
    if (auto* list = Open<UISelectServerWnd>();
        list && Mode() && Mode()->GetSubMode() == kLoginSubServiceList)
      subRows = list->GetList()->GetCount();
    // Row 0 is picked in the service list and row 1 in the subservice list, so mixing up the two
    // choices would show in the version.
    return ChooseAndLogIn(Mode() && Mode()->GetSubMode() == kLoginSubServiceList ? 1 : 0, kLoginServerList);
  });
  EXPECT_EQ(subRows, 2);
  auto login = Requests(servers.account, 0x0064);
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].U32(2), 22u);
}

TEST_F(LoginRulesTest, ThePcLaunchSwitchAddsTenToTheServiceRowInTheLoginRequest) {
  StartServers(1);
  // Each service gets one subservice, and its row is always 0. The number in the request can
  // therefore only follow the service row.
  auto withSub = [&](const char* display) {
    const std::string sub = "    <subconnection>\n" + Connection("Hall", 30, 5) + "    </subconnection>\n";
    return Connection(display, 30, 5, sub.c_str());
  };
  Configure("thai", {withSub("East"), withSub("West")}, "  <passwordencrypt/>\n");
  struct Case {
    const char* commandLine;
    int row;
    uint8_t sent;
  };
  size_t runs = 0;
  // The switch is accepted with or without a dash and on either side of the other word. Row 1 is
  // sent as 11 with it and as 1 without it, and row 0 as 10.
  for (const Case& c : {Case{"1qel1 pc", 1, 11}, Case{"1qel1", 1, 1}, Case{"-pc 1qel1", 0, 10}}) {
    SCOPED_TRACE(c.commandLine);
    ReadLaunchSwitches(c.commandLine);
    typed = false;
    RunLogin(kLoginServiceList, [&](int) {
      return ChooseAndLogIn(Mode() && Mode()->GetSubMode() == kLoginSubServiceList ? 0 : c.row,
                            kLoginServerList);
    });
    auto login = Requests(servers.account, 0x01fa);
    // Requests pile up on the server over the three runs, so the count grows by one each time and
    // the newest is at the back.
    ASSERT_EQ(login.size(), ++runs);
    EXPECT_EQ(login.back().U8(47), c.sent);
  }
  // The last case leaves the PC switch on, and this turns it off again for later tests.
  ReadLaunchSwitches("1qel1");
}

TEST_F(LoginRulesTest, TheChosenCharacterGetsItsOwnShortcutBarAndSkillLevelsAndTheFirstsStay) {
  StartServers(2);
  LoadSkillTables();  // the skills' id names
  // The file below names the skill by its id name, which is known only after the tables are
  // loaded. That is why they are loaded once for the name and again to read the amounts.
  const std::string skill = GetSkillIdName(5);
  // A use level is kept only for a skill whose levels cost different amounts.
  dir.Write("data/leveluseskillspamount.txt", skill + "#8#10#12#@#\r\n");
  LoadSkillTables();
  // What each of the two characters left on its last stay, as the client stores it; the bar's key names
  // the chosen server, known from the character select on.
  plat::SettingsStore& store = plat::Settings();
  const std::string levelKey = std::string(GetProductKey()) + "\\SkillUseLevelInfo";
  std::string barKey;
  // The value name is built from the bar position 3, the service type and the character slot. With
  // service type 1 the second character's item is SITEM311.
  auto item = [&](int slot) { return "SITEM3" + std::to_string(g_serviceType) + std::to_string(slot); };
  auto level = [&](int slot) {
    return "S_SKILL_USE_LEVEL3" + std::to_string(g_serviceType) + std::to_string(slot);
  };
  auto storedItem = [&](int slot) {
    // At most 32 bytes are read into 33 zeroed ones, so the text is terminated even when the value
    // fills the space. A missing value comes back as an empty string.
    char text[33] = {};
    uint32_t size = 32;
    plat::ValueType type{};
    store.QueryValue(barKey, item(slot), text, size, &type);
    return std::string(text);
  };
  bool chosen = false;
  RunLogin(kLoginWindow, [&](int) {
    // Mode type 1 is the game, so the run ends once the chosen character has entered it.
    if (g_modeMgr.GetModeType() == 1) return false;
    CLoginMode* mode = Mode();
    if (!mode || g_windowMgr.IsModalOpen()) return true;
    const int s = mode->GetSubMode();
    if (auto* login = Open<UILoginWnd>(); login && s == kLoginWindow && !typed) {
      Type("tester1");
      login->GetPasswordEdit()->SetText("secret12");
      Key(plat::VK_RETURN);
      typed = true;
    } else if (auto* list = Open<UISelectServerWnd>(); list && s == kLoginServerList) {
      ClickControl(list, ID_OK);
    } else if (auto* select = Open<UISelectCharWnd>(); select && s == kLoginCharSelect && !chosen) {
      // An empty key means that nothing has been stored yet, so the values are written once. This
      // has to happen before the character is confirmed, because entering the game is what loads
      // them.
      if (barKey.empty()) {
        barKey = g_session.GetShortcutKey();
        // The two slots get different values for item, bar level and skill level. Loading the
        // wrong character's set, or saving over it, would therefore be noticed.
        for (int slot : {0, 1}) {
          const char* text = slot == 0 ? "apple" : "lemon";
          store.CreateKey(barKey);
          // The stored size counts the terminating zero.
          store.SetValue(barKey, item(slot), plat::ValueType::String, text,
                         static_cast<uint32_t>(std::strlen(text) + 1));
          store.SetDword(barKey, level(slot), slot == 0 ? 2 : 4);
          store.CreateKey(levelKey);
          store.SetDword(levelKey, skill + std::to_string(slot), slot == 0 ? 1 : 3);
        }
      }
      int x = 0, y = 0;
      FrameCentre(select, 1, &x, &y);
      // Selecting and confirming take separate frames: the click on the frame of slot 1 is
      // repeated until the window reports that slot, and only then is OK pressed.
      if (select->GetSelectedSlot() != 1) {
        ClickAt(x, y);
      } else {
        ClickControl(select, ID_OK);
        chosen = true;
      }
    }
    return true;
  });
  ASSERT_EQ(g_modeMgr.GetModeType(), 1);
  EXPECT_STREQ(g_session.GetShortcutText(3), "lemon");
  EXPECT_EQ(g_session.GetShortcutLevel(3), 4);
  EXPECT_EQ(g_session.GetSkillUseLevel(5), 3);
  // The stay has ended and saved the bar: under the second character's slot only.
  EXPECT_EQ(storedItem(0), "apple");
  EXPECT_EQ(storedItem(1), "lemon");
  uint32_t first = 0;
  // The first character's skill level must also survive the second one's stay, with the 1 that was
  // stored for it.
  EXPECT_TRUE(store.QueryDword(levelKey, skill + "0", first));
  EXPECT_EQ(first, 1u);
  // Texts, bar levels and the skill level live in the global session, so they are put back for the
  // tests that follow.
  g_session.ResetShortcutTexts();
  g_session.ResetShortcutLevels();
  g_session.SetSkillUseLevel(5, 0);
}

TEST_F(LoginRulesTest, TheArabicServiceSwitchesLanguageByTheChosenRow) {
  StartServers(1);
  // Both connections share the same version and language type, so the chosen row is the only thing
  // that can cause the switch.
  Configure("uae", {Connection("English", 7, 19), Connection("Arabic", 7, 19)});
  // Both folders name the same map, so the town name shows which folder the tables were last read
  // from.
  dir.Write("data/uae/mapNameTable.txt", "sample_town.rsw#Arabic Town#\r\n");
  dir.Write("data/english/mapNameTable.txt", "sample_town.rsw#English Town#\r\n");
  struct Case {
    int row;
    uint8_t rightToLeft;
    const char* folder;
    uint16_t userLang;
    const char* town;
  } cases[] = {{1, 1, "uae\\", 1, "Arabic Town"}, {0, 0, "english\\", 9, "English Town"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    RunLogin(kLoginServiceList, [&](int) { return ChooseAndLogIn(c.row, kLoginWindow); });
    EXPECT_EQ(g_windowMgr.m_rightToLeft, c.rightToLeft);
    ASSERT_NE(g_language, nullptr);
    EXPECT_EQ(g_language->GetLanguageFolder(), c.folder);
    EXPECT_EQ(g_language->GetUserLangId(), c.userLang);
    EXPECT_STREQ(g_session.GetMapDisplayName("sample_town.rsw"), c.town) << "the tables are read again";
  }
  g_windowMgr.m_rightToLeft = 0;
}

TEST_F(LoginRulesTest, TheLoginMusicKeepsQuietWhileMusicIsOff) {
  StartServers(1);
  SoundConfig sound;
  sound.soundMode = 1;
  sound.loopbackOutput = true;
  ASSERT_TRUE(InitSoundWith(sound));
  std::string playing[2];
  // The flag doubles as the index: playing[1] is the name seen with music off and playing[0] the
  // name with it on. The silent run comes first, so it can't pick up a track left by the other.
  for (int off : {1, 0}) {
    g_session.m_bgmIsPaused = off;
    RunLogin(kLoginWindow, [&](int frame) {
      // The name is read again on each frame and the last reading counts, which gives the music a
      // few frames to start.
      playing[off] = GetBgmName();
      return frame < 3;
    });
  }
  g_session.m_bgmIsPaused = 0;
  // The fades are waited for before the sound is shut down, so none is still running when it
  // closes.
  qeltest::AwaitMusicFades();
  ShutdownSound();
  EXPECT_EQ(playing[1], "");
  EXPECT_EQ(playing[0], "bgm\\01.mp3");
}

// A window that counts the frames that process it.
class FrameCounter : public UIWindow {
 public:
  // The count rises only when the window manager processes its windows, so it shows whether the
  // loop ran a frame's work at all.
  void OnProcess() override { ++frames; }
  int frames = 0;
};

TEST_F(LoginRulesTest, AFrameIsDrawnOnlyWhenItCanBeShownAndARestoreKeepsThePicture) {
  StartServers(1);
  CRenderer renderer;  // no device behind it: every scene fails
  renderer.SetSize(640, 480);
  // The global points at a local object, so it is cleared right after the run and before the
  // renderer goes out of scope.
  g_renderer = &renderer;
  FrameCounter* counter = nullptr;
  // The results start at -1, which neither check accepts, so a run that ended too early can't
  // pass.
  int base = 0, whileAway = -1, afterwards = -1;
  std::string picture;
  RunLogin(kLoginWarning, [&](int frame) {
    if (!counter) {
      counter = new FrameCounter;
      counter->Create(4, 4);
      g_windowMgr.AddWindow(counter);
    }
    // From frame 10 to frame 20 the program is both inactive and full screen, and the counter must
    // stand still. The loop still calls this function meanwhile, or frame 20 would never come.
    if (frame == 10) {
      base = counter->frames;
      g_isActive = 0;
      g_3dDevice.m_isFullScreen = 1;
    } else if (frame == 20) {
      // The count since frame 10 is taken before the state is put back. Then base is set anew, so
      // that the five frames up to 25 are measured on their own.
      whileAway = counter->frames - base;
      g_isActive = 1;
      g_3dDevice.m_isFullScreen = 0;
      base = counter->frames;
      // The restore is requested on return to the foreground, and the background name is read five
      // frames later to see whether it is still the warning picture.
      g_needRestore = 1;
    } else if (frame == 25) {
      afterwards = counter->frames - base;
      picture = Mode()->GetBackgroundName();
      return false;
    }
    return true;
  });
  g_renderer = nullptr;
  EXPECT_EQ(whileAway, 0) << "full screen in the background: no frame at all";
  EXPECT_GT(afterwards, 0);
  EXPECT_EQ(renderer.m_frameCounter, 0u) << "no flip after a scene that failed";
  EXPECT_EQ(picture, plat::Cp949("유저인터페이스\\login_interface\\warning.bmp")) << "the restore keeps it";
}

TEST_F(LoginRulesTest, CharacterSelectResetsWhatACharacterLeftAndTheMergeKeepsTheSessionValues) {
  StartServers(1);
  // The common sprites are loaded and locked at the start of every login.
  spritewriter::Sprite spr;
  spr.palette = spritewriter::SamplePalette();
  spr.palImages.push_back({2, 2, std::vector<uint8_t>(4, 1)});
  spritewriter::Act act;
  act.actions.resize(1);
  act.actions[0].motions.resize(1);
  act.actions[0].motions[0].clips.resize(1);
  for (const char* name : {"shadow", "cursors", "이팩트/숫자"}) {
    dir.Write(std::string("data/sprite/") + name + ".act", spritewriter::WriteAct(act));
    dir.Write(std::string("data/sprite/") + name + ".spr", spritewriter::WriteSpr(spr));
  }
  g_firstMapAfterLogin = 0;
  // Gives each value something that differs from its reset state. The greeting flag goes to 0
  // because character select is expected to raise it to 1.
  auto leaveTraces = [] {
    g_screenEffectCount = 5;
    g_mapEntryCount = 3;
    g_session.m_cartCount = 4;
    g_session.m_cartWeight = 80;
    g_session.m_petJob = 1002;
    g_session.m_monsterAppearance = 1;
    g_session.m_quests.resize(2);
    g_firstMapAfterLogin = 0;
  };
  // A snapshot of the values, so that a single comparison covers them all. The initializers below
  // list them in the order of these members.
  struct Seen {
    int effect, entries, cart, weight, pet, status, quests, greeting;
    bool operator==(const Seen&) const = default;
  } merge{}, select{};
  auto see = [] {
    return Seen{g_screenEffectCount,
                g_mapEntryCount,
                g_session.m_cartCount,
                g_session.m_cartWeight,
                g_session.m_petJob,
                g_session.m_monsterAppearance,
                static_cast<int>(g_session.m_quests.size()),
                g_firstMapAfterLogin};
  };
  int locked = 0;
  RunLogin(kLoginWindow, [&](int frame) {
    // The sub-states are entered by direct calls within one frame, so the snapshots show what each
    // change did by itself, before the loop can do anything more.
    if (frame == 1) {
      CResMgr& res = CResMgr::GetInstance();
      for (const std::string& name :
           {std::string("shadow.act"), std::string("shadow.spr"), std::string("cursors.act"),
            std::string(plat::Cp949("이팩트\\숫자.spr"))})
        if (CRes* r = res.Get(name.c_str())) locked += r->GetLockCount() > 0;
      leaveTraces();
      Mode()->OnChangeState(kLoginAccountMerge);
      merge = see();
      // The merge has already cleared some of the values, so they are set again. Otherwise the
      // second snapshot could pass on the merge's work.
      leaveTraces();
      Mode()->OnChangeState(kLoginCharSelect);
      select = see();
      return false;
    }
    return true;
  });
  EXPECT_EQ(g_firstMapAfterLogin, 1) << "the first map after the login knows it";
  EXPECT_EQ(locked, 4);
  // Screen effect, map entries, cart count and weight, pet, status 260, quests, the first map's greeting.
  EXPECT_EQ(merge, (Seen{0, 0, 4, 80, -1, 1, 2, 0})) << "the merge keeps the session's character values";
  // Character select goes further than the merge: cart, monster appearance and quests are cleared
  // as well, and the first-map flag is raised.
  EXPECT_EQ(select, (Seen{0, 0, 0, 0, -1, 0, 0, 1}));
}

// Message texts that show their arguments, for the rows and texts built from them.
void WriteArgumentTable(TempDir& dir) {
  std::string table;
  // A message's number is its position in the file, so all 1548 entries are written in order.
  // Leaving one out would shift those after it.
  for (int i = 0; i < 1548; ++i) {
    switch (i) {
      case 482:
        table += "[New] ";
        break;
      case 483:
        table += " (%d)";
        break;
      case 484:
        table += " (closed)";
        break;
      case 533:
        table += "min %d";
        break;
      case 534:
      case 536:
      case 537:
        table += "m" + std::to_string(i) + " %d:%d:%d";
        break;
      case 538:
        table += "until %d";
        break;
      default:
        // Entries without arguments spell out their own number, so a wrong message shows in the
        // result as, for instance, m540 in place of m539.
        table += "m" + std::to_string(i);
        break;
    }
    table += "#\n";
  }
  dir.Write("data/msgStringTable.txt", table);
}

TEST_F(LoginRulesTest, TheServerLineNamesPartnersAndStopsAtSixtyBytesOnACharacter) {
  StartServers(1);
  WriteArgumentTable(dir);
  // The table is read from the file just written, so this has to come after the write.
  InitMsgStringTable();
  auto server = [](const char* name, uint16_t state, uint16_t users, uint16_t isNew) {
    ServerInfo s;
    std::snprintf(s.name, sizeof s.name, "%s", name);
    s.state = state, s.userCount = users, s.isNew = isNew;
    return s;
  };
  // State 0 shows the user count, state 1 the closed mark and state 5 neither. Services 12 and 19
  // leave the count out even in state 0. The partner's name goes between the server's name and the
  // count.
  struct Case {
    ServerInfo server;
    int service;
    std::string line;
  } cases[] = {
      {server("Sample", 0, 12, 0), 1, "Sample (12)"},
      {server("Sample", 0, 12, 1), 1, "[New] Sample (12)"},
      {server("Sample", 1, 12, 0), 1, "Sample (closed)"},
      {server("Sample", 5, 12, 0), 1, "Sample"},
      {server("Sample", 0, 12, 0), 12, "Sample"},
      {server("Amber", 0, 3, 0), 1, "Amber - Topaz (3)"},
      {server("Willow", 0, 3, 0), 19, "Willow - Cedar"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetServerLineText(c.server, c.service), c.line);

  // Two-byte characters past the 60th byte are not cut in half.
  plat::SetCodePage(949);
  g_codePage = 949;
  // Ten letters of two bytes each.
  const std::string wide = plat::Cp949("가나다라마바사아자차");  // 20 bytes
  ServerInfo s = server("", 5, 0, 1);
  std::snprintf(s.name, sizeof s.name, "%s", wide.c_str());
  std::string table;
  // The prefix for new servers becomes 41 bytes long, an odd number, so that the limit of 60 falls
  // in the middle of a two-byte letter.
  for (int i = 0; i < 1548; ++i) table += (i == 482 ? std::string(41, 'N') : "m" + std::to_string(i)) + "#\n";
  dir.Write("data/msgStringTable.txt", table);
  InitMsgStringTable();
  const std::string line = GetServerLineText(s, 1);
  plat::SetCodePage(0);
  g_codePage = 0;
  EXPECT_EQ(line, std::string(41, 'N') + wide.substr(0, 18)) << "41 + 19 bytes would split the tenth letter";
}

TEST_F(LoginRulesTest, TheBillingTextFollowsThePaymentKind) {
  StartServers(1);
  WriteArgumentTable(dir);
  InitMsgStringTable();
  // The mode is never run: the payment data is written straight into its protocol, and the text is
  // built from that.
  CLoginMode mode;
  struct Case {
    uint32_t kind, t1, t2;
    std::string text;
  } cases[] = {
      {100, 600, 0, "min 10"},      {200, 3723, 0, "m534 1:2:3"},
      {300, 0, 0, "m535"},          {400, 100, 3823, "m536 1:2:3"},
      {500, 3723, 9, "m537 1:2:3"}, {500, 0, 9, "until 9"},
      {600, 0, 0, "m539"},          {700, 0, 0, "m540"},
      {800, 0, 0, "m541"},          {0, 0, 0, "m100"},
  };
  for (const Case& c : cases) {
    PaymentInfo& p = mode.Protocol().Data().payment;
    p.kind = c.kind, p.time1 = c.t1, p.time2 = c.t2;
    EXPECT_EQ(mode.GetBillingText(), c.text) << c.kind;
    char buffer[256] = {};
    // The same text must also come through the message, which writes it into the caller's buffer.
    // The buffer's address travels as an integer argument, so it must stay valid until SendMsg
    // returns.
    mode.SendMsg(MM_LOGIN_GET_BILLING_TEXT, reinterpret_cast<intptr_t>(buffer), 0, 0);
    EXPECT_EQ(std::string(buffer), c.text);
  }
}

}  // namespace
}  // namespace logintest
