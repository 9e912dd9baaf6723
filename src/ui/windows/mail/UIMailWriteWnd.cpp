// The mailbox: the list page reads the session's mails, the composition page keeps its own copy of the
// attached item while the server holds the attachment itself.
#include "ui/windows/mail/UIMailWriteWnd.h"

#include "app/BadWordList.h"
#include "app/ClientInfo.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "app/Utilities.h"
#include "game/RequestRecords.h"
#include "platform/CalendarTime.h"
#include "platform/CodePage.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "ui/MailAuctionMsgs.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UILinkText.h"
#include "ui/UIMultiLineEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/items/DragItem.h"

#include <algorithm>
#include <cstdio>

namespace {

// Runs the mailbox window, which switches between a list page and a composition page on m_page. A
// change of page or attachment sends UM_REFRESH to the window itself, which has PlaceControls lay
// out the current page and park the other controls out of view. DrawList fills and places the row
// labels while painting, and stores in m_value what a later UM_LINK_LCLICK needs to find the mail.
// Attachments go out as they are set, ahead of the letter: MM_REQ_MAIL_0247 attaches, and
// MM_REQ_MAIL_0246 goes out before one is replaced or dropped.
constexpr int kMsgListTitle = 1025, kMsgComposeTitle = 1026, kMsgPrev = 1053, kMsgNext = 1054;
constexpr int kMsgDate = 1066, kMsgTo = 1099, kMsgTitle = 1100, kMsgItemCount = 183;
constexpr int kMsgNoTitle = 1106, kMsgTibiOpen = 1110;
// The page labels, senders and dates take darker shades of the layout's pale ones (0x9FB3E1, 0x7687AF,
// 0x7777FF), which a light skin shows at under a third of the contrast a text needs.
constexpr uint32_t kRed = 0x0000FF, kPageColor = 0x3C5A96, kSenderColor = 0x465078;
constexpr uint32_t kTitleColor = 0x545D81, kDateColor = 0x2828C8;
// The body edit is 238 by 216, so at -100 a part of it would still show (-100 + 238 = 138). At
// -300 its right edge lies at -62.
constexpr int kAway = -100, kBodyAway = -300;
constexpr int kFirstRowY = 49, kRowPitch = 50, kLastRowY = 398;
constexpr int kIconX = 249, kIconY = 333;
// The count dialog's destination for a stack attached to a mail.
constexpr int kMailCountMode = 13;
// The service on which the drop is cancelled before it is taken.
constexpr int kCancelFirstService = 14;
constexpr const char* kBadWordLine = "불량단어가 검출되어 메일을 보낼수 없습니다.";

// Leaves the new edit parked out of view until PlaceControls brings it in. It is returned as the
// base type, which is why OnCreate casts the body back.
UIEditCtrl* MakeEdit(UIWindow* parent, UIEditCtrl* edit, int width, int height, int maxBytes) {
  edit->m_maxLength = maxBytes;
  edit->Create(width, height);
  edit->SetFrameColor(129, 93, 84);
  edit->Move(kAway, kAway);
  parent->AddChild(edit);
  return edit;
}

UILinkText* MakeLabel(UIWindow* parent, int id, const char* text, uint32_t color) {
  auto* label = new UILinkText();
  label->Init(text, color, 0, 12, 0);
  label->SetId(id);
  label->Move(kAway, kAway);
  parent->AddChild(label);
  return label;
}

}  // namespace

// The size comes from the up bitmap, so the bitmap names have to be set before Create. States 1
// and 2 share the "_a" picture.
UIBitmapButton* AddMailButton(UIWindow* parent, const char* name, int x, int y, int id) {
  const std::string base = std::string(plat::Cp949("유저인터페이스\\basic_interface\\")) + name;
  auto* b = new UIBitmapButton();
  b->SetBitmapName((base + ".bmp").c_str(), 0);
  b->SetBitmapName((base + "_a.bmp").c_str(), 1);
  b->SetBitmapName((base + "_a.bmp").c_str(), 2);
  b->Create(b->GetUpWidth(), b->GetUpHeight());
  b->Move(x, y);
  b->SetId(id);
  parent->AddChild(b);
  return b;
}

// Puts two-digit numbers in place of %m, %d and %H and copies the rest: a message "%m/%d %H:00"
// with month 3, day 7 and hour 9 gives "03/07 09:00".
std::string FormatMailDate(uint32_t seconds) {
  const plat::LocalTime t = plat::LocalTimeOf(static_cast<std::time_t>(seconds));
  std::string out;
  for (const char* p = MsgStr(kMsgDate); *p; ++p) {
    // A percent sign at the very end has no letter after it and is copied as it stands.
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    const char field = *++p;
    const int value = field == 'm' ? t.month : field == 'd' ? t.day : field == 'H' ? t.hour : -1;
    if (value < 0) {
      // An unknown letter is kept without its percent sign, so "%%" comes out as "%".
      out += field;
      continue;
    }
    char digits[12];  // room for any int, though the fields are two digits
    std::snprintf(digits, sizeof digits, "%02d", value);
    out += digits;
  }
  return out;
}

void UIMailWriteWnd::OnCreate(int width, int) {
  m_close = AddMailButton(this, "close2", width - 12, 4, ID_CLOSE);
  m_close->SetToolTip("Close");
  // The row labels are made once, empty, and reused for whichever page of mails is showing;
  // DrawList gives them their text and place.
  for (int row = 0; row < kRowsPerPage; ++row) {
    m_senders[row] = MakeLabel(this, ID_SENDER, "", kSenderColor);
    m_titles[row] = MakeLabel(this, ID_TITLE, "", kTitleColor);
  }
  m_prev = MakeLabel(this, ID_PREV_PAGE, MsgStr(kMsgPrev), kPageColor);
  m_prev->SetToolTip(MsgStr(kMsgPrev));
  m_next = MakeLabel(this, ID_NEXT_PAGE, MsgStr(kMsgNext), kPageColor);
  m_next->SetToolTip(MsgStr(kMsgNext));
  m_recipient = MakeEdit(this, new UIEditCtrl(), 110, 16, 50);
  m_recipient->SetBackColor(255, 253, 246);
  m_title = MakeEdit(this, new UIEditCtrl(), 170, 16, 50);
  m_title->SetBackColor(255, 253, 246);
  // The cast holds because the object handed to MakeEdit is created right here as a
  // UIMultiLineEditCtrl.
  m_body = static_cast<UIMultiLineEditCtrl*>(MakeEdit(this, new UIMultiLineEditCtrl(), 238, 216, 198));
  // The layout's pale (253, 237, 225) is the body's ground: as the colour of its text it stood nearly
  // invisible on the white box. The text keeps the black of the other edits.
  m_body->SetBackColor(253, 237, 225);
  m_body->Move(kBodyAway, kBodyAway);
  m_tibiEdit = MakeEdit(this, new UIEditCtrl(), 65, 16, 9);
  m_tibiEdit->SetBackColor(255, 253, 246);
  m_tibiLabel = new UIStaticText();
  m_tibiLabel->Create(65, 16);
  m_tibiLabel->SetTextColor(129, 93, 84);
  m_tibiLabel->Move(kAway, kAway);
  AddChild(m_tibiLabel);
  m_tibiInputButton = AddMailButton(this, "inputtibi", kAway, kAway, ID_TIBI_INPUT);
  m_tibiSetButton = AddMailButton(this, "settibi", kAway, kAway, ID_TIBI_SET);
  m_send = AddMailButton(this, "send", kAway, kAway, ID_SEND);
  m_cancel = AddMailButton(this, "cancel2", kAway, kAway, ID_CANCEL_MAIL);
  g_windowMgr.SetFocus(m_body);
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
}

// Gives null for an id that is not one of these buttons, such as that of a page label.
UIBitmapButton* UIMailWriteWnd::GetButton(int id) const {
  switch (id) {
    case ID_CLOSE:
      return m_close;
    case ID_SEND:
      return m_send;
    case ID_CANCEL_MAIL:
      return m_cancel;
    case ID_TIBI_INPUT:
      return m_tibiInputButton;
    case ID_TIBI_SET:
      return m_tibiSetButton;
    default:
      return nullptr;
  }
}

void UIMailWriteWnd::PlaceControls() {
  // Parks everything but the close button, then brings back what the current page uses. A new
  // child control therefore stays hidden until it is placed below; the list's row labels return in
  // DrawList instead.
  for (UIWindow* c : GetChildren())
    if (c != m_close) c->Move(kAway, kAway);
  m_body->Move(kBodyAway, kBodyAway);
  if (m_page == kComposePage) {
    m_body->Move(41, 100);
    m_recipient->Move(90, 34);
    m_title->Move(90, 65);
    m_send->Move(183, 374);
    m_cancel->Move(231, 374);
    // Shows one of two pairs in the same spot: the edit with its set button while an amount is
    // being typed, otherwise the label with the button that opens the entry.
    if (m_tibiInput) {
      m_tibiEdit->Move(135, 341);
      m_tibiSetButton->Move(88, 338);
    } else {
      m_tibiLabel->Move(135, 343);
      m_tibiInputButton->Move(80, 338);
    }
  } else {
    m_prev->Move(110, 382);
    m_next->Move(189, 382);
    m_prev->SetDisabled(m_listPage <= 1);
    m_next->SetDisabled(m_pageCount == 0 || m_listPage >= m_pageCount);
  }
  Invalidate();
}

// With clear set the whole form is emptied for a new letter. Without it the title and body stay
// and the recipient gets the focus, so the letter can be addressed again. Either way the window
// forgets its item and money but sends no request about them; StartCompose and the composition tab
// send MM_REQ_MAIL_0246 themselves.
void UIMailWriteWnd::ResetCompose(bool clear) {
  m_send->SetDisabled(0);
  m_item = ItemInfo{};
  m_tibiInput = 0;
  m_recipient->SetText("");
  m_tibiEdit->SetText("");
  m_tibiLabel->SetText("", 0);
  if (clear) {
    m_title->SetText("");
    m_body->SetText("");
    m_listPage = 1;
  } else {
    g_windowMgr.SetFocus(m_recipient);
  }
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
}

void UIMailWriteWnd::StartCompose(const char* recipient) {
  m_page = kComposePage;
  ResetCompose(true);
  // Has to follow ResetCompose, which empties this field. A null recipient leaves it blank.
  if (recipient) m_recipient->SetText(recipient);
  SendGameMsg(MM_REQ_MAIL_0246, 0);
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
}

void UIMailWriteWnd::OpenTibiInput() {
  // The second argument is 2 for the money here, 1 where the item is replaced or detached, and 0
  // where a letter is begun, cancelled or closed.
  SendGameMsg(MM_REQ_MAIL_0246, 2);
  g_windowMgr.SetFocus(m_tibiEdit);
  // The entry starts from the amount last set, so ParseNumberText in SetTibi has to read back the
  // text that FormatThousands wrote.
  m_tibiEdit->SetText(m_tibiLabel->GetFullText().c_str());
  m_tibiInput = 1;
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
}

void UIMailWriteWnd::SetTibi() {
  // Never more than the player holds; a negative purse attaches nothing.
  const int64_t typed = std::max(ParseNumberText(m_tibiEdit->GetText()), 0);
  // With 1,200 in hand, typing 5000 attaches 1200, and the label and edit both show the reduced
  // amount.
  const int32_t amount = static_cast<int32_t>(std::min<int64_t>(typed, std::max(g_session.m_money, 0)));
  char text[16];
  FormatThousands(amount, text);
  m_tibiLabel->SetText(text, 0);
  m_tibiEdit->SetText(text);
  m_tibiInput = 0;
  // The refresh below moves this edit out of view, and typing should not go on into a hidden
  // field.
  if (g_windowMgr.GetFocus() == m_tibiEdit) g_windowMgr.SetFocus(nullptr);
  // Zero sends nothing, since OpenTibiInput has already sent the request that goes before a change
  // of the amount.
  if (amount > 0) SendGameMsg(MM_REQ_MAIL_0247, 0, amount);
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
}

void UIMailWriteWnd::Send() {
  const std::string title = m_title->GetText();
  if (title.empty()) {
    AddChatLine(MsgStr(kMsgNoTitle), kRed);
    g_windowMgr.SetFocus(m_title);
    return;
  }
  int faults = 0;
  // Back to the normal frame first, so a red mark from an earlier try disappears once the title
  // passes.
  m_title->SetFrameColor(129, 93, 84);
  if (!g_badWordList.IsClean(title.c_str())) {
    m_title->SetFrameColor(255, 0, 0);
    ++faults;
  }
  if (m_tibiInput) {
    AddChatLine(MsgStr(kMsgTibiOpen), kRed);
    return;
  }
  const std::string body = m_body->GetText();
  m_body->SetFrameColor(129, 93, 84);
  if (!g_badWordList.IsClean(body.c_str())) {
    m_body->SetFrameColor(255, 0, 0);
    ++faults;
  }
  // Faults are counted rather than returned at once, so one try can mark both title and body in
  // red.
  if (faults) {
    AddChatLine(kBadWordLine, kRed);
    return;
  }
  m_send->SetDisabled(1);
  if (g_mailAuction.isMailSendPending) return;
  // The body edit holds at most 198 bytes, so its length fits the leading byte.
  const size_t n = std::min<size_t>(body.size(), 255);
  // A length byte, then the text: "hello" becomes the byte 5 and five letters, six bytes in all.
  // This is the first form that UIMailReadWnd::DecodeBody accepts. An empty body becomes a single
  // zero byte.
  m_bodyBuffer.assign(1, static_cast<char>(n));
  m_bodyBuffer.append(body, 0, n);
  // The request's name field is 24 bytes with its terminator.
  const std::string recipient = CutText(m_recipient->GetText(), 23);
  SendGameMsg(MM_CASE_207, reinterpret_cast<intptr_t>(recipient.c_str()),
              reinterpret_cast<intptr_t>(title.c_str()), reinterpret_cast<intptr_t>(m_bodyBuffer.c_str()));
  g_mailAuction.isMailSendPending = 1;
}

void UIMailWriteWnd::OnDropItem(int, int, const void* dragInfo) {
  const auto* drag = static_cast<const DragRecord*>(dragInfo);
  // The null test has to come first because the last test reads the record. An open exchange
  // window refuses the drop as well, as does a drag from anywhere but the inventory.
  if (!drag || g_windowMgr.FindWindow(WID_EXCHANGE) || drag->m_dragSource != DRAG_INVENTORY) {
    SendGameMsg(MM_CANCEL_DRAG);
    return;
  }
  // A single piece needs no count and goes straight to AttachDropped through UM_DROPITEM.
  if (drag->m_dragCount == 1) {
    SendMsg(this, UM_DROPITEM, 0, 0, 0, 0);
  } else if (g_serviceType != kCancelFirstService) {
    AskDropCount(this, kMailCountMode);
  } else {
    SendGameMsg(MM_CANCEL_DRAG);
  }
}

// Reads the shared drag record because UM_DROPITEM carries no data of its own.
void UIMailWriteWnd::AttachDropped() {
  if (m_page != kComposePage) return;
  const DragRecord* drag = GetGameDragRecord();
  if (!drag) return;
  // A letter holds one item, so the request about the old one goes out before the new one is
  // attached.
  if (m_item.m_itemIndex) SendGameMsg(MM_REQ_MAIL_0246, 1);
  ItemInfo item;
  item.m_itemType = drag->m_dragItemType;
  item.m_itemIndex = drag->m_dragIndex;
  item.m_isIdentified = drag->m_dragIdentified;
  item.m_num = drag->m_dragCount;
  item.m_itemName = drag->m_dragName;
  for (int i = 0; i < 4; ++i) item.m_slot[i] = drag->m_dragCards[i];
  item.m_refiningLevel = drag->m_dragRefine;
  m_item = item;
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
  SendGameMsg(MM_REQ_MAIL_0247, m_item.m_itemIndex, m_item.m_num);
  // Ends the drag last, after the record's fields have been copied into m_item.
  SendGameMsg(MM_CANCEL_DRAG);
}

// The tested square starts one pixel inside the icon's corner at (249, 333) and counts just while
// an item is attached on the composition page.
bool UIMailWriteWnd::OnAttachment(int x, int y) const {
  return m_page == kComposePage && m_item.m_itemIndex && x >= 250 && x <= 272 && y >= 334 && y <= 356;
}

void UIMailWriteWnd::OnLBtnDown(int x, int y) {
  // The strip left of x = 20 works as two tabs: y 17 to 76 opens the list and 77 to 136 the
  // composition page. Clicking the tab of the page already showing switches nothing.
  if (x < 20 && y >= 17 && y <= 76 && m_page == kComposePage) {
    m_closeWithLetter = false;  // the list is asked for: the window is the mailbox now
    m_page = kListPage;
    ResetCompose(true);
    SendGameMsg(MM_REQ_MAIL_LIST);
  } else if (x < 20 && y >= 77 && y <= 136 && m_page == kListPage) {
    SendGameMsg(MM_REQ_MAIL_0246, 0);
    m_page = kComposePage;
    ResetCompose(true);
  } else if (OnAttachment(x, y)) {
    // The message below carries just the index, so the full item is left in the session before it
    // is sent.
    g_session.m_mailAttachment = m_item;
    SendGameMsg(MM_DRAG_MAIL_ITEM, m_item.m_itemIndex);
  }
  SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
  if (y < 17) UIFrameWnd::OnLBtnDown(x, y);
}

void UIMailWriteWnd::OnRBtnDown(int x, int y) {
  if (!OnAttachment(x, y)) return;
  if (UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION))
    detail->SendMsg(this, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&m_item), 0, 0, 0);
}

void UIMailWriteWnd::OnMouseHover(int x, int y) {
  if (!OnAttachment(x, y)) return;
  const std::string text = FormatMsg(MsgStr(kMsgItemCount), {m_item.GetDisplayName(), m_item.m_num});
  int sx = kIconX, sy = kIconY;
  GetAbsPos(sx, sy);
  ShowWindowBalloon(text.c_str(), sx, sy);
}

void UIMailWriteWnd::DrawList() {
  const std::vector<MailEntry>& mails = g_mailAuction.mails;
  const int count = static_cast<int>(mails.size());
  // Rounds up, so one mail beyond a full page opens another page, and no mails give 0 pages.
  // Counted again here because the session's list can change between a refresh and a paint.
  m_pageCount = (count + kRowsPerPage - 1) / kRowsPerPage;
  // Held at 1 or more, since the first index, kRowsPerPage * (m_listPage - 1), would turn negative
  // at page 0.
  if (m_listPage > m_pageCount) m_listPage = std::max(m_pageCount, 1);
  for (int row = 0; row < kRowsPerPage; ++row) {
    // Parked first, so that rows left empty on a short last page do not keep the labels of the
    // page before.
    m_senders[row]->Move(kAway, kAway);
    m_titles[row]->Move(kAway, kAway);
  }
  int row = 0;
  for (int i = kRowsPerPage * (m_listPage - 1); i < count && row < kRowsPerPage; ++i, ++row) {
    const int y = kFirstRowY + kRowPitch * row;
    // Row 6 sits at 49 + 50 * 6 = 349, while row 7 would land on 399, past kLastRowY. No more than
    // seven rows are drawn, whatever kRowsPerPage says.
    if (y > kLastRowY) break;
    const MailEntry& mail = mails[static_cast<size_t>(i)];
    if (!mail.isRead)
      DrawBitmap(36, y - 10, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\envelop.bmp")), true);
    UILinkText* sender = m_senders[row];
    sender->SetCaption(mail.sender.c_str());
    sender->FitWidth(120, 14);
    sender->m_value = i;  // the row of the session's list whose sender the label names
    sender->Move(70, y - 17);
    UILinkText* title = m_titles[row];
    title->SetCaption(mail.title.c_str());
    title->FitWidth(190, 14);
    // Holds the mail's id, not its index as the sender label does, because a click on the title
    // requests the mail by id.
    title->m_value = static_cast<int>(mail.mailId);
    title->Move(70, y);
    const std::string date = FormatMailDate(mail.sentTime);
    DrawText(200, y - 14, date.c_str(), 0, 0, 11, kDateColor);
  }
  char pages[32];
  std::snprintf(pages, sizeof pages, "%d / %d", m_listPage, m_pageCount);
  DrawText(148, 383, pages, 0, 0, 12, kPageColor);
}

void UIMailWriteWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const bool list = m_page == kListPage;
  DrawBitmap(0, 0,
             LoadUIBitmap(plat::Cp949(list ? "유저인터페이스\\basic_interface\\maillist1_bg.bmp"
                                           : "유저인터페이스\\basic_interface\\maillist2_bg.bmp")),
             false);
  const char* heading = MsgStr(list ? kMsgListTitle : kMsgComposeTitle);
  DrawTitleText(25, 3, heading, kTitleStripHeight, m_w);
  if (list) {
    DrawList();
    // The labels moved while drawing; the buttons follow the page count found there.
    m_prev->SetDisabled(m_listPage <= 1);
    m_next->SetDisabled(m_pageCount == 0 || m_listPage >= m_pageCount);
    return;
  }
  char line[64];
  std::snprintf(line, sizeof line, "%s:", MsgStr(kMsgTo));
  DrawText(47, 37, line, 0, 0, 12, kPageColor);
  std::snprintf(line, sizeof line, "%s:", MsgStr(kMsgTitle));
  DrawText(55, 68, line, 0, 0, 12, kPageColor);
  if (m_item.m_itemIndex) DrawItemIcon(kIconX, kIconY, m_item, m_item.m_isIdentified, 0);
}

intptr_t UIMailWriteWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                 intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      switch (val1) {
        case ID_CLOSE:
          SendGameMsg(MM_REQ_MAIL_0246, 0);
          g_windowMgr.DeleteWindow(WID_MAIL_WRITE);
          return 0;
        case ID_SEND:
          Send();
          return 0;
        case ID_CANCEL_MAIL:
          SendGameMsg(MM_REQ_MAIL_0246, 0);
          // With this flag set, cancelling the letter closes the window instead of returning to
          // the list. Going to the list by its tab clears the flag.
          if (m_closeWithLetter) {
            g_windowMgr.DeleteWindow(WID_MAIL_WRITE);
            return 0;
          }
          m_page = kListPage;
          SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
          return 0;
        case ID_TIBI_INPUT:
          OpenTibiInput();
          return 0;
        case ID_TIBI_SET:
          SetTibi();
          return 0;
        default:
          return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
      }
    case UM_DROPITEM:
      AttachDropped();
      return 0;
    case UM_REFRESH:
      // The recount comes before PlaceControls, which disables the previous and next labels by
      // these numbers.
      if (m_page == kListPage) {
        const int count = static_cast<int>(g_mailAuction.mails.size());
        m_pageCount = (count + kRowsPerPage - 1) / kRowsPerPage;
        if (m_listPage > m_pageCount) m_listPage = std::max(m_pageCount, 1);
      }
      PlaceControls();
      InvalidateAll();
      return 0;
    case UM_LINK_LCLICK:
      if (val1 == ID_PREV_PAGE && m_listPage > 1) {
        --m_listPage;
        SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
      } else if (val1 == ID_NEXT_PAGE && m_listPage < m_pageCount) {
        ++m_listPage;
        SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
      } else if (val1 == ID_SENDER && val2 >= 0 && static_cast<size_t>(val2) < g_mailAuction.mails.size()) {
        // A copy, so the pointer passed on stays good whatever happens to the list during the
        // call.
        const std::string name = g_mailAuction.mails[static_cast<size_t>(val2)].sender;
        SendMsg(this, UM_MAIL_COMPOSE, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
      } else if (val1 == ID_TITLE) {
        // m_value is an int, so an id of 3,000,000,000 is stored there as a negative number. Going
        // through uint32_t restores it and stops the sign from spreading into a 64-bit intptr_t.
        SendGameMsg(MM_REQ_MAIL_0241, static_cast<intptr_t>(static_cast<uint32_t>(val2)));
      }
      return 0;
    case UM_MAIL_COMPOSE:
      StartCompose(reinterpret_cast<const char*>(val1));
      return 0;
    case UM_MAIL_DETACH:
      // Without an item no request is sent, so a repeated message does nothing.
      if (m_item.m_itemIndex) {
        SendGameMsg(MM_REQ_MAIL_0246, 1);
        m_item = ItemInfo{};
        SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
      }
      return 0;
    case UM_MAIL_SHOW_LIST:
      // A letter being written is left alone; on the list page the view goes back to the first
      // page.
      if (m_page != kComposePage) {
        m_listPage = 1;
        SendMsg(this, UM_REFRESH, 0, 0, 0, 0);
      }
      return 0;
    case UM_MAIL_RESET_FORM:
      ResetCompose(false);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
