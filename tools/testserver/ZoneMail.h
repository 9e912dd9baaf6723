// The test server's mail, auction, item-service, notice and map-property packets.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testserver {

struct SampleMail {
  uint32_t mailId = 0;
  std::string title, sender;
  uint8_t isRead = 0;
  uint32_t sentTime = 0;
  std::string body;
  uint32_t money = 0;
  uint32_t itemCount = 0;
  uint16_t itemId = 0, itemType = 0;
  uint8_t identified = 1, damaged = 0, refine = 0;
  uint16_t cards[4] = {};
};

struct SampleAuction {
  uint32_t auctionId = 0;
  std::string seller, buyer;
  uint16_t itemId = 0;
  uint32_t itemType = 0;
  uint16_t count = 1;
  uint8_t identified = 1, damaged = 0, refine = 0;
  uint16_t cards[4] = {};
  uint32_t price = 0, buyNowPrice = 0, endTime = 0;
};

namespace reply {
// Mail (0x0240 with count; 0x0242 the opened mail with its body; the one-byte results 0x0245, 0x0249).
std::vector<uint8_t> MailList(const std::vector<SampleMail>& mails, int32_t count = -1);
std::vector<uint8_t> MailContent(const SampleMail& mail);
std::vector<uint8_t> MailArrived(uint32_t mailId, const std::string& title,
                                 const std::string& sender);           // 0x024a
std::vector<uint8_t> MailAttachResult(int16_t index, uint8_t result);  // 0x0255
// 0x0257 delete and 0x0274 return results, 0x0260 mail window and 0x025f auction window orders.
std::vector<uint8_t> MailIdResult(uint16_t id, uint32_t mailId, int16_t result);
std::vector<uint8_t> WindowOrder(uint16_t id, uint32_t action);
// Auction (0x0252 with the value for the window and a count; 0x0256 item placement; 0x025d close result).
std::vector<uint8_t> AuctionList(const std::vector<SampleAuction>& rows, uint32_t value, int32_t count = -1);
std::vector<uint8_t> AuctionItemSetResult(int16_t index, uint8_t result);
std::vector<uint8_t> AuctionCloseResult(int16_t result);
// A packet of the id followed by one byte (0x0245, 0x0249, 0x0250).
std::vector<uint8_t> ByteResult(uint16_t id, uint8_t result);
// Item services: the lists (0x018d item ids; 0x01fc, 0x0221 index and item id rows; 0x0177, 0x017b
// inventory indexes) and the results.
std::vector<uint8_t> MakableItemList(const std::vector<uint16_t>& itemIds);
std::vector<uint8_t> ServiceItemList(uint16_t id, const std::vector<std::pair<uint16_t, uint16_t>>& rows);
std::vector<uint8_t> IndexList(uint16_t id, const std::vector<uint16_t>& indexes);
std::vector<uint8_t> MakeItemResult(int16_t result, uint16_t itemId);                   // 0x018f
std::vector<uint8_t> RepairResult(uint16_t index, uint8_t result);                      // 0x01fe
std::vector<uint8_t> WeaponRefineResult(uint32_t result, uint16_t itemId);              // 0x0223
std::vector<uint8_t> RefineResult(int16_t result, uint16_t index, uint16_t level);      // 0x0188
std::vector<uint8_t> IdentifyResult(uint16_t index, uint8_t result);                    // 0x0179
std::vector<uint8_t> CompositionResult(uint16_t equip, uint16_t card, uint8_t result);  // 0x017d
// Notices.
std::vector<uint8_t> TargetNotice(const std::string& name, uint32_t value, uint8_t index,
                                  uint8_t kind);                               // 0x020e
std::vector<uint8_t> OneShort(uint16_t id, int16_t a);                         // 0x0189, 0x018b, 0x02cc
std::vector<uint8_t> TwoShorts(uint16_t id, int16_t a, int16_t b);             // 0x0285, 0x02de
std::vector<uint8_t> TwoInts(uint16_t id, int32_t a, int32_t b);               // 0x01c2
std::vector<uint8_t> ThreeInts(uint16_t id, int32_t a, int32_t b, int32_t c);  // 0x027b, 0x01c1
std::vector<uint8_t> MessageByIdArgs(uint16_t msgId, const std::vector<std::string>& args);  // 0x02c2
std::vector<uint8_t> ActorColorChat(uint32_t aid, uint32_t color, const std::string& text);  // 0x02c1
std::vector<uint8_t> SkillUnitText(uint32_t id, const std::string& text);                    // 0x0191
// Map properties and the battlefield.
std::vector<uint8_t> MapProperties(uint16_t type, const std::vector<uint8_t>& entries);  // 0x02e7
std::vector<uint8_t> CellType(int16_t x, int16_t y, int16_t type);                       // 0x0192
std::vector<uint8_t> BattlefieldChat(uint32_t aid, const std::string& name,
                                     const std::string& text);                                  // 0x02dc
std::vector<uint8_t> BattlefieldTeam(uint32_t aid, uint8_t team);                               // 0x02dd
std::vector<uint8_t> BattlefieldMemberPos(uint32_t aid, int16_t x, int16_t y);                  // 0x02df
std::vector<uint8_t> BattlefieldMemberHp(uint32_t aid, int16_t hp, int16_t maxHp);              // 0x02e0
std::vector<uint8_t> BalloonFont(uint32_t aid, uint16_t font);                                  // 0x02ef
std::vector<uint8_t> SkillDelay(uint16_t skill, uint32_t delayMs);                              // 0x043d
std::vector<uint8_t> SkillDelayList(const std::vector<std::pair<uint16_t, uint32_t>>& delays);  // 0x043e
// Memorial dungeon: 0x02cb queue, 0x02cd info, 0x02ce state (0x02cc rank: OneShort; 0x02d5 error: two bytes).
std::vector<uint8_t> MemorialQueue(const std::string& name, int16_t rank);
std::vector<uint8_t> MemorialInfo(const std::string& name, uint32_t missionEnd, uint32_t enterEnd);
std::vector<uint8_t> MemorialState(uint32_t result, uint32_t enterEnd);
}  // namespace reply

struct ClientPacket;
class ZoneInventory;

// The sample account's mailbox and the town's auction house, with the answers to the mail, auction and
// item-service requests.
class ZoneMailbox {
 public:
  using Packets = std::vector<std::vector<uint8_t>>;
  ZoneMailbox();
  // The answers to one request; none for a request of another family. The request words of the answered
  // ones ("mail-list", "mail-open", "mail-send", "auction-search", ...) go to *word for the run's checks.
  // With the character's inventory a mail's attachment taken comes into it, and what the player attaches
  // to a mail leaves it until the mail goes or the attachment is taken back.
  Packets Answer(const ClientPacket& p, std::string* word, ZoneInventory* items = nullptr);
  const std::vector<SampleMail>& Mails() const { return m_mails; }
  // Every packet of the mail, auction, item-service, notice, billing, map-property, battlefield and
  // memorial dungeon families once, around the player (account id) at the cell.
  static Packets AllPackets(uint32_t accountId, uint32_t now);

 private:
  // The attachment of the mail being written (0x0247), given back by 0x0246 or gone with the mail.
  Packets Attach(const ClientPacket& p, ZoneInventory* items);
  Packets GiveBack(uint16_t kind, ZoneInventory* items);

  std::vector<SampleMail> m_mails;
  std::vector<SampleAuction> m_auctions;
  uint32_t m_nextMailId = 600;
  std::vector<std::pair<uint16_t, int16_t>> m_attached;  // item id and count
  int32_t m_attachedMoney = 0;
};

}  // namespace testserver
