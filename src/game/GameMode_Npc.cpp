// Game mode: NPC dialogue, shop, trade, vending, making and repair requests.
#include "app/BadWordList.h"
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/RequestFields.h"
#include "net/PacketLength.h"
#include "net/PacketWriter.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/ActorMsgIds.h"
#include "world/GameObject.h"
#include "world/World.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kActorInfoThrottleMs = 1000;
constexpr int32_t kWarpPortalJob = 45;

// The cast keeps the low 16 bits, so "501" gives 501 and "66037" gives 501 as well. Null or text
// without leading digits gives 0.
uint16_t ItemIdOf(const char* text) { return text ? static_cast<uint16_t>(std::atoi(text)) : 0; }

}  // namespace

// The meaning of the values depends on the message. Ids and counts are read from the 32-bit v1 and
// v2, but pointers must come from val1 and val2, as the narrowing would cut a 64-bit address. The
// result is 0 except for an exchange offer that is held back.
intptr_t CGameMode::OnNpcMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) {
  const auto v1 = static_cast<int32_t>(val1), v2 = static_cast<int32_t>(val2);
  (void)val3;
  switch (message) {
    case MM_CONTACTNPC: {
      const auto* npc = reinterpret_cast<const NpcContactInfo*>(val1);
      if (!npc) return 0;
      DebugTrace("MM_CONTACTNPC");
      // Talking stops whatever the player was doing.
      SendPlayerMsg(AM_STAND, 0, 0, 0);
      // A warp portal takes one contact at a time: while m_walkBlocked is set, a further one sends
      // no request. The time is stored along with the flag so that the age of the block can be
      // told.
      if (npc->job == kWarpPortalJob) {
        if (m_walkBlocked) return 0;
        m_walkBlocked = 1;
        m_walkBlockTime = plat::TimeMs();
      }
      PacketWriter p = MakeRequest(PACKET_CZ_CONTACTNPC);
      p.U32(2, npc->aid);
      p.U8(6, npc->type);
      SendRequest(p);
      return 0;
    }
    case MM_REQ_NPC_NEXT:
      SendFields(PACKET_CZ_REQ_NEXT_SCRIPT, {{4, static_cast<uint32_t>(v1)}});
      return 0;
    // The message carries the choice first and the NPC id second, the reverse of the packet. The
    // choice is cut to one byte, so -1 goes out as 255.
    case MM_REQ_NPC_MENU_SELECT: {
      PacketWriter p = MakeRequest(PACKET_CZ_CHOOSE_MENU);
      p.U32(2, static_cast<uint32_t>(v2));
      p.U8(6, static_cast<uint8_t>(v1));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_NPC_CLOSE:
      m_npcBusy1 = 0;
      g_windowMgr.DeleteWindow(WID_SAY_DIALOG);
      g_windowMgr.DeleteWindow(WID_CHOOSE);
      SendFields(PACKET_CZ_CLOSE_DIALOG, {{4, static_cast<uint32_t>(v1)}});
      return 0;
    case MM_REQ_0143: {
      // An id known neither to the world nor to the session sends nothing.
      if (!HasActor(static_cast<uint32_t>(v1))) return 0;
      PacketWriter p = MakeRequest(PACKET_CZ_INPUT_EDITDLG);
      p.U32(2, static_cast<uint32_t>(v1));
      p.U32(6, static_cast<uint32_t>(v2));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_NPC_INPUT_TEXT: {
      // Id 0 passes without the actor check; any other id must belong to a known actor.
      if (v1 != 0 && !HasActor(static_cast<uint32_t>(v1))) return 0;
      const char* text = reinterpret_cast<const char*>(val2);
      // The length field is 16 bits: a longer text is cut where it still fits.
      const size_t n = text ? CutToCharBoundary(text, 0xFFFF - 9).size() : 0;
      // Eight bytes stand before the text and one is reserved after it, so "abc" makes a request
      // of 12 bytes.
      PacketWriter p = MakeVariableRequest(PACKET_CZ_INPUT_EDITDLGSTR, 9 + n);
      p.U32(4, static_cast<uint32_t>(v1));
      if (n) p.Bytes(8, text, n);
      SendRequest(p);
      return 0;
    }
    case MM_REQ_SHOP_SELL:
    case MM_REQ_SHOP_BUY: {
      if (m_isPlayerDead) return 0;
      PacketWriter p = MakeRequest(PACKET_CZ_ACK_SELECT_DEALTYPE);
      p.U32(2, static_cast<uint32_t>(v1));
      // The deal type on the wire is 1 for selling and 0 for buying.
      p.U8(6, message == MM_REQ_SHOP_SELL ? 1 : 0);
      SendRequest(p);
      return 0;
    }
    case MM_REQ_BUY_ITEMS:
    case MM_REQ_SELL_ITEMS:
      SendBasket(message == MM_REQ_BUY_ITEMS);
      return 0;
    case MM_REQ_BUY_ITEMS_POINTS: {
      // Entry 0 is read below without a further check, so an empty basket has to leave here. The
      // request has room for that one item.
      if (g_session.GetPurchaseItemCount() == 0 || m_isPlayerDead) return 0;
      const ItemInfo first = g_session.GetPurchaseItemAt(0);
      PacketWriter p = MakeRequest(PACKET_CZ_PC_BUY_POINT_ITEM);
      p.U16(2, static_cast<uint16_t>(first.m_num));
      p.U16(4, ItemIdOf(first.m_itemName.c_str()));
      p.U32(6, static_cast<uint32_t>(v1));
      SendRequest(p);
      // The cash shop stays open after a purchase: only its basket empties, the shop list it shows stays.
      g_session.ClearPurchaseItems();
      return 0;
    }
    // Also sent by the two exchange cases below, so a window added to this list closes when a
    // trade is asked for or answered, too.
    case MM_CLOSE_SHOP_WINDOWS: {
      m_npcBusy1 = 0;
      static constexpr int kShopWindows[] = {WID_SAY_DIALOG,         WID_CHOOSE,
                                             WID_BUY_SELL_SELECT,    WID_ITEM_SHOP,
                                             WID_ITEM_PURCHASE,      WID_ITEM_SELL,
                                             WID_MERCHANT_ITEM_SHOP, WID_MERCHANT_ITEM_PURCHASE,
                                             WID_ITEM_COLLECTION,    50};
      for (int id : kShopWindows) g_windowMgr.DeleteWindow(id);
      SendMsg(MM_SET_ILLUSTRATION, reinterpret_cast<intptr_t>(""), -1, 0);
      return 0;
    }
    // Closes just the vendor's windows; an NPC dialogue or shop window stays open, unlike with
    // MM_CLOSE_SHOP_WINDOWS.
    case MM_CLOSE_VENDOR_WINDOWS:
      m_npcBusy1 = 0;
      g_windowMgr.DeleteWindow(WID_MERCHANT_ITEM_SHOP);
      g_windowMgr.DeleteWindow(WID_MERCHANT_ITEM_PURCHASE);
      g_windowMgr.DeleteWindow(WID_ITEM_COLLECTION);
      return 0;
    case MM_REQ_EXCHANGE: {
      // Under service type 6 an exchange question that is still open bars a new request. Leaving
      // here comes before the shop windows and lists are touched.
      if (g_serviceType == 6 && g_windowMgr.FindWindow(WID_EXCHANGE_ACCEPT)) {
        RefuseNotice(72);
        return 0;
      }
      SendMsg(MM_CLOSE_SHOP_WINDOWS, 0, 0, 0);
      g_session.ClearShopLists();
      // Only the cache is asked, so a partner whose name has not arrived gets no request. The shop
      // windows and lists are already gone by then.
      const std::string name = CachedActorName(static_cast<uint32_t>(v1));
      if (name.empty()) return 0;
      m_exchangePartnerName = name;
      SendFields(PACKET_CZ_REQ_EXCHANGE_ITEM, {{4, static_cast<uint32_t>(v1)}});
      return 0;
    }
    case MM_ACK_EXCHANGE_REQUEST: {
      // Runs for whichever answer v1 holds, so a refusal closes the shop windows and empties the
      // lists as well.
      SendMsg(MM_CLOSE_SHOP_WINDOWS, 0, 0, 0);
      g_session.ClearShopLists();
      PacketWriter p = MakeRequest(PACKET_CZ_ACK_EXCHANGE_ITEM);
      p.U8(2, static_cast<uint8_t>(v1));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_EXCHANGE_ADD_ITEM: {
      // 1: held back, as an earlier offer still waits for its answer.
      const bool busy = m_exchangeAddPending != 0;
      // AddExchangeItem sets the pending flag itself, so the flag had to be read before this call;
      // read afterwards, an offer just sent would be reported as held back.
      AddExchangeItem(v1, v2);
      return busy ? 1 : 0;
    }
    case MM_REQ_EXCHANGE_OK:
      SendFields(PACKET_CZ_CONCLUDE_EXCHANGE_ITEM, {});
      return 0;
    case MM_REQ_EXCHANGE_CANCEL:
      SendFields(PACKET_CZ_CANCEL_EXCHANGE_ITEM, {});
      return 0;
    case MM_REQ_EXCHANGE_COMMIT:
      SendFields(PACKET_CZ_EXEC_EXCHANGE_ITEM, {});
      return 0;
    case MM_REQ_OPENSTORE:
      OpenVendingShop(reinterpret_cast<const char*>(val1), v2);
      return 0;
    case MM_REQ_BUY_FROM_VENDOR:
      BuyFromVendor(static_cast<uint32_t>(v1));
      return 0;
    case MM_REQ_0130: {
      const auto aid = static_cast<uint32_t>(v1);
      // Neither the player's own shop nor a second one while a vendor window is open is asked for.
      if (aid == g_session.m_accountId || g_windowMgr.FindWindow(WID_MERCHANT_ITEM_SHOP)) return 0;
      // Further requests wait until more than 1000 ms have passed: at 1000 ms the call is dropped,
      // at 1001 ms it goes out.
      if (plat::TimeMs() - m_lastActorInfoTime <= kActorInfoThrottleMs) return 0;
      m_lastActorInfoTime = plat::TimeMs();
      SendFields(PACKET_CZ_REQ_ACTOR_INFO, {{4, aid}});
      return 0;
    }
    case MM_REQ_012E:
      SendFields(PACKET_CZ_REQ_CLOSESTORE, {});
      return 0;
    case MM_REQ_011B: {
      PacketWriter p = MakeRequest(PACKET_CZ_SELECT_WARPPOINT);
      p.U16(2, static_cast<uint16_t>(v2));
      // The text field covers bytes 4 to 19, behind the 16-bit value at 2.
      PutRequestText(p, 4, 16, reinterpret_cast<const char*>(val1));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_013F: {
      if (!val1) return 0;
      PacketWriter p = MakeRequest(PACKET_CZ_REQ_013F);
      PutRequestText(p, 2, 24, reinterpret_cast<const char*>(val1));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_0178: {
      PacketWriter p = MakeRequest(PACKET_CZ_REQ_0178);
      p.U16(2, static_cast<uint16_t>(v1));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_017C: {
      PacketWriter p = MakeRequest(PACKET_CZ_REQ_017C);
      // The two values change places here: the second argument goes to offset 2 and the first to
      // offset 4.
      p.U16(2, static_cast<uint16_t>(v2));
      p.U16(4, static_cast<uint16_t>(v1));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_018E: {
      PacketWriter p = MakeRequest(PACKET_CZ_REQMAKINGITEM);
      p.U16(2, static_cast<uint16_t>(v1));
      // The three material ids land at offsets 4, 6 and 8. Without a material record these fields
      // stay as MakeRequest left them.
      if (const auto* materials = reinterpret_cast<const MakeMaterialRecord*>(val2))
        for (int i = 0; i < 3; ++i) p.U16(4 + 2 * i, ItemIdOf(materials->itemIds[i]));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_007E: {
      const auto* record = reinterpret_cast<const SkillTextRecord*>(val1);
      if (!record) return 0;
      PacketWriter p = MakeRequest(PACKET_CZ_USE_SKILL_TOGROUND_WITHTALKBOX);
      // The text goes in first because its length n decides what the word check sees: the check
      // covers the part that would be sent, not what was cut off. A hit drops the whole packet, so
      // nothing has gone out by then.
      const size_t n = PutRequestText(p, 22, 79, record->text);
      const std::string text = record->text ? std::string(record->text, n) : std::string();
      if (g_badWordList.HasWord(text.c_str())) {
        RefuseNotice(50);
        return 0;
      }
      // Level 0 in the record stands for the level the session holds for that skill.
      const int32_t level = record->level == 0 ? g_session.GetSkill(record->skillId).m_level : record->level;
      p.U16(5, static_cast<uint16_t>(level));
      p.U16(9, static_cast<uint16_t>(record->skillId));
      p.U16(12, static_cast<uint16_t>(record->x));
      p.U16(20, static_cast<uint16_t>(record->y));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_CHANGE_CART: {
      PacketWriter p = MakeRequest(PACKET_CZ_CHANGE_CART);
      p.U16(2, static_cast<uint16_t>(v1));
      SendRequest(p);
      return 0;
    }
    case MM_REQ_01FD: {
      PacketWriter p = MakeRequest(PACKET_CZ_REQ_ITEMREPAIR);
      const auto* entry = reinterpret_cast<const RepairEntry*>(val1);
      // Both -1 and null mean that no entry was chosen, which is sent as 0xFFFF at offset 2. The
      // test has to come before any access through entry, as -1 is not an address.
      if (val1 == -1 || !entry) {
        p.U16(2, 0xFFFF);
      } else {
        p.U32(2, entry->value1);
        p.U32(6, entry->value2);
        p.U32(10, entry->value3);
        p.U8(14, entry->value4);
      }
      SendRequest(p);
      return 0;
    }
    case MM_REQ_0222:
      SendFields(PACKET_CZ_REQ_WEAPONREFINE, {{4, static_cast<uint32_t>(v1)}});
      return 0;
    case MM_REQ_0254: {
      PacketWriter p = MakeRequest(PACKET_CZ_TYPED_CONFIRM);
      p.U8(2, static_cast<uint8_t>(v1));
      SendRequest(p);
      return 0;
    }
    default:
      return 0;
  }
}

// Looks among the world's actors first and asks the session only if that fails or there is no
// world. The info record is merely the place the session call writes to; its contents are not
// used.
bool CGameMode::HasActor(uint32_t aid) const {
  WorldActorInfo info;
  return (m_world && m_world->GetActorByAid(aid)) || g_session.GetActorInWorld(aid, info);
}

// Unlike LookupName this never sends a request. An empty result means either no entry or one whose
// answer is still awaited.
std::string CGameMode::CachedActorName(uint32_t aid) const {
  auto it = m_actorNames.find(aid);
  return it != m_actorNames.end() ? it->second.name : std::string();
}

// Serves both directions of an NPC deal. The windows close first, and for an empty basket or a
// dead player the lists are still cleared although nothing is sent.
void CGameMode::SendBasket(bool purchase) {
  g_windowMgr.DeleteWindow(WID_ITEM_SHOP);
  g_windowMgr.DeleteWindow(purchase ? WID_ITEM_PURCHASE : WID_ITEM_SELL);
  const int n = purchase ? g_session.GetPurchaseItemCount() : g_session.GetSellItemCount();
  // Four bytes of header and four for each entry: three items make 16 bytes.
  const size_t length = 4 + 4 * static_cast<size_t>(n);
  if (length > kMaxListRequest) return;
  if (n > 0 && !m_isPlayerDead) {
    PacketWriter p =
        MakeVariableRequest(purchase ? PACKET_CZ_PC_PURCHASE_ITEMLIST : PACKET_CZ_PC_SELL_ITEMLIST, length);
    for (int i = 0; i < n; ++i) {
      const ItemInfo item = purchase ? g_session.GetPurchaseItemAt(i) : g_session.GetSellItemAt(i);
      const size_t at = 4 + 4 * static_cast<size_t>(i);
      // A purchase entry is count, then item id, as the goods are not yet in the inventory; a sale
      // entry is inventory index, then count.
      if (purchase) {
        p.U16(at, static_cast<uint16_t>(item.m_num));
        p.U16(at + 2, ItemIdOf(item.m_itemName.c_str()));
      } else {
        p.U16(at, static_cast<uint16_t>(item.m_itemIndex));
        p.U16(at + 2, static_cast<uint16_t>(item.m_num));
      }
    }
    SendRequest(p);
  }
  g_session.ClearShopLists();
}

// Sends one offer and then holds further ones back through m_exchangeAddPending, which is not
// cleared here. The count is kept beside the flag, since it is not stored anywhere else in this
// method.
void CGameMode::AddExchangeItem(int32_t index, int32_t count) {
  if (g_session.IsInTrade(index)) {
    RefuseNotice(51);
    return;
  }
  // Index 0 is let through even when the trade is full; the limit counts for other indexes only.
  if (g_session.IsTradeFull() && index != 0) {
    RefuseNotice(297);
    return;
  }
  if (m_exchangeAddPending) return;
  m_exchangeAddPending = 1;
  m_exchangeAddCount = count;
  PacketWriter p = MakeRequest(PACKET_CZ_ADD_EXCHANGE_ITEM);
  p.U16(2, static_cast<uint16_t>(index));
  p.U32(4, static_cast<uint32_t>(count));
  SendRequest(p);
}

// Also serves to send a shop that is not to be opened: with open other than 1 the title is empty
// and the flag at offset 84 is 0.
void CGameMode::OpenVendingShop(const char* title, int32_t open) {
  const int n = g_session.GetMyVendingItemCount();
  // The fixed part is 4 bytes of header, 80 of title and 1 flag, and each item takes 8: two items
  // make 101 bytes.
  PacketWriter p = MakeVariableRequest(PACKET_CZ_REQ_OPENSTORE, 85 + 8 * static_cast<size_t>(n));
  std::string shopTitle;
  // At most 79 bytes are taken, so at least one of the 80 title bytes stays free, and the cut
  // never splits a multi-byte character.
  if (open == 1 && title) shopTitle.assign(title, CutToCharBoundary(title, 79).size());
  p.Bytes(4, shopTitle.data(), shopTitle.size());
  p.U8(84, open == 1 && n > 0 ? 1 : 0);
  g_session.m_vendingTitle = shopTitle;
  size_t at = 85;
  for (int i = 0; i < n; ++i) {
    const ItemInfo item = g_session.GetMyVendingItemAt(i);
    // The offset moves on only after an entry is written, so an item without a name leaves no gap
    // between its neighbours.
    if (item.m_itemName.empty()) continue;
    p.U16(at, static_cast<uint16_t>(item.m_itemIndex));
    p.U16(at + 2, static_cast<uint16_t>(item.m_num));
    p.U32(at + 4, static_cast<uint32_t>(item.m_realPrice));
    DebugTrace("MM_REQ_OPENSTORE itemInfo.m_itemIndex == %d", item.m_itemIndex);
    at += 8;
  }
  SendRequest(p);
  g_session.ClearMyVendingItems();
}

void CGameMode::BuyFromVendor(uint32_t vendorAid) {
  // Comes ahead of the checks, so it also runs when the basket proves empty or too long and no
  // request follows.
  g_session.SaveMerchantPurchaseSent();
  const int n = g_session.GetMerchantPurchaseItemCount();
  const size_t length = 8 + 4 * static_cast<size_t>(n);
  if (n == 0 || length > kMaxListRequest) return;
  PacketWriter p = MakeVariableRequest(PACKET_CZ_PC_PURCHASE_ITEMLIST_FROMMC, length);
  p.U32(4, vendorAid);
  for (int i = 0; i < n; ++i) {
    const ItemInfo item = g_session.GetMerchantPurchaseItemAt(i);
    if (item.m_itemName.empty()) continue;
    // Vendor entries are count, then item index, the reverse of the sale entries in SendBasket.
    p.U16(8 + 4 * static_cast<size_t>(i), static_cast<uint16_t>(item.m_num));
    p.U16(10 + 4 * static_cast<size_t>(i), static_cast<uint16_t>(item.m_itemIndex));
  }
  SendRequest(p);
}
