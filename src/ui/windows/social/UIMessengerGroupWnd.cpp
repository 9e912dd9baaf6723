// The party and friends window (window 34): two tabs of names with their maps and online marks, the party
// members' HP bars, five command buttons and a context menu for notes, 1:1 chats, settings, removal and
// leaving.
#include "ui/windows/social/UIMessengerGroupWnd.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/MsgFormat.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "res/BitmapRes.h"
#include "ui/MailAuctionMsgs.h"
#include "ui/SkinMgr.h"
#include "ui/UIBarBase.h"
#include "ui/UIButtons.h"
#include "ui/UIGauge.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/mail/UIMailWriteWnd.h"
#include "ui/windows/social/ChatWndParts.h"
#include "world/LocalPlayer.h"
#include "world/Pc.h"
#include "world/World.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMsgFriend = 102, kMsgParty = 103, kMsgInfoView = 129, kMsgNotSupported = 191;
constexpr int kMsgOpenChat = 360, kMsgDelete = 351, kMsgExpel = 97, kMsgLeaveMenu = 96, kMsgInvite = 1330;
constexpr int kMsgAskDelete = 356, kMsgAskExpel = 363, kMsgAskLeave = 357;
// Tooltips of the five buttons on the friends tab and on the party tab.
constexpr int kFriendTips[5] = {98, 99, 100, 355, 351};
// The first three tips equal those of the friends tab; only the last two differ, which is why
// ChooseTab renews just the settings and removal tips.
constexpr int kPartyTips[5] = {98, 99, 100, 101, 97};
// kBarX and kBarY place the bar of the first visible row; PlaceBars adds kRowHeight for each row
// below it.
constexpr int kBarWidth = 60, kBarHeight = 5, kBarX = 25, kBarY = 37;
constexpr int kRowTextX = 22;

// Null when no game mode runs or when the mode is of another class, so callers test the result.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

CWorld* GameWorld() {
  CGameMode* mode = RunningGameMode();
  return mode ? mode->GetWorld() : nullptr;
}

// The player is known by character name here, while the HP code compares account ids.
bool IsPlayer(const char* name) { return std::strcmp(name, g_session.GetCharName()) == 0; }

// The value and maximum of an actor's overhead HP bar; 0 and 0 when it shows none.
void OverheadHp(CGameActor* actor, int* value, int* maximum) {
  *value = *maximum = 0;
  // Both casts give null for a null source or another class, so an actor that is no CPc, or one
  // without a ratio gauge, ends with 0 and 0.
  auto* pc = dynamic_cast<CPc*>(actor);
  auto* gauge = pc ? dynamic_cast<const UIRatioGauge*>(pc->m_hpGauge) : nullptr;
  if (!gauge) return;
  *value = gauge->GetCurrent();
  *maximum = gauge->GetMaximum();
}

}  // namespace

UIMessengerGroupWnd::~UIMessengerGroupWnd() = default;

// Controls are made first and placed afterwards: Layout and Refresh use the title, scroll bar,
// radios, buttons, grip and bars without null tests, so all of them must exist before those two
// calls.
void UIMessengerGroupWnd::OnCreate(int width, int) {
  m_title = new UIStaticText();
  m_title->Create(width - 32, 15);
  m_title->Move(16, 2);
  m_title->m_shadow = 1;
  AddChild(m_title);
  m_close = AddTitleButton(this, "close", width - 14, 3, ID_CLOSE, "Alt+Z");
  m_scrollBar = new UIScrollBar();
  AddChild(m_scrollBar);
  for (int i = 0; i < 2; ++i) {
    auto* radio = new UIRadioButton();
    const int captionMsg = i == 0 ? kMsgFriend : kMsgParty;
    const int w = i == 0 ? 48 : GetTextWidth(MsgStr(captionMsg), 0, 0, 12, 0) + 13;
    radio->Create(w, 12);
    radio->SetText(MsgStr(captionMsg));
    // Radio 1 is the party tab's; its mark has to agree with the tab that Refresh fills below.
    radio->SendMsg(nullptr, UM_SETSTATE, i == 1 ? 1 : 0, 0, 0, 0);
    AddChild(radio);
    m_radios[i] = radio;
  }
  for (int i = 0; i < 5; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "mesbtn_%02d", i + 1);
    // The command ids run on from kMail in button order, so a button's index is its id less kMail.
    // Changing the order of the ids moves the commands to other pictures and tips.
    m_buttons[i] = AddBitmapButton(this, BasicUIPicture(name).c_str(), 0, 0, kMail + i);
    m_buttons[i]->SetToolTip(MsgStr(kPartyTips[i]));
  }
  // Only the button is disabled; the context menu can still send kInfo, which Command answers with
  // a message box.
  m_buttons[kInfo - kMail]->SetDisabled(1);
  m_grip = new UIResizeGrip();
  m_grip->SetBitmapName(UIPicture("btn_resize.bmp").c_str());
  m_grip->SetDirection(UIResizeGrip::kBottomRight);
  m_grip->Create(16, 16);
  AddChild(m_grip);
  for (UIHpBar*& bar : m_bars) {
    bar = new UIHpBar();
    bar->Create(kBarWidth, kBarHeight);
    // A bar is hidden by moving it to kParked, and IsBarShown reads its y back. No visible row may
    // therefore use kParked as its y.
    bar->Move(kParked, kParked);
    AddChild(bar);
  }
  Layout();
  // The party tab shows from the start: its rows are there before any list change.
  Refresh();
}

// Places the controls from the current m_w and m_h alone, so it has to run again after every
// change of size. The buttons stand 26 pixels apart, at x 5, 31, 57, 83 and 109.
void UIMessengerGroupWnd::Layout() {
  m_grip->Move(m_w - 15, m_h - 15);
  m_scrollBar->Init(m_w - 15, kTop, 1, m_h - 58);
  m_radios[0]->Move(4, m_h - 16);
  m_radios[1]->Move(64, m_h - 16);
  m_close->Move(m_w - 14, 3);
  for (int i = 0; i < 5; ++i) m_buttons[i]->Move(5 + 26 * i, m_h - 40);
}

std::string UIMessengerGroupWnd::GetTitle() const { return m_title ? m_title->GetFullText() : std::string(); }

// The friends title counts m_shown, so the rows must be filled before this is called. The party
// title adds the party's name when there is one.
void UIMessengerGroupWnd::SetTitle() {
  char text[256];
  if (m_tab == kFriendsTab)
    std::snprintf(text, sizeof text, "%s(%d/%d)", MsgStr(kMsgFriend), static_cast<int>(m_shown.size()),
                  kFriendLimit);
  else if (!g_session.m_partyName.empty())
    std::snprintf(text, sizeof text, "%s(%s)", MsgStr(kMsgParty), g_session.m_partyName.c_str());
  else
    std::snprintf(text, sizeof text, "%s", MsgStr(kMsgParty));
  m_title->FitText(text);
}

bool UIMessengerGroupWnd::IsBarShown(int i) const { return m_bars[i]->GetY() != kParked; }
int UIMessengerGroupWnd::GetBarY(int i) const { return m_bars[i]->GetY(); }

void UIMessengerGroupWnd::ParkBar(int i) {
  if (i >= 0 && i < kBarCount) m_bars[i]->Move(kParked, kParked);
}

// Stores the numbers that OnDraw prints and fills the bar, but does not move it; PlaceBars decides
// whether and where it shows. An index without a bar is ignored.
void UIMessengerGroupWnd::SetBar(int i, int value, int maximum) {
  if (i < 0 || i >= kBarCount) return;
  m_barValue[i] = value;
  m_barMaximum[i] = maximum;
  m_bars[i]->SetValue(value, maximum);
}

// Rebuilds the rows as copies of the session's records for the chosen tab. The bars get their
// values first and their places later through UpdateScrollBar, and the title follows once the rows
// can be counted.
void UIMessengerGroupWnd::Refresh() {
  m_shown.clear();
  for (int i = 0; i < kBarCount; ++i) ParkBar(i);
  const bool party = m_tab == kPartyTab;
  const int count = party ? g_session.GetPartyMemberCount() : g_session.GetFriendCount();
  for (int i = 0; i < count; ++i) {
    PartyMemberInfo record = party ? g_session.GetPartyMemberAt(i) : g_session.GetFriendAt(i);
    // Records that are not valid are left out, so an index into m_shown need not be the session's
    // index.
    if (record.m_isValid) m_shown.push_back(std::move(record));
  }
  if (CWorld* world = GameWorld(); world && party) {
    // Bar i belongs to row i of m_shown, not to a place on the screen. Rows from kBarCount on have
    // no bar.
    for (int i = 0; i < static_cast<int>(m_shown.size()) && i < kBarCount; ++i) {
      const PartyMemberInfo& record = m_shown[static_cast<size_t>(i)];
      // State 0 is the one drawn with the online mark; members in another state get no HP.
      if (record.m_state != 0) continue;
      // The player's own HP comes from the session; the other members' HP is read from the gauge
      // over their actor, if the world has that actor.
      if (record.m_aid == g_session.m_accountId) {
        SetBar(i, g_session.m_hp, g_session.m_maxHp);
      } else if (CGameActor* actor = world->GetActorByAid(record.m_aid)) {
        int value = 0, maximum = 0;
        OverheadHp(actor, &value, &maximum);
        SetBar(i, value, maximum);
      }
    }
  }
  // The selection is an index, and after the rebuild the same index could name another person.
  m_curItem = -1;
  UpdateScrollBar();
  Invalidate();
  SetTitle();
  // An open world map is told as well, on either tab.
  if (UIWindow* map = g_windowMgr.FindWindow(WID_WORLD_MAP)) map->SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
}

void UIMessengerGroupWnd::UpdateScrollBar() {
  m_scrollable = FitListScrollBar(*m_scrollBar, static_cast<int>(m_shown.size()), m_visibleRows, m_scrollPos);
  PlaceBars();
}

// Shows the bars of visible, online members who are in the world and parks the other bars of the
// party's rows. It runs after each change of rows, scroll position or HP. Outside a game or on the
// friends tab it leaves the bars where they are.
void UIMessengerGroupWnd::PlaceBars() {
  CWorld* world = GameWorld();
  if (!world || m_tab != kPartyTab) return;
  const int count = std::min(static_cast<int>(m_shown.size()), kBarCount);
  for (int i = 0; i < count; ++i) {
    // k is the row on the screen. With a scroll position of 2, member 3 is in row 1 and its bar
    // stands at kBarY + kRowHeight, while members 0 and 1 give a negative k and are parked.
    const int k = i - m_scrollPos;
    const PartyMemberInfo& record = m_shown[static_cast<size_t>(i)];
    if (k < 0 || k >= m_visibleRows) {
      ParkBar(i);
      continue;
    }
    const CLocalPlayer* player = world->GetPlayer();
    // The player is compared separately from the actor lookup, so the own row counts as present
    // whatever that lookup gives.
    const bool present = (player && player->m_aid == record.m_aid) || world->GetActorByAid(record.m_aid);
    if (present && record.m_state == 0) {
      const int y = kBarY + kRowHeight * k;
      // A bar already in its place is not moved again.
      if (m_bars[i]->GetY() != y) m_bars[i]->Move(kBarX, y);
    } else {
      ParkBar(i);
    }
  }
}

// Fits a wished size to the limits and to whole steps of kRowHeight, and lays the window out anew
// only when the result differs from the present size.
void UIMessengerGroupWnd::Resize7(int width, int height) {
  const int entries = static_cast<int>(m_shown.size());
  width = std::max(std::min(width, kRowHeight * 5 + kMinWidth), kMinWidth);
  // The minimum is applied last and so wins over the limit set by the number of entries: a short
  // or empty list still leaves the window kMinHeight high.
  height = std::max(std::min(height, entries * kRowHeight + 65), kMinHeight);
  // The division drops the remainder: a width two and a half steps over kMinWidth becomes two
  // steps over it. The height below follows the same rule.
  width = kMinWidth + kRowHeight * ((width - kMinWidth) / kRowHeight);
  height = kMinHeight + kRowHeight * ((height - kMinHeight) / kRowHeight);
  if (width != m_w || height != m_h) {
    // A new size starts the list at its first row again; a call that changes nothing keeps the
    // scroll position.
    m_scrollPos = 0;
    UIWindow::Resize(width, height);
    Layout();
    // The smallest window holds five rows, and each further kRowHeight adds one.
    m_visibleRows = (m_h - kMinHeight) / kRowHeight + 5;
    // These service types count the rows by the scroll bar's height, which Layout has just set, so
    // this must stay after Layout.
    if (g_serviceType == 10 || g_serviceType == 12 || g_serviceType == 15 || g_serviceType == 18)
      m_visibleRows = m_scrollBar->GetHeight() / kRowHeight;
    m_title->Resize(m_w - 32, 12);
    m_title->Move(16, 3);
    SetTitle();
    // Comes after m_visibleRows is known, since both the scroll bar and the places of the HP bars
    // depend on it.
    UpdateScrollBar();
  }
  // Moving in place snaps the window to its neighbours again.
  Move(m_x, m_y);
}

// The result is taken after UpdateScrollBar and so tells how far the list stands from its former
// position, not how far it was asked to go.
int UIMessengerGroupWnd::Scroll(int rows) {
  const int before = m_scrollPos;
  m_scrollPos += rows;
  UpdateScrollBar();
  if (m_scrollPos != before) Invalidate();
  return m_scrollPos - before;
}

// Measures the name without the map, so neither the selection mark nor the clickable part of a row
// includes the map.
int UIMessengerGroupWnd::RowTextWidth(const PartyMemberInfo& record) const {
  return GetTextWidth(record.m_characterName.c_str(), 0, 0, 12, 0);
}

// Gives "Name(Map)" for an online person with a known map and the bare name otherwise.
void UIMessengerGroupWnd::RowText(const PartyMemberInfo& record, std::string& text) const {
  text = record.m_characterName;
  if (record.m_state == 0 && !record.m_mapName.empty()) {
    text += '(';
    text += g_session.GetMapDisplayName(record.m_mapName.c_str());
    text += ')';
  }
}

// The text starts at 22 and leaves 17 pixels at the right: a window 200 wide has room for 161
// pixels of text.
int UIMessengerGroupWnd::RowTextRoom() const { return m_w - 15 - 2 - kRowTextX; }

// A row cut to the list's width shows whole in a tip while the pointer rests on it.
void UIMessengerGroupWnd::OnMouseHover(int x, int y) {
  if (x < 1 || x >= m_w - 20 || y < kTop || y >= kTop + kRowHeight * m_visibleRows) return;
  const int row = (y - kTop) / kRowHeight;
  const int index = m_scrollPos + row;
  if (index < 0 || index >= static_cast<int>(m_shown.size())) return;
  RowText(m_shown[static_cast<size_t>(index)], m_rowText);
  if (GetTextWidth(m_rowText.c_str(), 0, 0, 12, 0) <= RowTextRoom()) return;
  int sx = kRowTextX - 4, sy = kTop + kRowHeight * row + 2;
  GetAbsPos(sx, sy);
  ShowWindowBalloon(m_rowText.c_str(), sx, sy);
}

// Selects the row whose name lies under the point. A point outside the list leaves the selection
// alone, whereas one on an empty row or beside a name clears it. The returned pointer leads into
// m_shown and is good only until the next Refresh.
const PartyMemberInfo* UIMessengerGroupWnd::Pick(int x, int y) {
  if (x < 1 || x >= m_w - 20 || y < kTop || y >= kTop + kRowHeight * m_visibleRows) return nullptr;
  const int index = m_scrollPos + (y - kTop) / kRowHeight;
  if (index < 0 || index >= static_cast<int>(m_shown.size())) {
    m_curItem = -1;
    return nullptr;
  }
  const PartyMemberInfo& record = m_shown[static_cast<size_t>(index)];
  // The hit area reaches a little past the name: for a name 60 pixels wide, x from 21 to 85
  // counts.
  if (x > 20 && x < RowTextWidth(record) + 26) {
    m_curItem = index;
    return &record;
  }
  m_curItem = -1;
  return nullptr;
}

// The range test turns the "none" value of -1, or an index past the rows, into null.
const PartyMemberInfo* UIMessengerGroupWnd::Selected() const {
  if (m_curItem < 0 || m_curItem >= static_cast<int>(m_shown.size())) return nullptr;
  return &m_shown[static_cast<size_t>(m_curItem)];
}

void UIMessengerGroupWnd::OnLBtnDown(int x, int y) {
  // Presses above the rows belong to the frame.
  if (y < kTop) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const int before = m_curItem;
  const PartyMemberInfo* record = Pick(x, y);
  if (m_curItem != before) Invalidate();
  // Clicking an online name also hands that person's account id to the game mode as a skill
  // target, on either tab.
  if (record && record->m_state == 0)
    if (CGameMode* mode = RunningGameMode()) mode->UseSkillOnAid(record->m_aid);
}

// The point is not used: the chat goes to the row already selected, and Command does nothing when
// there is none.
void UIMessengerGroupWnd::OnLBtnDblClk(int, int) { SendMsg(this, UM_COMMAND, kChat, 0, 0, 0); }

void UIMessengerGroupWnd::OnRBtnUp(int x, int y) {
  const int before = m_curItem;
  Pick(x, y);
  if (m_curItem != before) Invalidate();
  if (m_curItem != -1) SendMsg(this, kOpenMenu, 0, 0, 0, 0);
}

void UIMessengerGroupWnd::OnWheel(int delta) {
  if (!m_scrollable) return;
  SendMsg(this, UM_SCROLL, WheelScrollRows(delta, m_visibleRows), 0, 0, 0);
}

void UIMessengerGroupWnd::StoreInfo() {
  if (!m_record) return;
  m_record->x = m_x, m_record->y = m_y, m_record->w = m_w, m_record->h = m_h;
}

void UIMessengerGroupWnd::ChooseTab(UIWindow* sender, intptr_t number) {
  // A number of 1 or 2 names the tab directly and overrides the sender; with any other number the
  // sending radio is the choice.
  if (number == 1 || number == 2) sender = m_radios[number - 1];
  const int before = m_tab;
  for (int i = 0; i < 2; ++i) {
    const bool chosen = m_radios[i] == sender;
    m_radios[i]->SendMsg(this, UM_SETSTATE, chosen ? 1 : 0, 0, 0, 0);
    m_radios[i]->Invalidate();
    if (chosen) m_tab = i;
  }
  const int* tips = m_tab == kFriendsTab ? kFriendTips : kPartyTips;
  m_buttons[kSettings - kMail]->SetToolTip(MsgStr(tips[kSettings - kMail]));
  m_buttons[kRemove - kMail]->SetToolTip(MsgStr(tips[kRemove - kMail]));
  // Picking the tab already shown does not rebuild the list and so keeps its selection.
  if (m_tab != before) SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

// Takes new HP for one member and returns whether an online row with a bar has that account id.
// For the player the passed numbers are ignored in favour of the session's. For a member who is
// not in the world nothing is stored, though the result is still true.
bool UIMessengerGroupWnd::UpdateHp(uint32_t aid, int value, int maximum) {
  CWorld* world = GameWorld();
  if (!world || m_tab != kPartyTab) return false;
  bool found = false;
  const int count = std::min(static_cast<int>(m_shown.size()), kBarCount);
  for (int i = 0; i < count; ++i) {
    const PartyMemberInfo& record = m_shown[static_cast<size_t>(i)];
    if (record.m_aid != aid || record.m_state != 0) continue;
    if (aid == g_session.m_accountId)
      SetBar(i, g_session.m_hp, g_session.m_maxHp);
    else if (world->GetActorByAid(aid))
      SetBar(i, value, maximum);
    found = true;
    break;
  }
  PlaceBars();
  Invalidate();
  return found;
}

// Parks the bar of one online member and keeps its stored numbers. A later PlaceBars shows the bar
// again while the member is present.
bool UIMessengerGroupWnd::HideHp(uint32_t aid) {
  if (!RunningGameMode() || m_tab != kPartyTab) return false;
  const int count = std::min(static_cast<int>(m_shown.size()), kBarCount);
  for (int i = 0; i < count; ++i) {
    const PartyMemberInfo& record = m_shown[static_cast<size_t>(i)];
    if (record.m_aid != aid || record.m_state != 0) continue;
    ParkBar(i);
    Invalidate();
    return true;
  }
  return false;
}

void UIMessengerGroupWnd::Command(int id) {
  // Every action works on a copy: a modal box runs frames in which the lists may change.
  const PartyMemberInfo* selected = Selected();
  // From here on the pointer serves only as a test for a selection; the boxes below may let
  // Refresh replace the rows it leads to, so names and ids are read from the copy.
  const PartyMemberInfo record = selected ? *selected : PartyMemberInfo();
  switch (id) {
    case kMail: {
      if (!selected) return;
      UIWindow* mail = g_windowMgr.FindWindow(WID_MAIL_WRITE);
      if (!mail) {
        mail = g_windowMgr.MakeWindow(WID_MAIL_WRITE);
        // Set only on a letter window made here; one that was open already keeps its own setting.
        if (auto* letter = dynamic_cast<UIMailWriteWnd*>(mail)) letter->SetCloseWithLetter(true);
      }
      if (mail)
        mail->SendMsg(this, UM_MAIL_COMPOSE, reinterpret_cast<intptr_t>(record.m_characterName.c_str()), 0, 0,
                      0);
      return;
    }
    case kChat: {
      if (!selected || IsPlayer(record.m_characterName.c_str())) return;
      const char* label = nullptr;
      // The label tells how the other person is known. Friend comes before guild member for
      // someone who is both, and a stranger gets a null label.
      if (g_session.IsFriendName(record.m_characterName))
        label = MsgStr(kMsgFriend);
      else if (g_session.IsGuildMemberName(record.m_characterName))
        label = "GuildMember";
      g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, reinterpret_cast<intptr_t>(record.m_characterName.c_str()),
                          reinterpret_cast<intptr_t>(label), 0, 0);
      return;
    }
    case kInfo:
      if (selected) g_windowMgr.ErrorMsg(MsgStr(kMsgNotSupported), 0);
      return;
    case kSettings:
      if (m_tab == kFriendsTab) {
        // The command works as a toggle: DeleteWindow's result tells whether a window was there to
        // close, and only otherwise is one made. The party settings also need at least one party
        // member to open.
        if (!g_windowMgr.DeleteWindow(WID_FRIEND_OPTION)) g_windowMgr.MakeWindow(WID_FRIEND_OPTION);
      } else if (!g_windowMgr.DeleteWindow(WID_PARTY_SETTING) && g_session.GetPartyMemberCount() > 0) {
        g_windowMgr.MakeWindow(WID_PARTY_SETTING);
      }
      return;
    case kRemove:
      if (!selected) return;
      // A friend is removed by account and character id, a party member by name. Each request goes
      // out only after a yes, and the player's own row is passed over on the party tab.
      if (m_tab == kFriendsTab) {
        if (g_windowMgr.ErrorMsg(MsgStr(kMsgAskDelete), 2) == ID_YES)
          SendCurModeMsg(MM_REQ_0203, static_cast<intptr_t>(record.m_aid),
                         static_cast<intptr_t>(record.m_gid));
      } else if (!IsPlayer(record.m_characterName.c_str())) {
        if (g_windowMgr.ErrorMsg(MsgStr(kMsgAskExpel), 2) == ID_YES)
          SendCurModeMsg(MM_REQ_EXPEL_PARTY_MEMBER,
                         reinterpret_cast<intptr_t>(record.m_characterName.c_str()));
      }
      return;
    case kLeave:
      // Leaving needs the player's own row to be selected.
      if (!selected || !IsPlayer(record.m_characterName.c_str())) return;
      if (g_windowMgr.ErrorMsg(MsgStr(kMsgAskLeave), 2) == ID_YES) SendCurModeMsg(MM_REQ_LEAVE_PARTY);
      return;
    default:
      return;
  }
}

void UIMessengerGroupWnd::OpenMenu() {
  m_menu.clear();
  // An old menu is closed and its entries dropped even when no row is selected, so no choice can
  // refer to a former row.
  g_windowMgr.DeleteWindow(WID_POPUP_MENU);
  const PartyMemberInfo* record = Selected();
  if (!record) return;
  const bool own = IsPlayer(record->m_characterName.c_str());
  if (m_tab == kFriendsTab) {
    m_menu.push_back({MsgStr(kMsgOpenChat), kMenuChat});
    m_menu.push_back({MsgStr(kMsgDelete), kMenuDelete});
    // The invitation is offered only to an online friend, by a party leader, and not for someone
    // the party already has.
    if (record->m_state == 0 && g_session.m_isPartyLeader &&
        !g_session.GetPartyMemberByName(record->m_characterName).m_isValid) {
      // The table's text may hold the name's place or not.
      m_menu.push_back({FormatMsg(MsgStr(kMsgInvite), {record->m_characterName}), kMenuInvite});
    }
  } else {
    m_menu.push_back({MsgStr(kMsgInfoView), kMenuInfo});
    // The player's own row offers leaving; the other rows offer a chat and, to the leader,
    // expulsion.
    if (!own) {
      m_menu.push_back({MsgStr(kMsgOpenChat), kMenuChat});
      if (g_session.m_isPartyLeader) m_menu.push_back({MsgStr(kMsgExpel), kMenuExpel});
    } else {
      m_menu.push_back({MsgStr(kMsgLeaveMenu), kMenuLeave});
    }
  }
  // The position in m_menu is the number that comes back in UM_MENU_SELECTED, so the entries must
  // stay in this order until the choice arrives.
  OpenPopupMenuAtMouse(this, WID_MESSENGER_GROUP, static_cast<int>(m_menu.size()),
                       [this](int i) { return m_menu[static_cast<size_t>(i)].text.c_str(); });
}

void UIMessengerGroupWnd::MenuChosen(int index) {
  // The list may have been rebuilt while the menu was open. Refresh then cleared the selection,
  // and the choice is dropped instead of acting on another person.
  if (!Selected() || index < 0 || index >= static_cast<int>(m_menu.size())) return;
  switch (m_menu[static_cast<size_t>(index)].kind) {
    case kMenuExpel:
    case kMenuDelete:
      SendMsg(this, UM_COMMAND, kRemove, 0, 0, 0);
      return;
    case kMenuInfo:
      SendMsg(this, UM_COMMAND, kInfo, 0, 0, 0);
      return;
    case kMenuInvite: {
      // The name is copied because the row it comes from could be replaced while the request is
      // handled.
      const std::string name = Selected()->m_characterName;
      SendCurModeMsg(MM_REQ_PARTY_INVITE, reinterpret_cast<intptr_t>(name.c_str()));
      return;
    }
    case kMenuChat:
      SendMsg(this, UM_COMMAND, kChat, 0, 0, 0);
      return;
    case kMenuLeave:
      SendMsg(this, UM_COMMAND, kLeave, 0, 0, 0);
      return;
    default:
      return;
  }
}

void UIMessengerGroupWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawTitleBar(0, "");
  FillRect(0, kTop, m_w, m_h - 38, SkinColorRef(2, 2));
  DrawButtonBar(0);
  // The pictures' names are made once.
  static const std::string leftName = BasicUIPicture("mesbtn_left.bmp"),
                           rightName = BasicUIPicture("mesbtn_right.bmp"),
                           midName = BasicUIPicture("mesbtn_mid.bmp"),
                           leader = BasicUIPicture("grp_leader.bmp"),
                           online = BasicUIPicture("grp_online.bmp");
  CBitmapRes* left = LoadUIBitmap(leftName.c_str());
  CBitmapRes* right = LoadUIBitmap(rightName.c_str());
  CBitmapRes* mid = LoadUIBitmap(midName.c_str());
  const int strip = m_h - 40;
  DrawBitmap(0, strip, left, false);
  // The count is rounded up so that no gap remains: a width of 200 gives 192 / 7 = 27 pieces,
  // ending at x 196. The right end is drawn afterwards and covers what runs over.
  for (int i = 0; i < (m_w - 14 + 6) / 7; ++i) DrawBitmap(7 + 7 * i, strip, mid, false);
  if (right) DrawBitmap(m_w - right->GetWidth(), strip, right, false);
  const bool party = m_tab == kPartyTab;
  for (int k = 0; k < m_visibleRows; ++k) {
    const int index = m_scrollPos + k;
    if (index >= static_cast<int>(m_shown.size())) break;
    const PartyMemberInfo& record = m_shown[static_cast<size_t>(index)];
    const int y0 = kTop + kRowHeight * k;
    // A row keeps clear of the scroll bar: a longer name, or its map, is cut with "...".
    const int room = RowTextRoom();
    // The mark is filled before the text so that the name stands on top of it.
    if (index == m_curItem)
      FillRect(20, y0 + 3, std::min(RowTextWidth(record), room) + 3, 16, SkinColorRef(6, 2));
    const bool isOnline = record.m_state == 0;
    if (isOnline)
      DrawBitmap(4, y0 + 4, LoadUIBitmap((party && record.m_role == 0 ? leader : online).c_str()), true);
    // m_rowText is a shared buffer, rewritten for each row here and by OnMouseHover, so its text
    // holds only until the next use.
    std::string& text = m_rowText;
    RowText(record, text);
    // The session's colour is 0xAARRGGBB; drawing takes 0x00BBGGRR.
    const uint32_t c = record.m_color;
    // The red and blue bytes change places and the alpha is dropped: 0xFFFF8000 becomes 0x0080FF.
    DrawText(kRowTextX, y0 + 6, FitText(text.c_str(), room, 0, 12, 0).c_str(), 0, 0, 12,
             ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
    // The numbers follow the bar's visibility, so a parked bar leaves no stale HP text in its row.
    if (party && isOnline && index < kBarCount && IsBarShown(index)) {
      char hp[32];
      std::snprintf(hp, sizeof hp, "%d/%d", m_barValue[index], m_barMaximum[index]);
      DrawText(90, y0 + 18, hp, 0, 0, 10, 0);
    }
  }
}

intptr_t UIMessengerGroupWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                      intptr_t v4) {
  // Scroll messages are sorted out first, and the sender gets back the change in scroll position.
  if (int rows = 0; ListScrollRows(message, v1, m_visibleRows, rows)) return Scroll(rows);
  switch (message) {
    case UM_SETWNDINFO:
      m_record = reinterpret_cast<UIWndInfo*>(v1);
      if (!m_record) return 0;
      ApplyWndInfo(WI_MESSENGERGROUP, m_record, g_windowMgr.GetRendererWidth(),
                   g_windowMgr.GetRendererHeight());
      // The saved size goes through Resize7 and its limits. The move comes second because Resize7
      // itself moves the window at its current position, which is not yet the saved one.
      SendMsg(this, UM_RESIZE, UIResizeGrip::kBottomRight, m_record->w, m_record->h, 0);
      Move(m_record->x, m_record->y);
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_RESIZE:
      // Only a drag of the lower right corner changes the size.
      if (v1 == UIResizeGrip::kBottomRight) Resize7(static_cast<int>(v2), static_cast<int>(v3));
      return 0;
    case UM_MENU_SELECTED:
      MenuChosen(static_cast<int>(v1));
      return 0;
    case kOpenMenu:
      OpenMenu();
      return 0;
    case UM_COMMAND:
      switch (v1) {
        case kHpUpdate:
          // v2 is the account id, v3 the HP and v4 its maximum; the result is 1 when a row was
          // found.
          return UpdateHp(static_cast<uint32_t>(v2), static_cast<int>(v3), static_cast<int>(v4)) ? 1 : 0;
        case kHideHp:
          return HideHp(static_cast<uint32_t>(v2)) ? 1 : 0;
        case ID_CLOSE:
          g_windowMgr.DeleteWindow(WID_MESSENGER_TABS);
          return 0;
        case kTabRadio:
          ChooseTab(sender, v2);
          return 0;
        case kMail:
        case kChat:
        case kInfo:
        case kSettings:
        case kRemove:
        case kLeave:
          Command(static_cast<int>(v1));
          return 0;
        default:
          return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
      }
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
