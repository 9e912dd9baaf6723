// Labels, two-picture check boxes and the picture that stands for one value of a choice.
#include "ui/UIStaticText.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "platform/CharStep.h"
#include "res/BitmapRes.h"
#include "res/Res.h"
#include "ui/ColorRef.h"
#include "ui/TextWatch.h"
#include "ui/UIFrameWnd.h"

// Draws text labels, check boxes and choice pictures, and passes their input on to the parent
// window. Labels forward the mouse in the parent's coordinates, while check boxes and choices
// report clicks as messages. Labels keep the whole text beside the shown one, so a cut label can
// offer the rest in a balloon. Controls given a picture take their size from this measurement,
// which leaves width and height untouched when it fails.
bool MeasureUIPicture(const char* name, int* width, int* height) {
  if (!name || !*name) return false;
  const char* path = (g_serviceType == 0) ? name : GetUIImagePath(name);
  auto* bitmap = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(path));
  if (!bitmap) return false;
  *width = bitmap->GetWidth();
  *height = bitmap->GetHeight();
  return true;
}

void UIStaticText::SetText(const char* text, int outline) {
  m_shown = m_full = text ? text : "";
  m_cut = 0;
  // Stored before HoldLine, which adds a pixel of height for the outline.
  m_outline = outline;
  Invalidate();
  HoldLine();
}

void UIStaticText::OnCreate(int, int) { HoldLine(); }

void UIStaticText::HoldLine() {
  // Windows give a label the height of the font they were laid out for; the service's font may have a
  // taller cell, whose lower edge the label would cut. The shadow and the outline reach one pixel lower.
  GrowTo(m_w, GetLineHeight(m_shown.c_str(), m_fontKind, m_fontHeight) + (m_shadow || m_outline ? 1 : 0));
}

// Shortens from the end until the text fits: "Hello" becomes "Hell...", then "Hel...". The font
// and width must be set before, as they are measured here.
void UIStaticText::FitText(const char* text) {
  m_full = text ? text : "";
  m_cut = 0;
  m_shown = m_full;
  // The shadow and the outline reach one pixel further right.
  const int room = m_w - (m_shadow || m_outline ? 1 : 0);
  // Without a surface nothing is measured and the text stays whole.
  if (m_surface && GetTextWidth(m_full.c_str(), 0, m_fontKind, m_fontHeight, 0) > room) {
    m_cut = 1;
    std::string copy = m_full;
    for (;;) {
      // With at most one byte left the loop must end, even if the dots are still too wide.
      if (copy.size() < 2) {
        m_shown = copy + "...";
        break;
      }
      // A double-byte character goes as a whole, whatever its second byte.
      const char* start = copy.c_str();
      copy.resize(static_cast<size_t>(plat::CharPrev(g_codePage, start, start + copy.size()) - start));
      m_shown = copy + "...";
      if (GetTextWidth(m_shown.c_str(), 0, m_fontKind, m_fontHeight, 0) <= room) break;
    }
  }
  if (m_cut) NoteFittedText(*this, m_full, m_shown);
  Invalidate();
  HoldLine();
}

// Sets the width from the text, so a text of 40 pixels makes the label 42 wide.
void UIStaticText::SetTextAutoSize(const char* text) {
  m_shown = m_full = text ? text : "";
  m_cut = 0;
  Invalidate();
  // A label without a background is cleared to the colour key, so what the parent draws there has
  // to be renewed too.
  if (!m_background && m_parent) m_parent->Invalidate();
  Resize(GetTextWidth(m_shown.c_str(), 0, m_fontKind, m_fontHeight, 0) + 2, m_h);
  HoldLine();
}

// Only the height is adjusted; a text already cut or sized by its width is not measured again.
void UIStaticText::SetFont(int fontKind, int fontHeight) {
  m_fontKind = fontKind, m_fontHeight = fontHeight;
  HoldLine();
}

void UIStaticText::SetTextColor(int red, int green, int blue) {
  m_textRed = red, m_textGreen = green, m_textBlue = blue;
  Invalidate();
}

void UIStaticText::OnDraw() {
  ClearSurface(m_background ? ColorRef(m_backRed, m_backGreen, m_backBlue) : kUIColorKey);
  const char* t = m_shown.c_str();
  // Shadow and outline are drawn before the text, which then covers them where they overlap.
  if (m_shadow) DrawText(1, 1, t, 0, m_fontKind, m_fontHeight, 0x00FFFFFF);
  if (m_outline) {
    static constexpr int kAround[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (const auto& o : kAround) DrawText(o[0], o[1], t, 0, m_fontKind, m_fontHeight, 0x00969696);
  }
  DrawText(0, 0, t, 0, m_fontKind, m_fontHeight, ColorRef(m_textRed, m_textGreen, m_textBlue));
}

void UIStaticText::OnMouseHover(int, int) {
  // A text shown whole needs no balloon.
  if (!m_cut) return;
  int x = -6, y = -4;
  GetAbsPos(x, y);
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->ShowHelpBalloon(m_full.c_str(), x, y, 0xFFFFFFFF);
}

// Adding the label's position turns its coordinates into the parent's: a press at 3, 2 on a label
// at 40, 10 arrives as 43, 12.
void UIStaticText::OnLBtnDown(int x, int y) {
  if (m_parent) m_parent->OnLBtnDown(x + m_x, y + m_y);
}
void UIStaticText::OnLBtnDblClk(int x, int y) {
  if (m_parent) m_parent->OnLBtnDblClk(x + m_x, y + m_y);
}
void UIStaticText::OnMouseMove(int x, int y) {
  // The label handles the hover itself first, since the parent does not know that its text is cut.
  OnMouseHover(x, y);
  if (m_parent) m_parent->OnMouseMove(x + m_x, y + m_y);
}
void UIStaticText::OnMouseShape(int x, int y) {
  if (m_parent) m_parent->OnMouseShape(x + m_x, y + m_y);
}
void UIStaticText::OnLBtnUp(int x, int y) {
  if (m_parent) m_parent->OnLBtnUp(x + m_x, y + m_y);
}
void UIStaticText::OnRBtnDown(int x, int y) {
  if (m_parent) m_parent->OnRBtnDown(x + m_x, y + m_y);
}
void UIStaticText::OnRBtnUp(int x, int y) {
  if (m_parent) m_parent->OnRBtnUp(x + m_x, y + m_y);
}
void UIStaticText::OnWheel(int delta) {
  if (m_parent) m_parent->OnWheel(delta);
}

void UICheckBox::SetBitmaps(const char* onName, const char* offName) {
  m_onName = onName ? onName : "";
  m_offName = offName ? offName : "";
  int w = 0, h = 0;
  // If the on-picture cannot be measured, the control keeps its size.
  if (MeasureUIPicture(m_onName.c_str(), &w, &h)) Resize(w, h);
}

// Unlike SetBitmaps this takes no size from the picture; the room asked for comes from the caption
// alone.
void UICheckBox::SetBitmapsAndCaption(const char* onName, const char* offName, const char* caption) {
  m_onName = onName ? onName : "";
  m_offName = offName ? offName : "";
  m_caption = caption ? caption : "";
  Invalidate();
  HoldCaption();
}

void UICheckBox::OnCreate(int, int) { HoldCaption(); }

// A caption 60 pixels wide asks for 11 + 60 = 71.
void UICheckBox::HoldCaption() {
  // The box holds its whole caption, in the service's font: a click on the caption checks it too.
  if (!m_caption.empty())
    GrowTo(kCaptionX + GetTextWidth(m_caption.c_str(), 0, 0, 12, 0), GetLineHeight(m_caption.c_str(), 0, 12));
}

// The parent is told even when the state stays the same, so a handler that calls this on the same
// box again would recurse.
void UICheckBox::SetCheck(int state) {
  if (m_disabled) return;
  m_state = state;
  Invalidate();
  if (m_parent) m_parent->SendMsg(this, UM_COMMAND, m_id, m_state, 0, 0);
}

void UICheckBox::OnDraw() {
  if (m_onName.empty() || m_offName.empty()) return;
  if (m_disabled) {
    // A disabled box shows neither picture nor caption.
    ClearSurface(kUIColorKey);
    return;
  }
  // Any state but 1 shows the off-picture. It is centred vertically: a picture 12 high in a box of
  // 20 starts at 4.
  if (CBitmapRes* b = LoadUIBitmap(m_state == 1 ? m_onName.c_str() : m_offName.c_str()))
    DrawBitmap(0, (m_h - b->GetHeight()) / 2, b, false);
  if (!m_caption.empty()) DrawText(kCaptionX, 0, m_caption.c_str(), 0, 0, 12, 0);
}

void UICheckBox::OnLBtnDown(int, int) {
  if (m_disabled) return;
  // Flips between 0 and 1, before the message, so the parent receives the new state.
  m_state = 1 - m_state;
  Invalidate();
  if (m_parent) m_parent->SendMsg(this, UM_COMMAND, m_id, m_state, 0, 0);
}

void UICheckBox::OnMouseShape(int, int) {
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->SetCursor(2);
}

void UIBitmapChoice::SetBitmap(const char* name) {
  m_name = name ? name : "";
  int w = 0, h = 0;
  if (MeasureUIPicture(m_name.c_str(), &w, &h)) Resize(w, h);
}

void UIBitmapChoice::OnDraw() {
  if (m_name.empty()) return;
  // State 0 shows the picture and 1 blanks it; other values leave the surface as it was.
  if (m_state == 0)
    DrawBitmap(0, 0, LoadUIBitmap(m_name.c_str()), false);
  else if (m_state == 1)
    ClearSurface(kUIColorKey);
}

void UIBitmapChoice::OnLBtnDown(int, int) {
  if (!m_parent) return;
  // The value goes ahead of the command, so a parent that stores it already has it when the
  // command arrives.
  m_parent->SendMsg(this, UM_SETSTATE, m_value, 0, 0, 0);
  m_parent->SendMsg(this, UM_COMMAND, m_id, 0, 0, 0);
}

// Sends ID_OK without a value; the value itself is sent only by OnLBtnDown.
void UIBitmapChoice::OnLBtnDblClk(int, int) {
  if (m_parent) m_parent->SendMsg(this, UM_COMMAND, ID_OK, 0, 0, 0);
}

intptr_t UIBitmapChoice::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                 intptr_t val4) {
  // Coming in, this message carries the drawing state in val1, whereas the one sent to the parent
  // carries the choice's value.
  if (message == UM_SETSTATE) {
    m_state = static_cast<int>(val1);
    return 0;
  }
  return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
}
