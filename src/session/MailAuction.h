// The mailbox, the opened mail and the auction search result as the zone server sends them, and the map
// rules the map packets switch on; the session-wide state of the mail, auction and map packets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One mailbox row (73 bytes on the wire).
struct MailEntry {
  static constexpr size_t kWireSize = 73;
  uint32_t mailId = 0;
  std::string title;
  uint8_t isRead = 0;
  std::string sender;
  uint32_t sentTime = 0;  // seconds since 1970
};

// The header of the mail being read.
struct OpenMail {
  uint32_t mailId = 0;
  std::string title, sender;
  uint32_t sentTime = 0;
  uint32_t money = 0;
  uint32_t itemCount = 0;
  uint16_t itemId = 0, itemType = 0;
  uint8_t isIdentified = 0, isDamaged = 0, refiningLevel = 0;
  uint16_t cards[4] = {};
  std::string body;
};

// The latest new-mail notice.
struct NewMailNotice {
  uint32_t mailId = 0;
  std::string title, sender;
};

// One auction search row (83 bytes on the wire).
struct AuctionEntry {
  static constexpr size_t kWireSize = 83;
  uint32_t auctionId = 0;
  std::string seller;
  uint16_t itemId = 0;
  uint32_t itemType = 0;
  uint16_t count = 0;
  uint8_t isIdentified = 0, isDamaged = 0, refiningLevel = 0;
  uint16_t cards[4] = {};
  uint32_t price = 0, buyNowPrice = 0;
  std::string buyer;  // empty: no bid yet
  uint32_t endTime = 0;
};

// The mail and auction state the zone server's answers keep.
struct MailAuctionState {
  // The mailbox holds at most this many rows; a list beyond it is cut (the mail window pages by 7).
  static constexpr size_t kMaxMails = 1000;
  static constexpr size_t kMaxAuctionRows = 1000;
  static constexpr size_t kBodyBuffer = 600;  // 599 bytes of body and the terminator
  std::vector<MailEntry> mails;
  OpenMail openMail;
  NewMailNotice newMail;
  uint8_t isMailSendPending = 0;
  uint8_t isAuctionRequestPending = 0;
  std::vector<AuctionEntry> auctions;
  int32_t auctionSearchKind = 0;
  std::string auctionSearchText;
  uint32_t auctionSearchNumber = 0;
};

// The player's own reduced-effect choice (/mineffect) that the map packets start from, and the switches the
// zone server's map properties set (the party switch is the session's m_isNoPartyMap). The properties
// themselves are the session's map property table.
struct MapRules {
  int32_t reducedEffectOption = 0;
  int32_t attackAllPlayers = 0;
  int32_t showPvpRank = 0;
};

// The memorial dungeon's values in the session's m_dungeonValues (times in seconds since 1970, 0 = none).
enum DungeonValue { kDungeonQueueRank = 0, kDungeonMissionEnd = 1, kDungeonEnterEnd = 2 };

extern MailAuctionState g_mailAuction;
extern MapRules g_mapRules;
