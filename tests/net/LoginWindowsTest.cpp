// The login windows' remembered values and refusals in the real frame loop against the test servers: the
// hidden service list, the saved account name, the remembered server row and slot, the keep-alive of the
// character screens, the payment button, and the extended and blocked slots.
#include "LoginModeFixture.h"
#include "ZonePackets.h"
#include "app/MsgStr.h"
#include "net/LoginProtocol.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIListBox.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/WindowIds.h"
#include "ui/windows/UILoginWnd.h"
#include "ui/windows/UINoticeWnd.h"
#include "ui/windows/UISelectCharWnd.h"
#include "ui/windows/UISelectServerWnd.h"

#include <algorithm>
#include <cstdio>

namespace logintest {
namespace {

class LoginWindowsTest : public LoginModeTest {
 protected:
  void SetUp() override {
    LoginModeTest::SetUp();
    plat::SetClock(&clock);
  }
  void TearDown() override {
    LoginModeTest::TearDown();
    plat::SetClock(nullptr);
  }
  // Every message string names its id, so a box tells which message it shows.
  void NumberedMessages() {
    std::string table;
    for (int i = 0; i < 1548; ++i) table += "m" + std::to_string(i) + (i == 823 ? " until %s" : "") + "#\n";
    dir.Write("data/msgStringTable.txt", table);
    InitMsgStringTable();
  }
  // The time-left notice names its minutes: each number its own box text.
  void TimeLeftNamesItsMinutes() {
    std::string table;
    for (int i = 0; i < 1548; ++i)
      table += (i == 533 ? std::string("%d minutes left") : "m" + std::to_string(i)) + "#\n";
    dir.Write("data/msgStringTable.txt", table);
    InitMsgStringTable();
  }
  // Logs in and picks the first server; true once the character select window is open.
  bool ReachCharacterSelect() {
    CLoginMode* mode = Mode();
    if (!mode || g_windowMgr.IsModalOpen()) return false;
    const int s = mode->GetSubMode();
    if (auto* login = Open<UILoginWnd>(); login && s == kLoginWindow && !typed) {
      login->GetAccountEdit()->SetText("tester1");
      login->GetPasswordEdit()->SetText("secret12");
      Key(plat::VK_RETURN);
      typed = true;
    } else if (auto* list = Open<UISelectServerWnd>(); list && s == kLoginServerList && !picked) {
      picked = ClickControl(list, ID_OK);
    }
    return s == kLoginCharSelect && Open<UISelectCharWnd>() != nullptr;
  }
  // Answers the open box with its first button and notes its text.
  bool AnswerBox() {
    UIWindow* modal = g_windowMgr.GetModalBox();
    if (!modal) return false;
    if (!ClickControl(modal, ID_OK) && !ClickControl(modal, ID_YES)) Key(plat::VK_RETURN);
    return true;
  }
  bool Seen(const std::string& text) const {
    return std::find(boxTexts.begin(), boxTexts.end(), text) != boxTexts.end();
  }

  SkippingClock clock;
  bool typed = false, picked = false;
};

TEST_F(LoginWindowsTest, AHiddenAccountListGoesStraightToTheLoginWindowWhoseCancelStaysOut) {
  StartServers(1);
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    char xml[1024];
    std::snprintf(xml, sizeof xml,
                  "<clientinfo><servicetype>america</servicetype><servertype>primary</servertype>%s"
                  "<connection><display>Only</display><address>127.0.0.1</address><port>%u</port>"
                  "<version>7</version><langtype>1</langtype></connection></clientinfo>",
                  hidden ? "<hideaccountlist/>" : "", servers.account.Port());
    dir.Write("data/sclientinfo.xml", xml);
    ResetClientInfo();
    LoadClientInfo("sclientinfo.xml");
    bool listShown = false, clicked = false;
    int cancelX = -1;
    RunLogin(kLoginServiceList, [&](int) {
      if (auto* list = Open<UISelectServerWnd>()) {
        listShown = true;
        if (!clicked) clicked = ClickControl(list, ID_OK);
      }
      if (auto* login = Open<UILoginWnd>()) {
        cancelX = login->GetCancel()->GetX();
        return false;
      }
      return true;
    });
    EXPECT_EQ(listShown, !hidden);
    EXPECT_EQ(cancelX, hidden ? 434 : 234);
  }
}

TEST_F(LoginWindowsTest, TheAccountNameIsKeptWhileTheSaveBoxIsTicked) {
  StartServers(1);
  const std::string key = GetProductKey();
  std::string id = "?";
  uint32_t checked = 9;
  bool clicked = false;
  RunLogin(kLoginWindow, [&](int) {
    auto* login = Open<UILoginWnd>();
    if (!login) return true;
    if (!clicked) {
      login->GetAccountEdit()->SetText("keeper1");
      clicked = ClickControl(login, 147);
      return true;
    }
    if (login->GetSaveFlag() == 0) return true;
    // Written at once, before any login.
    plat::Settings().QueryString(key, "ID", id, 25);
    plat::Settings().QueryDword(key, "CHECKSAVE", checked);
    return false;
  });
  EXPECT_EQ(id, "keeper1");
  EXPECT_EQ(checked, 1u);

  std::string account;
  bool passwordFocused = false;
  clicked = false;
  RunLogin(kLoginWindow, [&](int) {
    auto* login = Open<UILoginWnd>();
    if (!login) return true;
    if (!clicked) {
      account = login->GetAccountEdit()->GetText();
      passwordFocused = g_windowMgr.GetFocus() == login->GetPasswordEdit();
      EXPECT_EQ(login->GetSaveFlag(), 1);
      clicked = ClickControl(login, 147);  // untick
      return true;
    }
    if (login->GetSaveFlag() == 1) return true;
    plat::Settings().QueryString(key, "ID", id, 25);
    plat::Settings().QueryDword(key, "CHECKSAVE", checked);
    return false;
  });
  EXPECT_EQ(account, "keeper1");
  EXPECT_TRUE(passwordFocused);
  EXPECT_EQ(id, "");
  EXPECT_EQ(checked, 0u);

  RunLogin(kLoginWindow, [&](int) {
    if (auto* login = Open<UILoginWnd>()) {
      account = login->GetAccountEdit()->GetText();
      return false;
    }
    return true;
  });
  EXPECT_EQ(account, "");
}

// With a saved account name the password is typed at once and Return logs in, whatever the patch notice
// over the window did: read before, it closes unseen; new, Return reads it and the focus comes back.
TEST_F(LoginWindowsTest, WithASavedNameThePasswordTypedAtOnceLogsIn) {
  StartServers(1);
  const std::string notice = "Maintenance tonight.\n";
  for (const bool noticeRead : {true, false}) {
    SCOPED_TRACE(noticeRead ? "a notice read before" : "a new notice");
    dir.Write("notice_patch.txt", notice);
    dir.Write("notice_check.txt", noticeRead ? notice : "");
    dir.Write("notice_read.txt", std::string(1, noticeRead ? '\xFF' : '\0'));
    char saved[25] = "tester1";
    plat::Settings().SetValue(GetProductKey(), "ID", plat::ValueType::String, saved, sizeof saved);
    plat::Settings().SetDword(GetProductKey(), "CHECKSAVE", 1);
    const size_t before = Requests(servers.account, 0x0064).size();
    enum { Opening, Reading, Typing, Sent } step = Opening;
    RunLogin(kLoginWindow, [&](int) {
      if (g_windowMgr.IsModalOpen()) return false;  // a refusal: the check below fails
      switch (step) {
        case Opening:
          if (!Open<UILoginWnd>()) return true;
          // The login mode opens the notice over the first login window of a run; a run of the whole test
          // binary may have had it already.
          if (!Open<UINoticeWnd>()) g_windowMgr.MakeWindow(WID_NOTICE);
          step = Reading;
          return true;
        case Reading:
          if (Open<UINoticeWnd>()) {
            if (!noticeRead) Key(plat::VK_RETURN), step = Typing;
            return true;
          }
          step = Typing;
          return true;
        case Typing:
          if (Open<UINoticeWnd>()) return true;
          Type("secret12");
          Key(plat::VK_RETURN);
          step = Sent;
          return true;
        case Sent:
          return Requests(servers.account, 0x0064).size() == before;
      }
      return false;
    });
    const auto login = Requests(servers.account, 0x0064);
    ASSERT_EQ(login.size(), before + 1) << (boxTexts.empty() ? "" : boxTexts.back());
    EXPECT_EQ(login.back().Text(6, 24), "tester1");
    EXPECT_EQ(login.back().Text(30, 24), "secret12");
  }
}

TEST_F(LoginWindowsTest, TheKeepAliveLeavesEveryTwelveSecondsOnTheCharacterScreensOnly) {
  StartServers(1);
  auto keepAlives = [&] {
    size_t n = 0;
    for (testserver::TestServer* s : {&servers.account, &servers.character, &servers.zone})
      n += Requests(*s, 0x0187).size();
    return n;
  };
  enum { ToServers, OnServers, ToSelect, FirstSent, Quiet, Second } phase = ToServers;
  int quietFrames = 0;
  size_t onServerList = 99, afterQuiet = 99;
  RunLogin(kLoginWindow, [&](int) {
    CLoginMode* mode = Mode();
    if (!mode) return false;
    switch (phase) {
      case ToServers:
        if (mode->GetSubMode() == kLoginServerList && Open<UISelectServerWnd>()) {
          clock.Skip(CLoginMode::kKeepAliveMs + 1000);
          phase = OnServers;
        } else {
          ReachCharacterSelect();
        }
        break;
      case OnServers:
        onServerList = keepAlives();
        phase = ToSelect;
        break;
      case ToSelect:
        if (ReachCharacterSelect()) phase = FirstSent;
        break;
      case FirstSent:
        // Overdue on entering: it leaves at once.
        if (keepAlives() == 1) phase = Quiet;
        servers.character.Wait(5);
        break;
      case Quiet:
        if (++quietFrames == 20) {
          afterQuiet = keepAlives();
          clock.Skip(CLoginMode::kKeepAliveMs + 1);
          phase = Second;
        }
        break;
      case Second:
        if (keepAlives() == 2) return false;
        servers.character.Wait(5);
        break;
    }
    return true;
  });
  EXPECT_EQ(onServerList, 0u) << "none on the server list";
  EXPECT_EQ(afterQuiet, 1u) << "not before the twelve seconds";
  const auto sent = Requests(servers.character, 0x0187);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].U32(2), testserver::kSampleAccountId);
  uint32_t row = 99;
  EXPECT_TRUE(plat::Settings().QueryDword(GetProductKey(), "NUMSERVER", row));
  EXPECT_EQ(row, 0u);
}

TEST_F(LoginWindowsTest, TheRememberedSlotOpensItsPageAndThePaymentButtonShowsTheBillingText) {
  StartServers(2);
  NumberedMessages();
  plat::Settings().SetDword(GetProductKey(), "CURSLOT", 7);
  int opened = -1, page = -1;
  uint32_t written = 99;
  bool charged = false;
  RunLogin(kLoginWindow, [&](int) {
    if (AnswerBox()) return true;
    if (!ReachCharacterSelect()) return true;
    auto* w = Open<UISelectCharWnd>();
    if (opened < 0) {
      opened = w->GetSelectedSlot();
      int x = 0, y = 0;
      FrameCentre(w, 0, &x, &y);
      ClickAt(x, y);
      return true;
    }
    if (page < 0 && w->GetSelectedSlot() == 6) {
      page = w->GetSelectedSlot() / 3;
      plat::Settings().QueryDword(GetProductKey(), "CURSLOT", written);
      charged = ClickControl(w, 218);
      return true;
    }
    return !Seen("m100");
  });
  EXPECT_EQ(opened, 7) << "page 2, second frame";
  EXPECT_EQ(page, 2);
  EXPECT_EQ(written, 6u) << "written as soon as the frame is pressed";
  EXPECT_TRUE(charged);
  EXPECT_TRUE(Seen("m100")) << "the sample list's payment kind 0";
}

TEST_F(LoginWindowsTest, ABlockedCharacterCanNeitherEnterNorBeDeleted) {
  StartServers(2);
  NumberedMessages();
  const std::string until = "m823 until 2099-12-31";
  enum { Select, Enter, Delete, Done } phase = Select;
  RunLogin(kLoginWindow, [&](int) {
    if (AnswerBox()) return true;
    if (!ReachCharacterSelect()) return true;
    auto* w = Open<UISelectCharWnd>();
    switch (phase) {
      case Select:
        servers.character.Script(testserver::reply::Blocked({{150000, "2099-12-31"}}));
        phase = Enter;
        break;
      case Enter:
        if (g_session.m_blockedChars[0].m_gid == 150000 && w->GetSelectedSlot() == 0) {
          ClickControl(w, ID_OK);
          phase = Delete;
        }
        break;
      case Delete:
        if (Seen(until)) {
          boxTexts.clear();
          Key(plat::VK_DELETE);
          phase = Done;
        }
        break;
      case Done:
        return !Seen(until);
    }
    return true;
  });
  EXPECT_EQ(phase, Done);
  EXPECT_TRUE(Seen(until)) << "the delete is refused the same way";
  EXPECT_TRUE(Requests(servers.character, 0x0066).empty());
  EXPECT_TRUE(Requests(servers.character, 0x0068).empty());
  for (BlockedCharInfo& b : g_session.m_blockedChars) b = BlockedCharInfo{};
}

// A server that sends its "no encryption" notice again and again during the character choice brings its
// box once in the run.
TEST_F(LoginWindowsTest, TheNoEncryptionNoticeSentAgainAndAgainShowsOneBox) {
  StartServers(1);
  bool sent = false;
  RunLogin(kLoginWindow, [&](int) {
    if (AnswerBox()) return true;
    if (!ReachCharacterSelect()) return true;
    if (!sent) {
      for (int i = 0; i < 20; ++i) servers.character.Script(testserver::reply::NoEncryption());
      // A packet after them tells when they have all been read.
      servers.character.Script(testserver::reply::Blocked({{150000, "2099-12-31"}}));
      sent = true;
      return true;
    }
    if (g_session.m_blockedChars[0].m_gid != 150000) servers.character.Wait(5);
    return g_session.m_blockedChars[0].m_gid != 150000;
  });
  const size_t shown = std::count_if(boxes.shown.begin(), boxes.shown.end(),
                                     [](const auto& box) { return box.text == "No Packet Encryption !!!"; });
  EXPECT_EQ(shown, 1u);
  for (BlockedCharInfo& b : g_session.m_blockedChars) b = BlockedCharInfo{};
}

// A character server that sends a notice at every poll while the player only looks at the character choice,
// now the same one again, now a new one: a few boxes, each once, however long it goes on.
TEST_F(LoginWindowsTest, ACharacterServerSendingANoticeEveryPollShowsOnlyAFewBoxes) {
  StartServers(1);
  TimeLeftNamesItsMinutes();
  constexpr uint32_t kNotices = 10, kMarker = 150000;
  uint32_t sent = 0;
  RunLogin(kLoginWindow, [&](int) {
    if (AnswerBox()) return true;
    if (!ReachCharacterSelect()) return true;
    // Each notice goes once the one before has been read (the marker after it arrived): one a poll.
    if (sent > 0 && g_session.m_blockedChars[0].m_gid != kMarker + sent) {
      servers.character.Wait(5);
      return true;
    }
    if (sent == kNotices) return false;
    // 100, 101, 100, 101, then new numbers.
    servers.character.Script(testserver::reply::TimeLeft(100 + (sent < 4 ? sent % 2 : sent), 0));
    ++sent;
    servers.character.Script(testserver::reply::Blocked({{kMarker + sent, "2099-12-31"}}));
    return true;
  });
  EXPECT_EQ(sent, kNotices);
  EXPECT_EQ(boxTexts.size(), CLoginProtocol::kMaxWindowBoxesPerRequest);
  std::vector<std::string> distinct = boxTexts;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "a box shown twice";
  for (BlockedCharInfo& b : g_session.m_blockedChars) b = BlockedCharInfo{};
}

// A server that answers every zone entry with a notice and another zone address pointing at itself makes the
// client reconnect again and again: a reconnect the server asks for is no request of the player's, so the
// notices show a few boxes in all, however long it goes on.
TEST_F(LoginWindowsTest, AServerSendingTheClientBackToItselfWithANoticeEachTimeShowsOnlyAFewBoxes) {
  StartServers(1);
  TimeLeftNamesItsMinutes();
  testserver::TestServer looping;
  ASSERT_TRUE(looping.Listen());
  const uint8_t loopback[4] = {127, 0, 0, 1};
  constexpr int kReconnects = 10;
  int reconnects = 0;
  bool started = false;
  RunLogin(kLoginWindow, [&](int) {
    if (AnswerBox()) return true;
    if (!started) {
      if (!ReachCharacterSelect()) return true;
      // The character server sends the client on to the looping server unasked.
      servers.character.Script(testserver::reply::TimeLeft(100, 0));
      servers.character.Script(
          testserver::reply::ZoneServer(150001, "sample_port.gat", loopback, looping.Port()));
      started = true;
      return true;
    }
    if (!looping.Accept(0)) return reconnects < kReconnects;
    testserver::ClientPacket entry;
    if (!looping.ReadPacket(entry, 5000) || entry.id != 0x0436) return false;
    ++reconnects;
    looping.Send(testserver::reply::TimeLeft(200 + static_cast<uint32_t>(reconnects), 0));
    looping.Send(testserver::reply::ZoneServer(150001, "sample_port.gat", loopback, looping.Port()));
    return reconnects < kReconnects;
  });
  EXPECT_EQ(reconnects, kReconnects);
  EXPECT_LE(boxTexts.size(), CLoginProtocol::kMaxWindowBoxesPerRequest) << "a box per reconnect";
  EXPECT_FALSE(boxTexts.empty());
}

TEST_F(LoginWindowsTest, TheKoreanServiceRefusesToEnterFromAnExtendedList) {
  StartServers(2);
  {
    std::lock_guard<std::mutex> hold(servers.store->lock);
    servers.store->chars[1].slot = 10;  // past the nine standard slots
  }
  char xml[1024];
  std::snprintf(xml, sizeof xml,
                "<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype>"
                "<connection><display>Korea</display><address>127.0.0.1</address><port>%u</port>"
                "<version>7</version><langtype>0</langtype></connection></clientinfo>",
                servers.account.Port());
  dir.Write("data/sclientinfo.xml", xml);
  ResetClientInfo();
  LoadClientInfo("sclientinfo.xml");
  InitMsgStringTable();
  std::string refusal = MsgStr(1429);
  refusal.replace(refusal.find("%d"), 2, "9");
  // The Korean service's account server is built in: the flow starts at the character server, with what the
  // account server would have handed out.
  g_session.m_accountId = testserver::kSampleAccountId;
  g_session.m_loginId1 = static_cast<int32_t>(testserver::kSampleLoginId1);
  g_session.m_loginId2 = static_cast<int32_t>(testserver::kSampleLoginId2);
  g_session.SetSex(testserver::kSampleSex);
  g_charServerAddr = ServerAddr{};
  std::snprintf(g_charServerAddr.ip, sizeof g_charServerAddr.ip, "127.0.0.1");
  g_charServerAddr.port = servers.character.Port();
  int pages = 0;
  bool extended = false, asked = false;
  RunLogin(kLoginCharServer, [&](int) {
    if (AnswerBox()) return true;
    auto* w = Open<UISelectCharWnd>();
    if (!w || Mode()->GetSubMode() != kLoginCharSelect) return true;
    pages = w->GetPageCount();
    extended = w->IsExtended();

    if (!asked) asked = ClickControl(w, ID_OK);
    return !Seen(refusal);
  });
  EXPECT_EQ(pages, 4);
  EXPECT_TRUE(extended);
  EXPECT_TRUE(Seen(refusal));
  EXPECT_TRUE(Requests(servers.character, 0x0066).empty());
}

}  // namespace
}  // namespace logintest
