// Mail and auction packets: the mailbox, the opened mail, new-mail notices and the answers to the mail
// requests; the auction search result and the answers to the auction requests.
#include "app/ErrorMsg.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/PacketReader.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "ui/MailAuctionMsgs.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <string>

namespace {

// Turns the server's mail and auction packets into changes of g_mailAuction and the session, then
// tells the windows to redraw from that state. Each handler reads its fields through PacketReader
// and tests Ok before it touches shared state, so a packet that fails the test changes nothing.
// Lists are emptied and refilled from fixed-size entries, with ListCount bounding how many are
// read. Some handlers answer by posting a new request through SendMsg, and its reply comes back
// later as another packet handled here.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kNewMailColor = 0x4FC6FE;
// The offsets follow from the reads below: the mail list's count ends at byte 8, the auction
// list's at byte 12, and the opened mail's last card at 91 + 4 * 2 = 99, where the body begins.
constexpr size_t kMailListHeader = 8, kAuctionListHeader = 12, kMailBodyAt = 99;
// An empty mail title is shown as five blanks.
constexpr const char* kEmptyTitle = "     ";

void Line(int msgId, uint32_t color) { CGameMode::ShowChatLine(MsgStr(msgId), color); }

// Looks a window up and does not make one, so callers test for null; handlers that must have the
// window on screen call MakeWindow instead.
UIWindow* OpenWindow(int id) { return g_windowMgr.FindWindow(id); }

// The mail window shows page 1 of the new mailbox unless the player is writing a mail.
void RedrawMailbox() {
  if (UIWindow* mailbox = OpenWindow(WID_MAIL_WRITE))
    mailbox->SendMsg(nullptr, UM_MAIL_SHOW_LIST, 0, 0, 0, 0);
}

// The number of whole entries a list packet holds for its count: never more than the bytes carry or than
// the list keeps; a count that disagrees with the length is traced.
size_t ListCount(const char* what, int32_t count, size_t length, size_t header, size_t entry, size_t max) {
  // Tested before the casts below: a negative count turned into size_t would become huge and pass
  // as "more than carried".
  if (count <= 0) return 0;
  // The comparison keeps length - header from wrapping below zero. For count 5, length 200, header
  // 8 and entry 60, carried is 192 / 60 = 3, so n is 3 and the mismatch is traced; with max 2 it
  // is then cut to 2.
  const size_t carried = length > header ? (length - header) / entry : 0;
  size_t n = std::min(static_cast<size_t>(count), carried);
  if (n != static_cast<size_t>(count)) DebugTrace("%s: count %d, %zu entries carried", what, count, carried);
  if (n > max) {
    DebugTrace("%s: %zu entries cut to %zu", what, n, max);
    n = max;
  }
  return n;
}

// The fields are packed without gaps: id at 0, a 40-byte title, the read mark at 44, a 24-byte
// sender at 45, the time at 69 to 72. MailEntry::kWireSize is the step between entries and must
// agree with this layout.
MailEntry ReadMailEntry(PacketReader& in, size_t at) {
  MailEntry m;
  m.mailId = in.U32(at);
  m.title = in.Text(at + 4, 40);
  m.isRead = in.U8(at + 44);
  m.sender = in.Text(at + 45, 24);
  m.sentTime = in.U32(at + 69);
  return m;
}

// The offsets are packed as in ReadMailEntry, and the last field ends at 79 + 4 = 83, which
// AuctionEntry::kWireSize must match. A field changed in width moves all offsets after it.
AuctionEntry ReadAuctionEntry(PacketReader& in, size_t at) {
  AuctionEntry a;
  a.auctionId = in.U32(at);
  a.seller = in.Text(at + 4, 24);
  a.itemId = in.U16(at + 28);
  a.itemType = in.U32(at + 30);
  a.count = in.U16(at + 34);
  a.isIdentified = in.U8(at + 36);
  a.isDamaged = in.U8(at + 37);
  a.refiningLevel = in.U8(at + 38);
  // The four cards are 16 bits each at 39, 41, 43 and 45, so they end where the price starts at
  // 47.
  for (int i = 0; i < 4; ++i) a.cards[i] = in.U16(at + 39 + 2 * i);
  a.price = in.U32(at + 47);
  a.buyNowPrice = in.U32(at + 51);
  a.buyer = in.Text(at + 55, 24);
  a.endTime = in.U32(at + 79);
  return a;
}

}  // namespace

void CGameMode::Zc_MailList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t count = in.I32(4);
  if (!in.Ok()) return;
  MailAuctionState& mail = g_mailAuction;
  // The old list goes first, even when the new one is not stored: with the mail window closed, a
  // packet with mails leaves the list empty, and the list has to be asked for again when the
  // window opens.
  mail.mails.clear();
  if (count != 0) {
    if (!OpenWindow(WID_MAIL_WRITE) || length == kMailListHeader) return;
    const size_t n = ListCount("mail list", count, length, kMailListHeader, MailEntry::kWireSize,
                               MailAuctionState::kMaxMails);
    mail.mails.reserve(n);
    for (size_t i = 0; i < n; ++i)
      mail.mails.push_back(ReadMailEntry(in, kMailListHeader + i * MailEntry::kWireSize));
  }
  RedrawMailbox();
}

// Everything is gathered in a local mail and moved into the state after the Ok test, so a short
// packet leaves the previously opened mail as it was.
void CGameMode::Zc_MailContent(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  OpenMail m;
  m.mailId = in.U32(4);
  m.title = in.Text(8, 40);
  if (m.title.empty()) m.title = kEmptyTitle;
  m.sender = in.Text(48, 24);
  m.sentTime = in.U32(72);
  m.money = in.U32(76);
  m.itemCount = in.U32(80);
  m.itemId = in.U16(84);
  m.itemType = in.U16(86);
  m.isIdentified = in.U8(88);
  m.isDamaged = in.U8(89);
  m.refiningLevel = in.U8(90);
  for (int i = 0; i < 4; ++i) m.cards[i] = in.U16(91 + 2 * i);
  // The subtraction below depends on this test: the card reads reach byte 99, so a shorter packet
  // has to stop here or length - kMailBodyAt would wrap to a huge size.
  if (!in.Ok()) return;
  // The body keeps its raw bytes (the reading window decodes its chunks), cut to what its buffer holds.
  size_t bodyLength = length - kMailBodyAt;
  // One byte of the buffer is kept back, so the longest body is kBodyBuffer - 1 bytes.
  if (bodyLength > MailAuctionState::kBodyBuffer - 1) {
    DebugTrace("mail %u: body of %zu bytes cut to %zu", m.mailId, bodyLength,
               MailAuctionState::kBodyBuffer - 1);
    bodyLength = MailAuctionState::kBodyBuffer - 1;
  }
  m.body.assign(reinterpret_cast<const char*>(packet + kMailBodyAt), bodyLength);
  MailAuctionState& mail = g_mailAuction;
  // Moved before the window is told, because the message carries a pointer into
  // mail.openMail.body; the size goes along with it since the raw bytes may contain zeros.
  mail.openMail = std::move(m);
  if (UIWindow* reader = g_windowMgr.MakeWindow(WID_MAIL_READ))
    reader->SendMsg(nullptr, UM_REFRESH, static_cast<intptr_t>(mail.openMail.body.size()),
                    reinterpret_cast<intptr_t>(mail.openMail.body.c_str()), 0, 0);
  // Opening a mail marks its row as read locally, without asking for the list again. A mail that
  // is not in the list changes no row and causes no redraw.
  for (MailEntry& entry : mail.mails) {
    if (entry.mailId != mail.openMail.mailId) continue;
    entry.isRead = 1;
    RedrawMailbox();
    break;
  }
}

void CGameMode::Zc_MailItemTaken(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  // May be null when the player has closed the mail meanwhile; the chat line is still printed
  // then.
  UIWindow* reader = OpenWindow(WID_MAIL_READ);
  if (result == 0) {
    Line(1029, kWhite);
    if (reader) reader->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  } else if (result == 1) {
    Line(1030, kRed);
  } else if (result == 2) {
    Line(1127, kRed);
    if (reader) reader->SendMsg(nullptr, UM_COMMAND, UM_MAIL_TAKE_REFUSED, 0, 0, 0);
  }
}

void CGameMode::Zc_MailSendResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  // Both pending marks are cleared before the result is looked at, so a value other than 0 or 1
  // also ends the wait, though it prints nothing.
  g_mailAuction.isMailSendPending = 0;
  g_mailAuction.isAuctionRequestPending = 0;
  UIWindow* mailbox = OpenWindow(WID_MAIL_WRITE);
  if (result == 0) {
    Line(1031, kWhite);
    if (mailbox) mailbox->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
    g_windowMgr.DeleteWindow(WID_MAIL_READ);
  } else if (result == 1) {
    Line(1032, kRed);
    if (mailbox) mailbox->SendMsg(nullptr, UM_MAIL_RESET_FORM, 0, 0, 0, 0);
  }
}

void CGameMode::Zc_MailArrived(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  NewMailNotice notice;
  notice.mailId = in.U32(2);
  notice.title = in.Text(6, 40);
  notice.sender = in.Text(46, 24);
  // A mail id of 0 counts as no mail: no notice is kept and no list is requested.
  if (!in.Ok() || notice.mailId == 0) return;
  g_mailAuction.newMail = std::move(notice);
  Line(1101, kNewMailColor);
  // The reply goes to Zc_MailList, which stores the mails if the mail window is open at that time.
  SendMsg(MM_REQ_MAIL_LIST, 0, 0, 0);
}

// The packet names the item by its inventory index, with 0 standing for money. It carries no
// amount, so that comes from m_mailAttachedAmount in the session.
void CGameMode::Zc_MailAttachResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t index = static_cast<int16_t>(in.U16(2));
  const uint8_t result = in.U8(4);
  if (!in.Ok()) return;
  if (result == 1) {
    ShowChatLine(MsgStr(1126), kRed, true);
    if (UIWindow* mailbox = OpenWindow(WID_MAIL_WRITE)) mailbox->SendMsg(nullptr, UM_MAIL_DETACH, 0, 0, 0, 0);
    return;
  }
  if (result != 0) return;
  const int32_t amount = g_session.m_mailAttachedAmount;
  if (index != 0) {
    // Checked before DecItem so that an index without an item is traced and takes nothing away.
    if (g_session.GetInventoryItem(index).m_itemName.empty()) {
      DebugTrace("mail attachment: index %d is not in the inventory", index);
      return;
    }
    g_session.DecItem(index, amount);
    return;
  }
  // The money never goes below 0 however much the window said it attached.
  const int64_t money = static_cast<int64_t>(g_session.m_money) - std::max<int64_t>(amount, 0);
  // With 500 held and 700 attached, the 64-bit difference is -200 and the stored money 0. A
  // negative amount was already raised to 0, so it cannot add money.
  g_session.m_money = static_cast<int32_t>(std::max<int64_t>(money, 0));
  g_session.RefreshAllWindows();
}

void CGameMode::Zc_MailDeleteResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t mailId = in.U32(2);
  const int16_t result = static_cast<int16_t>(in.U16(6));
  if (!in.Ok()) return;
  if (result != 0) {
    Line(1039, kRed);
    return;
  }
  Line(1038, kWhite);
  g_windowMgr.DeleteWindow(WID_MAIL_READ);
  std::vector<MailEntry>& mails = g_mailAuction.mails;
  const auto it =
      std::find_if(mails.begin(), mails.end(), [&](const MailEntry& m) { return m.mailId == mailId; });
  // A mail missing from the list is no error; the list is erased from and redrawn locally, without
  // a new request.
  if (it != mails.end()) mails.erase(it);
  RedrawMailbox();
}

void CGameMode::Zc_MailReturnResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t result = static_cast<int16_t>(in.U16(6));
  if (!in.Ok()) return;
  if (result != 0) {
    Line(1177, kRed);
    return;
  }
  Line(1176, kWhite);
  g_windowMgr.DeleteWindow(WID_MAIL_READ);
  // Unlike a deletion, a return asks the server for the whole list again instead of erasing the
  // row here.
  SendMsg(MM_REQ_MAIL_LIST, 0, 0, 0);
}

void CGameMode::Zc_MailWindow(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t action = in.U32(2);
  if (!in.Ok()) return;
  // Action 0 opens and 1 closes; other values are ignored. The window is made in the same call as
  // the request, so it exists when Zc_MailList handles the reply.
  if (action == 0) {
    SendMsg(MM_REQ_MAIL_LIST, 0, 0, 0);
    g_windowMgr.MakeWindow(WID_MAIL_WRITE);
  } else if (action == 1) {
    g_windowMgr.DeleteWindow(WID_MAIL_WRITE);
  }
}

void CGameMode::Zc_AuctionList(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t value = in.U32(4);
  const int32_t count = in.I32(8);
  if (!in.Ok()) return;
  MailAuctionState& mail = g_mailAuction;
  // Rows are stored whether or not the auction window is open, unlike the mailbox. A packet that
  // announces rows but ends at its header leaves the list empty and sends no refresh.
  mail.auctions.clear();
  if (count != 0 && length == kAuctionListHeader) return;
  const size_t n = ListCount("auction list", count, length, kAuctionListHeader, AuctionEntry::kWireSize,
                             MailAuctionState::kMaxAuctionRows);
  mail.auctions.reserve(n);
  for (size_t i = 0; i < n; ++i)
    mail.auctions.push_back(ReadAuctionEntry(in, kAuctionListHeader + i * AuctionEntry::kWireSize));
  if (UIWindow* auction = OpenWindow(WID_AUCTION))
    auction->SendMsg(nullptr, UM_REFRESH, 1, static_cast<intptr_t>(value), 0, 0);
}

void CGameMode::Zc_AuctionResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint8_t result = in.U8(2);
  if (!in.Ok()) return;
  MailAuctionState& mail = g_mailAuction;
  // Cleared for each readable answer, including results the table below does not know.
  mail.isAuctionRequestPending = 0;
  struct Outcome {
    int msgId;
    uint32_t color;
  };
  // Indexed by the result byte, so the order of the rows matters: result 1 prints 1035 in white,
  // result 6 prints 1088 in white.
  static constexpr Outcome kOutcomes[] = {{1034, kRed}, {1035, kWhite}, {1036, kRed},   {1037, kRed},
                                          {1103, kRed}, {1111, kRed},   {1088, kWhite}, {1089, kRed},
                                          {1090, kRed}, {1104, kRed}};
  // Results of 10 and above lie past the table and print nothing, but the window is still
  // refreshed below.
  if (result < std::size(kOutcomes)) Line(kOutcomes[result].msgId, kOutcomes[result].color);
  if (result == 6) {
    // A successful bid repeats the last search from its first page.
    const intptr_t value = mail.auctionSearchKind == 4
                               ? reinterpret_cast<intptr_t>(mail.auctionSearchText.c_str())
                               : static_cast<intptr_t>(mail.auctionSearchNumber);
    // For search kind 4 the value is a pointer into auctionSearchText, otherwise a plain number;
    // the receiver has to tell them apart by the kind.
    SendMsg(MM_REQ_AUCTION_0251, mail.auctionSearchKind, value, 1);
  }
  if (UIWindow* auction = OpenWindow(WID_AUCTION)) auction->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
}

// On refusal (1) the window drops the item it shows. On success (0) one unit leaves the inventory,
// and an index of 0 takes nothing.
void CGameMode::Zc_AuctionItemSetResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t index = static_cast<int16_t>(in.U16(2));
  const uint8_t result = in.U8(4);
  if (!in.Ok()) return;
  if (result == 1) {
    if (UIWindow* auction = OpenWindow(WID_AUCTION)) {
      auction->SendMsg(nullptr, UM_AUCTION_CLEAR_ITEM, 0, 0, 0, 0);
      auction->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
    }
  } else if (result == 0 && index != 0) {
    if (g_session.GetInventoryItem(index).m_itemName.empty()) {
      DebugTrace("auction item: index %d is not in the inventory", index);
      return;
    }
    g_session.DecItem(index, 1);
  }
}

void CGameMode::Zc_AuctionCloseResult(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int16_t result = static_cast<int16_t>(in.U16(2));
  if (!in.Ok()) return;
  if (result == 0) Line(1096, kWhite);
  if (result == 1) Line(1097, kRed);
  if (result == 2) Line(1098, kRed);
}

void CGameMode::Zc_AuctionWindow(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t action = in.U32(2);
  if (!in.Ok()) return;
  if (action == 0) {
    // Opens with a search of kind 0 and value 0 from page 1; the rows arrive later through
    // Zc_AuctionList.
    SendMsg(MM_REQ_AUCTION_0251, 0, 0, 1);
    g_windowMgr.MakeWindow(WID_AUCTION);
  } else if (action == 1) {
    g_windowMgr.DeleteWindow(WID_AUCTION);
  }
}
