// The party's three sharing rules (window 53): the form that founds a party with its item rules, and in a
// party the rules as the server reported them, the experience rule changeable by the leader.
#include "ui/windows/social/UIPartySettingWnd.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "session/SocialState.h"
#include "ui/UIButtons.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <string>

namespace {

constexpr int ID_RADIO = 149;
constexpr int kTitleMsg = 291, kExpMsg = 292, kPickupMsg = 293, kShareMsg = 738, kLeaderOnlyMsg = 294;
constexpr int kExpCaptions[2] = {287, 288}, kPickupCaptions[2] = {289, 290}, kShareCaptions[2] = {739, 740};
constexpr uint32_t kLeaderOnlyColor = 0xFFFF64;
// A line of the party's settings: a party member's status kind (9) would keep it out of the normal tab, and
// the member who clicked would read nothing.
constexpr int kLeaderOnlyKind = 11;
constexpr uint32_t kDisabledColor = 0xB5B5B5;

// A rule's radio. A grey one takes no choice, but a press on it still reaches the window, which tells a
// member who does not lead why nothing changes.
class UIPartyRuleRadio : public UIRadioButton {
 public:
  void OnLBtnDown(int, int) override {
    if (m_parent) m_parent->SendMsg(this, UM_COMMAND, m_id, 0, 0, 0);
  }
};

UIRadioButton* AddRadio(UIWindow* parent, int x, int y, int captionMsg, int state, bool enabled) {
  auto* radio = new UIPartyRuleRadio();
  radio->Create(160, g_serviceType == 12 ? 17 : 12);
  radio->Move(x, y);
  radio->SetText(MsgStr(captionMsg));
  radio->m_enabled = enabled ? 1 : 0;
  radio->SendMsg(nullptr, UM_SETSTATE, state, 0, 0, 0);
  parent->AddChild(radio);
  return radio;
}

}  // namespace

void UIPartySettingWnd::OnCreate(int w, int h) {
  const bool party = h == kPartyHeight;
  m_top = party ? 70 : 5;
  // A refused change (2) shows as each his own.
  m_expChoice = g_socialState.m_partyExpShare == 1 ? 1 : 0;
  m_pickupChoice = g_socialState.m_partyItemPickupShare ? 1 : 0;
  m_shareChoice = g_socialState.m_partyItemShare ? 1 : 0;
  const bool leader = g_session.m_isPartyLeader != 0;
  const bool noMembers = g_session.GetPartyMemberCount() == 0;
  if (party)
    for (int i = 0; i < 2; ++i)
      m_exp[i] = AddRadio(this, 20, 42 + 20 * i, kExpCaptions[i], m_expChoice == i, leader);
  for (int i = 0; i < 2; ++i)
    m_pickup[i] = AddRadio(this, 20, m_top + 37 + 20 * i, kPickupCaptions[i], m_pickupChoice == i, noMembers);
  for (int i = 0; i < 2; ++i)
    m_share[i] = AddRadio(this, 20, m_top + 102 + 20 * i, kShareCaptions[i], m_shareChoice == i, noMembers);
  const std::string folder = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, folder + "btn_ok", w - 92, h - 24, ID_OK);
  AddBitmapButton(this, folder + "btn_cancel", w - 46, h - 24, ID_CANCEL);
  UIBitmapButton* close = AddOnePictureButton(
      this, plat::Cp949("유저인터페이스\\basic_interface\\sys_close_off.bmp"), w - 14, 3, ID_CLOSE);
  close->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 1);
  close->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 2);
  close->SetToolTip("Alt+P");
  SetDefaultCommands(ID_OK, ID_DEFAULT);
}

void UIPartySettingWnd::OnDraw() {
  // The whole frame: the title bar, the body under it and the button bar that OK and CANCEL stand on.
  ClearSurface(kUIColorKey);
  const int title = DrawTitleBar(0, MsgStr(kTitleMsg));
  DrawBgBitmap(title > 0 ? title : 17, nullptr);
  DrawButtonBar(0);
  if (InParty()) DrawText(10, 22, MsgStr(kExpMsg), 0, 0, 12, 0);
  DrawText(10, m_top + 17, MsgStr(kPickupMsg), 0, 0, 12, 0);
  DrawText(10, m_top + 82, MsgStr(kShareMsg), 0, 0, 12, 0);
  (void)kDisabledColor;  // the radios draw their own disabled captions
}

void UIPartySettingWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
}

void UIPartySettingWnd::StoreInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x, m_wndInfo->y = m_y, m_wndInfo->w = m_w, m_wndInfo->h = m_h;
}

void UIPartySettingWnd::SetStates() {
  auto set = [this](UIRadioButton* const(&pair)[2], int choice) {
    for (int i = 0; i < 2; ++i)
      if (pair[i]) pair[i]->SendMsg(this, UM_SETSTATE, choice == i ? 1 : 0, 0, 0, 0);
  };
  set(m_exp, m_expChoice);
  set(m_pickup, m_pickupChoice);
  set(m_share, m_shareChoice);
}

void UIPartySettingWnd::Choose(UIRadioButton* clicked) {
  if (g_session.GetPartyMemberCount() > 0 && !g_session.m_isPartyLeader) {
    ShowChatNotice(MsgStr(kLeaderOnlyMsg), kLeaderOnlyColor, kLeaderOnlyKind);
    return;
  }
  if (!clicked || !clicked->m_enabled) return;
  for (int i = 0; i < 2; ++i) {
    if (clicked == m_exp[i]) m_expChoice = i;
    if (clicked == m_pickup[i]) m_pickupChoice = i;
    if (clicked == m_share[i]) m_shareChoice = i;
  }
  SetStates();
}

void UIPartySettingWnd::Confirm() {
  const int exp = m_expChoice, pickup = m_pickupChoice, share = m_shareChoice;
  g_windowMgr.DeleteWindow(WID_PARTY_SETTING);
  CMode* mode = g_modeMgr.GetGameMode();
  if (!mode) return;
  if (g_session.GetPartyMemberCount() > 0) {
    // In a party only the leader's changed experience rule is sent; the item rules cannot change.
    if (exp >= 0 && exp != g_socialState.m_partyExpShare && g_session.m_isPartyLeader)
      mode->SendMsg(MM_REQ_CHANGE_PARTY_OPTIONS, exp, 0, 0);
  } else {
    mode->SendMsg(MM_REQ_CREATE_PARTY, 0, pickup, share);
  }
}

intptr_t UIPartySettingWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                    intptr_t v4) {
  switch (message) {
    case UM_SETWNDINFO:
      m_wndInfo = reinterpret_cast<UIWndInfo*>(v1);
      ApplyWndInfo(WI_PARTYSETTING, m_wndInfo, g_windowMgr.GetRendererWidth(),
                   g_windowMgr.GetRendererHeight());
      if (m_wndInfo) Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    case UM_REFRESH:
      if (!InParty()) {
        g_windowMgr.DeleteWindow(WID_PARTY_SETTING);
        return 0;
      }
      // A refused change (2) leaves neither experience radio chosen until the player picks one.
      m_expChoice = g_socialState.m_partyExpShare == 0 || g_socialState.m_partyExpShare == 1
                        ? g_socialState.m_partyExpShare
                        : -1;
      SetStates();
      Invalidate();
      return 0;
    case UM_COMMAND:
      switch (v1) {
        case ID_OK:
          Confirm();
          return 0;
        case ID_CANCEL:
        case ID_CLOSE:
          g_windowMgr.DeleteWindow(WID_PARTY_SETTING);
          return 0;
        case ID_RADIO:
          Choose(dynamic_cast<UIRadioButton*>(sender));
          return 0;
        default:
          return 0;
      }
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
