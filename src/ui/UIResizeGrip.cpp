// Small controls inside windows: the resize grip on an edge or corner, the column of picture tabs and the
// radio button.
#include "ui/UIResizeGrip.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>

namespace {

// Three separate controls that turn mouse input into messages for their parent. The grip captures
// the mouse on a press, remembers the pointer and the parent's size, and asks for a new size with
// UM_RESIZE on moves until the release. The tab column stores the chosen row and then reports it,
// while the radio button just reports its id and waits for UM_SETSTATE to change its look. Setting
// a state by that message redraws the control but sends nothing back to the parent.
void SetModeCursor(int kind) {
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->SetCursor(kind);
}

}  // namespace

void UIResizeGrip::SetBitmapName(const char* name) {
  m_bitmapName = name ? name : "";
  const char* path = (g_serviceType == 0) ? m_bitmapName.c_str() : GetUIImagePath(m_bitmapName.c_str());
  // Without a bitmap the previous size stays, so a grip whose picture fails to load needs its size
  // from elsewhere.
  if (auto* bitmap = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(path))) {
    m_w = bitmap->GetWidth();
    m_h = bitmap->GetHeight();
  }
}

void UIResizeGrip::SetColors(uint32_t line, uint32_t background) {
  Invalidate();
  m_lineColor = line;
  m_backColor = background;
}

void UIResizeGrip::OnDraw() {
  if (!m_bitmapName.empty()) {
    DrawBitmap(0, 0, LoadUIBitmap(m_bitmapName.c_str()), false);
    return;
  }
  ClearSurface(m_backColor);
  FillRect(0, 0, m_w, 2, m_lineColor);
}

void UIResizeGrip::OnLBtnDown(int x, int y) {
  g_windowMgr.SetCapture(this);
  m_pressX = x, m_pressY = y;
  // The press point is kept in absolute coordinates because the grip can move with the parent's
  // edge during the drag; local ones would then shift under a resting pointer.
  GetAbsPos(m_pressX, m_pressY);
  if (m_parent) {
    m_startW = m_parent->GetWidth();
    m_startH = m_parent->GetHeight();
  }
}

void UIResizeGrip::OnMouseMove(int x, int y) {
  if (g_windowMgr.GetCapture() != this || !m_parent) return;
  GetAbsPos(x, y);
  const int dx = x - m_pressX, dy = y - m_pressY;
  // Each move is worked out from the size at the press, not from the last move, so a size the
  // parent cut or refused adds no error to the next. With a parent 200 wide, a left grip pulled
  // from 50 to 30 gives dx = -20 and asks for 220.
  int w = m_startW, h = m_startH;
  switch (m_direction) {
    case kLeft:
      w -= dx;
      break;
    case kRight:
      w += dx;
      break;
    case kTop:
      h -= dy;
      break;
    case kBottom:
      h += dy;
      break;
    case kTopLeft:
      w -= dx, h -= dy;
      break;
    case kTopRight:
      w += dx, h -= dy;
      break;
    case kBottomLeft:
      w -= dx, h += dy;
      break;
    case kBottomRight:
      w += dx, h += dy;
      break;
    default:
      break;
  }
  // The size goes out unchecked and can be zero or negative after a long drag, so the parent has
  // to apply its limits. The direction tells it which edge is being pulled.
  m_parent->SendMsg(this, UM_RESIZE, m_direction, w, h, 0);
}

void UIResizeGrip::OnLBtnUp(int, int) {
  // A release without this grip's capture ends no drag. OnMoved therefore runs once when the drag
  // is over, not on every step.
  if (g_windowMgr.GetCapture() != this) return;
  if (m_parent) m_parent->OnMoved();
  g_windowMgr.ReleaseCapture();
}

void UIResizeGrip::OnMouseShape(int x, int y) {
  // While the grip is held the cursor stays the same, even when the pointer runs ahead of it.
  const bool held = g_windowMgr.GetCapture() == this;
  if (held || (x >= 0 && x < m_w && y >= 0 && y <= m_h))
    SetModeCursor(2);
  else if (!held)
    SetModeCursor(0);
}

UITabCtrl* UITabCtrl::AddItemTabs(UIWindow* parent, int y) {
  auto* tabs = new UITabCtrl();
  tabs->m_pictureSet = kItemTabs;
  tabs->Create(20, 82);
  tabs->Move(0, y);
  // Goes through the message because that path does not send UM_TAB_SELECTED, as a click would.
  tabs->SendMsg(parent, UM_SETSTATE, 0, 0, 0, 0);
  parent->AddChild(tabs);
  return tabs;
}

void UITabCtrl::OnLBtnDown(int, int y) {
  if (!m_parent) return;
  const int rowHeight = m_h / m_tabCount;
  // At a height of 82 a row is 27 pixels: y = 60 gives tab 2, and y = 81 gives 3, which the clamp
  // brings back to 2. A control under 3 pixels high has rows of 0, so the test avoids a division
  // by zero.
  int tab = rowHeight > 0 ? y / rowHeight : 0;
  tab = std::clamp(tab, 0, m_tabCount - 1);
  if (tab == m_state) return;
  // Stored before the report, so a parent that reads m_state while handling the message sees the
  // new tab.
  m_state = tab;
  Invalidate();
  m_parent->SendMsg(this, UM_TAB_SELECTED, tab, 0, 0, 0);
}

void UITabCtrl::OnDraw() {
  static const char* const kPatterns[3] = {"유저인터페이스\\basic_interface\\tab_itm_%02d.bmp",
                                           "유저인터페이스\\basic_interface\\tab_cmd_%02d.bmp",
                                           "유저인터페이스\\basic_interface\\tab_que_%02d.bmp"};
  if (m_pictureSet < 0 || m_pictureSet > 2) return;
  char name[128];
  // States count from 0 and pictures from 1, so state 0 loads the name ending in "01".
  std::snprintf(name, sizeof name, plat::Cp949(kPatterns[m_pictureSet]), m_state + 1);
  DrawBitmap(0, 0, LoadUIBitmap(name), false);
}

intptr_t UITabCtrl::SendMsg(UIWindow*, int message, intptr_t val1, intptr_t, intptr_t, intptr_t) {
  if (message != UM_SETSTATE) return 0;
  m_state = static_cast<int>(val1);
  Invalidate();
  return 0;
}

void UIRadioButton::SetText(const char* text) {
  m_caption = text ? text : "";
  Invalidate();
  HoldCaption();
}

// Both this and SetText fit the button to its caption, so the caption may be set before or after
// creation.
void UIRadioButton::OnCreate(int, int) { HoldCaption(); }

void UIRadioButton::HoldCaption() {
  // The button holds its whole caption, in the service's font: a click on the caption chooses it too.
  if (!m_caption.empty())
    GrowTo(kCaptionX + GetTextWidth(m_caption.c_str(), 0, 0, 12, 0), GetLineHeight(m_caption.c_str(), 0, 12));
}

int UIRadioButton::GetCaptionEnd() const {
  return m_x + kCaptionX + GetTextWidth(m_caption.c_str(), 0, 0, 12, 0);
}

int PlaceRadioRow(UIRadioButton* const* radios, const int* xs, int count, int y) {
  constexpr int kGap = 4;
  int next = 0;
  for (int i = 0; i < count; ++i) {
    // The move comes first because GetCaptionEnd reads the button's new m_x. With xs of 10 and 60
    // and a first caption 52 wide, that caption ends at 10 + 13 + 52 = 75, so the second button
    // goes to 79 instead of 60.
    radios[i]->Move(std::max(xs[i], next), y);
    next = radios[i]->GetCaptionEnd() + kGap;
  }
  return next;
}

void UIRadioButton::OnLBtnDown(int, int) {
  // The state is left alone, so the picture does not change until the owner answers with
  // UM_SETSTATE.
  if (m_parent && m_enabled) m_parent->SendMsg(this, UM_COMMAND, m_id, 0, 0, 0);
}

void UIRadioButton::OnDraw() {
  ClearSurface(kUIColorKey);
  const char* name = m_state == 0   ? "유저인터페이스\\radiobtn_off.bmp"
                     : m_secondLook ? "유저인터페이스\\radiobtn_on1.bmp"
                                    : "유저인터페이스\\radiobtn_on.bmp";
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949(name)), false);
  // A disabled choice still tells what was chosen (a party member reads the party's rules on them): its
  // grey is darker than the layout's 0xB5B5B5, which a light skin shows at under 2:1.
  DrawText(kCaptionX, 0, m_caption.c_str(), 0, 0, 12, m_enabled ? 0 : kDisabledCaption);
}

intptr_t UIRadioButton::SendMsg(UIWindow*, int message, intptr_t val1, intptr_t, intptr_t, intptr_t) {
  if (message != UM_SETSTATE) return 0;
  m_state = static_cast<int>(val1);
  Invalidate();
  return 0;
}
