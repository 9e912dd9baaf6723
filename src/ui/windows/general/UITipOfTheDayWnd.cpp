// The tip of the day: the tip list is the program's; the window keeps the index shown and writes the
// show-at-start choice to the settings at once.
#include "ui/windows/general/UITipOfTheDayWnd.h"

#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "app/RegistrySettings.h"
#include "app/TipOfDay.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "res/BitmapRes.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <cstdlib>
#include <string>

namespace {

// Shows one tip at a time from a list held elsewhere, starting at a random one. Back and next go
// through Step, which wraps the index and calls ShowTip to refill the text viewer. A UM_SETTEXT
// from outside fills the viewer directly with the tip it is given. The check box acts at once,
// changing both the running setting and the stored one, so closing the window has nothing left to
// save.
constexpr int kTitleMsg = 174, kHeadingMsg = 175, kShowAtStartMsg = 176;
constexpr int kWrapBytes = 38;

}  // namespace

void UITipOfTheDayWnd::OnCreate(int w, int h) {
  const std::string folder = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(this, folder + "btn_back", 144, h - 24, ID_BACK);
  AddBitmapButton(this, folder + "btn_next", 189, h - 24, ID_NEXT);
  AddBitmapButton(this, folder + "btn_close", 234, h - 24, ID_CLOSE)->SetToolTip("/tip");
  SetDefaultCommands(ID_BACK, ID_DEFAULT);
  m_textViewer = new UITextViewer();
  m_textViewer->Create(w - 20, h - 55);
  m_textViewer->Move(10, 22);
  m_textViewer->SetSkinBackColor(2, 2);
  AddChild(m_textViewer);
  m_showAtStart = g_registry.showTipsAtStartup ? 1 : 0;
  m_checkBox = new UICheckBox();
  const char* label = MsgStr(kShowAtStartMsg);
  m_checkBox->SetBitmapsAndCaption(plat::Cp949("유저인터페이스\\checkbox_1.bmp"),
                                   plat::Cp949("유저인터페이스\\checkbox_0.bmp"), label);
  m_checkBox->Create(GetTextWidth(label, 0, 0, 12, 0) + 12, 12);
  m_checkBox->Move(10, h - 20);
  m_checkBox->SetState(m_showAtStart);
  AddChild(m_checkBox);
  // The test also guards the remainder below, since dividing by a count of zero is undefined. With
  // no tips the viewer stays empty, without even the heading.
  if (GetTipCount() > 0) {
    m_tipIndex = std::rand() % GetTipCount();
    ShowTip();
  }
}

// Clears the viewer, then sends the heading and each line of the tip as separate texts. If GetTip
// gives null for the index, the heading stands alone.
void UITipOfTheDayWnd::ShowTip() {
  m_textViewer->Clear();
  m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(MsgStr(kHeadingMsg)), kWrapBytes, 0, 0);
  if (const Tip* tip = GetTip(m_tipIndex))
    for (const std::string& line : *tip)
      m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(line.c_str()), kWrapBytes, 0, 0);
  Invalidate();
}

void UITipOfTheDayWnd::Step(int delta) {
  const int count = GetTipCount();
  if (count <= 0) return;
  // The count is added because a remainder in C++ can be negative: with 5 tips, back from index 0
  // gives -1 % 5 = -1, then (-1 + 5) % 5 = 4, the last tip.
  m_tipIndex = ((m_tipIndex + delta) % count + count) % count;
  ShowTip();
}

void UITipOfTheDayWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawTitleBar(1, MsgStr(kTitleMsg));
  if (m_h <= 17) return;
  // The body's height is what remains after the 17 pixel title and 21 pixels at the foot; a window
  // 200 high leaves 162.
  const int b = m_h - 38;
  const CBitmapRes* left = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\itemwin_left.bmp"));
  const CBitmapRes* right = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\itemwin_right.bmp"));
  const int rightX = m_w - (right ? right->GetWidth() : 0);
  // Rounds up so that the 8 pixel side pieces reach the bottom: 162 gives 21 pieces, covering 168.
  // The button bar is drawn later, over the excess.
  for (int k = 0; k < (b + 7) / 8; ++k) {
    DrawBitmap(0, 17 + 8 * k, left, false);
    DrawBitmap(rightX, 17 + 8 * k, right, false);
  }
  const uint32_t chip = SkinColorRef(2, 2);
  FillRect(20, 17, (m_w - 60) % 32, b, chip);
  // Fills the strip below the last whole 32 pixel slot: for a body of 162, five slots end at y 177
  // and 2 pixels remain.
  FillRect(20, 17 + 32 * (b / 32), m_w - 24, b % 32, chip);
  DrawButtonBar(2);
  for (int k = 0; k < b / 32; ++k) DrawItemSlotBg(40, 17 + 32 * k);
  // Painted after the slots, starting 32 pixels right of their left edge, so only a 32 pixel
  // column of them stays visible. At width 280 it spans 32 * 7 - 32 = 192 pixels, from x 72 to
  // 264.
  FillRect(72, 17, 32 * ((m_w - 40) / 32) - 32, 32 * (b / 32), chip);
}

intptr_t UITipOfTheDayWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                   intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      switch (val1) {
        case ID_CLOSE:
          g_windowMgr.DeleteWindow(WID_TIP_OF_THE_DAY);
          return 0;
        case ID_SHOW_AT_START:
          m_showAtStart = val2 ? 1 : 0;
          g_registry.showTipsAtStartup = static_cast<uint32_t>(m_showAtStart);
          // The key is created before the value is written, so that SetDword has a key to write
          // into.
          plat::Settings().CreateKey(GetProductKey());
          plat::Settings().SetDword(GetProductKey(), "SHOWTIPSATSTARTUP", g_registry.showTipsAtStartup);
          return 0;
        case ID_NEXT:
          Step(1);
          return 0;
        case ID_BACK:
          Step(-1);
          return 0;
        default:
          return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
      }
    // Shows the caller's tip without touching m_tipIndex, so next and back continue from the tip
    // last chosen by index. A null tip leaves only the heading.
    case UM_SETTEXT: {
      const auto* tip = reinterpret_cast<const Tip*>(val1);
      m_textViewer->Clear();
      m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(MsgStr(kHeadingMsg)), kWrapBytes, 0,
                            0);
      if (tip)
        for (const std::string& line : *tip)
          m_textViewer->SendMsg(this, UM_SETTEXT, reinterpret_cast<intptr_t>(line.c_str()), kWrapBytes, 0, 0);
      Invalidate();
      return 0;
    }
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
