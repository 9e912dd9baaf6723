// The login mode end to end: the real frame loop, windows and protocol against the account, character and
// zone servers on their own ports, driven by scripted mouse and keys.
#include "CharacterArt.h"
#include "LoginModeFixture.h"
#include "app/MsgStr.h"
#include "net/LoginProtocol.h"
#include "platform/Clock.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIListBox.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/UIStaticText.h"
#include "ui/windows/UIEmailInputWnd.h"
#include "ui/windows/UILoginWnd.h"
#include "ui/windows/UIMakeCharWnd.h"
#include "ui/windows/UISelectCharWnd.h"
#include "ui/windows/UISelectServerWnd.h"

#include <atomic>
#include <cstdlib>

namespace logintest {
namespace {

// Returns the first match as a pointer into the list, so the caller must keep the list in a
// variable for as long as it uses the result.
const testserver::ClientPacket* Find(const std::vector<testserver::ClientPacket>& list, uint16_t id) {
  for (const auto& p : list)
    if (p.id == id) return &p;
  return nullptr;
}

// The script is a state machine called once per frame. A phase waits until its window is there and
// ready, queues input, and moves on to the next phase; if the window is not there yet, the frame
// passes and the phase is tried again. Values that vanish with their windows, such as names and
// pixels, are copied out during the run and checked after it, together with the packets the
// servers recorded.
TEST_F(LoginModeTest, WholeFlowFromServiceListToTheZoneDrivenByMouseAndKeys) {
  StartServers(2);
  enum Phase {
    Service,
    Account,
    Password,
    Connect,
    Servers,
    Select,
    Make,
    Made,
    DeleteAsk,
    Email,
    Countdown,
    Enter,
    Zone
  };
  int phase = Service;
  // Frames to let pass so that queued input takes effect. With wait = 3 the next three calls
  // return at once and the phase runs on the fourth.
  int wait = 0;
  std::string firstName, madeName;
  uint32_t framePixel = 0;
  std::vector<uint32_t> slotPixels, previewPixels;
  // A server clock far from the client's: the zone entry carries the client's.
  g_session.SetServerTime(0x40000000);
  // Lower bound for the client time carried by the zone entry, checked at the end.
  const uint32_t startTime = plat::TimeMs();
  RunLogin(
      2,
      [&](int) {
        CLoginMode* mode = Mode();
        // Tested before the phases, because they use mode without a null check and the login mode
        // is no longer the current one here.
        if (g_modeMgr.GetModeType() == 1) return false;
        if (wait > 0) {
          --wait;
          return true;
        }
        UIWindow* modal = g_windowMgr.GetModalBox();
        switch (phase) {
          case Service:
            // The count is part of the condition because the window can be open before its row is
            // there; the one row is the connection written by StartServers.
            if (auto* w = Open<UISelectServerWnd>(); w && w->GetList()->GetCount() == 1) {
              EXPECT_EQ(w->GetList()->m_rows[0], "Loopback");
              ClickControl(w, ID_OK);
              phase = Account;
            }
            break;
          case Account:
            if (auto* w = Open<UILoginWnd>()) {
              Type("tester1");
              int x = 0, y = 0;
              w->GetPasswordEdit()->GetAbsPos(x, y);
              // The click moves the focus from the account box to the password box. The three
              // frames of waiting let press and release through before the password is typed;
              // otherwise its characters could land in the account box.
              ClickAt(x + 10, y + 8);
              phase = Password, wait = 3;
            }
            break;
          case Password:
            Type("secret12");
            phase = Connect, wait = 2;
            break;
          case Connect:
            if (auto* w = Open<UILoginWnd>()) {
              EXPECT_STREQ(w->GetAccountEdit()->GetText(), "tester1");
              EXPECT_STREQ(w->GetPasswordEdit()->GetText(), "secret12");
              Key(plat::VK_RETURN);
              phase = Servers;
            }
            break;
          case Servers:
            // The service list and the server list use the same window class, so the sub-mode
            // tells that this is the list sent by the account server.
            if (auto* w = Open<UISelectServerWnd>();
                w && mode->GetSubMode() == kLoginServerList && w->GetList()->GetCount() == 1) {
              // rfind with position 0 returns 0 just when the row begins with "Sample"; what
              // follows the name is left open.
              EXPECT_EQ(w->GetList()->m_rows[0].rfind("Sample", 0), 0u) << w->GetList()->m_rows[0];
              ClickControl(w, ID_OK);
              phase = Select;
            }
            break;
          case Select:
            if (auto* w = Open<UISelectCharWnd>()) {
              firstName = w->GetLabel(0)->GetFullText();
              // Draws the window now, so that the pixels read next belong to its present state.
              w->DoDraw(1);
              framePixel = w->GetPixelRef(56, 40);
              // Slot 0's character from its sprites: tunic under the anchor (124, 157), the head above it.
              slotPixels = {w->GetPixelRef(124, 135), w->GetPixelRef(124, 104),
                            w->GetPixelRef(124 + 163, 135), w->GetPixelRef(124 + 2 * 163, 135)};
              int x = 0, y = 0;
              // StartServers(2) fills slots 0 and 1, so frame 2 is the first empty one.
              FrameCentre(w, 2, &x, &y);
              ClickAt(x, y);
              phase = Make, wait = 3;
            }
            break;
          case Make:
            if (auto* w = Open<UISelectCharWnd>(); w && !modal) {
              // An empty slot offers control 137, which leads to the make window, and hides OK.
              // The missing modal in the condition matters too, since an open box would take the
              // click.
              EXPECT_EQ(w->GetSelectedSlot(), 2);
              EXPECT_TRUE(w->IsShown(137));
              EXPECT_FALSE(w->IsShown(ID_OK));
              ClickControl(w, 137);
              phase = Made;
            }
            break;
          case Made:
            if (auto* w = Open<UIMakeCharWnd>()) {
              w->DoDraw(1);
              previewPixels = {w->GetPixelRef(95, 191), w->GetPixelRef(95, 160)};
              Type("Newbie");
              ClickControl(w, 139);  // STR up, INT down
              phase = DeleteAsk;
              wait = 3;
              madeName = "Newbie";
            }
            break;
          case DeleteAsk:
            if (auto* w = Open<UIMakeCharWnd>()) {
              // One click on control 139 moves a single point: stats[0] goes from 5 to 6 and
              // stats[3] from 5 to 4, so the sum stays 30.
              EXPECT_EQ(w->GetRecord().stats[0], 6);
              EXPECT_EQ(w->GetRecord().stats[3], 4);
              ClickControl(w, ID_OK);
              phase = Email;
              break;
            }
            break;
          case Email:
            // Back on the select window with the new character: delete the second one. (The window is
            // made anew; its block may be the old one's, so the made character tells that it is back.)
            if (const auto* made =
                    reinterpret_cast<const CharacterInfo*>(mode->SendMsg(MM_GET_CHAR_BY_SLOT, 2, 0, 0));
                !made) {
              break;
            } else if (auto* w = Open<UISelectCharWnd>();
                       w && !Open<UIMakeCharWnd>() && mode->GetSubMode() == kLoginCharSelect && !modal) {
              // The lookup returns the record's address as an integer, or 0 while slot 2 is empty,
              // so reaching this point means the server's new character has arrived.
              EXPECT_EQ(std::string(made->name), madeName);
              int x = 0, y = 0;
              FrameCentre(w, 1, &x, &y);
              ClickAt(x, y);
              phase = Countdown, wait = 3;
            }
            break;
          case Countdown:
            // Runs several times, with the open modal deciding the action. Without one, control
            // 145 asks for the deletion, again every fourth frame until a box opens. The question
            // is answered with yes, and the e-mail window is filled in one frame and confirmed in
            // a later one. Any other box, such as the countdown, is left to close by itself.
            if (!modal) {
              if (auto* w = Open<UISelectCharWnd>()) ClickControl(w, 145);
              wait = 3;
            } else if (ModalText() == MsgStr(19)) {
              ClickControl(modal, ID_YES);
            } else if (auto* email = dynamic_cast<UIEmailInputWnd*>(modal)) {
              // The confirmation the character server checks: typed, then OK.
              if (email->GetEdit()->GetTextLen() == 0) {
                Type("tester@example.org");
              } else {
                ClickControl(modal, ID_OK);
                phase = Enter;
              }
            }
            break;
          case Enter:
            // The select window again once the server has taken the second character away.
            if (auto* w = Open<UISelectCharWnd>(); w && !modal && mode->GetSubMode() == kLoginCharSelect &&
                                                   mode->SendMsg(MM_GET_CHAR_BY_SLOT, 1, 0, 0) == 0) {
              // Slot 1 is empty by now, so the remaining character in slot 0 is chosen for
              // entering the zone.
              int x = 0, y = 0;
              FrameCentre(w, 0, &x, &y);
              ClickAt(x, y);
              phase = Zone, wait = 3;
            }
            break;
          case Zone:
            if (auto* w = Open<UISelectCharWnd>(); w && !modal) {
              // Pressed again after ten frames if the select window is still open; the run ends at
              // the top of the script once the mode type is 1.
              ClickControl(w, ID_OK);
              wait = 10;
            }
            break;
        }
        return true;
      },
      20000);

  // A run stopped by the frame limit only records a failure and returns, so this stops the test
  // before it checks data that was never gathered.
  ASSERT_EQ(phase, Zone);
  EXPECT_EQ(g_modeMgr.GetModeType(), 1);
  EXPECT_EQ(std::string(g_modeMgr.GetWorldName()), std::string(testserver::kSampleMap) + ".rsw");
  EXPECT_EQ(firstName, "Sample1");
  EXPECT_EQ(framePixel, 0x00CE977Cu) << "the selected slot's frame is drawn";
  // Palette colours pass through 5 bits a channel.
  auto near = [](uint32_t ref, uint32_t rgb) {
    // Reorders 0xRRGGBB into the surface's layout with red in the low byte: 0x112233 becomes
    // 0x332211.
    const uint32_t want = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
    // Five bits a channel drop the low three, a loss of up to 7: 0xC7 (199) comes back as 0xC0
    // (192). A difference of 8 still passes.
    for (int s = 0; s < 24; s += 8)
      if (std::abs(static_cast<int>(ref >> s & 255) - static_cast<int>(want >> s & 255)) > 8) return false;
    return true;
  };
  // Guards the indexing below: the vector stays empty if the select phase never ran. The order is
  // tunic and head of slot 0, then the tunic position in slots 1 and 2.
  ASSERT_EQ(slotPixels.size(), 4u);
  EXPECT_TRUE(near(slotPixels[0], loginart::kTunicColor)) << std::hex << slotPixels[0];
  EXPECT_TRUE(near(slotPixels[1], loginart::kSkinColor)) << std::hex << slotPixels[1];
  EXPECT_TRUE(near(slotPixels[2], loginart::kTunicColor)) << "the second character";
  EXPECT_FALSE(near(slotPixels[3], loginart::kTunicColor)) << "the third slot is empty";
  ASSERT_EQ(previewPixels.size(), 2u);
  EXPECT_TRUE(near(previewPixels[0], loginart::kTunicColor)) << std::hex << previewPixels[0];
  EXPECT_TRUE(near(previewPixels[1], loginart::kSkinColor)) << std::hex << previewPixels[1];
  // The countdown box was shown before the deletion went through; no phase clicks it, so it is
  // found in the recorded texts.
  EXPECT_NE(std::find(boxTexts.begin(), boxTexts.end(), MsgStr(296)), boxTexts.end());

  // What each server received, field by field.
  const auto account = servers.account.ReceivedCopy();
  const auto* login = Find(account, 0x0064);
  ASSERT_NE(login, nullptr);
  // Offsets count from the packet id, which takes bytes 0 and 1. The 7 is the version written into
  // the client configuration, and the two texts fill 24 bytes each, from 6 to 29 and from 30 to
  // 53.
  EXPECT_EQ(login->U32(2), 7u);
  EXPECT_EQ(login->Text(6, 24), "tester1");
  EXPECT_EQ(login->Text(30, 24), "secret12");
  EXPECT_EQ(login->U8(54), GetClientTypeCode(g_serverType, g_serviceType));

  const auto chars = servers.character.ReceivedCopy();
  const auto* charLogin = Find(chars, 0x0065);
  ASSERT_NE(charLogin, nullptr);
  // The account id, both login ids and the sex are values the client can know just from the
  // account server's answer, so these checks prove that it hands them on.
  EXPECT_EQ(charLogin->U32(2), testserver::kSampleAccountId);
  EXPECT_EQ(charLogin->U32(6), testserver::kSampleLoginId1);
  EXPECT_EQ(charLogin->U32(10), testserver::kSampleLoginId2);
  EXPECT_EQ(charLogin->U8(16), testserver::kSampleSex);
  const auto* make = Find(chars, 0x0067);
  ASSERT_NE(make, nullptr);
  EXPECT_EQ(make->Text(2, 24), "Newbie");
  // The six stats as the make window showed them after the one click, followed by the slot number,
  // 2.
  EXPECT_EQ(make->Raw(26, 6), (std::vector<uint8_t>{6, 5, 5, 4, 5, 5}));
  EXPECT_EQ(make->U8(32), 2u);
  EXPECT_EQ(make->U16(33), 0u);
  EXPECT_EQ(make->U16(35), 1u);
  const auto* del = Find(chars, 0x0068);
  ASSERT_NE(del, nullptr);
  // The second character's id; the first one's, 150000, is expected in the zone entry below.
  EXPECT_EQ(del->U32(2), 150001u);
  EXPECT_EQ(del->Text(6, 40), "tester@example.org");
  const auto* select = Find(chars, 0x0066);
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->U8(2), 0u);

  const auto zone = servers.zone.ReceivedCopy();
  const auto* enter = Find(zone, 0x0436);
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(enter->U32(2), testserver::kSampleAccountId);
  EXPECT_EQ(enter->U32(6), 150000u);
  EXPECT_EQ(enter->U32(10), testserver::kSampleLoginId1);
  EXPECT_EQ(enter->U8(18), testserver::kSampleSex);
  // The time must lie between the start of the test and now. The server time set before the run is
  // there to make a mix-up of the two clocks show.
  EXPECT_GE(enter->U32(14), startTime);
  EXPECT_LE(enter->U32(14), plat::TimeMs()) << "the client's clock, not the server clock estimate";
  EXPECT_EQ(Find(account, 0x0436), nullptr) << "the zone entry goes to the zone server only";
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

// One row of the table: a fault, the box it must bring up and the place where the flow must come
// to rest. With neither make nor remove set, the script presses OK on the select window and goes
// on towards the zone. Setting both would act like make alone, as it is tested first.
struct RefusalCase {
  const char* name;
  testserver::Faults faults;
  int box;       // message id of the box the player sees
  int endState;  // sub-state the mode settles in
  bool make;     // goes on to make a character in slot 2
  bool remove;   // goes on to delete the character in slot 1
  int waitIn;    // a silent server: the sub-state whose time-out is skipped (-1 none)
};

// Starts from the default faults, so a case differs from a healthy server just by what its
// function sets. The parameter is a plain function pointer, so a lambda passed here cannot
// capture.
testserver::Faults Fault(void (*set)(testserver::Faults&)) {
  testserver::Faults f;
  set(f);
  return f;
}

class LoginRefusalTest : public LoginModeTest, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  void SetUp() override {
    LoginModeTest::SetUp();
    plat::SetClock(&clock);
    // Every message string names its id, so a box tells which message it shows.
    std::string table;
    // Entry 267 is written as "m267#". The '#' ends the entry and is not part of the shown text,
    // which is why the test compares with "m267".
    for (int i = 0; i < 1548; ++i) table += "m" + std::to_string(i) + "#\n";
    dir.Write("data/msgStringTable.txt", table);
  }
  void TearDown() override {
    // The base class waits for music fades that sleep on this clock, so it has to finish before
    // the clock is taken away.
    LoginModeTest::TearDown();
    plat::SetClock(nullptr);
  }
  SkippingClock clock;
};

// Starts at sub-state 3 and handles one thing per frame: an open box first, then the check for the
// end, then the input for the present sub-state. The case passes if the expected box was seen and
// the mode then came to rest in endState.
TEST_P(LoginRefusalTest, ShowsItsMessageAndLeadsWhereTheFlowGoesOn) {
  const RefusalCase& c = GetParam();
  StartServers(2, c.faults);
  InitMsgStringTable();
  const std::string expected = "m" + std::to_string(c.box);
  bool typed = false, asked = false, seen = false;
  // skipAt and makeClickAt hold frame numbers, with -1 for not yet. finalState stays -1 unless the
  // flow settles, so a run that ends in another way fails the last check.
  int skipAt = -1, settle = 0, finalState = -1, makeClickAt = -1;
  RunLogin(
      3,
      [&](int frame) {
        CLoginMode* mode = Mode();
        if (!mode) return false;
        if (UIWindow* modal = g_windowMgr.GetModalBox()) {
          const std::string text = ModalText();
          if (text == expected) seen = true;
          // The attempts sit in the condition on purpose: OK is tried first, then yes, then the
          // Return key, each just when the one before found no control. A box that begins with
          // message 296, the countdown, is left alone so that the deletion goes on.
          if (text.rfind(MsgStr(296), 0) != 0 && !ClickControl(modal, ID_OK) && !ClickControl(modal, ID_YES))
            Key(plat::VK_RETURN);
          return true;
        }
        const int s = mode->GetSubMode();
        // The next sub-state must be -1, meaning that no change is pending, and the condition has
        // to hold in six frames, so a state that is merely passed through is not taken for the
        // end.
        if (seen && s == c.endState && mode->GetNextSubMode() == -1 && ++settle > 5) {
          finalState = s;
          return false;
        }
        if (s == c.waitIn) {
          if (skipAt < 0) skipAt = frame;
          // The equality makes the clock jump a single time, 20 frames after the waiting began,
          // and by one second more than the time-out.
          if (frame == skipAt + 20) clock.Skip(CLoginMode::kConnectTimeoutMs + 1000);
        }
        // After the expected box no further input is given, so the mode comes to rest without a
        // second login or request.
        if (seen) return true;
        if (auto* w = Open<UILoginWnd>(); w && !typed && s == kLoginWindow) {
          Type("tester1");
          // Set directly, which spares the click and the waiting for focus that typing would need;
          // the account name still arrives as key messages.
          w->GetPasswordEdit()->SetText("secret12");
          Key(plat::VK_RETURN);
          typed = true;
        } else if (auto* list = Open<UISelectServerWnd>(); list && s == kLoginServerList) {
          ClickControl(list, ID_OK);
        } else if (auto* select = Open<UISelectCharWnd>(); select && s == kLoginCharSelect && !asked) {
          int x = 0, y = 0;
          if (c.make) {
            FrameCentre(select, 2, &x, &y);
            // Selecting and pressing take separate frames: the frame is clicked until the window
            // reports slot 2, and then the button. asked keeps the script from starting over when
            // a refusal leads back to this window.
            if (select->GetSelectedSlot() != 2)
              ClickAt(x, y);
            else
              ClickControl(select, 137), asked = true;
          } else if (c.remove) {
            FrameCentre(select, 1, &x, &y);
            if (select->GetSelectedSlot() != 1)
              ClickAt(x, y);
            else
              ClickControl(select, 145), asked = true;
          } else {
            ClickControl(select, ID_OK);
            asked = true;
          }
        } else if (auto* make = Open<UIMakeCharWnd>(); make && s == kLoginCharMake) {
          // A click that lands while the window is still settling is tried again until the answer comes.
          if (make->GetNameEdit()->GetTextLen() == 0) make->GetNameEdit()->SetText("Taken1");
          // A click at frame 200 is repeated at frame 260 at the earliest, which leaves the server
          // time to answer.
          if (makeClickAt < 0 || frame >= makeClickAt + 60) {
            ClickControl(make, ID_OK);
            makeClickAt = frame;
          }
        }
        return true;
      },
      4000);
  EXPECT_TRUE(seen) << c.name << ": no box " << expected;
  EXPECT_EQ(finalState, c.endState) << c.name;
}

// The last two rows expect the same box, 1, and differ in the request left unanswered: 0x0064 is
// the account login and 0x0436 the zone entry. Their waitIn names the sub-state in which the clock
// is moved on. ClosedMidFlow drops the connection on 0x0066, the choice of a character.
const RefusalCase kRefusals[] = {
    {"WrongPassword", Fault([](testserver::Faults& f) { f.loginRefusal = 1; }), 267, kLoginWindow, false,
     false, -1},
    {"BlockedAccount", Fault([](testserver::Faults& f) { f.loginRefusal = 4; }), 266, kLoginWindow, false,
     false, -1},
    {"ServerClosed", Fault([](testserver::Faults& f) { f.loginNotice = 1; }), 4, kLoginWindow, false, false,
     -1},
    {"CharServerRefuses", Fault([](testserver::Faults& f) { f.charRefusal = 0; }), 9, kLoginWindow, false,
     false, -1},
    {"NameTaken", Fault([](testserver::Faults& f) { f.makeRefusal = 0; }), 10, kLoginCharSelect, true, false,
     -1},
    {"DeleteRefused", Fault([](testserver::Faults& f) { f.deleteRefusal = 1; }), 1356, kLoginCharSelect,
     false, true, -1},
    {"ZoneRefuses", Fault([](testserver::Faults& f) { f.zoneRefusal = 1; }), 9, kLoginWindow, false, false,
     -1},
    {"ClosedMidFlow", Fault([](testserver::Faults& f) { f.closeOn = 0x0066; }), 2, kLoginWindow, false, false,
     -1},
    {"AccountNeverAnswers", Fault([](testserver::Faults& f) { f.silentOn = 0x0064; }), 1, kLoginWindow, false,
     false, kLoginAccountServer},
    {"ZoneNeverAnswers", Fault([](testserver::Faults& f) { f.silentOn = 0x0436; }), 1, kLoginWindow, false,
     false, kLoginZoneServer},
};

INSTANTIATE_TEST_SUITE_P(Paths, LoginRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& i) {
                           // The name becomes the end of the test's name, so it must be unique in
                           // the table and made of letters and digits.
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace logintest
