// The status window: the six parameters with their bonuses and raise costs, the derived values, the free
// points and the guild; a parameter is raised by its button. A second page shows two texts of the server.
#include "ui/windows/general/UIStatusWnd.h"

#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <cstdio>

namespace {

// Shows character values read straight from g_session on each draw and turns clicks into page
// changes, folding and raise requests. The raise buttons are children that are shown or hidden by
// moving them, so whatever changes the page or the points has to end in kPlaceButtons. Folding
// reduces the window to its title strip, while m_fullHeight remembers the height to return to.
// UM_SETWNDINFO hands over the saved record, which StoreInfo later writes back through m_record.
constexpr int kTitleStrip = 17;
constexpr int kButtonX = 90, kHiddenX = -250;
constexpr uint32_t kBlack = 0;
// The first parameter's status variable (strength); the others follow.
constexpr int kFirstStatVar = 13;

// Rows are 16 pixels apart: row 0 is at y 22 and row 5 at 22 + 80 = 102. The balloon areas use the
// same row tops.
int RowY(int row) { return 22 + 16 * row; }

// The derived values by their status variables.
int32_t Derived(int var) { return g_session.m_statusValues[var - 41]; }

struct BalloonArea {
  int x, y, msg;
};
// Three columns of hover areas, each entry being the left edge, the top and the message number.
// The message numbers don't follow row order in the second and third columns, so they can't be
// computed from the position.
constexpr BalloonArea kAreas[16] = {
    {25, 22, 248},  {25, 38, 249},  {25, 54, 250},  {25, 70, 251},  {25, 86, 252},  {25, 102, 253},
    {118, 22, 254}, {118, 38, 260}, {118, 54, 256}, {118, 70, 257}, {118, 86, 259}, {118, 102, 258},
    {199, 22, 255}, {199, 38, 261}, {199, 54, 262}, {199, 70, 263},
};

}  // namespace

// Tests areas of 28 by 13 pixels with the right and bottom edges excluded. With rows 16 apart, 3
// pixels between them match nothing: (30, 34) is in the first area, (30, 36) in none. On a miss
// areaX and areaY are left unwritten.
int UIStatusWnd::BalloonTextAt(int x, int y, int* areaX, int* areaY) {
  for (const BalloonArea& a : kAreas)
    if (x >= a.x && x < a.x + 28 && y >= a.y && y < a.y + 13) {
      *areaX = a.x, *areaY = a.y;
      return a.msg;
    }
  return 0;
}

void UIStatusWnd::OnCreate(int, int h) {
  AddSysButton(this, "base", 3, 3, kBase, nullptr);
  AddSysButton(this, "mini", 252, 3, kLayout, "Ctrl+A");
  AddSysButton(this, "close", 266, 3, kClose, "Alt+A");
  // The control id carries the parameter's index, which SendMsg gets back by subtracting
  // kFirstRaise.
  for (int k = 0; k < 6; ++k)
    m_raise[k] = AddOnePictureButton(this, plat::Cp949("유저인터페이스\\basic_interface\\arw_right.bmp"),
                                     kButtonX, 23 + 16 * k, kFirstRaise + k);
  m_fullHeight = h;
}

void UIStatusWnd::PlaceButtons() {
  const CSession& s = g_session;
  for (int k = 0; k < 6; ++k) {
    if (!m_raise[k]) continue;
    const int32_t cost = s.m_statCosts[k];
    // A button is offered only on page 0, with a nonzero cost that the free points cover. With 7
    // points, a cost of 7 shows it and a cost of 8 parks it at x -250, outside the window.
    const bool shown = m_page == 0 && cost != 0 && cost <= s.m_statusPoints;
    m_raise[k]->Move(shown ? kButtonX - m_offsetX[0] : kHiddenX, 23 + 16 * k);
  }
  Invalidate();
}

void UIStatusWnd::StoreInfo() {
  if (!m_record) return;
  StoreWindowRect(*this, m_record);
  // The full height is kept beside the window's rectangle, because a folded window is only as high
  // as its title strip. On restoring, a difference between h and orgHeight means the window was
  // folded.
  m_record->orgHeight = m_fullHeight;
}

void UIStatusWnd::DrawParameters() {
  const CSession& s = g_session;
  DrawBitmap(0, m_offsetY, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\statwin0_bg.bmp")),
             false);
  char text[64];
  for (int r = 0; r < 6; ++r) {
    const int y = RowY(r);
    std::snprintf(text, sizeof text, "%d", s.m_stats[r]);
    DrawTextRight(54, y, text, 0, 1, 14, kBlack);
    if (s.m_statBonuses[r] != 0) {
      std::snprintf(text, sizeof text, "%d", s.m_statBonuses[r]);
      // A value above 99 takes a third digit, so the plus sign moves from 67 to 72 and the bonus
      // from 74 to 78, both in smaller type.
      if (s.m_stats[r] > 99) {
        DrawTextRight(72, y + 2, "+", 0, 1, 10, kBlack);
        DrawTextRight(78, y + 2, text, 0, 1, 12, kBlack);
      } else {
        DrawTextRight(67, y, "+", 0, 1, 14, kBlack);
        DrawTextRight(74, y, text, 0, 1, 14, kBlack);
      }
    }
    std::snprintf(text, sizeof text, "%d", s.m_statCosts[r]);
    DrawTextRight(114 - m_offsetX[1], y, text, 0, 1, 14, kBlack);
  }
  std::snprintf(text, sizeof text, "%d + %d", Derived(41), Derived(42));
  DrawTextRight(192, 21, text, 0, 1, 14, kBlack);
  // The variable with the higher number, 44, comes before the tilde here, unlike the pairs joined
  // by a plus sign.
  std::snprintf(text, sizeof text, "%d ~ %d", Derived(44), Derived(43));
  DrawTextRight(192, 37, text, 0, 1, 14, kBlack);
  std::snprintf(text, sizeof text, "%d", Derived(49));
  DrawTextRight(192, 53, text, 0, 1, 14, kBlack);
  std::snprintf(text, sizeof text, "%d", Derived(52));
  DrawTextRight(192, 69, text, 0, 1, 14, kBlack);
  std::snprintf(text, sizeof text, "%d + %d", Derived(45), Derived(46));
  DrawTextRight(273, 21, text, 0, 1, 14, kBlack);
  std::snprintf(text, sizeof text, "%d + %d", Derived(47), Derived(48));
  DrawTextRight(273, 37, text, 0, 1, 14, kBlack);
  std::snprintf(text, sizeof text, "%d + %d", Derived(50), Derived(51));
  DrawTextRight(273, 53, text, 0, 1, 14, kBlack);
  // A stored 500 shows as (2000 - 500) / 10 = 150, and 505 as 149 because the division drops the
  // fraction. The 64-bit subtraction keeps a very negative value from overflowing.
  std::snprintf(text, sizeof text, "%d", static_cast<int>((2000 - static_cast<int64_t>(Derived(53))) / 10));
  DrawTextRight(273, 69, text, 0, 1, 14, kBlack);
  std::snprintf(text, sizeof text, "%d", s.m_statusPoints);
  DrawTextRight(273, 85, text, 0, 1, 14, kBlack);
  if (!g_guildInfo.m_name.empty()) DrawTextRight(273, 101, g_guildInfo.m_name.c_str(), 0, 0, 12, kBlack);
}

void UIStatusWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\titlebar_fix.bmp")), false);
  const char* title = MsgStr(105);
  DrawTitleText(16, 3, title, kTitleStripHeight, m_w);
  // Folded to the title strip, the window has no room for a page, so drawing ends after the title.
  if (m_h == kTitleStrip) return;
  if (m_page == 1) {
    DrawBitmap(0, m_offsetY, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\statwin2_bg.bmp")),
               false);
    const std::string* texts = g_session.m_packet021fTexts;
    if (!texts[0].empty()) DrawTextRight(117, 59, texts[0].c_str(), 0, 0, 12, kBlack);
    if (!texts[1].empty()) DrawTextRight(117, 84, texts[1].c_str(), 0, 0, 12, kBlack);
    return;
  }
  DrawParameters();
}

void UIStatusWnd::OnLBtnDown(int x, int y) {
  if (y < kTitleStrip) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  if (x >= 20) return;
  // The page tabs are the leftmost 20 pixels: y 17 to 42 picks page 0, y 43 to 66 page 1, and
  // anything lower keeps the current page.
  const int page = (y >= 17 && y <= 42) ? 0 : (y >= 43 && y <= 66) ? 1 : m_page;
  if (page == m_page) return;
  m_page = page;
  Invalidate();
  for (int k = 0; k < 6; ++k)
    if (m_raise[k]) m_raise[k]->Move(page == 0 ? kButtonX : kHiddenX, 23 + 16 * k);
  // The loop above puts all six buttons in view on page 0, whatever they cost; this message then
  // hides those that can't be raised.
  SendMsg(this, kPlaceButtons, 0, 0, 0, 0);
}

void UIStatusWnd::OnLBtnDblClk(int, int y) {
  if (y < kTitleStrip) SendMsg(this, UM_COMMAND, kLayout, 0, 0, 0);
}

void UIStatusWnd::OnMouseHover(int x, int y) {
  if (m_page != 0 || m_h == kTitleStrip) return;
  int ax = 0, ay = 0;
  const int msg = BalloonTextAt(x + m_offsetX[0], y, &ax, &ay);
  if (!msg) return;
  ax -= m_offsetX[0];
  ay -= 19;
  GetAbsPos(ax, ay);
  ShowWindowBalloon(MsgStr(msg), ax, ay);
}

intptr_t UIStatusWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                              intptr_t val4) {
  switch (message) {
    case UM_COMMAND: {
      const int id = static_cast<int>(val1);
      if (id == kClose) {
        g_windowMgr.DeleteWindow(WID_STATUS);
      } else if (id == kLayout) {
        ToggleCollapsed(this, &m_fullHeight);
      } else if (id >= kFirstRaise && id < kFirstRaise + 6) {
        // Id 141 gives k = 2, which asks for status variable 13 + 2 = 15 to go up by 1.
        const int k = id - kFirstRaise;
        if (g_session.m_statCosts[k] <= g_session.m_statusPoints) {
          SendGameMsg(MM_REQ_STATUS_UP, kFirstStatVar + k, 1);
          SendMsg(this, kPlaceButtons, 0, 0, 0, 0);
        }
      }
      return 0;
    }
    case kPlaceButtons:
      PlaceButtons();
      return 0;
    case UM_SETWNDINFO:
      // Both 0 and -1 stand for no record; m_record then keeps its value, and StoreInfo does
      // nothing while that is null.
      if (val1 == 0 || val1 == -1) return 0;
      // The pointer is kept, not the contents, so the record must outlive this window's last
      // StoreInfo.
      m_record = reinterpret_cast<UIWndInfo*>(val1);
      ApplyWndInfo(WI_STATUS, m_record, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      // The full height is restored first and the fold applied after it, so that m_fullHeight
      // holds the saved height when kLayout toggles the window.
      SendMsg(this, UM_RESIZE, UIResizeGrip::kBottomRight, m_record->w, m_record->orgHeight, 0);
      if (m_record->h != m_record->orgHeight) SendMsg(this, UM_COMMAND, kLayout, 0, 0, 0);
      SendMsg(this, kPlaceButtons, 0, 0, 0, 0);
      UIWindow::Move(m_record->x, m_record->y);
      g_windowMgr.RegisterSnapRect(this);
      return 0;
    case UM_RESIZE:
      // The window keeps its one design size; a restored size only sets the height it returns to.
      if (val1 == UIResizeGrip::kBottomRight && val3 > kTitleStrip) {
        // A folded window keeps its size and only takes the new m_fullHeight. Heights of 17 or
        // less are ignored, so the strip's height can't become the full height.
        if (m_h != kTitleStrip && (m_w != val2 || m_h != val3))
          Resize(static_cast<int>(val2), static_cast<int>(val3));
        m_fullHeight = static_cast<int32_t>(val3);
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
