// Title balloons over characters: the chat room a character opened and the vending shop it runs.
#include "ui/UITitleBalloon.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "session/Session.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"

#include <string>

namespace {

constexpr int kChatRoomPasswordWnd = 29;
constexpr int kPasswordRoomId = 47;  // the password window's message: the room to enter

// A bitmap that did not load counts as size 0, so DrawFrame can work out positions without testing
// each pointer; DrawBitmap then skips the null one.
int Width(const CBitmapRes* b) { return b ? b->GetWidth() : 0; }
int Height(const CBitmapRes* b) { return b ? b->GetHeight() : 0; }

CMode* CurMode() { return g_modeMgr.GetCurMode(); }

}  // namespace

// Runs from Create once the surface and size are set. The label starts at 31, right of the icon
// DrawFrame puts at (3, 3), and ends 3 pixels before the right edge: a balloon 100 wide gets a
// label of 66, covering 31 to 96.
void UITitleBalloon::OnCreate(int width, int height) {
  auto* label = new UIStaticText;
  label->Create(width - 34, 15);
  label->Move(31, 8);
  label->FitText("");
  label->SetFont(0, 12);
  AddChild(label);
  m_label = label;
}

// Before OnCreate there is no label, so the reference goes to a static empty string that outlives
// the call.
const std::string& UITitleBalloon::GetLabelText() const {
  static const std::string kNone;
  return m_label ? m_label->GetShownText() : kNone;
}

// The range is tested before the table is indexed, as the choice may be any 16-bit value. The
// kinds do not follow the choices in order: 1 gives 21, 2 gives 20, while -1 or 10 gives 0.
int UITitleBalloon::FontKindOf(int16_t choice) {
  static constexpr int kKinds[10] = {0, 21, 20, 22, 23, 24, 25, 26, 27, 28};
  return (choice >= 1 && choice <= 9) ? kKinds[choice] : 0;
}

// The font goes in before the text, because the label cuts the text to its width and that depends
// on the font. Without a label the font kind is remembered but the text is lost, so Create must
// come before the message that sets the title.
void UITitleBalloon::SetLabel(const std::string& text, int16_t fontChoice) {
  m_labelFontKind = FontKindOf(fontChoice);
  if (m_label) {
    m_label->SetFont(m_labelFontKind, 12);
    m_label->FitText(text.c_str());
  }
  Invalidate();
}

void UITitleBalloon::OnMouseShape(int x, int y) {
  if (CMode* mode = CurMode()) mode->SetCursor(x >= 0 && x < m_w && y >= 0 && y <= m_h ? 2 : 0);
}

void UITitleBalloon::DrawFrame(const char* iconName) {
  ClearSurface(kUIColorKey);
  const CBitmapRes* lu = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_lu.bmp"));
  const CBitmapRes* ru = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_ru.bmp"));
  const CBitmapRes* mu = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_mu.bmp"));
  const CBitmapRes* ld = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_ld.bmp"));
  const CBitmapRes* rd = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_rd.bmp"));
  const CBitmapRes* md = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_md.bmp"));
  const CBitmapRes* arrow = LoadUIBitmap(plat::Cp949("유저인터페이스\\sysbox_arr_l.bmp"));
  DrawBitmap(0, 0, lu, false);
  DrawBitmap(m_w - Width(ru), 0, ru, false);
  // The count of 12-pixel steps between two 12-pixel corners, rounded up so that no gap is left: a
  // width of 120 gives 107 / 12 = 8 pieces, from 12 to 108.
  const int pieces = (m_w - 24 + 11) / 12;
  for (int i = 0; i < pieces; ++i) DrawBitmap(12 + 12 * i, 0, mu, false);
  // The bottom edge sits 6 pixels above the window's end; those rows are left for the tip of the
  // arrow, which is drawn later and reaches the last row.
  DrawBitmap(0, m_h - Height(ld) - 6, ld, false);
  DrawBitmap(m_w - Width(rd), m_h - Height(rd) - 6, rd, false);
  for (int i = 0; i < pieces; ++i) DrawBitmap(12 + 12 * i, m_h - Height(md) - 6, md, false);
  DrawBitmap(m_w / 2 - Width(arrow) / 2, m_h - Height(arrow), arrow, false);
  DrawBitmap(3, 3, LoadUIBitmap(plat::Cp949(iconName)), true);
}

void UIChatRoomTitleBalloon::OnDraw() {
  // Type 3 also gets the first icon, although a double click on such a balloon does nothing.
  DrawFrame(m_room.type != 0 ? "유저인터페이스\\chat_open.bmp" : "유저인터페이스\\chat_close.bmp");
}

// A private room is not requested from here: the password window is made and handed the room id.
// Other types, except 3, send the request to the current mode at once.
void UIChatRoomTitleBalloon::OnLBtnDblClk(int, int) {
  if (m_room.type == 3) return;
  if (m_room.type == 0) {
    if (UIWindow* password = g_windowMgr.MakeWindow(kChatRoomPasswordWnd))
      password->SendMsg(this, kPasswordRoomId, m_room.roomId, 0, 0, 0);
    return;
  }
  if (CMode* mode = CurMode()) mode->SendMsg(MM_REQ_ENTER_CHATROOM, m_room.roomId, 0, 0);
}

intptr_t UIChatRoomTitleBalloon::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                         intptr_t val3, intptr_t val4) {
  if (message == UM_COMMAND) return 0;
  if (message != UM_SETWNDINFO) return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
  // The room is copied, so the sender's struct need not outlive the call. A null value 1 keeps the
  // previous room and still rebuilds the label, which lets the font choice change alone.
  if (const auto* room = reinterpret_cast<const ChatRoomTitleInfo*>(val1)) m_room = *room;
  m_fontChoice = static_cast<int16_t>(val2);
  // "%s (%d/%d)", or the title alone; the title comes from the network and is kept whole until the label
  // cuts it to its width.
  std::string text = m_room.title;
  // A title "Trade" with 3 members of 20 becomes "Trade (3/20)"; type 3 shows no count.
  if (m_room.type != 3)
    text += " (" + std::to_string(m_room.memberCount) + "/" + std::to_string(m_room.memberLimit) + ")";
  SetLabel(text, m_fontChoice);
  return 0;
}

void UIShopTitleBalloon::OnDraw() { DrawFrame("유저인터페이스\\shop.bmp"); }

// A single click asks for the shop only while the session is in shopping state; the double click
// sends the same request without that condition.
void UIShopTitleBalloon::OnLBtnDown(int, int) {
  if (!g_session.m_isShopping) return;
  if (CMode* mode = CurMode()) mode->SendMsg(MM_REQ_0130, m_ownerId, 0, 0);
}

void UIShopTitleBalloon::OnLBtnDblClk(int, int) {
  if (CMode* mode = CurMode()) mode->SendMsg(MM_REQ_0130, m_ownerId, 0, 0);
}

// Closes the vendor windows first and then empties the session's lists; outside shopping state a
// right click changes neither.
void UIShopTitleBalloon::OnRBtnDown(int, int) {
  if (!g_session.m_isShopping) return;
  if (CMode* mode = CurMode()) mode->SendMsg(MM_CLOSE_VENDOR_WINDOWS, 0, 0, 0);
  g_session.ClearVendorLists();
}

intptr_t UIShopTitleBalloon::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                     intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      return 0;
    case UM_SETNAID:
      // The clicks send this id, and it stays 0 until this message arrives, so it has to be set
      // apart from the title.
      m_ownerId = static_cast<uint32_t>(val1);
      return 0;
    case UM_SETWNDINFO: {
      m_fontChoice = static_cast<int16_t>(val2);
      // A shop title comes from the network: it is copied only to its terminating zero, and the label cuts
      // it to its width.
      const char* title = reinterpret_cast<const char*>(val1);
      // A null title empties the label here, unlike the chat room balloon, which keeps its old
      // room.
      SetLabel(title ? title : "", m_fontChoice);
      return 0;
    }
    default:
      return UIWindow::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
