// The cart looks a merchant may choose, as many as the base level allows; a click sends the choice.
#include "ui/windows/social/UICartListWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UISpriteButton.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <string>

namespace {

// Shows one sprite button for each cart look open to the player's base level and turns a click
// into a request to the game mode. The level is read once, in OnCreate, so a level gained while
// the window is open adds no look. Button ids run upward from kFirstLookId, and SendMsg turns them
// back into look numbers. Presses drag the window only from the title strip, with m_dragging
// carrying that decision from press to release.
constexpr int kTitleMsg = 659;
constexpr int kLookSize = 70;
// The sprites of the five looks, under the effect folder.
const char* const kLookSprites[] = {"손수레", "손수레1", "손수레2", "손수레3", "손수레4"};

}  // namespace

// The limits are inclusive: level 40 has 1 look, level 41 has 2, and from 91 on there are 5. The
// result must not exceed the entries of kLookSprites, which OnCreate indexes with it.
int UICartListWnd::LooksForLevel(int level) {
  if (level <= 40) return 1;
  if (level <= 65) return 2;
  if (level <= 80) return 3;
  if (level <= 90) return 4;
  return 5;
}

void UICartListWnd::OnCreate(int w, int) {
  UIBitmapButton* close = AddOnePictureButton(
      this, plat::Cp949("유저인터페이스\\basic_interface\\sys_close_off.bmp"), w - 14, 3, ID_CLOSE);
  close->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 1);
  close->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 2);
  const int looks = LooksForLevel(g_session.m_baseLevel);
  for (int i = 0; i < looks; ++i) {
    auto* look = new UISpriteButton();
    const std::string base = std::string(plat::Cp949("이팩트\\")) + plat::Cp949(kLookSprites[i]);
    look->SetSpriteName((base + ".spr").c_str());
    look->SetActionName((base + ".act").c_str());
    look->Create(kLookSize, kLookSize);
    // Looks stand side by side without gaps: the third one, i = 2, gets x = 151 and id 9002.
    look->Move(11 + kLookSize * i, 28);
    look->SetId(kFirstLookId + i);
    AddChild(look);
  }
}

void UICartListWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const int bar = DrawTitleBar(0, MsgStr(kTitleMsg));
  DrawBgBitmap(bar, "");
  if (CBitmapRes* left = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysboxs_ld.bmp")))
    DrawBitmap(0, m_h - left->GetHeight(), left, true);
  if (CBitmapRes* right = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysboxs_rd.bmp")))
    DrawBitmap(m_w - right->GetWidth(), m_h - right->GetHeight(), right, true);
}

// Only the title strip drags the window; a press on a look (which the look passes on) does not.
void UICartListWnd::OnLBtnDown(int x, int y) {
  m_dragging = y < 16;
  if (m_dragging) UIFrameWnd::OnLBtnDown(x, y);
}

void UICartListWnd::OnMouseMove(int x, int y) {
  if (m_dragging) UIFrameWnd::OnMouseMove(x, y);
}

void UICartListWnd::OnLBtnUp(int x, int y) {
  if (m_dragging) UIFrameWnd::OnLBtnUp(x, y);
  // Cleared after the release is passed on, so moves after it no longer reach the frame's
  // dragging.
  m_dragging = false;
}

intptr_t UICartListWnd::SendMsg(UIWindow*, int message, intptr_t v1, intptr_t, intptr_t, intptr_t) {
  if (message != UM_COMMAND) return 0;
  if (v1 >= kFirstLookId && v1 < kFirstLookId + 5) {
    if (CMode* mode = g_modeMgr.GetGameMode())
      mode->SendMsg(MM_REQ_CHANGE_CART, v1 - (kFirstLookId - 1), 0, 0);
    g_windowMgr.DeleteWindow(WID_CART_LIST);
  }
  if (v1 == ID_CLOSE) g_windowMgr.DeleteWindow(WID_CART_LIST);
  return 0;
}
