// The login screens' notice picture: background tiles, tape, age badge, adult notice and rating pictures.
#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"
#include "ui/UIWindowMgr.h"

#include <cstdio>

namespace {

// Every notice picture is queued with this same value, 0.0999, so it does not set one picture
// apart from another.
constexpr float kNoticeOow = 0.1f - 0.0001f;

// One picture over the whole image, untinted.
void DrawNoticePicture(int left, int top, int right, int bottom, const char* name) {
  if (!g_renderer) return;  // no texture is made (and kept) without a device to draw it
  CTexture* texture = g_textureMgr.GetTexture(name, false);
  QueueImage(ImageRect{left, top, right, bottom}, 0, kNoticeOow, 0xFFFFFFFFu, texture, 0.0f, 0.0f, 1.0f,
             1.0f);
}

// Factors of the screen units are formed in single precision and cut toward zero.
int Cut(float value) { return static_cast<int>(value); }

// Both bounds are excluded: a point exactly on an edge is outside.
bool Inside(float low, float value, float high) { return low < value && value < high; }

}  // namespace

// Handles the mouse first and draws afterwards, so a drag shows in the same frame. The offsets and
// the grabbed picture live in m_notice between calls; a press picks the picture and later calls
// with the button held move it by the mouse's travel.
void UIWindowMgr::RenderNotice() {
  // The layout is a grid of four by three cells, u by v pixels each, cut to whole pixels: 800x600
  // gives 200 by 200, and a width of 1366 gives u = 341.
  const int16_t u = static_cast<int16_t>(GetRendererWidth() / 4),
                v = static_cast<int16_t>(GetRendererHeight() / 3);
  const float fu = u, fv = v;
  NoticeLayout& n = m_notice;
  // With swapped buttons the other button is asked for, so dragging follows the user's main
  // button.
  const int state = g_mouse.GetButtonState(g_mouse.IsSwapped() ? 1 : 0);
  if (state == CMouse::kPressed) {
    const float mx = static_cast<float>(g_mouse.GetX()), my = static_cast<float>(g_mouse.GetY());
    // Cleared on each press, so pressing an empty spot drops the earlier choice. The tests below
    // overwrite one another, so where areas overlap the last match wins and the tape beats the
    // rest.
    n.grabbed = 0;
    // The area that can be grabbed is smaller than the picture. At 800x600 with no offset the
    // badge is drawn from x 600 to 800 and y 0 to 200, but answers only between 680 and 780, and
    // 40 and 120.
    if (Inside(n.badgeX + 3.4f * fu, mx, n.badgeX + 3.9f * fu) &&
        Inside(n.badgeY + 0.2f * fv, my, n.badgeY + 0.6f * fv))
      n.grabbed = 3;
    if (Inside(n.noticeX + 3.3f * fu, mx, n.noticeX + 3.9f * fu) &&
        Inside(n.noticeY + 2.4f * fv, my, n.noticeY + 2.8f * fv))
      n.grabbed = 2;
    if (Inside(n.ratingX + 0.1f * fu, mx, n.ratingX + 1.8f * fu) &&
        Inside(n.ratingY + 0.3f * fv, my, n.ratingY + 1.2f * fv))
      n.grabbed = 1;
    const int imx = g_mouse.GetX(), imy = g_mouse.GetY();
    if (g_serviceType != 0 && GetLoginPictureVariant() > 0 && Cut(n.bandX + 2.2f * fu) < imx &&
        imx < Cut(n.bandX + 3.5f * fu) && n.bandY < imy && imy < n.bandY + 3 * v)
      n.grabbed = 5;
    // Only the height is tested, so the tape can be grabbed anywhere across the screen.
    if (Inside(n.tapeY + 2.7f * fv, my, n.tapeY + 3.0f * fv)) n.grabbed = 4;
  } else if (state == CMouse::kHeld) {
    const auto dx = static_cast<int16_t>(g_mouse.GetDX()), dy = static_cast<int16_t>(g_mouse.GetDY());
    auto add = [](int16_t& value, int16_t delta) { value = static_cast<int16_t>(value + delta); };
    // The choice made at the press is used without looking at the pointer again, so a drag goes on
    // after the pointer has left the picture.
    switch (n.grabbed) {
      case 1:
        add(n.ratingX, dx), add(n.ratingY, dy);
        break;
      case 2:
        add(n.noticeX, dx), add(n.noticeY, dy);
        break;
      case 3:
        add(n.badgeX, dx), add(n.badgeY, dy);
        break;
      case 4:
        // The tape moves only up and down. A step that would take its offset below 0 is refused
        // whole, not shortened: at 3, a move of -5 leaves it at 3.
        if (static_cast<int16_t>(n.tapeY + dy) >= 0) add(n.tapeY, dy);
        break;
      case 5:
        add(n.bandX, dx);
        break;
      default:
        break;
    }
  }

  const int variant = GetLoginPictureVariant();
  // The variant is read differently by service type: for type 0, variants 0 and 2 take the first
  // set of tiles; for other types, any variant but 0 does.
  const bool firstSet = g_serviceType == 0 ? (variant == 0 || variant == 2) : variant != 0;
  const char* tileFormat = firstSet ? plat::Cp949("유저인터페이스\\T_배경%d-%d.bmp")
                                    : plat::Cp949("유저인터페이스\\T2_배경%d-%d.bmp");
  char name[128];
  int column = 1;
  // The bound is 4 * u rather than the screen width. At 1366 the loop ends at 1364; going on to
  // the width would ask for a fifth column. Names count from 1, row first: the second tile of the
  // top row is 1-2.
  for (int x = 0; x < 4 * u; x += u, ++column) {
    int row = 1;
    for (int y = 0; y < 3 * v; y += v, ++row) {
      std::snprintf(name, sizeof name, tileFormat, row, column);
      DrawNoticePicture(x, y, x + u, y + v, name);
    }
  }
  int tape = 1;
  for (int x = 0; x < 4 * u; x += u, ++tape) {
    std::snprintf(name, sizeof name, plat::Cp949("유저인터페이스\\T_테입%d.tga"), tape);
    // The strip is drawn half a cell high along the bottom row, from 2.5 to 3.0 cells down; at
    // 800x600 with no offset, from 500 to 600.
    DrawNoticePicture(x, Cut(n.tapeY + 2.5f * fv), x + u, Cut(n.tapeY + 3.0f * fv), name);
  }
  const int badgeLeft = Cut(n.badgeX + 3.0f * fu);
  DrawNoticePicture(badgeLeft, n.badgeY, badgeLeft + u, n.badgeY + v,
                    plat::Cp949("유저인터페이스\\T_12세.tga"));
  // The bottom edge below is reckoned from the top after it was cut to a whole pixel, so the
  // picture's height does not change with the rounding of its offset.
  const int noticeLeft = Cut(n.noticeX + 3.1f * fu), noticeTop = Cut(n.noticeY + 2.4f * fv);
  DrawNoticePicture(noticeLeft, noticeTop, noticeLeft + u, Cut(noticeTop + 0.5f * fv),
                    plat::Cp949("유저인터페이스\\T_브리성인.tga"));
  int k = 1;
  for (int X = n.ratingX; X < n.ratingX + 2 * u; X += u, ++k) {
    const int left = Cut(X + 0.2f * fu);
    int picture = k;
    // Numbers run across and then down, while the loops go column by column, hence the step of 2:
    // the left column shows 1 and 3, the right 2 and 4. Pictures 1 and 2 are a full cell high, 3
    // and 4 half a cell. With v = 200 and no offset the rows start at 20 and 220; 420 is past the
    // bound of 400.
    for (int y = Cut(n.ratingY + 0.1f * fv); y < n.ratingY + 2 * v; y += v, picture += 2) {
      const int bottom = picture <= 2 ? y + v : Cut(y + 0.5f * fv);
      std::snprintf(name, sizeof name, plat::Cp949("유저인터페이스\\T_R%d.tga"), picture);
      DrawNoticePicture(left, y, left + u, bottom, name);
    }
  }
}
