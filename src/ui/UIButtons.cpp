// Clickable buttons (caption, picture and hit-area variants) and the shadowed text balloon.
#include "ui/UIButtons.h"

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

// Turns mouse events into a state (0 up, 1 hover, 2 down) that selects the picture drawn. A press
// takes the mouse capture, and a release inside the button reports its id to the parent, or to the
// current mode when there is none. The Add functions load a picture button's images first, because
// its size comes from the up picture. The balloon works apart from this: a change of lines or font
// height runs Layout, which measures and resizes, and OnDraw then steps through the lines by the
// same heights.
void UITextButton::OnDraw() {
  const char* names[3] = {plat::Cp949("유저인터페이스\\sml_button_up.bmp"),
                          plat::Cp949("유저인터페이스\\sml_button_act.bmp"),
                          plat::Cp949("유저인터페이스\\sml_button_down.bmp")};
  if (m_state >= 0 && m_state <= 2) DrawBitmap(0, 0, LoadUIBitmap(names[m_state]), false);
  DrawText(0, 0, m_caption.c_str(), 0, 0, 12, 0);
}

void UITextButton::OnLBtnDown(int, int) {
  if (m_disabled) return;
  // With the capture held, OnLBtnUp can tell a release that ends this button's own press from one
  // that began elsewhere.
  g_windowMgr.SetCapture(this);
  m_state = 2;
  Invalidate();
}

void UITextButton::OnMouseMove(int x, int y) {
  if (m_disabled) return;
  const bool inside = x >= 0 && x < m_w && y >= 0 && y < m_h;
  // While captured, the button shows down inside and up outside, so dragging off and back previews
  // whether a release would count. Without the capture it only switches between hover and up.
  const int state = (g_windowMgr.GetCapture() == this) ? (inside ? 2 : 0) : (inside ? 1 : 0);
  if (state != m_state) {
    m_state = state;
    Invalidate();
  }
}

void UITextButton::OnMouseHover(int x, int y) {
  if (m_disabled) return;
  OnMouseMove(x, y);
  if (m_toolTip.empty()) return;
  // The offset is relative to the button; GetAbsPos turns it into a screen position 20 pixels
  // above the button's top.
  int sx = 0, sy = -20;
  GetAbsPos(sx, sy);
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->ShowHelpBalloon(m_toolTip.c_str(), sx, sy, 0xFFFFFFFF);
}

void UITextButton::OnMouseShape(int, int) {
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->SetCursor(m_disabled ? 0 : 2);
}

void UITextButton::OnLBtnUp(int x, int y) {
  if (m_disabled || g_windowMgr.GetCapture() != this) return;
  const bool inside = x >= 0 && x < m_w && y >= 0 && y < m_h;
  m_state = inside ? 1 : 0;
  // The click is reported while the button still holds the capture; a
  // handler that deletes the button at once ends the release here.
  if (inside) {
    bool alive = true;
    // The destructor clears the local flag through this pointer. Once it is false the object is
    // gone, so no member may be touched, not even to reset the pointer.
    m_aliveDuringReport = &alive;
    ReportClick();
    if (!alive) return;
    // The flag is about to go out of scope; a pointer left behind would make the destructor write
    // to a dead stack variable.
    m_aliveDuringReport = nullptr;
  }
  Invalidate();
  g_windowMgr.ReleaseCapture();
}

UITextButton::~UITextButton() {
  if (m_aliveDuringReport) *m_aliveDuringReport = false;
}

void UITextButton::ReportClick() {
  if (m_parent)
    m_parent->SendMsg(this, UM_COMMAND, m_id, 0, 0, 0);
  else if (CMode* mode = g_modeMgr.GetCurMode())
    mode->SendMsg(0, m_id, 0, 0);
}

void UIBitmapButton::OnDraw() {
  if (m_state < 0 || m_state > 2) return;
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(m_names[m_state].c_str()), false);
}

// Stores the name as given, not the path looked up here, because OnDraw passes it to LoadUIBitmap.
// A picture that cannot be loaded leaves the state's earlier name and size untouched.
int UIBitmapButton::SetBitmapName(const char* name, int which) {
  if (!name || which < 0 || which > 2) return 0;
  const char* path = (g_serviceType == 0) ? name : GetUIImagePath(name);
  auto* bitmap = dynamic_cast<CBitmapRes*>(CResMgr::GetInstance().Get(path));
  if (!bitmap) return 0;
  if (which == 0) {
    m_upW = bitmap->GetWidth();
    m_upH = bitmap->GetHeight();
  }
  m_names[which] = name;
  return 1;
}

namespace {

// The up picture must be loaded before this call; without it the button is created 0 by 0.
UIBitmapButton* PlaceButton(UIWindow* parent, UIBitmapButton* b, int x, int y, int id) {
  b->Create(b->GetUpWidth(), b->GetUpHeight());
  b->Move(x, y);
  b->SetId(id);
  parent->AddChild(b);
  return b;
}

}  // namespace

UIBitmapButton* AddBitmapButton(UIWindow* parent, const std::string& base, int x, int y, int id) {
  auto* b = new UIBitmapButton();
  b->SetBitmapName((base + ".bmp").c_str(), 0);
  b->SetBitmapName((base + "_a.bmp").c_str(), 1);
  b->SetBitmapName((base + "_b.bmp").c_str(), 2);
  return PlaceButton(parent, b, x, y, id);
}

// Mind the suffixes: "a" is the normal picture here, while "_a" is the hover picture in
// AddBitmapButton.
UIBitmapButton* AddLetteredButton(UIWindow* parent, const std::string& base, int x, int y, int id) {
  auto* b = new UIBitmapButton();
  b->SetBitmapName((base + "a.bmp").c_str(), 0);
  b->SetBitmapName((base + "b.bmp").c_str(), 1);
  b->SetBitmapName((base + "c.bmp").c_str(), 2);
  return PlaceButton(parent, b, x, y, id);
}

UIBitmapButton* AddOnePictureButton(UIWindow* parent, const std::string& name, int x, int y, int id) {
  auto* b = new UIBitmapButton();
  for (int i = 0; i < 3; ++i) b->SetBitmapName(name.c_str(), i);
  return PlaceButton(parent, b, x, y, id);
}

// Styles 1 and 2 map to kinds 21 and 20, against the rising order of the rest; a style outside
// 0..9 gives kind 0.
int UIBalloonText::StyleKind() const {
  static constexpr int kKinds[10] = {0, 21, 20, 22, 23, 24, 25, 26, 27, 28};
  return (m_style >= 0 && m_style <= 9) ? kKinds[m_style] : 0;
}

// Resize and Move both copy their values into m_box, so the box that GetBoxRect hands out keeps to
// the window.
void UIBalloonText::Resize(int width, int height) {
  UIWindow::Resize(width, height);
  m_box.width = width;
  m_box.height = height;
}

void UIBalloonText::Move(int x, int y) {
  UIWindow::Move(x, y);
  m_box.x = x;
  m_box.y = y;
}

bool UIBalloonText::GetBoxRect(UIBoxRect* box) const {
  if (box) *box = m_box;
  return true;
}

// Resets the box colour and the style, so values set before this call are lost.
void UIBalloonText::OnCreate(int width, int height) {
  m_box = UIBoxRect{m_x, m_y, width, height, 0, 0x66000000u, 0};
  m_style = 0;
}

// Null or empty text keeps the lines shown before. The resize drops lines left over from a longer
// text.
void UIBalloonText::SetText(const char* text, int maxLineBytes) {
  if (!text || !*text) return;
  // The lines reuse the strings of the text before, so a balloon that talks on does not allocate.
  m_lines.resize(SplitTextLinesInto(text, &m_lines, 0, maxLineBytes));
  Layout();
}

void UIBalloonText::SetLines(std::vector<std::string> lines) {
  m_lines = std::move(lines);
  Layout();
}

void UIBalloonText::SetFontHeight(int height) {
  m_fontHeight = height;
  Layout();
}

void UIBalloonText::Layout() {
  if (!m_surface) Create(8, 8);
  // Measured in the style's font kind at the font height, whatever size the
  // drawing uses.
  const int kind = StyleKind();
  int widest = 0, height = 4;
  for (const std::string& line : m_lines) {
    widest = std::max(widest, GetTextWidth(line.c_str(), 0, kind, m_fontHeight, 0));
    height += GetTextHeight(line.c_str(), 0, 0, m_fontHeight, 0) + 4;
  }
  Resize(widest + 12, height);
  Invalidate();
}

void UIBalloonText::OnDraw() {
  ClearSurface(kUIColorKey);
  const bool drawable = m_style >= 0 && m_style <= 9;
  const int kind = (m_style == 0) ? 0 : StyleKind();
  // Only style 0 draws at the set font height; the others draw at 12. SetStyle does not run
  // Layout, so set the style before the text if the width is to match it.
  const int size = (m_style == 0) ? m_fontHeight : 12;
  int y = 4;
  for (const std::string& line : m_lines) {
    if (drawable) DrawTextShadow(6, y, line.c_str(), 0, m_textColor, m_shadowColor, kind, size);
    y += GetTextHeight(line.c_str(), 0, 0, m_fontHeight, 0) + 4;
  }
}

void UITaggedBalloonText::OnDraw() {
  ClearSurface(kUIColorKey);
  if (GetLines().empty()) return;
  // A local colour, so each draw starts again from white. Only the first line is drawn.
  uint32_t color = 0x00FFFFFF;
  DrawTextTagged(6, 4, GetLines()[0].c_str(), 0, &color, 0, 12);
}
