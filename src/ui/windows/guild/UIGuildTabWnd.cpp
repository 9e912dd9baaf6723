// The guild window's frame: the strip of six page tabs, the close button, the frame's drawing, the tab
// switch and the one saved place that every page shares.
#include "ui/windows/guild/UIGuildTabWnd.h"

#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "session/GuildInfo.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/social/ChatWndParts.h"

namespace {

constexpr int kFirstTabMsg = 340, kParked = -200;
// The menu mask bit each tab needs (0: none); the relation page cannot be chosen from the strip.
constexpr int32_t kTabBits[7] = {0, 0x01, 0x02, 0, 0x10, 0x80, -1};

}  // namespace

int UIGuildTabWnd::TabAt(int x) {
  if (x > 395) return 6;
  return x / kTabWidth < 5 ? x / kTabWidth : 5;
}

bool UIGuildTabWnd::TabAllowed(int index) {
  if (index < 0 || index > 6 || kTabBits[index] < 0) return false;
  return kTabBits[index] == 0 || g_guildInfo.m_menuFlags == -1 ||
         (g_guildInfo.m_menuFlags & kTabBits[index]) != 0;
}

void UIGuildTabWnd::CreateTabBar() {
  if (m_tabLabel[0]) return;
  if (g_guildInfo.m_menuFlags == -1) SendCurModeMsg(MM_REQ_GUILD_014D);
  for (int i = 0; i < kTabCount; ++i) {
    auto* label = new UIStaticText();
    // Two pixels narrower than the layout's 62: a label as wide as its tab ran its text into the next
    // tab's (the chosen tab's fill reaches the neighbour). A text cut to fit shows whole in its tip.
    label->Create(kTabLabelWidth, 15);
    label->FitText(MsgStr(kFirstTabMsg + i));
    label->Move(3 + kTabWidth * i, 22);
    AddChild(label);
    m_tabLabel[i] = label;
  }
  AddTitleButton(this, "close", m_w - 14, 3, ID_CLOSE, "Alt+G");
}

UIScrollBar* UIGuildTabWnd::AddListScrollBar() {
  auto* bar = new UIScrollBar();
  bar->Init(m_w - 15, 63, 1, m_h - 87);
  AddChild(bar);
  return bar;
}

void UIGuildTabWnd::SelectRow(int& selected, int index) {
  if (index == selected) return;
  selected = index;
  Invalidate();
}

void UIGuildEditPageWnd::AddOkButton() {
  m_okButton = AddBitmapButton(this, UIPicture("btn_ok"), kParked, kParked, ID_OK);
  PlaceOkButton();
  SetDefaultCommands(ID_OK, GetDefaultCommand2());
}

void UIGuildEditPageWnd::PlaceOkButton() {
  if (!m_okButton) return;
  if (g_guildInfo.m_isMaster && HasPending())
    m_okButton->Move(m_w - 61, m_h - 23);
  else
    m_okButton->Move(kParked, kParked);
}

void UIGuildEditPageWnd::UpdateScrollBar() {
  if (!m_scrollBar) return;
  const int total = (RowCount() + m_perRow - 1) / m_perRow;
  m_canScroll = FitListScrollBar(*m_scrollBar, total, m_visibleRows, m_scrollPos) ? 1 : 0;
}

void UIGuildEditPageWnd::OnWheel(int delta) {
  if (m_canScroll != 1) return;
  SendMsg(m_scrollBar, UM_SCROLL, WheelScrollRows(delta, m_visibleRows), 0, 0, 0);
}

int UIGuildEditPageWnd::Scroll(int rows) {
  const int before = m_scrollPos;
  m_scrollPos += rows;
  if (m_scrollPos != before) {
    UpdateScrollBar();
    Invalidate();
  }
  return m_scrollPos - before;
}

void UIGuildTabWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  FillRect(0, 17, m_w, 24, SkinColorRef(10, 2));
  for (int i = 0; i < kTabCount; ++i)
    FillRect(1 + kTabWidth * i, 18, 64, 23,
             SkinColorRef(i == GetTabIndex() ? 2 : 14, i == GetTabIndex() ? 2 : 6));
  // The title names the player's guild once the server has told it; until then the page shown.
  const int tab = GetTabIndex();
  const char* title = !g_guildInfo.m_name.empty()     ? g_guildInfo.m_name.c_str()
                      : (tab >= 0 && tab < kTabCount) ? MsgStr(kFirstTabMsg + tab)
                                                      : "";
  DrawTitleBar(0, title);
  FillRect(0, kBodyTop, m_w, m_h - kBodyTop, SkinColorRef(14, 6));
  FillRect(1, kBodyTop, m_w - 2, m_h - kBodyTop, SkinColorRef(2, 2));
  DrawButtonBar(2);
}

void UIGuildTabWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  if (y > kBodyTop) return;
  const int index = TabAt(x);
  if (index != GetTabIndex()) SendMsg(this, UM_GUILD_SELECTTAB, index, 0, 0, 0);
}

void UIGuildTabWnd::StoreInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x, m_wndInfo->y = m_y, m_wndInfo->w = m_w, m_wndInfo->h = m_h;
  m_wndInfo->curTab = GetTabIndex();
}

intptr_t UIGuildTabWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                intptr_t v4) {
  switch (message) {
    case UM_SETWNDINFO:
      m_wndInfo = reinterpret_cast<UIWndInfo*>(v1);
      if (!m_wndInfo) return 0;
      ApplyWndInfo(WI_GUILD, m_wndInfo, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    case UM_REFRESH:
      InvalidateAll();
      return 0;
    case UM_GUILD_SELECTTAB: {
      const int index = static_cast<int>(v1);
      if (!TabAllowed(index)) return 0;
      g_windowMgr.DeleteWindow(WID_GUILD_TABS);
      g_windowMgr.MakeWindow(WID_GUILD_INFO + index);
      return 0;
    }
    case UM_COMMAND:
      if (v1 == ID_CLOSE) {
        g_windowMgr.DeleteWindow(WID_GUILD_TABS);
        return 0;
      }
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
