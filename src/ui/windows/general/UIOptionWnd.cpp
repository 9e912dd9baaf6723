// The option window: each control writes its option at once; the session saves them at exit.
#include "ui/windows/general/UIOptionWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "app/Sound.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <algorithm>

namespace {

// Builds the sliders, switches and skin button in OnCreate, then turns their messages into option
// changes in SendMsg. The values live in the session, the sound code and the skin manager;
// SetControls copies them into the controls, at creation and again on UM_REFRESH. Slider messages
// end in StepVolume, and the skin button opens a drop-down list whose choice is handled as
// UM_COMBOBOX_SELECTED. Folding to the title strip leaves m_fullHeight as the height to come back
// to, and StoreInfo saves it beside the window's rectangle.
constexpr int kTitleMsg = 265, kSnapMsg = 278;
constexpr int kTitleStrip = 17, kSkinListRow = 16, kSkinListMax = 80;

UIScrollBar* MakeSlider(UIWindow* parent, int x, int y, int length, int value) {
  auto* slider = new UIScrollBar();
  slider->Init(x, y, 0, length);
  slider->SetRange(UIOptionWnd::kMaxVolume, 1, UIOptionWnd::kMaxVolume + 1);
  slider->SetPos(value);
  parent->AddChild(slider);
  return slider;
}

// Keeps a volume within 0 to kMaxVolume: 130 becomes 127 and -5 becomes 0.
int Clamp(int volume) { return std::clamp(volume, 0, UIOptionWnd::kMaxVolume); }

}  // namespace

UICheckBox* UIOptionWnd::AddSwitch(const char* caption, int x, int y, int width) {
  auto* box = new UICheckBox();
  box->SetBitmapsAndCaption(plat::Cp949("유저인터페이스\\checkbox_1.bmp"),
                            plat::Cp949("유저인터페이스\\checkbox_0.bmp"), caption);
  box->Create(width, 12);
  box->Move(x, y);
  AddChild(box);
  return box;
}

void UIOptionWnd::OnCreate(int w, int h) {
  m_fullHeight = h;
  AddSysButton(this, "base", 3, 3, ID_BASE, nullptr);
  AddSysButton(this, "mini", w - 28, 3, ID_ONE_LINE, "Ctrl+O");
  AddSysButton(this, "close", w - 14, 3, ID_CLOSE, "Alt+O");
  m_musicVolume = Clamp(g_session.m_streamVolume);
  m_effectVolume = Clamp(GetSoundVolume());
  m_musicSlider = MakeSlider(this, 71, 21, w - 115, m_musicVolume);
  m_effectSlider = MakeSlider(this, 71, 40, w - 115, m_effectVolume);
  m_musicSwitch = AddSwitch("on", w - 43, 22, 26);
  m_soundSwitch = AddSwitch("on", w - 43, 41, 26);
  // The skin box of the background, with the current skin's name written in it, is the button: it draws
  // nothing over the name, and names what it does on hover.
  m_skinButton = new UIHitButton();
  m_skinButton->Create(181, 16);
  m_skinButton->Move(75, 64);
  m_skinButton->SetId(ID_SKIN);
  m_skinButton->SetToolTip("Select Skin");
  AddChild(m_skinButton);
  m_noCtrl = AddSwitch("NoCtrl", 11, 100, 52);
  m_attack = AddSwitch("attack", 112, 100, 48);
  m_skill = AddSwitch("skill", 162, 100, 48);
  m_item = AddSwitch("item", 204, 100, 48);
  SetControls();
}

// Every control from the current values; the boxes report their state back, so each option is stored again.
void UIOptionWnd::SetControls() {
  m_musicVolume = Clamp(g_session.m_streamVolume);
  m_effectVolume = Clamp(GetSoundVolume());
  m_musicSlider->SetPos(m_musicVolume);
  m_effectSlider->SetPos(m_effectVolume);
  // The session stores whether the music is paused while the switch shows whether it plays, so the
  // value is turned round here and again in ID_CHECK.
  m_musicSwitch->SetCheck(g_session.m_bgmIsPaused ? 0 : 1);
  // With no linked flag the switch shows off.
  m_soundSwitch->SetCheck(g_optionLinks.isSoundOn && *g_optionLinks.isSoundOn ? 1 : 0);
  m_attack->SetCheck(g_session.m_monsterSnapOn_NoSkill ? 1 : 0);
  m_skill->SetCheck(g_session.m_monsterSnapOn_Skill ? 1 : 0);
  m_item->SetCheck(g_session.m_isItemSnap ? 1 : 0);
  m_noCtrl->SetCheck(g_session.m_isNoCtrl ? 1 : 0);
  InvalidateAll();
}

void UIOptionWnd::StoreInfo() {
  if (!m_record) return;
  StoreWindowRect(*this, m_record);
  // Kept apart from the rectangle, whose height is only the title strip while the window is
  // folded.
  m_record->orgHeight = m_fullHeight;
}

void UIOptionWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawTitleBar(0, "");
  DrawTitleText(16, 3, MsgStr(kTitleMsg), kTitleStripHeight, m_w);
  // A folded window has only its title to draw.
  if (m_h <= kTitleStrip) return;
  if (GetState() == 0) {
    DrawBitmap(0, 17, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\optwin0_bg.bmp")), false);
    DrawBitmap(240, 64, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\txtbox_btn_a.bmp")),
               false);
  } else {
    DrawBitmap(0, 17, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\optwin1_bg.bmp")), false);
  }
  DrawText(78, 68, g_skinMgr.GetCurSkinName(), 0, 0, 12, 0);
  DrawText(76, 100, MsgStr(kSnapMsg), 0, 0, 12, 0);
}

void UIOptionWnd::OnLBtnDown(int x, int y) {
  // The button lies over the skin name only in state 0; in other states it is put at -200, above
  // the window, where it cannot be clicked.
  m_skinButton->Move(75, GetState() == 0 ? 64 : -200);
  // A press below the title strip stops here, so the frame's own handling starts only from the
  // title.
  if (y < kTitleStrip) UIFrameWnd::OnLBtnDown(x, y);
}

void UIOptionWnd::OnLBtnDblClk(int, int y) {
  // Uses the mini button's command, so both ways of folding share one path.
  if (y < kTitleStrip) SendMsg(this, UM_COMMAND, ID_ONE_LINE, 0, 0, 0);
}

// Adds delta to the slider's volume, applies it and returns the change really made after clamping:
// from 120 a step of 10 gives 127 and returns 7, and a further step returns 0. A slider other than
// the music one counts as the effect slider, so the caller checks the sender first.
int UIOptionWnd::StepVolume(UIScrollBar* slider, int delta) {
  int* value = slider == m_musicSlider ? &m_musicVolume : &m_effectVolume;
  const int old = *value;
  *value = Clamp(old + delta);
  slider->SetPos(*value);
  slider->Invalidate();
  Invalidate();
  if (slider == m_musicSlider) {
    g_session.SetStreamVolume(*value);
  } else {
    // The effect slider drives both the plain and the 3D sound volume, which keeps them equal.
    SetSoundVolume(*value);
    Set3dSoundVolume(*value);
  }
  return *value - old;
}

void UIOptionWnd::OpenSkinList() {
  // The drop-down window has one id, so a list already open is removed first and the new one
  // starts empty.
  g_windowMgr.DeleteWindow(WID_DROP_DOWN);
  UIWindow* list = g_windowMgr.MakeWindow(WID_DROP_DOWN);
  if (!list) return;
  // The basic skin takes row 0, which puts skin i in row i + 1. The selection below and
  // UM_COMBOBOX_SELECTED both rely on this shift.
  list->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>("<Basic Skin>"), 0, 0, 0);
  const int count = g_skinMgr.GetSkinCount();
  for (int i = 0; i < count; ++i)
    list->SendMsg(this, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(g_skinMgr.GetSkinName(i)), 0, 0, 0);
  list->SendMsg(this, UM_LIST_SELECTROW, g_skinMgr.GetCurSkin() + 1, 0, 0, 0);
  // One row for each skin and one for the basic skin, up to five rows high: 3 skins give 64
  // pixels, while 7 would give 128 and are held at 80.
  list->Resize(181, std::min((count + 1) * kSkinListRow, kSkinListMax));
  list->SendMsg(this, UM_MENU_SETOWNER, WID_OPTION, 0, 0, 0);
  int x = 74, y = 81;
  GetAbsPos(x, y);
  // The list starts 75, 82 from the window's corner: the skin button's left edge, just under its
  // bottom at 80.
  list->Move(x + 1, y + 1);
}

intptr_t UIOptionWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                              intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      switch (val1) {
        case ID_CLOSE:
          g_windowMgr.DeleteWindow(WID_OPTION);
          return 0;
        case ID_ONE_LINE:
          ToggleCollapsed(this, &m_fullHeight);
          return 0;
        case ID_SKIN:
          OpenSkinList();
          return 0;
        case ID_CHECK: {
          const int32_t on = val2 ? 1 : 0;
          // The flag is held in two places, and both are written so that they agree.
          if (sender == m_soundSwitch) {
            if (g_optionLinks.isSoundOn) *g_optionLinks.isSoundOn = on;
            g_soundOptions.soundOn = on;
          } else if (sender == m_musicSwitch) {
            g_session.m_bgmIsPaused = 1 - on;
            // Storing the flag is not enough here; the current mode is told to apply it to the
            // music.
            if (CMode* mode = g_modeMgr.GetCurMode()) mode->SendMsg(MM_APPLY_BGM, 0, 0, 0);
          } else if (sender == m_attack) {
            g_session.m_monsterSnapOn_NoSkill = on;
          } else if (sender == m_skill) {
            g_session.m_monsterSnapOn_Skill = on;
          } else if (sender == m_item) {
            g_session.m_isItemSnap = on;
          } else if (sender == m_noCtrl) {
            g_session.m_isNoCtrl = on;
          }
          return 0;
        }
        default:
          return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
      }
    case UM_COMBOBOX_SELECTED:
      // Picking the skin already in use does nothing. Row 0 becomes -1, the basic skin.
      if (val1 != g_skinMgr.GetCurSkin() + 1) {
        g_windowMgr.InvalidateAll();
        g_skinMgr.SetSkin(static_cast<int>(val1) - 1);
      }
      return 0;
    case UM_HSCROLL:
    case UM_HSCROLL_PAGELEFT:
    case UM_HSCROLL_PAGERIGHT: {
      // Needed for the cast below, and because StepVolume would take any other sender for the
      // effect slider.
      if (sender != m_musicSlider && sender != m_effectSlider) return 0;
      const int delta = message == UM_HSCROLL            ? static_cast<int>(val1)
                        : message == UM_HSCROLL_PAGELEFT ? -10
                                                         : 10;
      return StepVolume(static_cast<UIScrollBar*>(sender), delta);
    }
    case UM_REFRESH:
      SetControls();
      return 0;
    case UM_SETWNDINFO:
      // Neither value is a record, so the window keeps its present place and size.
      if (val1 == 0 || val1 == -1) return 0;
      // The record is kept, not copied: StoreInfo writes to it later, so it must stay alive until
      // then.
      m_record = reinterpret_cast<UIWndInfo*>(val1);
      ApplyWndInfo(WI_OPTION, m_record, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      // The full height is restored first and the folding done after. A record with h 17 and
      // orgHeight 120 opens at 120, which also sets m_fullHeight, and is then folded.
      SendMsg(this, UM_RESIZE, UIResizeGrip::kBottomRight, m_record->w, m_record->orgHeight, 0);
      if (m_record->h != m_record->orgHeight) SendMsg(this, UM_COMMAND, ID_ONE_LINE, 0, 0, 0);
      UIWindow::Move(m_record->x, m_record->y);
      // Registered once the size and position are final.
      g_windowMgr.RegisterSnapRect(this);
      return 0;
    case UM_RESIZE:
      // The window keeps its one design size; a restored size only sets the height it returns to.
      if (val1 == UIResizeGrip::kBottomRight && val3 > kTitleStrip) {
        // A folded window stays folded and only remembers the height. The test above keeps a
        // folded height from being taken as the full one.
        if (m_h != kTitleStrip && (m_w != val2 || m_h != val3))
          Resize(static_cast<int>(val2), static_cast<int>(val3));
        m_fullHeight = static_cast<int32_t>(val3);
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
