// The test server's mail, auction, item-service, notice and map-property packets, encoded from the layouts.
#include "ZoneMail.h"

#include "TestServer.h"
#include "ZoneItems.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace testserver::reply {

namespace {

// The list row leaves out body, money and item. MailContent brings those when the mail is opened,
// so a change of fields here must not be copied there blindly: the two layouts differ.
Wire& PutMailEntry(Wire& w, const SampleMail& m) {
  return w.U32(m.mailId).Text(m.title, 40).U8(m.isRead).Text(m.sender, 24).U32(m.sentTime);
}

// Fields are written in wire order, which need not be the order of the struct. The rows follow
// each other without separators, so one field of the wrong width shifts all that comes after it.
Wire& PutAuctionEntry(Wire& w, const SampleAuction& a) {
  w.U32(a.auctionId).Text(a.seller, 24).U16(a.itemId).U32(a.itemType).U16(a.count);
  w.U8(a.identified).U8(a.damaged).U8(a.refine);
  for (uint16_t c : a.cards) w.U16(c);
  return w.U32(a.price).U32(a.buyNowPrice).Text(a.buyer, 24).U32(a.endTime);
}

}  // namespace

// A negative count means "as many as there are rows". Any other value is written as given, so a
// caller can announce a number that differs from the rows sent.
std::vector<uint8_t> MailList(const std::vector<SampleMail>& mails, int32_t count) {
  Wire w;
  // The zero after the id holds the place of the packet length, which is known once the rows are
  // in and is then set by PatchLength. The other variable-length packets here work the same way.
  w.U16(0x0240).U16(0).U32(static_cast<uint32_t>(count < 0 ? static_cast<int32_t>(mails.size()) : count));
  for (const SampleMail& m : mails) PutMailEntry(w, m);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> MailContent(const SampleMail& m) {
  Wire w;
  w.U16(0x0242).U16(0).U32(m.mailId).Text(m.title, 40).Text(m.sender, 24).U32(m.sentTime).U32(m.money);
  w.U32(m.itemCount).U16(m.itemId).U16(m.itemType).U8(m.identified).U8(m.damaged).U8(m.refine);
  for (uint16_t c : m.cards) w.U16(c);
  // The body goes out raw, with no padding or closing zero. Its end follows from the packet
  // length, and in the mails made here its first byte gives the length of the text.
  w.Raw(std::vector<uint8_t>(m.body.begin(), m.body.end()));
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> MailArrived(uint32_t mailId, const std::string& title, const std::string& sender) {
  return Wire().U16(0x024a).U32(mailId).Text(title, 40).Text(sender, 24).Bytes();
}

// The cast to unsigned keeps the bits, so a negative index reaches the wire as its two's
// complement: -1 becomes 0xFFFF. The other signed arguments in these encoders are passed the same
// way.
std::vector<uint8_t> MailAttachResult(int16_t index, uint8_t result) {
  return Wire().U16(0x0255).U16(static_cast<uint16_t>(index)).U8(result).Bytes();
}

// Serves both the delete answer (0x0257) and the return answer (0x0274), which share one layout.
// Answer passes 0 when the mail was found and removed, 1 when the id is unknown.
std::vector<uint8_t> MailIdResult(uint16_t id, uint32_t mailId, int16_t result) {
  return Wire().U16(id).U32(mailId).U16(static_cast<uint16_t>(result)).Bytes();
}

std::vector<uint8_t> WindowOrder(uint16_t id, uint32_t action) { return Wire().U16(id).U32(action).Bytes(); }

// Value stands before the row count, unlike in MailList, where the count follows the length
// directly. A negative count again means the number of rows.
std::vector<uint8_t> AuctionList(const std::vector<SampleAuction>& rows, uint32_t value, int32_t count) {
  Wire w;
  w.U16(0x0252).U16(0).U32(value);
  w.U32(static_cast<uint32_t>(count < 0 ? static_cast<int32_t>(rows.size()) : count));
  for (const SampleAuction& a : rows) PutAuctionEntry(w, a);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> AuctionItemSetResult(int16_t index, uint8_t result) {
  return Wire().U16(0x0256).U16(static_cast<uint16_t>(index)).U8(result).Bytes();
}

// The two closing zero bytes belong to the fixed size: id, result and filler make 6 bytes.
std::vector<uint8_t> AuctionCloseResult(int16_t result) {
  return Wire().U16(0x025d).U16(static_cast<uint16_t>(result)).Zeros(2).Bytes();
}

std::vector<uint8_t> ByteResult(uint16_t id, uint8_t result) { return Wire().U16(id).U8(result).Bytes(); }

// A row is the item id and six zero bytes, 8 in all. Two ids therefore give 4 + 2 * 8 = 20 bytes.
std::vector<uint8_t> MakableItemList(const std::vector<uint16_t>& itemIds) {
  Wire w;
  w.U16(0x018d).U16(0);
  for (uint16_t id : itemIds) w.U16(id).Zeros(6);
  return w.PatchLength().Bytes();
}

// A row is 13 bytes: index, item id and nine bytes sent as zero. One row makes a packet of 17
// bytes.
std::vector<uint8_t> ServiceItemList(uint16_t id, const std::vector<std::pair<uint16_t, uint16_t>>& rows) {
  Wire w;
  w.U16(id).U16(0);
  for (const auto& [index, itemId] : rows) w.U16(index).U16(itemId).Zeros(9);
  return w.PatchLength().Bytes();
}

// An empty list is valid and gives the bare 4-byte header; the answer to a composition-list
// request relies on that.
std::vector<uint8_t> IndexList(uint16_t id, const std::vector<uint16_t>& indexes) {
  Wire w;
  w.U16(id).U16(0);
  for (uint16_t index : indexes) w.U16(index);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> MakeItemResult(int16_t result, uint16_t itemId) {
  return Wire().U16(0x018f).U16(static_cast<uint16_t>(result)).U16(itemId).Bytes();
}

std::vector<uint8_t> RepairResult(uint16_t index, uint8_t result) {
  return Wire().U16(0x01fe).U16(index).U8(result).Bytes();
}

std::vector<uint8_t> WeaponRefineResult(uint32_t result, uint16_t itemId) {
  return Wire().U16(0x0223).U32(result).U16(itemId).Bytes();
}

std::vector<uint8_t> RefineResult(int16_t result, uint16_t index, uint16_t level) {
  return Wire().U16(0x0188).U16(static_cast<uint16_t>(result)).U16(index).U16(level).Bytes();
}

std::vector<uint8_t> IdentifyResult(uint16_t index, uint8_t result) {
  return Wire().U16(0x0179).U16(index).U8(result).Bytes();
}

std::vector<uint8_t> CompositionResult(uint16_t equip, uint16_t card, uint8_t result) {
  return Wire().U16(0x017d).U16(equip).U16(card).U8(result).Bytes();
}

std::vector<uint8_t> TargetNotice(const std::string& name, uint32_t value, uint8_t index, uint8_t kind) {
  return Wire().U16(0x020e).Text(name, 24).U32(value).U8(index).U8(kind).Bytes();
}

std::vector<uint8_t> OneShort(uint16_t id, int16_t a) {
  return Wire().U16(id).U16(static_cast<uint16_t>(a)).Bytes();
}

std::vector<uint8_t> TwoShorts(uint16_t id, int16_t a, int16_t b) {
  return Wire().U16(id).U16(static_cast<uint16_t>(a)).U16(static_cast<uint16_t>(b)).Bytes();
}

std::vector<uint8_t> TwoInts(uint16_t id, int32_t a, int32_t b) {
  return Wire().U16(id).U32(static_cast<uint32_t>(a)).U32(static_cast<uint32_t>(b)).Bytes();
}

std::vector<uint8_t> ThreeInts(uint16_t id, int32_t a, int32_t b, int32_t c) {
  return Wire()
      .U16(id)
      .U32(static_cast<uint32_t>(a))
      .U32(static_cast<uint32_t>(b))
      .U32(static_cast<uint32_t>(c))
      .Bytes();
}

// Each argument takes its size plus one byte, which leaves room for a closing zero, and the
// arguments stand back to back. "Town Novice" takes 12 bytes, so that packet is 6 + 12 = 18 bytes
// long.
std::vector<uint8_t> MessageByIdArgs(uint16_t msgId, const std::vector<std::string>& args) {
  Wire w;
  w.U16(0x02c2).U16(0).U16(msgId);
  for (const std::string& a : args) w.Text(a, a.size() + 1);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> ActorColorChat(uint32_t aid, uint32_t color, const std::string& text) {
  Wire w;
  w.U16(0x02c1).U16(0).U32(aid).U32(color).Text(text, text.size() + 1);
  return w.PatchLength().Bytes();
}

// The text has a fixed field of 80 bytes, so the packet keeps one size and needs no length field.
std::vector<uint8_t> SkillUnitText(uint32_t id, const std::string& text) {
  return Wire().U16(0x0191).U32(id).Text(text, 80).Bytes();
}

// The entries are appended as they come; their layout is the caller's concern. The 20 zero bytes
// in AllPackets give a packet of 26 bytes.
std::vector<uint8_t> MapProperties(uint16_t type, const std::vector<uint8_t>& entries) {
  Wire w;
  w.U16(0x02e7).U16(0).U16(type).Raw(entries);
  return w.PatchLength().Bytes();
}

// The map name is fixed, so the cell always refers to the sample map. Coordinates may be negative:
// AllPackets sends -1, -1.
std::vector<uint8_t> CellType(int16_t x, int16_t y, int16_t type) {
  return Wire()
      .U16(0x0192)
      .U16(static_cast<uint16_t>(x))
      .U16(static_cast<uint16_t>(y))
      .U16(static_cast<uint16_t>(type))
      .Text("sample_town", 16)
      .Bytes();
}

std::vector<uint8_t> BattlefieldChat(uint32_t aid, const std::string& name, const std::string& text) {
  Wire w;
  w.U16(0x02dc).U16(0).U32(aid).Text(name, 24).Text(text, text.size() + 1);
  return w.PatchLength().Bytes();
}

// The member name is a fixed sample text, here and in the position and hit point packets, so a
// caller tells members apart by aid.
std::vector<uint8_t> BattlefieldTeam(uint32_t aid, uint8_t team) {
  return Wire().U16(0x02dd).U32(aid).Text("member", 24).U8(team).Zeros(1).Bytes();
}

std::vector<uint8_t> BattlefieldMemberPos(uint32_t aid, int16_t x, int16_t y) {
  return Wire()
      .U16(0x02df)
      .U32(aid)
      .Text("member", 24)
      .U16(0)
      .U16(static_cast<uint16_t>(x))
      .U16(static_cast<uint16_t>(y))
      .Bytes();
}

std::vector<uint8_t> BattlefieldMemberHp(uint32_t aid, int16_t hp, int16_t maxHp) {
  return Wire()
      .U16(0x02e0)
      .U32(aid)
      .Text("member", 24)
      .U16(static_cast<uint16_t>(hp))
      .U16(static_cast<uint16_t>(maxHp))
      .Bytes();
}

std::vector<uint8_t> BalloonFont(uint32_t aid, uint16_t font) {
  return Wire().U16(0x02ef).U32(aid).U16(font).Bytes();
}

std::vector<uint8_t> SkillDelay(uint16_t skill, uint32_t delayMs) {
  return Wire().U16(0x043d).U16(skill).U32(delayMs).Bytes();
}

// A row is six bytes, the skill and then its delay in milliseconds, with no count: the number of
// rows follows from the packet length.
std::vector<uint8_t> SkillDelayList(const std::vector<std::pair<uint16_t, uint32_t>>& delays) {
  Wire w;
  w.U16(0x043e).U16(0);
  for (const auto& [skill, ms] : delays) w.U16(skill).U32(ms);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> MemorialQueue(const std::string& name, int16_t rank) {
  return Wire().U16(0x02cb).Text(name, 61).U16(static_cast<uint16_t>(rank)).Bytes();
}

// AllPackets fills missionEnd with now / 1000 + 3600, that is a point in time in seconds, one hour
// after a clock that runs in milliseconds. With now = 5000 it is 3605.
std::vector<uint8_t> MemorialInfo(const std::string& name, uint32_t missionEnd, uint32_t enterEnd) {
  return Wire().U16(0x02cd).Text(name, 61).U32(missionEnd).U32(enterEnd).Bytes();
}

std::vector<uint8_t> MemorialState(uint32_t result, uint32_t enterEnd) {
  return Wire().U16(0x02ce).U32(result).U32(enterEnd).Bytes();
}

}  // namespace testserver::reply

namespace testserver {

namespace {

// The reading window's body: one length byte and the text.
std::string Body(const std::string& text) { return std::string(1, static_cast<char>(text.size())) + text; }

}  // namespace

// The order of the samples matters: AllPackets opens the second mail, and the answer to 0x025c
// shows the first auction. Both lists must keep enough entries for those fixed positions.
ZoneMailbox::ZoneMailbox() {
  SampleMail welcome;
  welcome.mailId = 501, welcome.title = "Welcome to the town", welcome.sender = "Town Novice";
  welcome.sentTime = 1767225600;
  // Body puts the length in front in a single byte, so the text must stay within 255 bytes. This
  // one has 30 characters, which makes a body of 31 bytes.
  welcome.body = Body("The inn is open day and night.");
  SampleMail gift;
  gift.mailId = 502, gift.title = "A gift for you", gift.sender = "Town Swordsman";
  gift.sentTime = 1767229200;
  gift.body = Body("Three sunberries and some money for the road.");
  // This mail carries both money and an item, so one take request runs through both halves of the
  // attachment handling.
  gift.money = 1500, gift.itemCount = 3, gift.itemId = 512, gift.itemType = 0;
  m_mails = {welcome, gift};
  SampleAuction sword;
  sword.auctionId = 9001, sword.seller = "Town Swordsman", sword.itemId = 1101, sword.itemType = 4;
  sword.price = 12000, sword.buyNowPrice = 30000, sword.endTime = 1767312000, sword.refine = 2;
  SampleAuction suit;
  suit.auctionId = 9002, suit.seller = "Town Novice", suit.buyer = "Innkeeper", suit.itemId = 2305;
  suit.itemType = 5, suit.price = 8000, suit.buyNowPrice = 9000, suit.endTime = 1767315600;
  m_auctions = {sword, suit};
}

// Index 0 stands for money, any other index for an inventory item. The answer echoes the index
// with 0 for accepted or 1 for refused. What is accepted is kept in m_attached and m_attachedMoney
// until the mail is sent or GiveBack returns it.
ZoneMailbox::Packets ZoneMailbox::Attach(const ClientPacket& p, ZoneInventory* items) {
  const uint16_t index = static_cast<uint16_t>(p.U16(2));
  const int32_t count = static_cast<int32_t>(p.U32(4));
  const int16_t at = static_cast<int16_t>(index);
  // With no inventory there are no books to check, so the request is answered as accepted and
  // nothing is recorded.
  if (!items) return {reply::MailAttachResult(at, 0)};
  // Each accepted attachment leaves the books at once, as the client takes it from its own.
  if (index == 0) {
    // A negative count must be refused before ChangeMoney, since its negation would add money.
    // Widening to 64 bits comes before the minus so that the negation cannot overflow. From the
    // starting 12345, attaching 1500 leaves 10845, while 20000 is refused and changes nothing.
    if (count < 0 || !items->ChangeMoney(-static_cast<int64_t>(count)))
      return {reply::MailAttachResult(0, 1)};
    // Repeated money attachments add up: 1000 and then 500 leave 1500 set aside.
    m_attachedMoney += count;
    return {reply::MailAttachResult(0, 0)};
  }
  const ZoneItem* held = items->At(index);
  // The item id is copied while the entry is still untouched, because held points into the
  // inventory and Take changes what is there.
  const uint16_t itemId = held ? held->itemId : 0;
  // Take comes last because it is the one test that changes the books. The range check must
  // precede the cast to 16 bits: 70000 would otherwise wrap to 4464 and pass as a smaller count.
  if (!held || count <= 0 || count > INT16_MAX || !items->Take(index, static_cast<int16_t>(count)))
    return {reply::MailAttachResult(at, 1)};
  // The item id is recorded, not the index, so a returned item goes through Gain and the client
  // learns its index from that answer.
  m_attached.emplace_back(itemId, static_cast<int16_t>(count));
  return {reply::MailAttachResult(at, 0)};
}

// Kind 0 gives back the items and the money attached, 1 the items, 2 the money.
ZoneMailbox::Packets ZoneMailbox::GiveBack(uint16_t kind, ZoneInventory* items) {
  Packets out;
  // Without an inventory nothing can be returned, and the attached things stay recorded.
  if (!items) return out;
  // The two tests exclude one kind each, so a kind other than 1 or 2 returns both items and money,
  // just as 0 does.
  if (kind != 2) {
    for (const auto& [itemId, count] : m_attached) out.push_back(items->Gain(itemId, count));
    m_attached.clear();
  }
  if (kind != 1 && m_attachedMoney != 0) {
    // The exchange reads the sum and sets it to zero in one step, so a second reset finds no money
    // to return.
    items->ChangeMoney(std::exchange(m_attachedMoney, 0));
    out.push_back(items->MoneyValue());
  }
  return out;
}

// Picks the answer by packet id. Word, if given, receives a short name for the request before its
// content is checked, so it is set for failed requests too; for an unknown id it is left as it
// was. Mails and attachments persist between calls, so an answer depends on the requests before
// it.
ZoneMailbox::Packets ZoneMailbox::Answer(const ClientPacket& p, std::string* word, ZoneInventory* items) {
  const auto said = [&](const char* w) {
    if (word) *word = w;
  };
  // Yields the end iterator for an unknown id, which callers must test before use. The iterator
  // does not outlive a change to m_mails, so no case uses it after erasing.
  const auto find = [&](uint32_t id) {
    for (auto it = m_mails.begin(); it != m_mails.end(); ++it)
      if (it->mailId == id) return it;
    return m_mails.end();
  };
  switch (p.id) {
    case 0x023f:
      said("mail-list");
      return {reply::MailList(m_mails)};
    case 0x0241: {
      said("mail-open");
      const auto it = find(p.U32(2));
      // An unknown mail gets no packet at all here, whereas delete and return answer with a
      // failure.
      if (it == m_mails.end()) return {};
      // MailContent does not carry the read flag; the change shows in the next mail list.
      it->isRead = 1;
      return {reply::MailContent(*it)};
    }
    case 0x0243: {
      said("mail-delete");
      // The id is kept apart from the iterator because the answer needs it after the mail has been
      // erased.
      const uint32_t id = p.U32(2);
      const auto it = find(id);
      if (it == m_mails.end()) return {reply::MailIdResult(0x0257, id, 1)};
      m_mails.erase(it);
      return {reply::MailIdResult(0x0257, id, 0)};
    }
    case 0x0244: {
      said("mail-take");
      const auto it = find(p.U32(2));
      // A mail with neither item nor money counts as having nothing to take. This also refuses a
      // second take of the same mail, because the fields are cleared below.
      if (it == m_mails.end() || (it->itemId == 0 && it->money == 0)) return {reply::ByteResult(0x0245, 1)};
      // The attachment comes into the character's inventory and money, then the mail says it was taken.
      Packets out;
      // The cap at 30000 keeps the unsigned 32-bit count inside the signed 16 bits that Gain
      // accepts. The sample gift passes through as 3 of item 512.
      if (items && it->itemId != 0 && it->itemCount > 0)
        out.push_back(
            items->Gain(it->itemId, static_cast<int16_t>(std::min<uint32_t>(it->itemCount, 30000))));
      // The packet carries the new sum, not the gain, so it must be built after ChangeMoney: 12345
      // and the gift's 1500 give 13845.
      if (items && it->money != 0 && items->ChangeMoney(it->money)) out.push_back(items->MoneyValue());
      // Item id and money both have to be cleared, since the check at the top of this case looks
      // at those two.
      it->itemId = 0, it->itemCount = 0, it->money = 0;
      out.push_back(reply::ByteResult(0x0245, 0));
      return out;
    }
    case 0x0246:
      said("mail-reset");
      return GiveBack(static_cast<uint16_t>(p.U16(2)), items);
    case 0x0247:
      said("mail-attach");
      return Attach(p, items);
    case 0x0248: {
      said("mail-send");
      // A mail to nobody fails; any other is delivered back into the sample mailbox.
      const std::string to = p.Text(4, 24), title = p.Text(28, 40);
      if (to.empty()) {
        // The client empties its form: what was attached comes back.
        Packets out = {reply::ByteResult(0x0249, 1)};
        for (auto& back : GiveBack(0, items)) out.push_back(std::move(back));
        return out;
      }
      // What was attached goes with the mail.
      m_attached.clear();
      // Attach already took these off the books, so forgetting them is enough. Left in place, they
      // would be handed out again by a later reset.
      m_attachedMoney = 0;
      SampleMail sent;
      // The new mail takes its title from the request; sender and body are fixed texts. The
      // counter moves on with each mail sent, which keeps ids apart for later open, take and
      // delete requests.
      sent.mailId = m_nextMailId++, sent.title = title, sent.sender = "Town Swordsman";
      sent.body = Body("Thanks for your letter.");
      m_mails.push_back(sent);
      // The mail was copied into the list, so the local one can still supply the arrival notice.
      // The send result goes before that notice.
      return {reply::ByteResult(0x0249, 0), reply::MailArrived(sent.mailId, sent.title, sent.sender)};
    }
    case 0x0273: {
      said("mail-return");
      const uint32_t id = p.U32(2);
      const auto it = find(id);
      if (it == m_mails.end()) return {reply::MailIdResult(0x0274, id, 1)};
      // Returning works like deleting: the mail leaves the mailbox and goes nowhere else. What
      // differs is the answer's packet id.
      m_mails.erase(it);
      return {reply::MailIdResult(0x0274, id, 0)};
    }
    case 0x0251:
      said("auction-search");
      // The search terms are not read; the whole sample list comes back whatever was asked for.
      return {reply::AuctionList(m_auctions, 1)};
    case 0x025c:
      said("auction-mine");
      // Needs at least one auction in the list. The constructor provides two, and no request
      // handled here removes any.
      return {reply::AuctionList({m_auctions[0]}, 1)};
    case 0x024b:
      said("auction-register-tab");
      // The request is named for the caller but has no answer packet.
      return {};
    case 0x024c:
      said("auction-place");
      // The index is echoed as accepted without a look at the inventory, so placing an item leaves
      // the books as they are.
      return {reply::AuctionItemSetResult(static_cast<int16_t>(p.U16(2)), 0)};
    case 0x024d:
      said("auction-register");
      // Register, cancel and bid each return a fixed result code and leave m_auctions unchanged,
      // so a later search shows the same rows.
      return {reply::ByteResult(0x0250, 1)};
    case 0x024e:
      said("auction-cancel");
      return {reply::ByteResult(0x0250, 2)};
    case 0x024f:
      said("auction-bid");
      return {reply::ByteResult(0x0250, 6)};
    case 0x025d:
      said("auction-end");
      return {reply::AuctionCloseResult(0)};
    case 0x0178:
      said("identify");
      // The item services from here to refine echo fields of the request with fixed results and do
      // not touch the inventory.
      return {reply::IdentifyResult(static_cast<uint16_t>(p.U16(2)), 0)};
    case 0x017a:
      said("composition-list");
      return {reply::IndexList(0x017b, {})};
    case 0x017c:
      said("compose");
      // The order is swapped on purpose: the request has the card at offset 2 and the equipment at
      // 4, while the answer puts the equipment first.
      return {reply::CompositionResult(static_cast<uint16_t>(p.U16(4)), static_cast<uint16_t>(p.U16(2)), 0)};
    case 0x018e:
      said("make");
      return {reply::MakeItemResult(0, static_cast<uint16_t>(p.U16(2)))};
    case 0x01fd:
      said("repair");
      return {reply::RepairResult(static_cast<uint16_t>(p.U16(2)), 0)};
    case 0x0222:
      said("refine");
      // Two packets answer one request. The index is read as 32 bits here, unlike in the
      // neighbouring requests, and narrowed to the 16 bits the answer has. Item 1101 and level 3
      // are fixed.
      return {reply::WeaponRefineResult(0, 1101), reply::RefineResult(0, static_cast<uint16_t>(p.U32(2)), 3)};
    case 0x0447:
      said("map-properties");
      return {};
    default:
      return {};
  }
}

// Works on a fresh mailbox, so the packets do not depend on mails read, deleted or sent in this
// one. Now is in milliseconds.
ZoneMailbox::Packets ZoneMailbox::AllPackets(uint32_t accountId, uint32_t now) {
  ZoneMailbox box;
  // A copy of the second sample mail, the one with an attachment, so the content packet has its
  // money and item fields filled.
  SampleMail open = box.m_mails[1];
  // The order is part of the sample: the mail packets stand between the 0x0260 orders with action
  // 0 and 1, and the auction packets likewise between the two 0x025f orders. A new packet of
  // either group belongs inside its pair.
  Packets p = {
      // Item services.
      reply::MakableItemList({1101, 2305}),
      reply::MakeItemResult(0, 1101),
      reply::MakeItemResult(3, 1101),
      reply::ServiceItemList(0x01fc, {{3, 1101}}),
      reply::RepairResult(3, 0),
      reply::ServiceItemList(0x0221, {{3, 1101}}),
      reply::WeaponRefineResult(1, 1101),
      reply::RefineResult(0, 3, 1),
      reply::IndexList(0x0177, {3}),
      reply::IdentifyResult(3, 1),
      reply::IndexList(0x017b, {3}),
      reply::CompositionResult(3, 4, 1),
      // Mail and auction.
      reply::WindowOrder(0x0260, 0),
      reply::MailList(box.m_mails),
      reply::MailContent(open),
      reply::ByteResult(0x0245, 1),
      reply::ByteResult(0x0249, 1),
      reply::MailArrived(503, "Market day", "Town Novice"),
      reply::MailAttachResult(3, 1),
      reply::MailIdResult(0x0274, 999, 1),
      reply::MailIdResult(0x0257, open.mailId, 0),
      reply::WindowOrder(0x0260, 1),
      reply::WindowOrder(0x025f, 0),
      reply::AuctionList(box.m_auctions, 1),
      reply::ByteResult(0x0250, 1),
      reply::AuctionItemSetResult(0, 2),
      reply::AuctionCloseResult(1),
      reply::WindowOrder(0x025f, 1),
      // Notices and billing.
      reply::TargetNotice("Sample Sun Spot", 0, 0, 0),
      reply::TwoShorts(0x0285, 4, 2),
      reply::ThreeInts(0x027b, 10, 20, 30),
      reply::ThreeInts(0x01c1, 100, 0, 3600),
      reply::TwoInts(0x01c2, 100, 600),
      reply::MessageByIdArgs(1041, {"Town Novice"}),
      reply::ActorColorChat(accountId, 0x00C0FF, "A coloured line."),
      reply::SkillUnitText(1, "unused"),
      reply::OneShort(0x0189, 1),
      reply::OneShort(0x018b, 1),
      // Map properties, battlefield, delays and the memorial dungeon.
      reply::MapKind(0x0199, 0),
      reply::MapKind(0x01d6, 0),
      reply::MapProperties(0, std::vector<uint8_t>(20, 0)),
      Wire().U16(0x0283).U32(0).Bytes(),
      reply::CellType(-1, -1, 0),
      reply::BattlefieldChat(accountId, "me", "Forward!"),
      reply::BattlefieldTeam(accountId, 1),
      reply::TwoShorts(0x02de, 0, 0),
      reply::BattlefieldMemberPos(accountId, 1, 1),
      reply::BattlefieldMemberHp(accountId, 40, 40),
      reply::BalloonFont(accountId, 0),
      reply::SkillDelay(28, 1000),
      reply::SkillDelayList({{28, 500}}),
      reply::MemorialQueue("Sample Vault", 2),
      reply::OneShort(0x02cc, 1),
      reply::MemorialInfo("Sample Vault", now / 1000 + 3600, 0),
      reply::MemorialState(3, 0),
      Wire().U16(0x02d5).Bytes(),
      Wire().U16(0x02f0).U32(0).U32(1).Bytes(),
      Wire().U16(0x02f2).Bytes(),
  };
  return p;
}

}  // namespace testserver
