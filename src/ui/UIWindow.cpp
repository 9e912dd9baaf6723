// Root window: tree, retained composite, hit test, alpha fade and drawing into the own surface.
#include "ui/UIWindow.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "gfx/DrawSurface.h"
#include "gfx/TextDC.h"
#include "platform/CharStep.h"
#include "platform/Clock.h"
#include "res/BitmapRes.h"
#include "ui/TextWatch.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A positive length is taken on trust and must not pass the end of the text. Zero or less means up
// to the terminating zero, so a caller holding an empty slice must skip the call: passing its
// length 0 would take the whole rest of the string. Null gives 0, which the drawing and measuring
// methods treat as nothing to do.
int TextLength(const char* text, int length) {
  if (!text) return 0;
  return length > 0 ? length : static_cast<int>(std::strlen(text));
}

// Tells the text watcher, when there is one, of a text just drawn through the context at (x, y).
void WatchDrawnText(const UIWindow& window, CTextDC& dc, int x, int y, const char* text, int n,
                    const UITextInk& ink) {
  if (!GetUITextWatch()) return;
  TextSize s;
  if (dc.GetTextExtent(text, n, &s))
    NoteDrawnTextBox(window, {x, y, s.cx, s.cy}, ink, text, static_cast<size_t>(n));
}

// Both sides are widened before the product, so large sizes do not overflow int; a zero or
// negative side counts as no pixels.
size_t PixelCount(int width, int height) {
  return width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
}

// The surfaces of windows that went, for the next windows: windows come and go all the time (a shop at each
// visit, a box at each question, the chat windows at each stay), and a surface made anew is taken from the
// system and cleared page by page. A few large ones are kept, the oldest dropped first; one is taken only for
// a window of about the size its memory holds and is resized and cleared like a new one.
class SpareSurfaces {
 public:
  // Best fit: of the spares with room for the size but at most twice that, the smallest wins. A
  // window of 100 x 50 wants 5000 pixels and accepts a room from 5000 to 10000. Null means the
  // caller has to make a surface itself, as for 60 x 60, which is under the minimum.
  std::unique_ptr<CDibSurface> Take(int width, int height) {
    const size_t wanted = PixelCount(width, height);
    if (wanted < kSmallest) return nullptr;
    auto best = m_spares.end();
    for (auto it = m_spares.begin(); it != m_spares.end(); ++it) {
      const size_t room = (*it)->GetRoom();
      if (room >= wanted && room <= 2 * wanted && (best == m_spares.end() || room < (*best)->GetRoom()))
        best = it;
    }
    if (best == m_spares.end()) return nullptr;
    std::unique_ptr<CDibSurface> surface = std::move(*best);
    m_spares.erase(best);
    // The room is subtracted as Give added it, before Resize touches the surface, so that the
    // total keeps matching the list.
    m_pixels -= surface->GetRoom();
    surface->Resize(width, height);
    return surface;
  }

  // Takes ownership in each case: a null, too small or too large surface is not kept, and is freed
  // when the parameter goes.
  void Give(std::unique_ptr<CDibSurface> surface) {
    const size_t pixels = surface ? surface->GetRoom() : 0;
    if (pixels < kSmallest || pixels > kMaxPixels) return;
    // One surface alone fits the limit, as tested above, so the loop ends at the latest with an
    // empty list. With 16 spares held, the front one goes even when there are pixels to spare.
    while (!m_spares.empty() && (m_spares.size() >= kMaxCount || m_pixels + pixels > kMaxPixels)) {
      m_pixels -= m_spares.front()->GetRoom();
      m_spares.erase(m_spares.begin());
    }
    m_pixels += pixels;
    m_spares.push_back(std::move(surface));
  }

 private:
  static constexpr size_t kSmallest = 4096;  // a control's few pixels are made anew at no cost
  static constexpr size_t kMaxCount = 16;
  static constexpr size_t kMaxPixels = 1u << 20;       // 4 MB of pixels
  std::vector<std::unique_ptr<CDibSurface>> m_spares;  // oldest first
  size_t m_pixels = 0;
};

// Never torn down: windows are deleted until the very end of the program.
SpareSurfaces& Spares() {
  static auto* spares = new SpareSurfaces;
  return *spares;
}

// The surface may hold another window's old pixels, so Create and Resize fill it with the colour
// key right after.
std::unique_ptr<CDibSurface> NewSurface(int width, int height) {
  std::unique_ptr<CDibSurface> surface = Spares().Take(width, height);
  return surface ? std::move(surface) : std::make_unique<CDibSurface>(width, height);
}

}  // namespace

UIWindow::UIWindow() : m_fadeStart(plat::TimeMs()) {}

// The surface goes to the spares before the children are deleted, and each child does the same in
// its own destructor, so the manager hears of the children before their parent. The derived part
// is already gone here: a virtual call on this window would reach UIWindow's own version.
UIWindow::~UIWindow() {
  Spares().Give(std::move(m_surface));
  DeleteChildren();
  g_windowMgr.OnWindowDestroyed(this);
}

// Takes the spare before giving back the old surface, since Give may drop spares and could drop
// the one wanted. Without a fitting spare the window's own surface is resized.
void UIWindow::Resize(int width, int height) {
  // Windows that change size often (speech balloons, one per chat line) keep their surface's memory; one that
  // grows past it takes a spare surface of its new size when there is one.
  if (m_surface && PixelCount(width, height) > m_surface->GetRoom())
    if (std::unique_ptr<CDibSurface> spare = Spares().Take(width, height)) {
      Spares().Give(std::move(m_surface));
      m_surface = std::move(spare);
    }
  if (m_surface)
    m_surface->Resize(width, height);
  else
    m_surface = NewSurface(width, height);
  // Whatever was drawn is wiped even when the size stays the same, hence the Invalidate below: the
  // next DoDraw has to paint the window again.
  m_surface->Fill(nullptr, kUIColorKey);
  m_w = width;
  m_h = height;
  Invalidate();
}

// A window that does not override this accepts nothing, and the drop ends the drag.
void UIWindow::OnDropItem(int, int, const void*) {
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
}

uint32_t UIWindow::GetColor() {
  if (m_alpha == m_targetAlpha) return (m_alpha << 24) + 0x00FFFFFFu;  // no fade: no clock read
  const uint32_t step = (plat::TimeMs() - m_fadeStart) / 16;
  // The distance left is compared with the step before anything is added or subtracted, so the
  // unsigned alpha cannot pass the target or wrap. From 250 toward 255 with a step of 10, the 5
  // left is not more than 10 and alpha becomes exactly 255.
  if (m_alpha < m_targetAlpha)
    m_alpha = (m_targetAlpha - m_alpha > step) ? m_alpha + step : m_targetAlpha;
  else if (m_alpha > m_targetAlpha)
    m_alpha = (m_alpha - m_targetAlpha > step) ? m_alpha - step : m_targetAlpha;
  return (m_alpha << 24) + 0x00FFFFFFu;
}

// The limit of 255 keeps alpha within the top byte that GetColor shifts it into. The fade goes on
// from the current alpha, so a new target in the middle of a fade causes no jump.
void UIWindow::SetTargetAlpha(uint32_t alpha) {
  m_targetAlpha = std::min<uint32_t>(alpha, 255);
  m_fadeStart = plat::TimeMs();
}

void UIWindow::OnMouseShape(int, int) {
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->SetCursor(0);
}

// Enter and the default command climb the tree: each window that keeps this version passes them to
// its parent with itself as sender and the values zeroed, until an override handles them or the
// root is reached. Other messages end here with 0.
intptr_t UIWindow::SendMsg(UIWindow*, int message, intptr_t, intptr_t, intptr_t, intptr_t) {
  if ((message == UM_ENTER || message == UM_DEFAULTCMD2) && m_parent)
    m_parent->SendMsg(this, message, 0, 0, 0, 0);
  return 0;
}

// The old surface is given back first, so that the new one may come from it. Size and surface are
// in place before OnCreate, where derived classes build their children and may already measure
// text; OnCreated follows when that is done.
void UIWindow::Create(int width, int height) {
  Spares().Give(std::move(m_surface));
  m_surface = NewSurface(width, height);
  m_surface->Fill(nullptr, kUIColorKey);
  m_w = width;
  m_h = height;
  Invalidate();
  OnCreate(width, height);
  OnCreated(width, height);
}

// The window takes ownership and will delete the child. A child must not be added twice or to two
// parents, since each list deletes the pointers it holds. Later children are drawn over earlier
// ones and are hit first.
void UIWindow::AddChild(UIWindow* child) {
  if (!child) return;
  child->m_parent = this;
  m_children.push_back(child);
}

UIWindow* UIWindow::GetRoot() {
  UIWindow* w = this;
  while (w->m_parent) w = w->m_parent;
  return w;
}

// The list is emptied before the deletes, so code reached from a child's destructor finds no
// half-deleted siblings in m_children.
void UIWindow::DeleteChildren() {
  std::vector<UIWindow*> children;
  children.swap(m_children);
  for (UIWindow* c : children) delete c;
}

// Looks at ancestors of any depth; a window is not a child of itself.
bool UIWindow::IsChildOf(const UIWindow* window) const {
  if (!window) return false;
  for (const UIWindow* p = m_parent; p; p = p->m_parent)
    if (p == window) return true;
  return false;
}

// Searches the direct children after the current one and does not wrap around: null after the
// last, or when current is null or not a child, leaves the next step to the caller.
UIWindow* UIWindow::NextFocusChild(const UIWindow* current) const {
  auto it = std::find(m_children.begin(), m_children.end(), current);
  if (it == m_children.end()) return nullptr;
  for (++it; it != m_children.end(); ++it)
    if ((*it)->CanGetFocus()) return *it;
  return nullptr;
}

UIWindow* UIWindow::PrevFocusChild(const UIWindow* current) const {
  auto it = std::find(m_children.rbegin(), m_children.rend(), current);
  if (it == m_children.rend()) return nullptr;
  for (++it; it != m_children.rend(); ++it)
    if ((*it)->CanGetFocus()) return *it;
  return nullptr;
}

// Adds to what the caller passes in, so x and y must be set first: (0, 0) gives the window's
// corner, a local point gives that point. A child at (5, 7) in a root at (100, 200) turns (0, 0)
// into (105, 207).
void UIWindow::GetAbsPos(int& x, int& y) const {
  for (const UIWindow* w = this; w; w = w->m_parent) {
    x += w->m_x;
    y += w->m_y;
  }
}

// The point is in the parent's coordinates. Children are asked in reverse of the drawing order, so
// the topmost answers first, and before the window itself. A hidden window hides its whole
// subtree, and a child's part outside its parent's box cannot be hit. With the window at (100,
// 50), the point (110, 60) reaches the children as (10, 10).
UIWindow* UIWindow::HitTest(int x, int y) {
  if (!IsHitTestable() || !m_show) return nullptr;
  if (x < m_x || x >= m_x + m_w || y < m_y || y >= m_y + m_h) return nullptr;
  for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
    if (UIWindow* hit = (*it)->HitTest(x - m_x, y - m_y)) return hit;
  return TakesPoint(x - m_x, y - m_y) ? this : nullptr;
}

void UIWindow::InvalidateAll() {
  m_dirty = 1;
  OnInvalidateAll();
  for (UIWindow* c : m_children) c->InvalidateAll();
}

// Draws from the top down and copies from the bottom up: a window paints itself, its children copy
// themselves onto its surface, and then it is copied onto its parent's. A clean window still
// visits its children, as one of them may be dirty. The root has no parent and its surface keeps
// the composite.
void UIWindow::DoDraw(int force) {
  if (m_dirty) {
    OnDraw();
    // Cleared after OnDraw, so an Invalidate made while drawing does not bring another draw.
    m_dirty = 0;
    // OnDraw has painted over the pixels the children left here, so the clean ones must copy
    // themselves again too.
    force = 1;
  }
  for (UIWindow* c : m_children) c->DoDraw(force);
  if (force && m_parent && m_surface && m_parent->m_surface)
    m_parent->m_surface->BltFrom(m_x, m_y, m_w, m_h, m_surface.get());
}

uint32_t UIWindow::GetPixelRef(int x, int y) const {
  if (!m_surface || x < 0 || y < 0 || x >= m_w || y >= m_h) return 0;
  const uint32_t p = m_surface->GetPixel(x, y) & 0x00FFFFFFu;
  // Swaps the red and blue bytes and drops the top one: a pixel 0xFF112233 returns 0x332211.
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

void UIWindow::ClearSurface(uint32_t color) {
  if (m_surface) m_surface->Fill(nullptr, color);
}

// Takes edges rather than a size, right and bottom excluded, and does not clip to the window;
// FillRect does that first.
void UIWindow::FillRectRaw(uint32_t color, int left, int top, int right, int bottom) {
  if (!m_surface) return;
  SurfaceRect r{left, top, right, bottom};
  m_surface->Fill(&r, color);
}

void UIWindow::FillRect(int x, int y, int width, int height, uint32_t color) {
  if (!m_surface) return;
  // A box partly outside loses just that part: x = -3 with width 10 fills columns 0 to 6. A
  // negative or zero size leaves left >= right or top >= bottom and draws nothing.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + width, m_w), bottom = std::min(y + height, m_h);
  if (left >= right || top >= bottom) return;
  FillRectRaw(color, left, top, right, bottom);
}

void UIWindow::FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, uint32_t color) {
  if (!m_surface) return;
  // Scanline fill of the pixel centres inside the triangle (non-zero winding).
  const int top = std::max(std::min({y0, y1, y2}), 0), bottom = std::min(std::max({y0, y1, y2}), m_h);
  const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  for (int y = top; y < bottom; ++y) {
    const double cy = y + 0.5;
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      // An edge counts when its ends lie on different sides of the row's centre. This also skips
      // horizontal edges, which would divide by zero below.
      if ((ys[i] <= cy) == (ys[j] <= cy)) continue;
      const double t = (cy - ys[i]) / static_cast<double>(ys[j] - ys[i]);
      const double x = xs[i] + t * (xs[j] - xs[i]);
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    if (lo > hi) continue;
    // Rounds to the columns whose centres lie between the crossings. For (0, 0), (20, 0), (0, 10),
    // row 0 has its centre at 0.5 and crosses at 0 and 19, so l = 0 and r = 19 fill columns 0 to
    // 18.
    const int l = std::max(static_cast<int>(lo + 0.5), 0), r = std::min(static_cast<int>(hi + 0.5), m_w);
    if (l < r) FillRectRaw(color, l, y, r, y + 1);
  }
}

// An outline with rounded corners: the corner pixel stays empty and a dot one pixel in joins the
// sides. At 10 x 10 the top line covers columns 2 to 7, with a dot at (1, 1). With a side of 4 or
// less the lines along it vanish, because FillRect ignores sizes below 1.
void UIWindow::DrawBox(int x, int y, int w, int h, uint32_t c) {
  FillRect(x + 2, y, w - 4, 1, c);
  FillRect(x + 1, y + 1, 1, 1, c);
  FillRect(x, y + 2, 1, h - 4, c);
  FillRect(x + 1, y + h - 2, 1, 1, c);
  FillRect(x + w - 2, y + 1, 1, 1, c);
  FillRect(x + w - 1, y + 2, 1, h - 4, c);
  FillRect(x + 2, y + h - 1, w - 4, 1, c);
  FillRect(x + w - 2, y + h - 2, 1, 1, c);
}

void UIWindow::DrawBitmap(int x, int y, const CBitmapRes* bitmap, bool transparent) {
  if (!m_surface || !bitmap || !bitmap->GetPixels()) return;
  m_surface->PutPixels(x, y, bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetPixels(), transparent);
}

void UIWindow::DrawBitmapGray(int x, int y, CBitmapRes* bitmap, bool transparent) {
  if (!m_surface || !bitmap) return;
  // The gray copy is built at the first gray draw and kept by the bitmap, which is why the
  // parameter is not const. If it cannot be built, nothing is drawn.
  if (!bitmap->GetGrayPixels() && !bitmap->BuildGrayCopy(100, 200)) return;
  m_surface->PutPixels(x, y, bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetGrayPixels(), transparent);
}

void UIWindow::DrawText(int x, int y, const char* text, int length, int fontKind, int fontHeight,
                        uint32_t color) {
  const int n = TextLength(text, length);
  if (!m_surface || n == 0) return;
  NoteDrawnText(text, static_cast<size_t>(n));
  CTextDC dc(m_surface.get());
  dc.SetFont(fontKind, fontHeight, false);
  dc.SetTextColor(color);
  dc.TextOutTagged(x, y, text, n);
  WatchDrawnText(*this, dc, x, y, text, n, {color, 0, false});
}

// Here x is the right edge: a text 30 wide at x = 200 starts at 170. The width is measured without
// bold because DrawText draws without it.
void UIWindow::DrawTextRight(int x, int y, const char* text, int length, int fontKind, int fontHeight,
                             uint32_t color) {
  DrawText(x - GetTextWidth(text, length, fontKind, fontHeight, 0), y, text, length, fontKind, fontHeight,
           color);
}

void UIWindow::DrawTextShadow(int x, int y, const char* text, int length, uint32_t color, uint32_t shadow,
                              int fontKind, int fontHeight) {
  // The shadow goes first so that the text covers it where they overlap.
  DrawText(x + 1, y + 1, text, length, fontKind, fontHeight, shadow);
  DrawText(x, y, text, length, fontKind, fontHeight, color);
}

void UIWindow::DrawTextOutline(int x, int y, const char* text, int length, uint32_t color, uint32_t outline,
                               int fontKind, int fontHeight, int bold) {
  const int n = TextLength(text, length);
  if (!m_surface || n == 0) return;
  NoteDrawnText(text, static_cast<size_t>(n));
  CTextDC dc(m_surface.get());
  dc.SetFont(fontKind, fontHeight, bold != 0);
  dc.SetTextColor(outline);
  static constexpr int kOffsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  // The outline is the same text drawn four times, one pixel to each side, and the text itself
  // goes last to cover the middle. The result reaches one pixel beyond the measured text on each
  // side.
  for (const auto& o : kOffsets) dc.TextOutTagged(x + o[0], y + o[1], text, n);
  dc.SetTextColor(color);
  dc.TextOutTagged(x, y, text, n);
  WatchDrawnText(*this, dc, x, y, text, n, {color, outline, true});
}

void UIWindow::DrawTextOutlineShifted(int x, int y, const char* text, int length, uint32_t color,
                                      uint32_t outline, int fontKind, int fontHeight, int bold) {
  DrawTextOutline(x + GetTextHeight(text, length, fontKind, fontHeight, bold), y, text, length, color,
                  outline, fontKind, fontHeight, bold);
}

void UIWindow::DrawTextDouble(int x, int y, const char* text, uint32_t color, uint32_t second, int length,
                              int fontKind, int fontHeight) {
  // The second colour is drawn over the first, one pixel to the left, so the first shows mainly
  // along the right edges of the strokes.
  DrawText(x, y, text, length, fontKind, fontHeight, color);
  DrawText(x - 1, y, text, length, fontKind, fontHeight, second);
}

namespace {

// Steps the characters drawn by vertical text: after the charset tag when there is one.
template <typename F>
void ForEachVerticalChar(const char* text, int n, F&& f) {
  const char* end = text + n;
  const int tag = FindCharsetTag(text, n);
  // A tag position below n means that a tag was found; stepping then starts three bytes after it,
  // and nothing up to there is drawn.
  const char* p = (tag < n) ? text + tag + 3 : text;
  while (p < end) {
    const char* next = plat::CharNext(g_codePage, p, end);
    // Moves at least one byte on, so a character the code page cannot step over does not hang the
    // loop.
    if (next <= p) next = p + 1;
    f(p, static_cast<int>(next - p));
    p = next;
  }
}

}  // namespace

void UIWindow::DrawTextVertical(int x, int y, const char* text, int length, int fontKind, int fontHeight,
                                uint32_t color) {
  const int n = TextLength(text, length);
  if (!m_surface || n == 0) return;
  NoteDrawnText(text, static_cast<size_t>(n));
  CTextDC dc(m_surface.get());
  dc.SetFont(fontKind, fontHeight, false);
  dc.SetTextColor(color);
  int widest = 0;
  const char* end = text + n;
  // The widest character has to be known before the first is drawn, as each one is centred in the
  // column: with a widest of 12, a character 6 wide starts at x + 3.
  for (const char* p = text; p < end;) {
    const char* next = plat::CharNext(g_codePage, p, end);
    if (next <= p) next = p + 1;
    TextSize s;
    if (dc.GetTextExtent(p, static_cast<int>(next - p), &s)) widest = std::max(widest, s.cx);
    p = next;
  }
  const int top = y;
  ForEachVerticalChar(text, n, [&](const char* c, int len) {
    TextSize s;
    dc.GetTextExtent(c, len, &s);
    dc.TextOut(x + (widest - s.cx) / 2, y, c, len);
    // Moves the outer y down by the character's height, so after the loop y - top is the height of
    // the whole column.
    y += s.cy;
  });
  NoteDrawnTextBox(*this, {x, top, widest, y - top}, {color, 0, false}, text, static_cast<size_t>(n));
}

// Measuring needs the window's surface for the font, so before Create the result is 0, the same as
// for an empty text.
int UIWindow::GetTextWidth(const char* text, int length, int fontKind, int fontHeight, int bold) const {
  const int n = TextLength(text, length);
  if (!m_surface || n == 0) return 0;
  CTextDC dc(m_surface.get());
  dc.SetFont(fontKind, fontHeight, bold != 0);
  TextSize s;
  return dc.GetTextExtent(text, n, &s) ? s.cx : 0;
}

int UIWindow::GetTextHeight(const char* text, int length, int fontKind, int fontHeight, int bold) const {
  const int n = TextLength(text, length);
  if (!m_surface || n == 0) return 0;
  CTextDC dc(m_surface.get());
  dc.SetFont(fontKind, fontHeight, bold != 0);
  TextSize s;
  return dc.GetTextExtent(text, n, &s) ? s.cy : 0;
}

int UIWindow::GetLineHeight(const char* text, int fontKind, int fontHeight) const {
  // An empty text would measure 0 and the line would collapse, so a letter stands in for it.
  return GetTextHeight(text && *text ? text : "A", 0, fontKind, fontHeight, 0);
}

// Each side grows on its own: 100 x 20 asked for 80 x 30 becomes 100 x 30. When both already fit,
// Resize is not called and the drawn pixels stay.
void UIWindow::GrowTo(int width, int height) {
  if (width > m_w || height > m_h) Resize(std::max(width, m_w), std::max(height, m_h));
}

int UIWindow::GetVerticalTextHeight(const char* text, int length, int fontKind, int fontHeight,
                                    int bold) const {
  const int n = TextLength(text, length);
  if (!m_surface || n == 0) return 0;
  CTextDC dc(m_surface.get());
  dc.SetFont(fontKind, fontHeight, bold != 0);
  int sum = 0;
  // Steps the characters the way DrawTextVertical does, so the sum matches the height that method
  // fills.
  ForEachVerticalChar(text, n, [&](const char* c, int len) {
    TextSize s;
    if (dc.GetTextExtent(c, len, &s)) sum += s.cy;
  });
  return sum;
}
