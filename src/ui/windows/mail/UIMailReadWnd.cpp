// The mail reading window: rebuilt from the session's opened mail each time the mail-read packet sends it
// the body.
#include "ui/windows/mail/UIMailReadWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "app/Utilities.h"
#include "platform/CodePage.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "ui/MailAuctionMsgs.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/mail/UIMailWriteWnd.h"

#include <vector>

namespace {

// Shows one opened mail and sends the player's requests to take its attachment, answer, return or
// delete it. UM_REFRESH brings the raw body bytes to Rebuild, which copies item and money from
// g_mailAuction.openMail into the window, decodes the body and refills the viewer. OnDraw takes
// title and sender straight from the session, but the attachment from the window's own copy. That
// copy is cleared by a later message such as UM_REFRESHITEM, not by the click that asks for it.
constexpr int kMsgHeading = 1027, kMsgItemCount = 183, kMsgUntaken = 1105;
// Darker shades of the layout's pale title and sender colours (0x7687AF, 0x9FB3E1), which a light skin
// shows too faintly to read.
constexpr uint32_t kRed = 0x0000FF, kTitleColor = 0x465078, kSenderColor = 0x3C5A96;
constexpr uint32_t kBoxNormal = 0xF6FDFF, kBoxHover = 0xB3DEFF;  // GDI (255, 253, 246) and (255, 222, 179)
constexpr int kIconX = 249, kIconY = 333;
// Line breaks and skipped bytes count towards this too. Fourteen chunks of 34 bytes make 476, more
// than kMaxBodyText, so the final cut in DecodeBody still matters.
constexpr size_t kMaxChunks = 14;
constexpr uint8_t kLineBreakChunk = 35;
// The body viewer's lines in 0x545D81 (as a colour tag: red, green, blue).
constexpr const char* kBodyColorTag = "^815D54";

}  // namespace

// Tells the two forms apart by size alone: 3, 'a', 'b', 'c' is 3 + 1 = 4 bytes long and gives
// "abc", while 2, 'h', 'i', 35, 2, 'y', 'o' is 7 long, not 3, and is read as chunks: "hi", a line
// break, "yo". Null or empty input gives an empty text.
std::string UIMailReadWnd::DecodeBody(const uint8_t* b, intptr_t n) {
  std::string text;
  if (!b || n <= 0) return text;
  const size_t size = static_cast<size_t>(n);
  const uint8_t k = b[0];
  if (size == static_cast<size_t>(k) + 1) {
    text.assign(reinterpret_cast<const char*>(b + 1), k);
  } else if (k > 0) {
    // Starts at 0 again because in this form the first byte is already the first chunk's length.
    size_t at = 0;
    for (size_t chunk = 0; chunk < kMaxChunks && at < size; ++chunk) {
      const uint8_t m = b[at++];
      if (m == kLineBreakChunk) {
        text += "\r\n";
      } else if (m > 0 && m < kLineBreakChunk) {
        // A chunk may claim more than is left: a length of 20 with 5 bytes remaining takes 5,
        // which keeps the read inside the buffer.
        const size_t take = std::min<size_t>(m, size - at);
        text.append(reinterpret_cast<const char*>(b + at), take);
        at += take;
      }
    }
  }
  if (text.size() > kMaxBodyText) text.resize(kMaxBodyText);
  return text;
}

void UIMailReadWnd::OnCreate(int width, int) {
  m_close = AddMailButton(this, "close2", width - 12, 4, ID_CLOSE);
  m_close->SetToolTip("Close");
  m_viewer = new UITextViewer();
  m_viewer->Create(258, 216);
  m_viewer->m_rowHeight = 18;
  m_viewer->Move(21, 100);
  AddChild(m_viewer);
  AddMailButton(this, "return", 135, 374, ID_RETURN);
  AddMailButton(this, "remail", 183, 374, ID_ANSWER);
  AddMailButton(this, "del", 231, 374, ID_DELETE);
}

void UIMailReadWnd::Rebuild(intptr_t length, const uint8_t* body) {
  const OpenMail& mail = g_mailAuction.openMail;
  // Cleared first so that a mail without an item does not keep showing the previous one.
  m_item = ItemInfo{};
  if (mail.itemId != 0) {
    m_item.m_itemType = mail.itemType;
    m_item.m_itemName = std::to_string(mail.itemId);
    // Nonzero here, and this field is what HasAttachment, OnItem and OnDraw test for an item.
    m_item.m_itemIndex = mail.itemId;
    m_item.m_isIdentified = mail.isIdentified;
    m_item.m_num = static_cast<int32_t>(mail.itemCount);
    for (int i = 0; i < 4; ++i) m_item.m_slot[i] = mail.cards[i];
    m_item.m_refiningLevel = mail.refiningLevel;
    m_item.m_isDamaged = mail.isDamaged;
  }
  m_money = mail.money;
  const std::string text = DecodeBody(body, length);
  std::vector<std::string> lines;
  // Wrapped before the colour tag is put on, so that the tag's seven characters do not count
  // towards the line width.
  WrapText(text.c_str(), &lines, m_viewer->GetWidth() - 6);
  m_viewer->Clear();
  for (const std::string& line : lines) m_viewer->AddRow((kBodyColorTag + line).c_str());
  InvalidateAll();
}

void UIMailReadWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\maillist3_bg.bmp")), false);
  const char* heading = MsgStr(kMsgHeading);
  DrawTitleText(25, 3, heading, kTitleStripHeight, m_w);
  const OpenMail& mail = g_mailAuction.openMail;
  const int titleWidth = GetTextWidth(mail.title.c_str(), 0, 0, 12, 0);
  const int x = (GetWidth() - titleWidth) / 2;
  DrawText(x, 40, mail.title.c_str(), 0, 0, 12, kTitleColor);
  // The second pass, one pixel to the right, makes the title look bold.
  DrawText(x + 1, 40, mail.title.c_str(), 0, 0, 12, kTitleColor);
  DrawTextRight(280, 72, mail.sender.c_str(), 0, 0, 12, kSenderColor);
  // The box's 2-pixel outline.
  FillRect(129, 327, 151, 2, m_boxColor);
  FillRect(129, 362, 151, 2, m_boxColor);
  // The sides end where the top and bottom do: 129 + 151 = 278 + 2 = 280 across, and 327 + 37 =
  // 362 + 2 = 364 down.
  FillRect(129, 327, 2, 37, m_boxColor);
  FillRect(278, 327, 2, 37, m_boxColor);
  if (m_money) {
    char amount[32];
    FormatThousands(static_cast<int64_t>(m_money), amount);
    DrawTextRight(195, 345, amount, 0, 0, 12, 0x545D81);
  }
  if (m_item.m_itemIndex) DrawItemIcon(kIconX, kIconY, m_item, m_item.m_isIdentified, 0);
}

void UIMailReadWnd::OnMouseShape(int x, int y) {
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->SetCursor(InBox(x, y) ? 2 : 0);
}

void UIMailReadWnd::OnMouseHover(int x, int y) {
  const uint32_t color = InBox(x, y) && HasAttachment() ? kBoxHover : kBoxNormal;
  if (color != m_boxColor) {
    m_boxColor = color;
    Invalidate();
  }
  if (!OnItem(x, y)) return;
  const std::string text = FormatMsg(MsgStr(kMsgItemCount), {m_item.GetDisplayName(), m_item.m_num});
  int sx = kIconX, sy = kIconY;
  GetAbsPos(sx, sy);
  ShowWindowBalloon(text.c_str(), sx, sy, CSession::GetItemTextColor(m_item));
}

void UIMailReadWnd::OnLBtnDown(int x, int y) {
  if (InBox(x, y)) {
    // This method clears nothing itself; the item and money go when UM_REFRESHITEM arrives.
    if (HasAttachment()) SendGameMsg(MM_REQ_MAIL_0244, g_mailAuction.openMail.mailId);
    return;
  }
  if (y < 17) UIFrameWnd::OnLBtnDown(x, y);
}

void UIMailReadWnd::OnRBtnDown(int x, int y) {
  if (!OnItem(x, y)) return;
  if (UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION))
    detail->SendMsg(this, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&m_item), 0, 0, 0);
}

intptr_t UIMailReadWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                intptr_t val4) {
  const OpenMail& mail = g_mailAuction.openMail;
  switch (message) {
    case UM_COMMAND:
      switch (val1) {
        case UM_MAIL_TAKE_REFUSED:
          m_item = ItemInfo{};
          Invalidate();
          return 0;
        case ID_CLOSE:
          g_windowMgr.DeleteWindow(WID_MAIL_READ);
          return 0;
        case ID_ANSWER: {
          const std::string name = mail.sender;
          if (UIWindow* mailbox = g_windowMgr.MakeWindow(WID_MAIL_WRITE))
            mailbox->SendMsg(this, UM_MAIL_COMPOSE, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
          return 0;
        }
        case ID_DELETE:
          // An attachment blocks deletion with a chat line, so the test must use the window's
          // current item and money.
          if (HasAttachment())
            AddChatLine(MsgStr(kMsgUntaken), kRed);
          else
            SendGameMsg(MM_REQ_MAIL_0243, mail.mailId);
          return 0;
        case ID_RETURN:
          SendGameMsg(MM_REQ_MAIL_0273, mail.mailId, reinterpret_cast<intptr_t>(mail.sender.c_str()));
          return 0;
        default:
          return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
      }
    case UM_REFRESHITEM:
      // With both cleared HasAttachment turns false, so the delete button is accepted from here
      // on.
      m_item = ItemInfo{};
      m_money = 0;
      g_mailAuction.openMail.money = 0;
      Invalidate();
      return 0;
    case UM_REFRESH:
      // val1 is the length and val2 the address of the bytes. Rebuild decodes them into its own
      // strings, so they need to last just for this call.
      Rebuild(val1, reinterpret_cast<const uint8_t*>(val2));
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
