// The sample zone's dealings: the innkeeper's talk, shop and storage, the vendor's shop and trades, the
// novice's chat room, and the answers to every request of the NPC, shop, trade, storage, cart, vending and
// chat-room families; and the scripted plays of each of their packets.
#include "ZoneDealer.h"

#include "TestServer.h"
#include "ZoneGround.h"
#include "ZoneItems.h"
#include "ZoneNpc.h"
#include "ZoneScene.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace testserver {

namespace {

// The id of whatever room the player opens. LeaveRoom compares m_room with it to choose between
// closing the room and showing the novice's again, so it must differ from kDealRoom.
constexpr uint32_t kOwnRoom = 8001;
constexpr uint32_t kVendorCharId = 150101;
constexpr uint16_t kVendorLevel = kSceneSwordsmanLevel;
// Sent beside the number of stored entries. The "storage-count" play has a default of 300 of its
// own, so a change here does not reach it.
constexpr uint16_t kStorageCapacity = 300;
// The entries are split by colons, and their order is tied to Talk: choice 1 is the rest, 2 the
// shop, 3 the storage, and 4 falls to its default branch. Moving an entry means moving its case
// too.
constexpr const char* kMenu = "Rest for the night:Buy or sell:Open my storage:Leave";

// Fills one list row. Only types 4 and 5 get a location (2 and 16); the others keep the default
// one. That matters beyond display, since OpenStorage and Stow take a non-zero location to mean
// equipment that does not stack.
ListedItem Item(int16_t index, uint16_t id, uint8_t type, int32_t count, int32_t price = 0) {
  ListedItem item;
  item.index = index;
  item.itemId = id;
  item.type = type;
  item.count = count;
  item.price = price;
  if (type == 4 || type == 5) item.location = type == 4 ? 2 : 16;
  return item;
}

// The sample items the dealings use: potions, sunberries, a sword, a cap, shiny beads and bottles.
std::vector<StockRow> InnStock() {
  // Both the shop's goods and the price table that Buy and InnBuyingPrice search. It is made anew
  // on each call and Buy takes nothing off it, so the innkeeper never runs out.
  return {{50, 45, 0, 545}, {15, 15, 0, 512}, {1200, 1000, 4, 1101}, {3, 3, 3, 713}};
}
std::vector<ListedItem> VendorStock() {
  // The stock a fresh vendor starts with, such as 20 pieces of item 545 at 60 each. The dealer
  // keeps its own copy, which purchases shrink, while the "vendor-list" play shows this untouched
  // one.
  return {Item(2, 545, 0, 20, 60), Item(3, 1101, 4, 1, 5000), Item(4, 2220, 5, 1, 125000)};
}
// What the vendor puts into every trade: two bottles and some money.
const ListedItem kVendorTradeItem = Item(0, 713, 3, 2);
// StartTrade shows this sum and EndTrade pays it, so both must read the same constant or the
// client would see a different amount than it gets.
constexpr int32_t kVendorTradeMoney = 100;
// The innkeeper buys what he sells at half his price, and anything else for a little.
int32_t InnBuyingPrice(uint16_t itemId) {
  // The division drops the remainder, so goods priced at 3 would bring 1.
  for (const StockRow& row : InnStock())
    if (row.itemId == itemId) return row.price / 2;
  return 5;
}

// A move between the inventory and the storage (0x0094 in, 0x00f7 out) or the cart (0x0126, 0x0127): the
// storage's requests carry fillers before their index and count.
struct BoxMove {
  // The index belongs to the side the item leaves: an inventory index when Stow reads it, an index
  // in the storage or cart when Unstow does.
  bool cart = false;
  uint16_t index = 0;
  int32_t count = 0;
};
BoxMove ReadBoxMove(const ClientPacket& p) {
  const bool cart = p.id == 0x0126 || p.id == 0x0127;
  // Both cart requests hold the index at byte 2 and the count at 4. For the storage, 0x0094 has
  // them at 7 and 10, and 0x00f7 at 14 and 18. An id other than these four would be read as
  // 0x00f7, so callers may pass no other.
  const size_t index = cart ? 2 : p.id == 0x0094 ? 7 : 14;
  const size_t count = cart ? 4 : p.id == 0x0094 ? 10 : 18;
  return {cart, static_cast<uint16_t>(p.U16(index)), static_cast<int32_t>(p.U32(count))};
}

// A carried item as the storage and cart lists carry it.
ListedItem Listed(const ZoneItem& item, int16_t index, int32_t count) {
  // Item sets a location by type alone, which the item's real wear mask then replaces. The count
  // is the number being moved, not the number held.
  ListedItem listed = Item(index, item.itemId, item.type, count);
  listed.location = item.wearMask;
  listed.refine = item.refine;
  std::copy(std::begin(item.cards), std::end(item.cards), std::begin(listed.cards));
  return listed;
}

// Base 0 lets a word be decimal or 0x hex, and a leading 0 makes it octal. The fallback serves
// only a missing word; one that is no number gives 0. A negative word survives the unsigned type
// where the caller casts back: "-1" becomes 0xFFFFFFFF and then -1 again as int32_t.
uint32_t Number(const std::vector<std::string>& words, size_t i, uint32_t fallback = 0) {
  return i < words.size() ? static_cast<uint32_t>(std::strtoll(words[i].c_str(), nullptr, 0)) : fallback;
}
std::string Word(const std::vector<std::string>& words, size_t i, const char* fallback = "") {
  return i < words.size() ? words[i] : fallback;
}
// The words from i on, joined by blanks.
std::string Rest(const std::vector<std::string>& words, size_t i, const char* fallback = "") {
  // The command was split into words, so a title or sentence is put together again here, with one
  // blank between words.
  if (i >= words.size()) return fallback;
  std::string text = words[i];
  for (size_t k = i + 1; k < words.size(); ++k) text += " " + words[k];
  return text;
}

}  // namespace

// Entries added later take their index from m_nextIndex, one counter for both boxes. It must stay
// clear of the indexes 2 to 4 used here, because Unstow finds an entry by its index alone.
ZoneDealer::ZoneDealer()
    : m_storage{Item(2, 909, 3, 20), Item(3, 713, 3, 5), Item(4, 2220, 5, 1)},
      m_cart{Item(2, 512, 0, 12), Item(3, 1101, 4, 1)},
      m_vendorStock(VendorStock()) {}

ZoneDealer::Packets ZoneDealer::OpenStorage() const {
  std::vector<ListedItem> stack, equip;
  // Equipment and stackable items travel in different list packets, so the box is split by
  // location. The cap 2220, of type 5 and so with location 16, goes to the equipment list. Both
  // lists are sent even when one is empty, and the count covers the two together.
  for (const ListedItem& item : m_storage) (item.location ? equip : stack).push_back(item);
  return {reply::StackList(0x01f0, stack), reply::EquipList(0x0296, equip),
          reply::StorageCount(static_cast<uint16_t>(m_storage.size()), kStorageCapacity)};
}

ZoneDealer::Packets ZoneDealer::Talk(uint8_t choice) {
  // The talk runs by m_talkStep: 1 after the greeting, 2 after the first "next", 3 while the menu
  // is open, 4 while a number is asked for, 0 when no talk is on. A choice counts only at 3, so a
  // repeated or late one gives nothing.
  if (m_talkStep != 3) return {};
  switch (choice) {
    case 1:
      m_talkStep = 4;
      return {reply::NpcSay(kDealInnkeeper, "How many nights will you stay?"),
              reply::NpcInputNumber(kDealInnkeeper)};
    case 2:
      // The dialogue is closed before the buy-or-sell choice opens; the client's pick then comes
      // back as 0x00c5.
      m_talkStep = 0;
      return {reply::NpcClose(kDealInnkeeper), reply::ShopChoice(kDealInnkeeper)};
    case 3: {
      m_talkStep = 0;
      Packets out = {reply::NpcClose(kDealInnkeeper)};
      for (auto& packet : OpenStorage()) out.push_back(std::move(packet));
      return out;
    }
    // Takes the menu's "Leave" and any number the menu does not have, so an odd choice still ends
    // the talk.
    default:
      m_talkStep = 0;
      return {reply::NpcClose(kDealInnkeeper)};
  }
}

ZoneDealer::Packets ZoneDealer::SellList(const ZoneInventory* items) const {
  // Without the character's inventory there is nothing to price, so five fixed rows are offered.
  if (!items) return {reply::ShopSellList({{2, 20, 20}, {3, 300, 250}, {4, 10, 10}, {5, 40, 40}, {6, 5, 5}})};
  // He offers for every carried item that is not worn.
  std::vector<SellRow> rows;
  // The same price fills both price places of the row, so the innkeeper pays no bonus.
  for (const ZoneItem& item : items->Items())
    if (item.worn == 0)
      rows.push_back({item.index, InnBuyingPrice(item.itemId), InnBuyingPrice(item.itemId)});
  return {reply::ShopSellList(rows)};
}

// A purchase (count, item id per entry): paid at his prices and carried away, or refused whole for want of
// money; goods he does not sell are not bought.
ZoneDealer::Packets ZoneDealer::Buy(const ClientPacket& p, ZoneInventory* items) const {
  // Without books the purchase is simply reported done: 0 is the result sent after a paid purchase
  // as well.
  if (!items) return {reply::ShopBuyResult(0)};
  int64_t total = 0;
  std::vector<std::pair<uint16_t, int16_t>> goods;
  // Entries of four bytes follow a four-byte head. A cut-off last entry is skipped: in a packet of
  // 10 bytes only the entry at 4 is read, as 8 + 4 is past the end.
  for (size_t at = 4; at + 4 <= p.bytes.size(); at += 4) {
    // Read as signed, so 0xFFFF is -1 and fails the test for a positive count below. Without that
    // test a negative count would lower the total.
    const int16_t count = static_cast<int16_t>(p.U16(at));
    const uint16_t itemId = static_cast<uint16_t>(p.U16(at + 2));
    for (const StockRow& row : InnStock())
      if (row.itemId == itemId && count > 0) {
        // Widened before multiplying, so that a large count times the price cannot overflow 32
        // bits.
        total += static_cast<int64_t>(row.price) * count;
        goods.emplace_back(itemId, count);
      }
  }
  if (goods.empty()) return {reply::ShopBuyResult(0)};
  // The whole sum is taken before any item is handed out. When the money is short the call ends
  // here with result 1 and the inventory is as it was.
  if (!items->ChangeMoney(-total)) return {reply::ShopBuyResult(1)};
  Packets out;
  for (const auto& [itemId, count] : goods) out.push_back(items->Gain(itemId, count));
  // The new sum of money is sent once, after all the goods, instead of once per entry.
  out.push_back(items->MoneyValue());
  out.push_back(reply::ShopBuyResult(0));
  return out;
}

// A sale (index, count per entry): each item the character holds that many of leaves the inventory and is
// paid for; the sale fails when nothing was sold.
ZoneDealer::Packets ZoneDealer::Sell(const ClientPacket& p, ZoneInventory* items) const {
  if (!items) return {reply::ShopSellResult(0)};
  Packets out;
  int64_t earned = 0;
  for (size_t at = 4; at + 4 <= p.bytes.size(); at += 4) {
    const uint16_t index = static_cast<uint16_t>(p.U16(at));
    const int16_t count = static_cast<int16_t>(p.U16(at + 2));
    const ZoneItem* held = items->At(index);
    if (!held) continue;
    // The price is fetched before Take, which changes the inventory that held points into;
    // afterwards the pointer may no longer be good.
    const int32_t price = InnBuyingPrice(held->itemId);
    // An entry whose items cannot be taken is passed over without pay, and the rest of the sale
    // goes on.
    if (!items->Take(index, count)) continue;
    earned += static_cast<int64_t>(price) * count;
    out.push_back(reply::ItemThrowAck(index, static_cast<uint16_t>(count)));
  }
  // Each sold entry has left one packet in out, so an empty out means that nothing was sold.
  if (out.empty() || !items->ChangeMoney(earned)) {
    out.push_back(reply::ShopSellResult(1));
    return out;
  }
  out.push_back(items->MoneyValue());
  out.push_back(reply::ShopSellResult(0));
  return out;
}

// A purchase from the vendor's shop (count, stock index per entry): each entry he has enough of and the
// character can pay for is carried away and leaves his stock; the others are refused with why.
ZoneDealer::Packets ZoneDealer::BuyFromVendor(const ClientPacket& p, ZoneInventory* items) {
  constexpr uint8_t kNoMoney = 1, kSoldOut = 4;
  Packets out;
  bool paid = false;
  // Here the entries begin at byte 8, not at 4 as in the innkeeper's requests.
  for (size_t at = 8; at + 4 <= p.bytes.size(); at += 4) {
    const int16_t count = static_cast<int16_t>(p.U16(at));
    const int16_t index = static_cast<int16_t>(p.U16(at + 2));
    // Without books each entry is answered with result 0, and the vendor's stock stays as it is.
    if (!items) {
      out.push_back(reply::PurchaseResultFromVendor(index, 0, 0));
      continue;
    }
    auto row = std::find_if(m_vendorStock.begin(), m_vendorStock.end(),
                            [&](const ListedItem& r) { return r.index == index; });
    // An index he does not have, or a count of zero or less, is passed over without an answer.
    if (row == m_vendorStock.end() || count <= 0) continue;
    // An order for 25 when 20 are left is refused whole, and the answer carries the 20 so that the
    // client can correct its list.
    if (count > row->count) {
      out.push_back(reply::PurchaseResultFromVendor(index, static_cast<int16_t>(row->count), kSoldOut));
      continue;
    }
    // Each entry is paid on its own, so one request can succeed in part. With 5000 in hand, 10 of
    // item 545 at 60 cost 600; the sword at 5000 after them is then refused, as only 4400 is left.
    if (!items->ChangeMoney(-static_cast<int64_t>(row->price) * count)) {
      out.push_back(reply::PurchaseResultFromVendor(index, static_cast<int16_t>(row->count), kNoMoney));
      continue;
    }
    out.push_back(items->Gain(row->itemId, count));
    paid = true;
    row->count -= count;
    // A sold-out row leaves the stock. Erasing makes the iterator invalid, so this has to stay the
    // last use of row.
    if (row->count == 0) m_vendorStock.erase(row);
  }
  if (paid) out.push_back(items->MoneyValue());
  return out;
}

// The vendor's trade opens; he puts his goods in at once.
ZoneDealer::Packets ZoneDealer::StartTrade() {
  m_trading = true;
  // Offers left from a trade that was opened again without an end would otherwise count in this
  // one.
  m_offers.clear();
  // The vendor's money goes out in the same packet as an item: the amount stands where the count
  // does, beside an item left at its defaults.
  ListedItem money;
  return {reply::ExchangeStartResult2(3, kVendorCharId, kVendorLevel),
          reply::ExchangePartnerItem(kVendorTradeItem.count, kVendorTradeItem),
          reply::ExchangePartnerItem(kVendorTradeMoney, money)};
}

// An own offer: an item the character holds that many of (besides what it offered already), or money
// (index 0: the sum offered) it has. The server's books keep both until the trade ends.
ZoneDealer::Packets ZoneDealer::Offer(const ClientPacket& p, const ZoneInventory* items) {
  constexpr uint8_t kRefused = 2;
  if (!m_trading) return {};
  const uint16_t index = static_cast<uint16_t>(p.U16(2));
  const int32_t count = static_cast<int32_t>(p.U32(4));
  auto same =
      std::find_if(m_offers.begin(), m_offers.end(), [&](const Offered& o) { return o.index == index; });
  // These checks need the character's books; without them any offer made during a trade is
  // accepted.
  if (items) {
    const ZoneItem* held = index ? items->At(index) : nullptr;
    // Money may be offered again, but an item index only once: of 10 held, an offer of 4 is taken
    // and a further 3 of the same index refused. Worn items are refused as well. Nothing leaves
    // the books here; EndTrade does that.
    const bool ok =
        index == 0 ? count >= 0 && count <= items->Money()
                   : held && held->worn == 0 && count > 0 && same == m_offers.end() && count <= held->count;
    if (!ok) return {reply::ExchangeAddItemResult(index, kRefused)};
  }
  // With books only money gets here with an earlier offer, as a repeated item was refused above.
  // Without books a repeated item index has its count replaced too.
  if (same != m_offers.end())
    same->count = count;  // money: the new sum replaces the old
  else
    m_offers.push_back({index, count});
  return {reply::ExchangeAddItemResult(index, 0)};
}

// The trade done or cancelled. Done: what the character offered leaves its books (the client took it out
// of its own list when it offered it), the vendor's goods come in. Cancelled: the offers come back to the
// client, which set them aside, and so does the money it offered.
ZoneDealer::Packets ZoneDealer::EndTrade(bool done, ZoneInventory* items) {
  m_trading = false;
  // The offers are moved out and the member is left empty, so they are settled only once.
  const std::vector<Offered> offers = std::exchange(m_offers, {});
  Packets out;
  if (done)
    out = {reply::ExchangeResult(0), reply::ExchangeEnd()};
  else
    out = {reply::ExchangeCancelled()};
  if (!items) return out;
  // The net change of the character's money. For a finished trade with 250 offered it is 100 - 250
  // = -150; for a cancelled one it stays 0, because the offered money never left the server's
  // books.
  int64_t money = done ? kVendorTradeMoney : 0;
  for (const Offered& o : offers) {
    if (o.index == 0) {
      if (done) money -= o.count;
    } else if (done) {
      items->Take(o.index, static_cast<int16_t>(o.count));
    } else if (auto back = items->Return(o.index, static_cast<int16_t>(o.count)); !back.empty()) {
      // Return gives the packet that puts the item back into the client's list; an empty one is
      // not sent.
      out.push_back(std::move(back));
    }
  }
  if (done) out.push_back(items->Gain(kVendorTradeItem.itemId, static_cast<int16_t>(kVendorTradeItem.count)));
  items->ChangeMoney(money);
  // Sent after a cancelled trade too, though the sum has not changed: this is what gives the
  // client its offered money back.
  out.push_back(items->MoneyValue());
  return out;
}

// An inventory item into the storage or the cart: it leaves the inventory and joins its stack there (or
// takes an index of its own). Without the character's books any count of the sample bead goes in.
ZoneDealer::Packets ZoneDealer::Stow(const ClientPacket& p, ZoneInventory* items) {
  const BoxMove m = ReadBoxMove(p);
  std::vector<ListedItem>& box = m.cart ? m_cart : m_storage;
  ListedItem moved = Item(0, 909, 3, m.count);
  Packets out;
  if (items) {
    const ZoneItem* held = items->At(m.index);
    if (!held) return {};
    // Copied before Take, since held may not outlive it. If Take then fails, the call ends before
    // the box is touched.
    moved = Listed(*held, 0, m.count);
    if (!items->Take(m.index, static_cast<int16_t>(m.count))) return {};
    out.push_back(reply::ItemThrowAck(m.index, static_cast<uint16_t>(m.count)));
  }
  // Two entries join only when they have the same id and neither has a location. Equipment thus
  // always gets a row of its own, which keeps each piece's refine and cards apart.
  auto stack = std::find_if(box.begin(), box.end(), [&](const ListedItem& b) {
    return b.itemId == moved.itemId && b.location == 0 && moved.location == 0;
  });
  if (stack != box.end()) {
    stack->count += m.count;
    // The packet must name the entry the client already shows. moved still carries only the count
    // just added, not the stack's new total.
    moved.index = stack->index;
  } else {
    moved.index = m_nextIndex++;
    box.push_back(moved);
  }
  out.push_back(reply::ItemAdded(m.cart ? 0x01c5 : 0x01c4, moved));
  // Counted after the move, and it is the number of entries, not of pieces: adding to a stack
  // leaves it unchanged.
  const uint16_t kinds = static_cast<uint16_t>(box.size());
  out.push_back(m.cart ? reply::CartStatus(kinds, 100, 15000, 80000)
                       : reply::StorageCount(kinds, kStorageCapacity));
  return out;
}

// An item out of the storage or the cart into the inventory.
ZoneDealer::Packets ZoneDealer::Unstow(const ClientPacket& p, ZoneInventory* items) {
  const BoxMove m = ReadBoxMove(p);
  std::vector<ListedItem>& box = m.cart ? m_cart : m_storage;
  auto it = std::find_if(box.begin(), box.end(), [&](const ListedItem& b) { return b.index == m.index; });
  // With books, a missing entry, a count of zero or less, or more than the entry holds is dropped
  // without an answer. Without books the iterator may be the end, so it must not be read before
  // the early return below.
  if (items && (it == box.end() || m.count <= 0 || m.count > it->count)) return {};
  Packets out = {reply::ItemRemoved(m.cart ? 0x0125 : 0x00f6, m.index, m.count)};
  if (!items) return out;
  out.push_back(items->Gain(it->itemId, static_cast<int16_t>(m.count)));
  it->count -= m.count;
  // Erased only after Gain has read the item id through the iterator. The other entries keep their
  // indexes, so what the client knows of them stays right.
  if (it->count == 0) box.erase(it);
  return out;
}

// The player leaves the room: the novice's room stands over him again for the player to see (and enter);
// the player's own room, left empty, is closed.
ZoneDealer::Packets ZoneDealer::LeaveRoom(const std::string& charName) {
  // The room is forgotten first, but its id is kept to choose the answer; any value other than
  // kOwnRoom takes the novice's branch.
  const uint32_t room = std::exchange(m_room, 0);
  m_roomMembers.clear();
  if (room == kOwnRoom) return {reply::ChatroomMemberLeave(0, charName, 0), reply::ChatroomDestroy(kOwnRoom)};
  return {reply::ChatroomMemberLeave(1, charName, 0),
          reply::ChatroomEntry(kDealRoomOwner, kDealRoom, 10, 1, 1, kDealRoomTitle)};
}

ZoneDealer::Packets ZoneDealer::Answer(const ClientPacket& p, uint32_t accountId, const std::string& charName,
                                       ZoneInventory* items) {
  // One case per request id; an id without a case gives no packets. The talk, the trade and the
  // room carry over between requests in members. items may be null, which means that no books are
  // kept for the character: the helpers then answer with samples or accept what is asked.
  switch (p.id) {
    case 0x007d:
      // A new map: the player is in no room there.
      m_room = 0;
      m_roomMembers.clear();
      // The sign, the novice's room and the cart's status are sent again on each map entry.
      return {reply::VendingSignShow(kDealVendor, "Swords and Potions"),
              reply::ChatroomEntry(kDealRoomOwner, kDealRoom, 10, 1, 1, kDealRoomTitle),
              reply::CartStatus(static_cast<uint16_t>(m_cart.size()), 100, 15000, 80000)};
    case 0x0090:
      if (p.U32(2) != kDealInnkeeper) return {};
      // Speaking to him again starts the talk from the greeting, whatever step it had reached.
      m_talkStep = 1;
      return {reply::NpcSay(kDealInnkeeper, "[Innkeeper]"),
              reply::NpcSay(kDealInnkeeper, "Welcome to the Quiet Inn."), reply::NpcNext(kDealInnkeeper)};
    case 0x00b9:
      // The same "next" request moves the talk from 1 to 2 and from 2 to 3, where the menu opens.
      // At any other step it is ignored.
      if (m_talkStep == 1) {
        m_talkStep = 2;
        return {reply::NpcSay(kDealInnkeeper, "Rooms are cheap and the beds are soft."),
                reply::NpcNext(kDealInnkeeper)};
      }
      if (m_talkStep == 2) {
        m_talkStep = 3;
        return {reply::NpcMenu(kDealInnkeeper, kMenu)};
      }
      return {};
    case 0x00b8:
      return Talk(static_cast<uint8_t>(p.U8(6)));
    case 0x0143:
      m_talkStep = 0;
      return {
          reply::NpcSay(kDealInnkeeper, std::to_string(static_cast<int32_t>(p.U32(6))) + " nights it is."),
          reply::NpcClose(kDealInnkeeper)};
    case 0x01d5:
      // The speaker is the NPC id taken from the request, so this works for any NPC. The text runs
      // from byte 8 to the packet's end.
      return {reply::NpcSay(p.U32(4), "You said: " + p.Text(8, p.bytes.size() - 8)),
              reply::NpcClose(p.U32(4))};
    case 0x0146:
      m_talkStep = 0;
      return {};
    case 0x00c5:
      // The player's pick after ShopChoice: 0 in byte 6 is buying, any other value selling.
      if (p.U8(6) == 0) return {reply::ShopStock(InnStock())};
      return SellList(items);
    case 0x00c8:
      return Buy(p, items);
    case 0x00c9:
      return Sell(p, items);
    case 0x0094:
    case 0x0126:
      return Stow(p, items);
    case 0x00f7:
    case 0x0127:
      return Unstow(p, items);
    case 0x0128: {
      // Storage to cart: the server's two boxes, the inventory untouched.
      const uint16_t index = static_cast<uint16_t>(p.U16(2));
      const int32_t count = static_cast<int32_t>(p.U32(4));
      ListedItem moved = Item(m_nextIndex++, 909, 3, count);
      m_cart.push_back(moved);
      return {reply::ItemRemoved(0x00f6, index, count), reply::ItemAdded(0x01c5, moved)};
    }
    case 0x0129: {
      const uint16_t index = static_cast<uint16_t>(p.U16(2));
      const int32_t count = static_cast<int32_t>(p.U32(4));
      return {reply::ItemRemoved(0x0125, index, count),
              reply::ItemAdded(0x01c4, Item(m_nextIndex++, 909, 3, count))};
    }
    case 0x0193:
      return {reply::StorageClosed()};
    case 0x00e4:
      // Only the vendor trades; a request to anybody else is answered with result 1 and leaves the
      // trade state alone.
      if (p.U32(2) != kDealVendor) return {reply::ExchangeStartResult(1)};
      return StartTrade();
    case 0x00e6:
      // The player's answer to a trade request, such as the "trade-offer" play sends. Only 3 opens
      // the trade.
      if (p.U8(2) != 3) return {};
      return StartTrade();
    case 0x00e8:
      return Offer(p, items);
    case 0x00eb:
      // Both confirmations are sent together, so the player never waits for the vendor to confirm.
      return m_trading ? Packets{reply::ExchangeConfirm(0), reply::ExchangeConfirm(1)} : Packets{};
    case 0x00ef:
      // EndTrade clears m_trading, so a second request is stopped here; without this test each
      // repeat would hand out the vendor's goods and money again.
      if (!m_trading) return {};
      return EndTrade(true, items);
    case 0x00ed:
      if (!m_trading) return {};
      return EndTrade(false, items);
    case 0x00d5:
    case 0x00de: {
      const int16_t limit = static_cast<int16_t>(p.U16(4));
      const uint8_t isPublic = static_cast<uint8_t>(p.U8(6));
      // The title has no length of its own: it is whatever follows byte 15. The test keeps the
      // unsigned subtraction from wrapping on a shorter packet.
      const std::vector<uint8_t> raw = p.Raw(15, p.bytes.size() > 15 ? p.bytes.size() - 15 : 0);
      const std::string title(raw.begin(), raw.end());
      // Opening and changing a room share the fields read above, but a change only echoes the new
      // settings and leaves the membership as it is.
      if (p.id == 0x00de) return {reply::ChatroomChange(accountId, kOwnRoom, limit, 1, isPublic, title)};
      m_room = kOwnRoom;
      m_roomMembers = {{0, charName}};
      return {reply::AckCreateChatroom(0),
              reply::ChatroomEntry(accountId, kOwnRoom, limit, 1, isPublic, title)};
    }
    case 0x00d9:
      if (p.U32(2) != kDealRoom) return {reply::ChatroomEnterFail(0)};
      m_room = kDealRoom;
      // The number beside each name is the role: 0 for the owner, 1 for a guest. In a room of his
      // own the player is entered with 0.
      m_roomMembers = {{0, kDealRoomOwnerName}, {1, charName}};
      return {reply::ChatroomMemberList(kDealRoom, m_roomMembers)};
    case 0x00e3:
      return LeaveRoom(charName);
    case 0x00e0:
      return {reply::ChatroomRoleChange(p.U32(2), p.Text(6, 24))};
    case 0x00e2:
      return {reply::ChatroomMemberLeave(1, p.Text(2, 24), 1)};
    case 0x0130:
      if (p.U32(2) != kDealVendor) return {};
      // The live stock, so what has been bought is already gone from it.
      return {reply::VendorItemList(kDealVendor, m_vendorStock)};
    case 0x0134:
      return BuyFromVendor(p, items);
    case 0x01b2: {
      // Byte 84 follows the 80-byte sign text at 4, and only a 1 there opens the shop. The goods
      // come after it in steps of 8: index, count, price. A packet of 101 bytes has two, at 85 and
      // 93.
      if (p.U8(84) != 1) return {};
      m_ownShop.clear();
      for (size_t at = 85; at + 8 <= p.bytes.size(); at += 8) {
        const int16_t index = static_cast<int16_t>(p.U16(at));
        auto it =
            std::find_if(m_cart.begin(), m_cart.end(), [&](const ListedItem& c) { return c.index == index; });
        // A copy of the cart's entry, so the cart keeps its own count while the shop row takes the
        // count and price from the request.
        ListedItem item = it != m_cart.end() ? *it : Item(index, 909, 3, 1);
        item.count = static_cast<int32_t>(p.U16(at + 2));
        item.price = static_cast<int32_t>(p.U32(at + 4));
        m_ownShop.push_back(item);
      }
      return {reply::MyShopItemList(m_ownShop), reply::VendingSignShow(accountId, p.Text(4, 80))};
    }
    case 0x012e:
      return {reply::VendingSignHide(accountId)};
    default:
      return {};
  }
}

// The names Play knows, in a list kept by hand: a play added there must be added here too. It is
// built on the first call and lives on, so the reference stays good.
const std::vector<std::string>& ZoneDealer::PlayWords() {
  static const std::vector<std::string> words = {
      "npc-say",          "npc-next",        "npc-close",      "npc-menu",          "npc-number",
      "npc-text",         "shop-choice",     "shop-stock",     "shop-sell-list",    "shop-buy-result",
      "shop-sell-result", "compass",         "illustration",   "illustration-long", "room-ack",
      "room-entry",       "room-destroy",    "room-fail",      "room-members",      "room-enter",
      "room-leave",       "room-change",     "room-role",      "trade-request",     "trade-request2",
      "trade-start",      "trade-start2",    "trade-item",     "trade-add-result",  "trade-confirm",
      "trade-cancelled",  "trade-result",    "trade-end",      "trade-offer",       "storage-list",
      "storage-count",    "storage-added",   "storage-added2", "storage-removed",   "storage-closed",
      "cart-list",        "cart-status",     "cart-added",     "cart-added2",       "cart-removed",
      "cart-gone",        "cart-fail",       "vending-setup",  "vending-sign",      "vending-sign-hide",
      "vendor-list",      "purchase-result", "my-shop-list",   "my-shop-sold"};
  return words;
}

ZoneDealer::Packets ZoneDealer::Play(const std::vector<std::string>& w, std::string* error) const {
  using Maker = std::function<Packets()>;
  // Worked out for every play, but used only by those whose first argument is an NPC id; for the
  // others it may be a meaningless number.
  const uint32_t npc = Number(w, 1, kDealInnkeeper);
  // Each play is a function, so only the chosen one builds its packet. They capture by reference
  // and must not outlive this call. Play changes no state: after "trade-start" m_trading is still
  // false and Offer ignores what the client puts in, while "trade-offer" leads to a real trade
  // once the player accepts.
  const std::map<std::string, Maker> plays = {
      {"npc-say", [&] { return Packets{reply::NpcSay(kDealInnkeeper, Rest(w, 1, "Hello."))}; }},
      {"npc-next", [&] { return Packets{reply::NpcNext(npc)}; }},
      {"npc-close", [&] { return Packets{reply::NpcClose(npc)}; }},
      {"npc-menu", [&] { return Packets{reply::NpcMenu(kDealInnkeeper, Rest(w, 1, kMenu))}; }},
      {"npc-number", [&] { return Packets{reply::NpcInputNumber(npc)}; }},
      {"npc-text", [&] { return Packets{reply::NpcInputText(Number(w, 1, 0))}; }},
      {"shop-choice", [&] { return Packets{reply::ShopChoice(npc)}; }},
      {"shop-stock", [&] { return Packets{reply::ShopStock(InnStock())}; }},
      {"shop-sell-list",
       [&] {
         return Packets{reply::ShopSellList({{2, 20, 20}, {3, 300, 250}})};
       }},
      {"shop-buy-result", [&] { return Packets{reply::ShopBuyResult(static_cast<uint8_t>(Number(w, 1)))}; }},
      {"shop-sell-result",
       [&] { return Packets{reply::ShopSellResult(static_cast<uint8_t>(Number(w, 1)))}; }},
      {"compass",
       [&] {
         return Packets{reply::Compass(kDealInnkeeper, static_cast<int32_t>(Number(w, 1)),
                                       static_cast<int32_t>(Number(w, 2, 40)),
                                       static_cast<int32_t>(Number(w, 3, 40)),
                                       static_cast<uint8_t>(Number(w, 4, 1)), Number(w, 5, 0xFF0000))};
       }},
      {"illustration",
       [&] {
         return Packets{
             reply::Illustration(Word(w, 1, kDealInnkeeperPortrait), static_cast<uint8_t>(Number(w, 2, 2)))};
       }},
      {"illustration-long",
       [&] {
         return Packets{reply::IllustrationLong(Word(w, 1, kDealInnkeeperPortrait),
                                                static_cast<uint8_t>(Number(w, 2, 2)))};
       }},
      {"room-ack", [&] { return Packets{reply::AckCreateChatroom(static_cast<uint8_t>(Number(w, 1)))}; }},
      {"room-entry",
       [&] {
         return Packets{
             reply::ChatroomEntry(kDealRoomOwner, kDealRoom, 10, 1, 1, Rest(w, 1, kDealRoomTitle))};
       }},
      {"room-destroy", [&] { return Packets{reply::ChatroomDestroy(Number(w, 1, kDealRoom))}; }},
      {"room-fail", [&] { return Packets{reply::ChatroomEnterFail(static_cast<uint8_t>(Number(w, 1)))}; }},
      {"room-members",
       [&] {
         return Packets{
             reply::ChatroomMemberList(kDealRoom, {{0, kDealRoomOwnerName}, {1, Word(w, 1, "Sample1")}})};
       }},
      {"room-enter", [&] { return Packets{reply::ChatroomMemberEnter(3, Word(w, 1, "Visitor"))}; }},
      {"room-leave",
       [&] {
         return Packets{
             reply::ChatroomMemberLeave(2, Word(w, 1, "Visitor"), static_cast<uint8_t>(Number(w, 2)))};
       }},
      {"room-change",
       [&] {
         return Packets{
             reply::ChatroomChange(kDealRoomOwner, kDealRoom, 5, 2, 1, Rest(w, 1, kDealRoomTitle))};
       }},
      {"room-role",
       [&] { return Packets{reply::ChatroomRoleChange(Number(w, 1), Word(w, 2, kDealRoomOwnerName))}; }},
      {"trade-request", [&] { return Packets{reply::ExchangeRequest(Word(w, 1, kDealVendorName))}; }},
      {"trade-request2",
       [&] {
         return Packets{reply::ExchangeRequest2(Word(w, 1, kDealVendorName), kVendorCharId, kVendorLevel)};
       }},
      {"trade-offer",
       [&] { return Packets{reply::ExchangeRequest2(kDealVendorName, kVendorCharId, kVendorLevel)}; }},
      {"trade-start",
       [&] { return Packets{reply::ExchangeStartResult(static_cast<uint8_t>(Number(w, 1, 3)))}; }},
      {"trade-start2",
       [&] {
         return Packets{
             reply::ExchangeStartResult2(static_cast<uint8_t>(Number(w, 1, 3)), kVendorCharId, kVendorLevel)};
       }},
      {"trade-item",
       [&] {
         // The words give the item id first and the count second, the reverse of the reply's
         // order: "trade-item 1101 3" shows three of item 1101.
         return Packets{reply::ExchangePartnerItem(static_cast<int32_t>(Number(w, 2, 1)),
                                                   Item(0, static_cast<uint16_t>(Number(w, 1, 545)), 0, 1))};
       }},
      {"trade-add-result",
       [&] {
         return Packets{reply::ExchangeAddItemResult(static_cast<uint16_t>(Number(w, 1)),
                                                     static_cast<uint8_t>(Number(w, 2)))};
       }},
      {"trade-confirm", [&] { return Packets{reply::ExchangeConfirm(static_cast<uint8_t>(Number(w, 1)))}; }},
      {"trade-cancelled", [&] { return Packets{reply::ExchangeCancelled()}; }},
      {"trade-result", [&] { return Packets{reply::ExchangeResult(static_cast<uint8_t>(Number(w, 1)))}; }},
      {"trade-end", [&] { return Packets{reply::ExchangeEnd()}; }},
      {"storage-list",
       [&] {
         // The packet id picks the row format: 0x00a6 and 0x0296 carry equipment rows, and any
         // other id is sent with stack rows.
         const uint16_t id = static_cast<uint16_t>(Number(w, 1, 0x01f0));
         const bool equip = id == 0x00a6 || id == 0x0296;
         return Packets{equip ? reply::EquipList(id, {Item(4, 2220, 5, 1)})
                              : reply::StackList(id, {Item(2, 909, 3, 20)})};
       }},
      {"storage-count",
       [&] {
         return Packets{reply::StorageCount(static_cast<uint16_t>(Number(w, 1, 3)),
                                            static_cast<uint16_t>(Number(w, 2, 300)))};
       }},
      {"storage-added",
       [&] {
         return Packets{reply::ItemAdded(0x00f4, Item(static_cast<int16_t>(Number(w, 1, 9)), 909, 3, 2))};
       }},
      {"storage-added2",
       [&] {
         return Packets{reply::ItemAdded(0x01c4, Item(static_cast<int16_t>(Number(w, 1, 9)), 909, 3, 2))};
       }},
      {"storage-removed",
       [&] {
         return Packets{reply::ItemRemoved(0x00f6, static_cast<uint16_t>(Number(w, 1, 2)),
                                           static_cast<int32_t>(Number(w, 2, 1)))};
       }},
      {"storage-closed", [&] { return Packets{reply::StorageClosed()}; }},
      {"cart-list",
       [&] {
         // For the cart only 0x0122 carries equipment rows; any other id gets the stack rows.
         const uint16_t id = static_cast<uint16_t>(Number(w, 1, 0x01ef));
         return Packets{id == 0x0122 ? reply::EquipList(id, {Item(3, 1101, 4, 1)})
                                     : reply::StackList(id, {Item(2, 512, 0, 12)})};
       }},
      {"cart-status",
       [&] {
         return Packets{reply::CartStatus(static_cast<uint16_t>(Number(w, 1, 2)), 100,
                                          static_cast<int32_t>(Number(w, 2, 15000)), 80000)};
       }},
      {"cart-added",
       [&] {
         return Packets{reply::ItemAdded(0x0124, Item(static_cast<int16_t>(Number(w, 1, 9)), 512, 0, 2))};
       }},
      {"cart-added2",
       [&] {
         return Packets{reply::ItemAdded(0x01c5, Item(static_cast<int16_t>(Number(w, 1, 9)), 512, 0, 2))};
       }},
      {"cart-removed",
       [&] {
         return Packets{reply::ItemRemoved(0x0125, static_cast<uint16_t>(Number(w, 1, 2)),
                                           static_cast<int32_t>(Number(w, 2, 1)))};
       }},
      {"cart-gone", [&] { return Packets{reply::CartGone()}; }},
      {"cart-fail", [&] { return Packets{reply::CartAddFail(static_cast<uint8_t>(Number(w, 1)))}; }},
      {"vending-setup",
       [&] { return Packets{reply::OpenVendingSetup(static_cast<int16_t>(Number(w, 1, 5)))}; }},
      {"vending-sign",
       [&] { return Packets{reply::VendingSignShow(kDealVendor, Rest(w, 1, "Swords and Potions"))}; }},
      {"vending-sign-hide", [&] { return Packets{reply::VendingSignHide(kDealVendor)}; }},
      {"vendor-list", [&] { return Packets{reply::VendorItemList(kDealVendor, VendorStock())}; }},
      {"purchase-result",
       [&] {
         return Packets{reply::PurchaseResultFromVendor(static_cast<int16_t>(Number(w, 1, 2)),
                                                        static_cast<int16_t>(Number(w, 2)),
                                                        static_cast<uint8_t>(Number(w, 3)))};
       }},
      {"my-shop-list", [&] { return Packets{reply::MyShopItemList({Item(2, 512, 0, 12, 30)})}; }},
      {"my-shop-sold",
       [&] {
         return Packets{reply::MyShopItemSold(static_cast<uint16_t>(Number(w, 1, 2)),
                                              static_cast<uint16_t>(Number(w, 2, 1)))};
       }},
  };
  // The test for an empty command comes first, as w[0] must not be read then. Both an empty and an
  // unknown command end in the error below.
  const auto it = w.empty() ? plays.end() : plays.find(w[0]);
  if (it == plays.end()) {
    // The caller may pass no error string; it then sees only that no packets came back.
    if (error) *error = "no play " + (w.empty() ? std::string() : w[0]);
    return {};
  }
  return it->second();
}

}  // namespace testserver
