// The login mode end to end: the real frame loop, windows and protocol against the account, character and
// zone servers on their own ports, driven by scripted mouse and keys.
#include "LoginModeFixture.h"
#include "app/MsgStr.h"
#include "net/LoginProtocol.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIListBox.h"
#include "ui/UIStaticText.h"
#include "ui/windows/UILoginWnd.h"
#include "ui/windows/UIMakeCharWnd.h"
#include "ui/windows/UISelectCharWnd.h"
#include "ui/windows/UISelectServerWnd.h"

namespace logintest {
namespace {

constexpr int kFrameCommand = UISelectCharWnd::kFrameCommand;

// The absolute centre of selection frame i of the character select window.
void FrameCentre(UIWindow* w, int i, int* x, int* y) {
  int wx = 0, wy = 0;
  w->GetAbsPos(wx, wy);
  *x = wx + 56 + 163 * i + 20, *y = wy + 40 + 20;
}

// The open window of a class (the manager does not keep the windows made anew at each request).
template <class T>
T* Open() {
  for (UIWindow* w : g_windowMgr.GetWindows())
    if (auto* t = dynamic_cast<T*>(w); t && g_windowMgr.IsInList(w)) return t;
  return nullptr;
}

const testserver::ClientPacket* Find(const std::vector<testserver::ClientPacket>& list, uint16_t id) {
  for (const auto& p : list)
    if (p.id == id) return &p;
  return nullptr;
}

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
  int wait = 0;
  UIWindow* lastSelect = nullptr;
  std::string firstName, madeName;
  uint32_t framePixel = 0;
  RunLogin(
      2,
      [&](int) {
        CLoginMode* mode = Mode();
        if (g_modeMgr.GetModeType() == 1) return false;
        if (wait > 0) {
          --wait;
          return true;
        }
        UIWindow* modal = g_windowMgr.GetModalBox();
        switch (phase) {
          case Service:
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
            if (auto* w = Open<UISelectServerWnd>();
                w && mode->GetSubMode() == kLoginServerList && w->GetList()->GetCount() == 1) {
              EXPECT_EQ(w->GetList()->m_rows[0].rfind("Sample", 0), 0u) << w->GetList()->m_rows[0];
              ClickControl(w, ID_OK);
              phase = Select;
            }
            break;
          case Select:
            if (auto* w = Open<UISelectCharWnd>()) {
              lastSelect = w;
              firstName = w->GetLabel(0)->GetFullText();
              w->DoDraw(1);
              framePixel = w->GetPixelRef(56, 40);
              int x = 0, y = 0;
              FrameCentre(w, 2, &x, &y);
              ClickAt(x, y);
              phase = Make, wait = 3;
            }
            break;
          case Make:
            if (auto* w = Open<UISelectCharWnd>(); w && !modal) {
              EXPECT_EQ(w->GetSelectedSlot(), 2);
              EXPECT_TRUE(w->IsShown(137));
              EXPECT_FALSE(w->IsShown(ID_OK));
              ClickControl(w, 137);
              phase = Made;
            }
            break;
          case Made:
            if (auto* w = Open<UIMakeCharWnd>()) {
              Type("Newbie");
              ClickControl(w, 139);  // STR up, INT down
              phase = DeleteAsk;
              wait = 3;
              madeName = "Newbie";
            }
            break;
          case DeleteAsk:
            if (auto* w = Open<UIMakeCharWnd>()) {
              EXPECT_EQ(w->GetRecord().stats[0], 6);
              EXPECT_EQ(w->GetRecord().stats[3], 4);
              ClickControl(w, ID_OK);
              phase = Email;
              break;
            }
            break;
          case Email:
            // Back on the select window with the new character: delete the second one.
            if (auto* w = Open<UISelectCharWnd>();
                w && w != lastSelect && mode->GetSubMode() == kLoginCharSelect && !modal) {
              const auto* made =
                  reinterpret_cast<const CharacterInfo*>(mode->SendMsg(MM_GET_CHAR_BY_SLOT, 2, 0, 0));
              EXPECT_TRUE(made && std::string(made->name) == madeName);
              lastSelect = w;
              int x = 0, y = 0;
              FrameCentre(w, 1, &x, &y);
              ClickAt(x, y);
              phase = Countdown, wait = 3;
            }
            break;
          case Countdown:
            if (!modal) {
              if (auto* w = Open<UISelectCharWnd>()) ClickControl(w, 145);
              wait = 3;
            } else if (ModalText() == MsgStr(19)) {
              ClickControl(modal, ID_YES);
            } else if (ModalText() == "E-mail") {
              ClickControl(modal, ID_YES);
              phase = Enter;
            }
            break;
          case Enter:
            if (auto* w = Open<UISelectCharWnd>();
                w && w != lastSelect && !modal && mode->GetSubMode() == kLoginCharSelect) {
              EXPECT_EQ(mode->SendMsg(MM_GET_CHAR_BY_SLOT, 1, 0, 0), 0);
              int x = 0, y = 0;
              FrameCentre(w, 0, &x, &y);
              ClickAt(x, y);
              phase = Zone, wait = 3;
            }
            break;
          case Zone:
            if (auto* w = Open<UISelectCharWnd>(); w && !modal) {
              ClickControl(w, ID_OK);
              wait = 10;
            }
            break;
        }
        return true;
      },
      20000);

  ASSERT_EQ(phase, Zone);
  EXPECT_EQ(g_modeMgr.GetModeType(), 1);
  EXPECT_STREQ(g_modeMgr.GetWorldName(), "prontera.rsw");
  EXPECT_EQ(firstName, "Sample1");
  EXPECT_EQ(framePixel, 0x00CE977Cu) << "the selected slot's frame is drawn";
  EXPECT_NE(std::find(boxTexts.begin(), boxTexts.end(), MsgStr(296)), boxTexts.end());

  // What each server received, field by field.
  const auto account = servers.account.ReceivedCopy();
  const auto* login = Find(account, 0x0064);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->U32(2), 7u);
  EXPECT_EQ(login->Text(6, 24), "tester1");
  EXPECT_EQ(login->Text(30, 24), "secret12");
  EXPECT_EQ(login->U8(54), GetClientTypeCode(g_serverType, g_serviceType));

  const auto chars = servers.character.ReceivedCopy();
  const auto* charLogin = Find(chars, 0x0065);
  ASSERT_NE(charLogin, nullptr);
  EXPECT_EQ(charLogin->U32(2), testserver::kSampleAccountId);
  EXPECT_EQ(charLogin->U32(6), testserver::kSampleLoginId1);
  EXPECT_EQ(charLogin->U32(10), testserver::kSampleLoginId2);
  EXPECT_EQ(charLogin->U8(16), testserver::kSampleSex);
  const auto* make = Find(chars, 0x0067);
  ASSERT_NE(make, nullptr);
  EXPECT_EQ(make->Text(2, 24), "Newbie");
  EXPECT_EQ(make->Raw(26, 6), (std::vector<uint8_t>{6, 5, 5, 4, 5, 5}));
  EXPECT_EQ(make->U8(32), 2u);
  EXPECT_EQ(make->U16(33), 0u);
  EXPECT_EQ(make->U16(35), 1u);
  const auto* del = Find(chars, 0x0068);
  ASSERT_NE(del, nullptr);
  EXPECT_EQ(del->U32(2), 150001u);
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
  EXPECT_EQ(Find(account, 0x0436), nullptr) << "the zone entry goes to the zone server only";
}

}  // namespace
}  // namespace logintest
