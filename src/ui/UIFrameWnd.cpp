// Draggable dialog window: drag with snapping and group moves, default commands and common decorations.
#include "ui/UIFrameWnd.h"

#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "ui/KeepOnScreen.h"
#include "ui/SkinMgr.h"
#include "ui/TextWatch.h"
#include "ui/UIButtons.h"
#include "ui/UISnapGroupMgr.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

// Moves dialog windows with the mouse and paints their common parts from skin pictures. A press
// captures the mouse and saves the pointer and window positions; each move works out the place
// afresh from those, adds a snap offset and carries grouped windows along; the release puts the
// window back on the screen and renews its links. The drawing helpers load pictures by name, and a
// name that is empty or does not give a bitmap yields null, which counts as size 0 in their layout
// sums.
CBitmapRes* LoadUIBitmap(const char* name) {
  if (!name || !*name) return nullptr;
  return dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(GetUIImagePath(name)));
}

void UIFrameWnd::Resize(int width, int height) {
  UIWindow::Resize(width, height);
  // A window on the screen that grows (unfolded from its title strip near the screen's foot, pulled by a
  // grip) is held on it as when it was made, its title and buttons within reach.
  if (!m_parent && g_windowMgr.IsInList(this)) KeepOnScreen(this);
}

// Each move through here snaps and registers the new place; MoveByDelta does neither.
void UIFrameWnd::Move(int x, int y) {
  UIWindow::Move(x, y);
  OnMoved();
}

void UIFrameWnd::SaveDragOrigin() {
  m_originX = m_x;
  m_originY = m_y;
}

// The deltas are totals since the saved origin, not steps: from origin 100, a call with 5 and then
// one with 8 leave the window at 108.
void UIFrameWnd::MoveByDelta(int dx, int dy) {
  m_x = m_originX + dx;
  m_y = m_originY + dy;
}

void UIFrameWnd::OnLBtnDown(int x, int y) {
  g_windowMgr.SetCapture(this);
  // The pointer is kept in absolute coordinates, since window coordinates would shift as the
  // window moves under it.
  GetAbsPos(x, y);
  m_pressX = x;
  m_pressY = y;
  m_originX = m_x;
  m_originY = m_y;
  SetTargetAlpha(128);
  // The group's origins are saved at the press too, because MoveGroup is later given the whole
  // drag distance.
  g_snapGroupMgr.SetGroupOrigin(this);
}

void UIFrameWnd::OnMouseMove(int x, int y) {
  if (g_windowMgr.GetCapture() != this) return;
  GetAbsPos(x, y);
  const int dx = x - m_pressX, dy = y - m_pressY;
  if (!g_snapGroupMgr.IsGrouped(this)) {
    // Move does the snapping itself, through OnMoved.
    Move(m_originX + dx, m_originY + dy);
    return;
  }
  // The window first goes to its unsnapped place, so that the snap offset is measured from there.
  MoveByDelta(dx, dy);
  int sx = 0, sy = 0;
  g_windowMgr.ComputeSnapOffset(this, &sx, &sy, 0);
  // These go in as the drag distance and are used after the call as an offset to add to it.
  int gx = dx, gy = dy;
  g_snapGroupMgr.ComputeGroupSnap(this, &gx, &gy);
  // On each axis the larger offset wins: with sx -6 and gx 4, a drag of 50 becomes 44.
  if (std::abs(sx) > std::abs(gx)) gx = sx;
  if (std::abs(sy) > std::abs(gy)) gy = sy;
  MoveByDelta(dx + gx, dy + gy);
  // MoveByDelta bypasses OnMoved, so the snap rectangle has to be registered here.
  g_windowMgr.RegisterSnapRect(this);
  g_snapGroupMgr.MoveGroup(this, dx + gx, dy + gy);
}

void UIFrameWnd::OnLBtnUp(int, int) {
  // A release without the capture belongs to no drag of this window and changes nothing.
  if (g_windowMgr.GetCapture() != this) return;
  SetTargetAlpha(255);
  g_windowMgr.ReleaseCapture();
  // A window let go partly past the screen's edge comes back whole, its title and buttons within reach.
  KeepOnScreen(this);
  // Relinking comes last, so that it works from the window's final position.
  g_snapGroupMgr.Relink(this);
}

void UIFrameWnd::OnMoved() {
  int dx = 0, dy = 0;
  g_windowMgr.ComputeSnapOffset(this, &dx, &dy, 0);
  // The offset is added directly, because Move would call OnMoved again without end.
  m_x += dx;
  m_y += dy;
  g_windowMgr.RegisterSnapRect(this);
}

intptr_t UIFrameWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                             intptr_t val4) {
  if (message == UM_ENTER || message == UM_DEFAULTCMD2) {
    const int cmd = (message == UM_ENTER) ? m_defCmd1 : m_defCmd2;
    // The command goes through the virtual SendMsg, so a derived window's own handler receives it.
    // A default of 0 means none, yet the key message is still used up.
    if (cmd != 0) SendMsg(this, UM_COMMAND, cmd, 0, 0, 0);
    return 0;
  }
  return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
}

namespace {

int Width(const CBitmapRes* b) { return b ? b->GetWidth() : 0; }
int Height(const CBitmapRes* b) { return b ? b->GetHeight() : 0; }
// Rounds up, so that a remainder gets a tile of its own: 30 pixels in tiles of 14 need 3. A
// missing picture has size 0 and gives no tiles instead of a division by zero.
int Tiles(int length, int tile) { return (length <= 0 || tile <= 0) ? 0 : (length + tile - 1) / tile; }

}  // namespace

// Draws a box with a 14-pixel border; a width or height of 0 stands for the window's own. Edges
// are drawn before the corners they run into, since rounding up can carry them too far: at width
// 100 six top tiles reach from 14 to 98, and the right corner then covers the excess.
void UIFrameWnd::DrawSysBoxFrame(int x, int y, int w, int h) {
  if (w == 0) w = m_w;
  if (h == 0) h = m_h;
  const int n = Tiles(w - 28, 14), m = Tiles(h - 28, 14);
  CBitmapRes* mu = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_mu.bmp"));
  for (int i = 0; i < n; ++i) DrawBitmap(x + 14 + 14 * i, y, mu, false);
  CBitmapRes* ru = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_ru.bmp"));
  DrawBitmap(x, y, LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_lu.bmp")), false);
  DrawBitmap(x + w - Width(ru), y, ru, false);
  CBitmapRes* lm = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_lm.bmp"));
  CBitmapRes* rm = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_rm.bmp"));
  for (int j = 0; j < m; ++j) {
    DrawBitmap(x, y + 14 + 14 * j, lm, false);
    DrawBitmap(x + w - Width(rm), y + 14 + 14 * j, rm, false);
  }
  CBitmapRes* md = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_md.bmp"));
  for (int i = 0; i < n; ++i) DrawBitmap(x + 14 + 14 * i, y + h - Height(md), md, false);
  CBitmapRes* ld = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_ld.bmp"));
  CBitmapRes* rd = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_rd.bmp"));
  DrawBitmap(x, y + h - Height(ld), ld, false);
  DrawBitmap(x + w - Width(rd), y + h - Height(rd), rd, false);
  FillRect(x + 14, y + 14, w - 28, h - 28, SkinColorRef(2, 2));
}

// Finds where a title must stop: at the leftmost visible child that starts right of the title and
// overlaps the bar in height, or at the given limit if there is none. Hidden children take no
// room.
int UIFrameWnd::TitleRoomRight(int left, int barHeight, int right) const {
  for (const UIWindow* c : m_children)
    if (c->GetShow() && c->GetX() > left && c->GetY() < barHeight && c->GetY() + c->GetHeight() > 0)
      right = std::min(right, c->GetX());
  return right;
}

void UIFrameWnd::DrawTitleText(int x, int y, const char* title, int barHeight, int right, uint32_t color,
                               uint32_t shadow) {
  if (!title || !*title) return;
  // The title keeps to the bar: a font with a taller cell than the layout's moves up as far as its lower
  // edge and shadow need, and a title that would run under the bar's buttons is cut with "...".
  right = TitleRoomRight(x, barHeight, right);
  // In a bar of 17 with a line height of 14, a title asked for at 3 moves up to 2; a line too tall
  // for the bar starts at 0.
  y = std::max(0, std::min(y, barHeight - GetLineHeight(title, 0, 12) - 1));
  // One pixel is held back for the shadow, which is drawn one to the right.
  const std::string shown = FitText(title, right - x - 1, 0, 12, 0);
  UITextRoom room(*this, x, 0, right - x, barHeight);
  DrawText(x + 1, y + 1, shown.c_str(), 0, 0, 12, shadow);
  DrawText(x, y, shown.c_str(), 0, 0, 12, color);
}

// Returns the height of the middle picture, which is also the bar height the title is fitted to;
// it is 0 when that picture is missing.
int UIFrameWnd::DrawTitleBar(int icon, const char* title) {
  CBitmapRes* left = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\titlebar_left.bmp"));
  CBitmapRes* right = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\titlebar_right.bmp"));
  CBitmapRes* mid = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\titlebar_mid.bmp"));
  const int L = Width(left), R = Width(right), M = Width(mid), H = Height(mid);
  DrawBitmap(0, 0, left, false);
  DrawBitmap(m_w - R, 0, right, false);
  for (int k = 0; k < Tiles(m_w - L - R, M); ++k) DrawBitmap(L + M * k, 0, mid, false);
  DrawTitleText(kTitleX, H - 14, title, H, m_w - R);
  if (icon)
    DrawBitmap(3, 3, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\sys_base_off.bmp")), true);
  return H;
}

void UIFrameWnd::DrawBgBitmap(int y, const char* name) {
  if (name && *name) {
    DrawBitmap(0, y, LoadUIBitmap(name), false);
    return;
  }
  const uint32_t c1 = SkinColorRef(14, 6), c2 = SkinColorRef(2, 2);
  DrawBox(0, y, m_w, m_h - y, c1);
  FillRect(0, y, m_w, 5, c1);
  FillRect(1, y, m_w - 2, m_h - y - 2, c2);
  // The last inner row is inset by one more pixel at each end: at width 100 it covers 2 to 97,
  // while the rows above cover 1 to 98.
  FillRect(2, m_h - 2, m_w - 4, 1, c2);
}

int UIFrameWnd::DrawButtonBar(int variant) {
  char l[96], r[96], m[96];
  if (variant == 0) {
    std::snprintf(l, sizeof l, "%s", plat::Cp949("유저인터페이스\\basic_interface\\btnbar_left.bmp"));
    std::snprintf(r, sizeof r, "%s", plat::Cp949("유저인터페이스\\basic_interface\\btnbar_right.bmp"));
    std::snprintf(m, sizeof m, "%s", plat::Cp949("유저인터페이스\\basic_interface\\btnbar_mid.bmp"));
  } else {
    // The numbered names are themselves format patterns: variant 2 gives the picture name ending
    // in left2.
    std::snprintf(l, sizeof l, plat::Cp949("유저인터페이스\\basic_interface\\btnbar_left%d.bmp"), variant);
    std::snprintf(r, sizeof r, plat::Cp949("유저인터페이스\\basic_interface\\btnbar_right%d.bmp"), variant);
    std::snprintf(m, sizeof m, plat::Cp949("유저인터페이스\\basic_interface\\btnbar_mid%d.bmp"), variant);
  }
  CBitmapRes* left = LoadUIBitmap(l);
  CBitmapRes* right = LoadUIBitmap(r);
  CBitmapRes* mid = LoadUIBitmap(m);
  const int L = Width(left), H = Height(left), R = Width(right), M = Width(mid);
  DrawBitmap(0, m_h - H, left, false);
  DrawBitmap(m_w - R, m_h - H, right, false);
  // Without a middle picture the end pieces are still drawn, but the bar reports height 0.
  if (!mid) return 0;
  for (int k = 0; k < Tiles(m_w - R - L, M); ++k) DrawBitmap(L + M * k, m_h - H, mid, false);
  return Height(mid);
}

void UIFrameWnd::DrawItemSlotBg(int x, int y) {
  DrawBitmap(x, y, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\itemwin_mid.bmp")), false);
}

void UIFrameWnd::DrawItemIconByName(int x, int y, const char* itemIdText, int identified) {
  if (!itemIdText) return;
  char path[256] = {};
  if (!CSession::GetItemBmpPathById(itemIdText, path, sizeof path, identified != 0) || !path[0]) return;
  DrawBitmap(x, y, LoadUIBitmap(path), true);
}

void UIFrameWnd::DrawItemIconSmall(int x, int y, const ItemInfo& item, int identified) {
  // Either the caller's flag or the item's own is enough to show the identified picture.
  DrawItemIconByName(x, y, item.m_itemName.c_str(), (identified || item.m_isIdentified) ? 1 : 0);
}

void UIFrameWnd::DrawItemIcon(int x, int y, const ItemInfo& item, int identified, int countBelow) {
  DrawItemIconSmall(x, y, item, identified);
  if (item.m_num == 0) return;
  char count[16];
  std::snprintf(count, sizeof count, "%d", item.m_num);
  if (countBelow) {
    DrawText(x + 16, y + 20, count, 0, 0, 11, 0);
    return;
  }
  // A long count ends (with its outline) before the name the lists write 32 pixels after the icon: the
  // service's font may be wider than the layout's.
  const int X = item.m_num < 1000 ? x + 14 : std::min(x, x + 32 - 2 - GetTextWidth(count, 0, 0, 11, 0));
  DrawText(X + 1, y + 15, count, 0, 0, 11, 0x00FFFFFF);
  DrawText(X - 1, y + 15, count, 0, 0, 11, 0x00FFFFFF);
  DrawText(X, y + 16, count, 0, 0, 11, 0x00FFFFFF);
  DrawText(X, y + 14, count, 0, 0, 11, 0x00FFFFFF);
  // The black digits go last, over four white copies shifted by one pixel that form the outline.
  DrawText(X, y + 15, count, 0, 0, 11, 0);
}

void UIFrameWnd::AddSysIconButton() {
  auto* b = new UIBitmapButton();
  b->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_base_off.bmp"), 0);
  b->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_base_on.bmp"), 1);
  b->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_base_on.bmp"), 2);
  // The pictures must be set before this, as the button takes its size from them.
  b->Create(b->GetUpWidth(), b->GetUpHeight());
  b->Move(3, 3);
  AddChild(b);
}

void UIFrameWnd::AddCloseButton() {
  auto* b = new UIBitmapButton();
  b->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_off.bmp"), 0);
  b->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 1);
  b->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 2);
  b->Create(b->GetUpWidth(), b->GetUpHeight());
  // The place is worked out once from the current width, so the window must have its size before
  // this call: at 280 the button sits at 266.
  b->Move(m_w - 14, 3);
  b->SetId(ID_CLOSE);
  AddChild(b);
}
