// The detail-level window: the sliders and the box change only the window's values; OK writes them to the
// settings the sprite and texture loaders read and reloads the textures when their look changes.
#include "ui/windows/general/UIDetailLevelWnd.h"

#include "app/MsgStr.h"
#include "app/RegistrySettings.h"
#include "gfx/3dDevice.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"
#include "res/SprRes.h"
#include "ui/UIButtons.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <algorithm>

namespace {

// Edits pending copies of three display settings, so nothing outside the window changes while the
// player drags or ticks. OnCreate loads the copies from g_registry and builds each control from
// its copy; SendMsg then routes slider messages to Step, which moves value and slider together,
// and box commands to m_trilinear. Apply, reached through OK, is the one place that writes the
// copies out, while cancel and close drop them with the window.
constexpr int kSpriteMsg = 324, kTextureMsg = 325, kTitleMsg = 326;
constexpr int kMaxMode = 2;

// The slider's position is the mode itself, so Step can write a clamped mode straight back without
// converting it.
UIScrollBar* MakeSlider(UIWindow* parent, int x, int y, int length, int value) {
  auto* slider = new UIScrollBar();
  slider->Init(x, y, 0, length);
  slider->SetRange(kMaxMode, 1, kMaxMode + 1);
  slider->SetPos(value);
  parent->AddChild(slider);
  return slider;
}

}  // namespace

void UIDetailLevelWnd::OnCreate(int w, int h) {
  AddSysButton(this, "base", 3, 3, 134, nullptr);
  AddSysButton(this, "close", w - 14, 3, ID_CLOSE, "Alt+D");
  // Stored settings may lie outside the slider's range, so both modes are clamped: a stored 7
  // opens as 2.
  m_spriteMode = std::clamp(static_cast<int>(g_registry.spriteMode), 0, kMaxMode);
  m_textureMode = std::clamp(static_cast<int>(g_registry.textureMode), 0, kMaxMode);
  m_trilinear = g_registry.trilinearFilter ? 1 : 0;
  m_spriteSlider = MakeSlider(this, 34, 38, w - 78, m_spriteMode);
  m_textureSlider = MakeSlider(this, 34, 70, w - 78, m_textureMode);
  m_trilinearBox = new UICheckBox();
  m_trilinearBox->SetBitmapsAndCaption(plat::Cp949("유저인터페이스\\checkbox_1.bmp"),
                                       plat::Cp949("유저인터페이스\\checkbox_0.bmp"), "Trilinear");
  m_trilinearBox->Create(w / 2, 12);
  m_trilinearBox->Move(6, h - 20);
  m_trilinearBox->SetState(m_trilinear);
  AddChild(m_trilinearBox);
  const std::string folder = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, folder + "btn_ok", 189, 96, ID_OK);
  AddBitmapButton(this, folder + "btn_cancel", 234, 96, ID_CANCEL);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
}

void UIDetailLevelWnd::StoreInfo() {
  // Until UM_SETWNDINFO has delivered a record there is nowhere to save the place.
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x, m_wndInfo->y = m_y, m_wndInfo->w = m_w, m_wndInfo->h = m_h;
}

void UIDetailLevelWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const int bar = DrawTitleBar(0, "");
  DrawBgBitmap(bar, "");
  DrawButtonBar(2);
  // Each label sits 16 pixels above its slider: 22 over 38 here, 54 over 70 below.
  DrawText(34, 22, MsgStr(kSpriteMsg), 0, 0, 12, 0);
  DrawText(34, 54, MsgStr(kTextureMsg), 0, 0, 12, 0);
  DrawTitleText(16, 3, MsgStr(kTitleMsg), kTitleStripHeight, m_w);
}

void UIDetailLevelWnd::Apply() {
  g_registry.spriteMode = static_cast<uint32_t>(m_spriteMode);
  SetSpriteSizeMode(m_spriteMode);
  // The textures are rebuilt at the size the new resolution gives, so the divisor changes before the reload.
  const int divisor = DivisorOf(m_textureMode);
  // Compared with the divisor still in use, so this must precede the assignment to
  // g_textureDetailDivisor. Going from mode 2 to mode 0 changes it from 1 to 4.
  const bool divisorChanged = divisor != g_textureDetailDivisor;
  g_registry.textureMode = static_cast<uint32_t>(m_textureMode);
  g_registry.textureDivisor = divisor;
  g_textureDetailDivisor = divisor;
  // One reload serves both changes: a new filter reloads whatever the divisor did, and the else
  // branch covers a new divisor alone. The setting is stored before UpdateFilterState, which takes
  // no argument.
  if (static_cast<uint32_t>(m_trilinear) != g_registry.trilinearFilter) {
    g_registry.trilinearFilter = static_cast<uint32_t>(m_trilinear);
    g_3dDevice.UpdateFilterState();
    g_textureMgr.ReloadAll();
  } else if (divisorChanged) {
    g_textureMgr.ReloadAll();
  }
}

// Returns the distance really moved, which SendMsg hands back as the message's result. From mode 2
// a delta of 1 gives 0; from mode 0 a delta of 5 stops at 2 and gives 2.
int UIDetailLevelWnd::Step(UIScrollBar* slider, int* value, int delta) {
  const int old = *value;
  *value = std::clamp(old + delta, 0, kMaxMode);
  slider->SetPos(*value);
  slider->Invalidate();
  Invalidate();
  return *value - old;
}

intptr_t UIDetailLevelWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                   intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == ID_OK) {
        g_windowMgr.DeleteWindow(WID_DETAIL_LEVEL);
        Apply();
      } else if (val1 == ID_CANCEL || val1 == ID_CLOSE) {
        g_windowMgr.DeleteWindow(WID_DETAIL_LEVEL);
      } else if (val1 == ID_TRILINEAR && sender == m_trilinearBox) {
        m_trilinear = val2 ? 1 : 0;
      }
      return 0;
    case UM_HSCROLL:
    case UM_HSCROLL_PAGELEFT:
    case UM_HSCROLL_PAGERIGHT: {
      // A plain scroll carries its signed distance in val1, while a page message counts as a
      // single step because there are just three modes.
      const int delta = message == UM_HSCROLL            ? static_cast<int>(val1)
                        : message == UM_HSCROLL_PAGELEFT ? -1
                                                         : 1;
      if (sender == m_spriteSlider) return Step(m_spriteSlider, &m_spriteMode, delta);
      if (sender == m_textureSlider) return Step(m_textureSlider, &m_textureMode, delta);
      return 0;
    }
    case UM_SETWNDINFO:
      m_wndInfo = reinterpret_cast<UIWndInfo*>(val1);
      ApplyWndInfo(WI_DETAILLEVEL, m_wndInfo, g_windowMgr.GetRendererWidth(),
                   g_windowMgr.GetRendererHeight());
      // The record is read after ApplyWndInfo has worked on it, and only its position is used
      // here.
      if (m_wndInfo) Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
