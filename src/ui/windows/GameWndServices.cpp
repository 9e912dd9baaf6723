// What the game windows share: mode messages to the game mode, the help balloon, chat lines, the title-bar
// system buttons and the one-line collapse.
#include "ui/windows/GameWndServices.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/MsgIds.h"
#include "game/GameMode.h"
#include "platform/CodePage.h"
#include "ui/UIButtons.h"
#include "ui/UIScrollBar.h"
#include "ui/UISnapGroupMgr.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <string>

namespace {

// Gives game windows free functions over the global managers, so a window needs no mode or manager
// code of its own. Mode calls look the mode up afresh each time and fall back to 0 or null when it
// is absent, while chat text goes through the window manager as messages. The button helpers share
// one builder that loads pictures, sizes, places and attaches. The list helpers hold no state:
// they turn messages and wheel turns into row counts and fit the caller's scroll position to the
// bar.
constexpr int kCollapsedHeight = 17;

UIBitmapButton* AddPairButton(UIWindow* parent, const std::string& stem, int x, int y, int id,
                              const char* toolTip) {
  auto* b = new UIBitmapButton();
  // Pictures are set before Create because the button takes its size from them. States 1 and 2
  // share the "_on" picture.
  b->SetBitmapName((stem + "_off.bmp").c_str(), 0);
  b->SetBitmapName((stem + "_on.bmp").c_str(), 1);
  b->SetBitmapName((stem + "_on.bmp").c_str(), 2);
  b->Create(b->GetUpWidth(), b->GetUpHeight());
  b->Move(x, y);
  b->SetId(id);
  if (toolTip) b->SetToolTip(toolTip);
  parent->AddChild(b);
  return b;
}

}  // namespace

intptr_t SendGameMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) {
  CMode* mode = g_modeMgr.GetGameMode();
  return mode ? mode->SendMsg(message, val1, val2, val3) : 0;
}

intptr_t SendCurModeMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) {
  CMode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, val1, val2, val3) : 0;
}

DragRecord* GetGameDragRecord() {
  // The cast gives null both when no mode is returned and when it is of another class, so one test
  // covers both.
  auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
  return mode ? &mode->m_drag : nullptr;
}

const char* GetGameDraggedItemName() {
  auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
  return mode ? mode->GetDraggedItemName() : nullptr;
}

int GameDeathMenuId() {
  const auto* mode = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
  if (!mode || !mode->m_isPlayerDead) return 0;
  return mode->CanUseSpecialItem() ? WID_RESTART_EX : WID_RESTART;
}

void ShowWindowBalloon(const char* text, int screenX, int screenY, uint32_t rgb) {
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->ShowHelpBalloon(text, screenX, screenY, rgb);
}

void AddChatLine(const char* text, uint32_t color, int kind, const char* name) {
  // Pointers travel through the message as integers, so the receiver has to cast them back in this
  // same argument order.
  g_windowMgr.SendMsg(UIWM_CHAT_ADDLINE, reinterpret_cast<intptr_t>(text), color, kind,
                      reinterpret_cast<intptr_t>(name));
}

void AddBattleLine(const char* text, uint32_t color, int kind, const char* name) {
  g_windowMgr.SendMsg(UIWM_CHAT_ADDLINE_BATTLE, reinterpret_cast<intptr_t>(text), color, kind,
                      reinterpret_cast<intptr_t>(name));
}

void ShowChatNotice(const char* text, uint32_t color, int kind) {
  // The show message goes first, so the line is added after the chat window has been asked to
  // appear.
  g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
  AddChatLine(text, color, kind);
}

UIBitmapButton* AddSysButton(UIWindow* parent, const char* name, int x, int y, int id, const char* toolTip) {
  return AddPairButton(parent, plat::Cp949("유저인터페이스\\basic_interface\\sys_") + std::string(name), x, y,
                       id, toolTip);
}

UIBitmapButton* AddOffOnButton(UIWindow* parent, const char* name, int x, int y, int id,
                               const char* toolTip) {
  return AddPairButton(parent, plat::Cp949("유저인터페이스\\basic_interface\\") + std::string(name), x, y, id,
                       toolTip);
}

void ToggleCollapsed(UIWindow* window, int32_t* fullHeight) {
  // The height itself is the state: exactly 17 means collapsed, and no separate flag exists. A
  // window that starts out collapsed therefore needs *fullHeight filled in beforehand.
  const int before = window->GetHeight();
  if (before == kCollapsedHeight) {
    window->Resize(window->GetWidth(), *fullHeight);
  } else {
    *fullHeight = before;
    window->Resize(window->GetWidth(), kCollapsedHeight);
  }
  g_windowMgr.RegisterSnapRect(window);
  g_windowMgr.BringToFront(window);
  // The change is read back from the window after resizing. Collapsing from 300 gives 17 - 300 =
  // -283, and expanding again gives 283; a change of 0 leaves the snapped neighbours alone.
  const int change = window->GetHeight() - before;
  if (change != 0) g_snapGroupMgr.OnWindowResized(window, 0, change, 3);
}

void StoreWindowRect(const UIWindow& window, UIWndInfo* record) {
  if (!record) return;
  record->x = window.GetX();
  record->y = window.GetY();
  record->w = window.GetWidth();
  // A collapsed window is recorded with height 17, so its full height has to be kept elsewhere.
  record->h = window.GetHeight();
}

UIWindow* OpenPopupMenuAtMouse(UIWindow* owner, int ownerId, int count,
                               const std::function<const char*(int)>& text) {
  UIWindow* menu = g_windowMgr.MakeWindow(WID_POPUP_MENU);
  if (!menu) return nullptr;
  // Entries go in before the layout message, and the menu's width and height are read only after
  // it, since the placement below depends on them.
  for (int i = 0; i < count; ++i)
    menu->SendMsg(owner, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(text(i)), 0, 0, 0);
  menu->SendMsg(owner, UM_MENU_SETOWNER, ownerId, 0, 0, 0);
  menu->SendMsg(owner, UM_MENU_LAYOUT, 0, 0, 0, 0);
  // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when the
  // bounds cross, as they would with a menu wider than the screen. On an 800 wide screen, a 120
  // wide menu and a mouse at 790 give 791, clamped to 680.
  const int x =
      std::clamp(g_mouse.GetX() + 1, 1, std::max(1, g_windowMgr.GetRendererWidth() - menu->GetWidth()));
  const int y =
      std::clamp(g_mouse.GetY() + 1, 1, std::max(1, g_windowMgr.GetRendererHeight() - menu->GetHeight()));
  menu->Move(x, y);
  return menu;
}

bool FitListScrollBar(UIScrollBar& bar, int entries, int visibleRows, int& scrollPos) {
  const int overflow = entries - visibleRows;
  const bool scrollable = overflow > 0;
  if (!scrollable) {
    scrollPos = 0;
    bar.SetRange(0, visibleRows, entries);
  } else {
    // The range is set before the position. With 25 entries and 10 rows the last valid position is
    // 15, so a scrollPos of 18 left over from a longer list becomes 15.
    bar.SetRange(overflow, visibleRows, entries);
    scrollPos = std::clamp(scrollPos, 0, entries - visibleRows);
    bar.SetPos(scrollPos);
  }
  bar.Invalidate();
  return scrollable;
}

bool ListScrollRows(int message, intptr_t value, int visibleRows, int& rows) {
  switch (message) {
    case UM_SCROLL:
      rows = static_cast<int>(value);
      return true;
    case UM_SCROLL_PAGEUP:
      // One row stays in view across a page: 10 visible rows move by 9. For other messages rows is
      // left untouched.
      rows = -(visibleRows - 1);
      return true;
    case UM_SCROLL_PAGEDOWN:
      rows = visibleRows - 1;
      return true;
    default:
      return false;
  }
}

int WheelScrollRows(int delta, int visibleRows) {
  // Ten visible rows give a step of 3, three give 2, and a single row gives 0.
  const int step = std::min(visibleRows - 1, 3);
  return delta < 0 ? step : -step;
}
