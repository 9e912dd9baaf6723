// The session's item lists: inventory, equipment, shop, baskets, cart, storage, vending and trade.
#include "app/ErrorMsg.h"
#include "session/Session.h"
#include "session/SessionServices.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Ids of the windows that the methods below notify after changing the lists they show.
constexpr int kInventoryWnd = 8;
constexpr int kShortcutWnd = 36;
constexpr int kStorageWnd = 33;
constexpr int kCartWnd = 40;
constexpr int kVendingMakeWnd = 41;
constexpr int kMirrorWnd = 42;
constexpr int kTradeWnd = 31;
constexpr int kItemParamWnd = 50;

// Callers run this even when nothing changed, for instance when DecItem finds no record, so a
// refresh does not prove a change.
void RefreshItemWnds() {
  NotifySessionWindow(kInventoryWnd, UM_REFRESHITEM);
  NotifySessionWindow(kShortcutWnd, UM_REFRESHITEM);
}

// Counts add and subtract in 64 bits and are kept within 32 bits, so a
// huge count from the server can neither wrap nor turn negative by overflow.
int32_t ClampCount(int64_t value) {
  // The clamp has to happen before the cast, which would drop the upper bits: 2147483647 + 5 stays
  // at 2147483647.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Returns the first record with the index, or end(). Callers must compare with end() before using
// the result.
std::list<ItemInfo>::iterator FindByIndex(std::list<ItemInfo>& list, int32_t index) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->m_itemIndex == index) return it;
  return list.end();
}

std::list<ItemInfo>::const_iterator FindByIndex(const std::list<ItemInfo>& list, int32_t index) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->m_itemIndex == index) return it;
  return list.end();
}

// Serves the purchase baskets, where the name rather than the index identifies a record.
std::list<ItemInfo>::iterator FindByName(std::list<ItemInfo>& list, const std::string& name) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->m_itemName == name) return it;
  return list.end();
}

// Adds the count to the record with the same key, else appends a copy.
// True when appended.
bool MergeAdd(std::list<ItemInfo>& list, const ItemInfo& item, bool byName) {
  if (item.m_num < 0) return false;  // a negative count is no item to add
  auto it = byName ? FindByName(list, item.m_itemName) : FindByIndex(list, item.m_itemIndex);
  if (it != list.end()) {
    // Only the count changes; the price, location and other fields of the record already in the
    // list are kept, and those of the incoming item are dropped.
    it->m_num = ClampCount(static_cast<int64_t>(it->m_num) + item.m_num);
    return false;
  }
  // A count of zero passes the check above, so such an item is appended too.
  list.push_back(item);
  return true;
}

// Subtracts the count from the record with the same key and removes it when
// nothing is left. True when a record had the key.
bool Subtract(std::list<ItemInfo>& list, const ItemInfo& item, bool byName) {
  if (item.m_num < 0) return false;  // would add instead of subtract
  auto it = byName ? FindByName(list, item.m_itemName) : FindByIndex(list, item.m_itemIndex);
  if (it == list.end()) return false;
  // Taking 4 from 10 leaves 6. Taking 5 from 3 gives -2, which removes the record rather than
  // storing a negative count.
  int32_t left = ClampCount(static_cast<int64_t>(it->m_num) - item.m_num);
  if (left <= 0)
    list.erase(it);
  else
    it->m_num = left;
  return true;
}

// Walks the list while counting position down, so position 2 returns the third record. A position
// outside the list gives a blank item, not an error, and each call costs a walk from the front.
ItemInfo AtPosition(const std::list<ItemInfo>& list, int position) {
  if (position < 0) return ItemInfo();
  for (const ItemInfo& item : list)
    if (position-- == 0) return item;
  return ItemInfo();
}

// Returns a copy, so changing the result does not touch the list. An unknown index gives a blank
// item; where the difference matters, as in DecItem, the code uses FindByIndex instead.
ItemInfo ByIndex(const std::list<ItemInfo>& list, int32_t index) {
  auto it = FindByIndex(list, index);
  return it == list.end() ? ItemInfo() : *it;
}

int32_t NumOfIndex(const std::list<ItemInfo>& list, int32_t index) {
  auto it = FindByIndex(list, index);
  return it == list.end() ? 0 : it->m_num;
}

// Counts and prices of 32 bits each: the total of a list is kept in 64 bits, so it never wraps.
int64_t Total(const std::list<ItemInfo>& list) {
  int64_t total = 0;
  // The cast comes before the multiplication so that the product is formed in 64 bits: a price of
  // 2,000,000,000 times 3 would not fit in 32.
  for (const ItemInfo& item : list) total += static_cast<int64_t>(item.m_realPrice) * item.m_num;
  return total;
}

int Count(const std::list<ItemInfo>& list) { return static_cast<int>(list.size()); }

}  // namespace

// Inventory and equipment.

int CSession::GetInventoryItemCount() const { return Count(m_inventoryItems); }
ItemInfo CSession::GetInventoryItemAt(int position) const { return AtPosition(m_inventoryItems, position); }
ItemInfo CSession::GetInventoryItem(int32_t index) const { return ByIndex(m_inventoryItems, index); }
bool CSession::HasInventoryItem(int32_t index) const {
  return FindByIndex(m_inventoryItems, index) != m_inventoryItems.end();
}

// Several records may share an item id, and the first in list order is returned.
ItemInfo CSession::GetInventoryItemById(int32_t id) const {
  for (const ItemInfo& item : m_inventoryItems)
    if (item.GetItemId() == id) return item;
  return ItemInfo();
}

// Adds to an existing count, unlike UpdateInventoryItem, which replaces the record. The result is
// true only when a new record was appended.
bool CSession::AddInventoryItem(const ItemInfo& item) {
  bool appended = MergeAdd(m_inventoryItems, item, false);
  RefreshItemWnds();
  return appended;
}

// The item carries the new state, not a difference: a known index is overwritten whole, or removed
// when the count is 0. An unknown index is appended.
void CSession::UpdateInventoryItem(const ItemInfo& item) {
  auto it = FindByIndex(m_inventoryItems, item.m_itemIndex);
  if (it == m_inventoryItems.end())
    m_inventoryItems.push_back(item);
  else if (item.m_num == 0)
    m_inventoryItems.erase(it);
  else
    *it = item;
  RefreshItemWnds();
}

void CSession::UpdateInventoryItems(std::vector<ItemInfo> items) {
  // One pass over the inventory however long the list: the records found by index in a table as long as
  // the highest index (the packets' indices are 16-bit; any other is looked for in the list), then one
  // refresh.
  constexpr int32_t kTableTop = 0xFFFF;
  using Place = std::list<ItemInfo>::iterator;
  // The end iterator of a std::list stays valid through inserts and erases, so it can mark an
  // empty table entry for the whole method.
  const Place none = m_inventoryItems.end();
  // Stays -1 when no record has an index from 0 up to the limit, which makes the table below empty
  // instead of giving it a wrong size.
  int32_t top = -1;
  for (const ItemInfo& item : m_inventoryItems)
    if (item.m_itemIndex <= kTableTop) top = std::max(top, item.m_itemIndex);
  for (const ItemInfo& item : items)
    if (item.m_itemIndex <= kTableTop) top = std::max(top, item.m_itemIndex);
  std::vector<Place> byIndex(static_cast<size_t>(top + 1), none);
  // Gives null for an index outside the table. The loop below then searches the list, so negative
  // and very large indices still work.
  auto slot = [&](int32_t index) {
    return index >= 0 && index <= top ? &byIndex[static_cast<size_t>(index)] : nullptr;
  };
  for (auto it = m_inventoryItems.begin(); it != none; ++it)
    if (Place* s = slot(it->m_itemIndex); s && *s == none) *s = it;
  for (ItemInfo& item : items) {
    // The entry is looked up before the item is moved from, while its index is certain to be
    // intact.
    Place* s = slot(item.m_itemIndex);
    const Place found = s ? *s : FindByIndex(m_inventoryItems, item.m_itemIndex);
    if (found == none) {
      const Place added = m_inventoryItems.insert(none, std::move(item));
      // Records the new place so that a later item in the same batch with this index replaces the
      // record instead of appending a second one.
      if (s) *s = added;
    } else if (item.m_num == 0) {
      m_inventoryItems.erase(found);
      // The erased iterator may not be used again. With the entry reset, a batch holding index 5
      // with count 0 and then index 5 with count 3 removes the record and appends a new one.
      if (s) *s = none;
    } else {
      *found = std::move(item);
    }
  }
  RefreshItemWnds();
}

// Takes count units from a stack: 10 less 3 leaves 7, while 3 less 5 removes the record. An
// unknown index changes nothing but still refreshes the windows.
void CSession::DecItem(int32_t index, int32_t count) {
  DebugTrace("DecItem numItem == %d", count);
  auto it = FindByIndex(m_inventoryItems, index);
  // A negative count would add to the stack instead of taking from it.
  if (it != m_inventoryItems.end() && count >= 0) {
    if (it->m_num > count) {
      DebugTrace("beforeit->m_num=%d", it->m_num);
      it->m_num -= count;
      DebugTrace("after it->m_num = %d", it->m_num);
    } else {
      DebugTrace("DecItem - delete");
      m_inventoryItems.erase(it);
    }
  }
  RefreshItemWnds();
}

void CSession::ClearInventory() {
  m_inventoryItems.clear();
  RefreshItemWnds();
}

// Removes what IsBaseEquipType rejects, and ClearEquipmentItems removes what it accepts, so the
// two together empty the inventory.
void CSession::ClearStackableItems() {
  m_inventoryItems.remove_if([](const ItemInfo& item) { return !IsBaseEquipType(item.m_itemType); });
  RefreshItemWnds();
}

void CSession::ClearEquipmentItems() {
  m_inventoryItems.remove_if([](const ItemInfo& item) { return IsBaseEquipType(item.m_itemType); });
  RefreshItemWnds();
}

// Turns a location mask into at most three slot numbers, lowest bit first, with -1 for unused
// places. Mask 0x22 has bits 1 and 5 set and gives 1, 5, -1; a fourth set bit would be ignored.
void CSession::GetSlotsFromLocation(int32_t mask, int32_t slots[3]) {
  slots[0] = slots[1] = slots[2] = -1;
  // The ammunition location is matched as the whole mask. It yields slot 15, which lies outside
  // the ten equipment positions.
  if (mask == 0x8000) {
    slots[0] = 15;
    return;
  }
  int n = 0;
  for (int bit = 0; bit < 10 && n < 3; ++bit)
    if (mask & (1 << bit)) slots[n++] = bit;
}

namespace {
// An item that covers several locations is copied into each of them, so one worn item can fill up
// to three positions. Slot 15 fails the range test and is not stored.
void StoreAtLocation(ItemInfo (&positions)[10], const ItemInfo& item) {
  int32_t slots[3];
  CSession::GetSlotsFromLocation(item.m_location, slots);
  for (int32_t p : slots)
    if (p >= 0 && p <= 9) {
      positions[p] = item;
      // A position holds one worn piece whatever the stack's count was. IsEquippedIndex relies on
      // this 1 to recognise a filled position.
      positions[p].m_num = 1;
    }
}
}  // namespace

bool CSession::SetEquippedItem(const ItemInfo& item) {
  StoreAtLocation(m_equipItems, item);
  RefreshAllWindows();
  return true;
}

void CSession::ClearEquippedItems() {
  for (ItemInfo& item : m_equipItems) item = ItemInfo();
  RefreshAllWindows();
}

ItemInfo CSession::GetEquipSlotItem(int position) const {
  if (position >= 0 && position <= 9) return m_equipItems[position];
  // Ammunition is not copied into the equipment array. It stays in the inventory and is looked up
  // by index, so its count is current and the result is blank once the stack is gone.
  if (position == 15) return GetInventoryItem(m_ammoIndex);
  return ItemInfo();
}

void CSession::SetEquippedArrowIndex(int32_t index) {
  m_ammoIndex = index;
  RefreshAllWindows();
}

bool CSession::IsEquippedIndex(int32_t index) const {
  // Index 0 stands for no ammunition, the value TakeOffItem stores, so it must not match here.
  if (index != 0 && index == m_ammoIndex) return true;
  for (const ItemInfo& item : m_equipItems)
    if (item.m_itemIndex == index && item.m_num == 1) return true;
  return false;
}

// Moves one unit from the inventory to the equipment. The item comes by value because its bind
// state may change before it is stored.
bool CSession::WearItem(ItemInfo item) {
  std::string line = item.GetDisplayName() + SessionMsgStr(170);
  if (g_sessionServices.addChatLine) g_sessionServices.addChatLine(line.c_str(), 0xc8ff00, 6);
  // Has to precede SetEquippedItem, which copies the item; a later change would not reach the worn
  // copy.
  if (item.m_bindKind == 1) item.m_bindKind = 2;
  SetEquippedItem(item);
  DecItem(item.m_itemIndex, 1);
  NotifySessionWindow(kItemParamWnd, UM_REFRESH);
  return true;
}

// Puts a worn item back into the inventory and clears its positions. Ammunition never left the
// inventory, so for it only the remembered index is reset.
bool CSession::TakeOffItem(int32_t mask) {
  if (mask == 0x8000) {
    m_ammoIndex = 0;
  } else {
    int32_t slots[3];
    GetSlotsFromLocation(mask, slots);
    if (slots[0] >= 0 && slots[0] <= 9) {
      // The first slot's copy stands for the whole item. With mask 0x22, slots 1 and 5 are both
      // cleared below but only one unit goes back.
      ItemInfo item = m_equipItems[slots[0]];
      std::string line = item.GetDisplayName() + SessionMsgStr(171);
      if (g_sessionServices.addChatLine) g_sessionServices.addChatLine(line.c_str(), 0x0000ff, 6);  // red
      // Cleared before the merge so that a record appended to the inventory no longer carries a
      // worn location.
      item.m_location = 0;
      MergeAdd(m_inventoryItems, item, false);
      RefreshItemWnds();
      for (int32_t p : slots)
        if (p >= 0 && p <= 9) m_equipItems[p] = ItemInfo();
    }
  }
  RefreshAllWindows();
  NotifySessionWindow(kItemParamWnd, UM_REFRESH);
  return true;
}

// Fills a separate array, so the player's own equipment is untouched, and no window is refreshed
// here.
bool CSession::SetViewedEquipItem(const ItemInfo& item) {
  StoreAtLocation(m_viewedEquipItems, item);
  return true;
}

void CSession::ClearViewedEquipItems() {
  for (ItemInfo& item : m_viewedEquipItems) item = ItemInfo();
}

ItemInfo CSession::GetViewedEquipItem(int position) const {
  if (position >= 0 && position <= 9) return m_viewedEquipItems[position];
  return ItemInfo();
}

// NPC shop and baskets.

int CSession::GetShopItemCount() const { return Count(m_shopItems); }
ItemInfo CSession::GetShopItemAt(int position) const { return AtPosition(m_shopItems, position); }
int32_t CSession::GetShopItemNum(int32_t index) const { return NumOfIndex(m_shopItems, index); }
void CSession::AddShopItem(const ItemInfo& item) { MergeAdd(m_shopItems, item, false); }
void CSession::DecShopItem(const ItemInfo& item) { Subtract(m_shopItems, item, false); }
bool CSession::HasShopItem(int32_t index) const {
  return FindByIndex(m_shopItems, index) != m_shopItems.end();
}

// Builds one shop row from a record. When fromInventory is set, the owned item is the base and an
// index the player does not own adds no row.
void CSession::AddShopEntry(const ShopItemRecord& entry, bool fromInventory) {
  ItemInfo item;
  if (fromInventory) {
    auto it = FindByIndex(m_inventoryItems, entry.index);
    if (it == m_inventoryItems.end()) return;
    item = *it;
  }
  // Applied on top of the inventory copy, so the order matters: copying afterwards would overwrite
  // the record's values.
  item.AssignFromRecord(entry);
  if (!fromInventory) {
    item.m_refiningLevel = 0;
    item.m_isDamaged = 0;
  }
  item.SetItemId(item.GetItemId());
  // Appends without merging, unlike AddShopItem, so two records with the same index make two rows.
  // Lookups by index then find the first.
  m_shopItems.push_back(item);
}

int CSession::GetPurchaseItemCount() const { return Count(m_purchaseItems); }
ItemInfo CSession::GetPurchaseItemAt(int position) const { return AtPosition(m_purchaseItems, position); }
// This basket is keyed by name in both directions: adding 2 and then 3 of one name gives a single
// row of 5, whatever their indices.
void CSession::AddPurchaseItem(const ItemInfo& item) { MergeAdd(m_purchaseItems, item, true); }
void CSession::DecPurchaseItem(const ItemInfo& item) { Subtract(m_purchaseItems, item, true); }
ItemInfo CSession::GetPurchaseItemByName(const std::string& name) const {
  for (const ItemInfo& item : m_purchaseItems)
    if (item.m_itemName == name) return item;
  return ItemInfo();
}
int32_t CSession::GetPurchaseItemNumByName(const std::string& name) const {
  return GetPurchaseItemByName(name).m_num;
}
int64_t CSession::GetPurchaseTotal() const { return Total(m_purchaseItems); }

int CSession::GetSellItemCount() const { return Count(m_sellItems); }
ItemInfo CSession::GetSellItemAt(int position) const { return AtPosition(m_sellItems, position); }
ItemInfo CSession::GetSellItem(int32_t index) const { return ByIndex(m_sellItems, index); }
int32_t CSession::GetSellItemNum(int32_t index) const { return NumOfIndex(m_sellItems, index); }
void CSession::DecSellItem(const ItemInfo& item) { Subtract(m_sellItems, item, false); }

// Keeps the basket within what the player owns and drops a request that would exceed it, without a
// partial fill. With 10 owned and 7 in the basket, adding 3 works and adding 4 changes nothing.
// The inventory itself is not reduced.
void CSession::AddSellItem(const ItemInfo& item) {
  if (item.m_num <= 0) return;
  ItemInfo owned = GetInventoryItem(item.m_itemIndex);
  if (owned.m_itemIndex == 0) return;
  auto it = FindByIndex(m_sellItems, item.m_itemIndex);
  if (it != m_sellItems.end()) {
    int64_t wanted = static_cast<int64_t>(it->m_num) + item.m_num;
    // The cast cannot lose bits, because wanted is at most the owned 32-bit count.
    if (owned.m_num >= wanted) it->m_num = static_cast<int32_t>(wanted);
  } else if (owned.m_num >= item.m_num) {
    m_sellItems.push_back(item);
  }
}

// Checks again what AddSellItem checked, since the inventory may have shrunk in between. An empty
// list is valid.
bool CSession::IsSellListValid() const {
  for (const ItemInfo& sell : m_sellItems) {
    auto it = FindByIndex(m_inventoryItems, sell.m_itemIndex);
    if (it == m_inventoryItems.end() || it->m_num < sell.m_num) return false;
  }
  return true;
}

// Storage and cart.

int CSession::GetStorageItemCount() const { return Count(m_storageItems); }
void CSession::ClearStorageItems() { m_storageItems.clear(); }
ItemInfo CSession::GetStorageItemAt(int position) const { return AtPosition(m_storageItems, position); }
ItemInfo CSession::GetStorageItem(int32_t index) const { return ByIndex(m_storageItems, index); }
int32_t CSession::GetStorageItemNum(int32_t index) const { return NumOfIndex(m_storageItems, index); }
// With refresh off, a caller can add many items and then call RefreshStorageWindow once. The
// result tells whether a new record was appended.
bool CSession::AddStorageItem(const ItemInfo& item, bool refresh) {
  bool appended = MergeAdd(m_storageItems, item, false);
  if (refresh) RefreshStorageWindow();
  return appended;
}
bool CSession::DecStorageItem(const ItemInfo& item) {
  bool found = Subtract(m_storageItems, item, false);
  RefreshStorageWindow();
  return found;
}
void CSession::RefreshStorageWindow() const { NotifySessionWindow(kStorageWnd, UM_REFRESHITEM); }

int CSession::GetCartItemCount() const { return Count(m_cartItems); }
void CSession::ClearCartItems() { m_cartItems.clear(); }
ItemInfo CSession::GetCartItemAt(int position) const { return AtPosition(m_cartItems, position); }
ItemInfo CSession::GetCartItem(int32_t index) const { return ByIndex(m_cartItems, index); }
int32_t CSession::GetCartItemNum(int32_t index) const { return NumOfIndex(m_cartItems, index); }
bool CSession::AddCartItem(const ItemInfo& item, bool refresh) {
  bool appended = MergeAdd(m_cartItems, item, false);
  if (refresh) RefreshCartWindow();
  return appended;
}
bool CSession::DecCartItem(const ItemInfo& item) {
  bool found = Subtract(m_cartItems, item, false);
  RefreshCartWindow();
  return found;
}
void CSession::RefreshCartWindow() const { NotifySessionWindow(kCartWnd, UM_REFRESHITEM); }
// Copies the whole list, so later changes to the mirror leave the cart as it was, and the reverse.
void CSession::CopyCartToMirror() { m_mirrorItems = m_cartItems; }

// Vending: another player's shop, the purchase basket, the set-up and the own shop.

int CSession::GetVendorItemCount() const { return Count(m_vendorItems); }
void CSession::ClearVendorItems() { m_vendorItems.clear(); }
ItemInfo CSession::GetVendorItemAt(int position) const { return AtPosition(m_vendorItems, position); }
void CSession::AddVendorItem(const ItemInfo& item) { MergeAdd(m_vendorItems, item, false); }

int CSession::GetMerchantPurchaseItemCount() const { return Count(m_merchantPurchaseItems); }
ItemInfo CSession::GetMerchantPurchaseItemAt(int position) const {
  return AtPosition(m_merchantPurchaseItems, position);
}
int32_t CSession::GetMerchantPurchaseItemNum(int32_t index) const {
  return NumOfIndex(m_merchantPurchaseItems, index);
}
void CSession::AddMerchantPurchaseItem(const ItemInfo& item) {
  MergeAdd(m_merchantPurchaseItems, item, true);
}
// Rows of one item id differ by their index (a vendor may sell the same item twice, refined or not): the
// row taken back is the one the index names.
void CSession::DecMerchantPurchaseItem(const ItemInfo& item) {
  Subtract(m_merchantPurchaseItems, item, false);
}
ItemInfo CSession::GetMerchantPurchaseItemByName(const std::string& name) const {
  for (const ItemInfo& item : m_merchantPurchaseItems)
    if (item.m_itemName == name) return item;
  return ItemInfo();
}
int32_t CSession::GetMerchantPurchaseItemNumByName(const std::string& name) const {
  return GetMerchantPurchaseItemByName(name).m_num;
}
int64_t CSession::GetMerchantPurchaseTotal() const { return Total(m_merchantPurchaseItems); }
// Keeps a copy of the basket as it stands at the call, so GetMerchantPurchaseSentItem still finds
// the items after the basket itself changes.
void CSession::SaveMerchantPurchaseSent() { m_merchantPurchaseSent = m_merchantPurchaseItems; }
ItemInfo CSession::GetMerchantPurchaseSentItem(int32_t index) const {
  return ByIndex(m_merchantPurchaseSent, index);
}

int CSession::GetMirrorItemCount() const { return Count(m_mirrorItems); }
void CSession::ClearMirrorItems() { m_mirrorItems.clear(); }
ItemInfo CSession::GetMirrorItemAt(int position) const { return AtPosition(m_mirrorItems, position); }
ItemInfo CSession::GetMirrorItem(int32_t index) const { return ByIndex(m_mirrorItems, index); }
int32_t CSession::GetMirrorItemNum(int32_t index) const { return NumOfIndex(m_mirrorItems, index); }
bool CSession::AddMirrorItem(const ItemInfo& item) {
  bool appended = MergeAdd(m_mirrorItems, item, false);
  NotifySessionWindow(kMirrorWnd, UM_REFRESHITEM);
  return appended;
}
bool CSession::DecMirrorItem(const ItemInfo& item) {
  bool found = Subtract(m_mirrorItems, item, false);
  NotifySessionWindow(kMirrorWnd, UM_REFRESHITEM);
  return found;
}

int CSession::GetMyVendingItemCount() const { return Count(m_myVendingItems); }
void CSession::ClearMyVendingItems() { m_myVendingItems.clear(); }
ItemInfo CSession::GetMyVendingItemAt(int position) const { return AtPosition(m_myVendingItems, position); }
ItemInfo CSession::GetMyVendingItem(int32_t index) const { return ByIndex(m_myVendingItems, index); }
int32_t CSession::GetMyVendingItemNum(int32_t index) const { return NumOfIndex(m_myVendingItems, index); }
bool CSession::AddMyVendingItem(const ItemInfo& item) {
  bool appended = MergeAdd(m_myVendingItems, item, false);
  NotifySessionWindow(kVendingMakeWnd, UM_REFRESHITEM);
  return appended;
}
bool CSession::DecMyVendingItem(const ItemInfo& item) {
  bool found = Subtract(m_myVendingItems, item, false);
  NotifySessionWindow(kVendingMakeWnd, UM_REFRESHITEM);
  return found;
}

// Sets both price fields to the same value. A position past the end changes nothing.
void CSession::SetMyVendingPrice(int position, int32_t price) {
  if (position < 0) return;
  for (ItemInfo& item : m_myVendingItems)
    if (position-- == 0) {
      item.m_price = price;
      item.m_realPrice = price;
      return;
    }
}

// Removes commas in place and accepts only digits and spaces, without changing the length: "1,234"
// becomes "1234" plus a trailing space. An empty text is accepted. On false the text may already
// be partly changed, so the caller should not reuse it as the original.
bool CSession::NormalizePriceText(char* text) {
  if (!text) return false;
  size_t length = std::char_traits<char>::length(text);
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == ',') {
      // Shifts the rest of the text one place left over the comma; the freed last place is then
      // filled with a space.
      for (size_t j = i; j + 1 < length; ++j) text[j] = text[j + 1];
      text[length - 1] = ' ';
    }
    // Read only after the shift, so the character that moved into this place is checked too. In
    // "1,,2" it is the second comma, and the text is refused.
    char c = text[i];
    if (!((c >= '0' && c <= '9') || c == ' ')) return false;
  }
  return true;
}

int CSession::GetMyShopItemCount() const { return Count(m_myShopItems); }
void CSession::ClearMyShopItems() { m_myShopItems.clear(); }
ItemInfo CSession::GetMyShopItemAt(int position) const { return AtPosition(m_myShopItems, position); }
void CSession::AddMyShopItem(const ItemInfo& item) { MergeAdd(m_myShopItems, item, false); }

// Takes the sold count off the shop row and fills in the name in sold for the caller. An unknown
// index leaves both untouched.
void CSession::SellMyShopItem(ItemInfo& sold) {
  auto it = FindByIndex(m_myShopItems, sold.m_itemIndex);
  if (it == m_myShopItems.end()) return;
  // Copied before the row may be erased below, after which the iterator is no longer valid.
  sold.m_itemName = it->m_itemName;
  int32_t left = ClampCount(static_cast<int64_t>(it->m_num) - sold.m_num);
  if (left < 1)
    m_myShopItems.erase(it);
  else
    it->m_num = left;
}

// Trade.

bool CSession::AddTradeItem(const ItemInfo& item) {
  // Checked before anything leaves the inventory, so a free slot is certain to exist below. A full
  // trade also refuses more of an item already offered.
  if (IsTradeFull() || item.m_num <= 0) return false;
  DecItem(item.m_itemIndex, item.m_num);
  for (ItemInfo& slot : m_tradeItems)
    if (slot.m_num != 0 && slot.m_itemIndex == item.m_itemIndex) {
      slot.m_num = ClampCount(static_cast<int64_t>(slot.m_num) + item.m_num);
      NotifySessionWindow(kTradeWnd, UM_REFRESHITEM);
      return true;
    }
  for (ItemInfo& slot : m_tradeItems)
    if (slot.m_num == 0) {
      slot = item;
      break;
    }
  NotifySessionWindow(kTradeWnd, UM_REFRESHITEM);
  return true;
}

bool CSession::IsTradeFull() const {
  for (const ItemInfo& slot : m_tradeItems)
    if (slot.m_num == 0) return false;
  return true;
}

bool CSession::IsInTrade(int32_t index) const {
  for (const ItemInfo& slot : m_tradeItems)
    if (slot.m_num != 0 && slot.m_itemIndex == index) return true;
  return false;
}

void CSession::SetTradeMoney(int32_t amount) {
  m_tradeMoney = amount;
  NotifySessionWindow(kTradeWnd, UM_REFRESHITEM);
}

// Zeroes the counts only, which is enough to free the slots; the other fields keep their old
// values. It sends no refresh.
void CSession::ClearTradeSlots() {
  m_tradeMoney = 0;
  for (ItemInfo& slot : m_tradeItems) slot.m_num = 0;
}

// The server's inventory messages return a cancelled offer; the client only
// forgets its own copy.
void CSession::RestoreTradeItems() { ClearTradeSlots(); }
void CSession::RestoreTradeItemsAndRefresh() { ClearTradeSlots(); }

// A free slot inside the range is returned as it stands, possibly with old fields, so callers must
// look at m_num first.
ItemInfo CSession::GetTradeItemAt(int slot) const {
  return slot >= 0 && slot < 10 ? m_tradeItems[slot] : ItemInfo();
}
ItemInfo CSession::GetPartnerTradeItemAt(int slot) const {
  return slot >= 0 && slot < 10 ? m_partnerTradeItems[slot] : ItemInfo();
}

// Each call takes the first free slot, with no merging by index as in AddTradeItem. When all slots
// are taken the item is dropped, though the window is still refreshed.
void CSession::AddPartnerTradeItem(const ItemInfo& item) {
  for (ItemInfo& slot : m_partnerTradeItems)
    if (slot.m_num == 0) {
      slot = item;
      break;
    }
  NotifySessionWindow(kTradeWnd, UM_REFRESHITEM);
}

void CSession::SetPartnerTradeMoney(int32_t amount) {
  m_partnerTradeMoney = amount;
  NotifySessionWindow(kTradeWnd, UM_REFRESHITEM);
}

// Frees the partner's slots by count alone, the same mark AddPartnerTradeItem looks for.
void CSession::ClearPartnerTradeSlots() {
  m_partnerTradeMoney = 0;
  for (ItemInfo& slot : m_partnerTradeItems) slot.m_num = 0;
}
