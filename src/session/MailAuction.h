// The mailbox, the opened mail and the auction search result as the zone server sends them, the map
// property table and the rules it switches on; the session-wide state of the mail, auction and map packets.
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
  uint32_t auctionListValue = 0;  // the value the last list passed on to the auction window
  int32_t auctionSearchKind = 0;
  std::string auctionSearchText;
  uint32_t auctionSearchNumber = 0;
};

// The server's map property table: 20 entries for each of 30 map types.
struct MapPropertyTable {
  static constexpr int kTypes = 30, kEntries = 20;
  enum Entry {
    kGuildWar = 9,
    kReducedEffect = 15,
    kAttackPlayers = 16,
    kPvpRank = 17,
    kNoParty = 18,
    kTeam = 19
  };
  int32_t entries[kTypes][kEntries] = {};
  // Entry e of type t; 0 outside the table.
  int32_t Get(int type, int entry) const {
    return type >= 0 && type < kTypes && entry >= 0 && entry < kEntries ? entries[type][entry] : 0;
  }
};

// The current map type, the server's property table of every type, the player's own reduced-effect choice
// that the map packets start from, and the rules the properties switch on (the party rule is the session's
// m_isNoPartyMap).
struct MapRules {
  int32_t mapType = 0;
  MapPropertyTable properties;
  int32_t reducedEffectOption = 0;
  int32_t attackAllPlayers = 0;
  int32_t showPvpRank = 0;
  // The map type's versus rules: players outside the party (partyRule), or outside the guild (guildRule),
  // may be attacked, and the own guild's monsters are spared under the guild rule. No property entry of
  // the protocol names them: they stay 0 unless a server setting switches them on.
  int32_t partyRule = 0;
  int32_t guildRule = 0;
};

// The memorial dungeon's values in the session's m_dungeonValues (times in seconds since 1970, 0 = none).
enum DungeonValue { kDungeonQueueRank = 0, kDungeonMissionEnd = 1, kDungeonEnterEnd = 2 };

extern MailAuctionState g_mailAuction;
extern MapRules g_mapRules;
