// Vending shops: another player's shop stock, the basket of what is bought from it with its total, Buy and
// Cancel, and the player's own open shop.
#include "ui/windows/items/UIMerchantItemShopWnd.h"

#include "app/ModeMgr.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "game/RequestRecords.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/items/DragItem.h"
#include "ui/windows/items/UIItemDropCntWnd.h"
#include "ui/windows/items/UIItemShopWnd.h"

#include <algorithm>

namespace {

// Three windows show lists the session owns: a vendor's stock, the basket being filled from it,
// and the player's own sale list. Dragging from stock to basket changes only the session's basket
// list; the vendor's stock is left alone and serves as the upper limit. Both vendor windows learn
// whose shop it is through UM_SETNAID, which must reach the basket before Buy, because the
// purchase request carries that id. Buy and Cancel end the same way, closing the pair and clearing
// the session's vendor lists.
constexpr uint32_t kOneColor = 0xFFFFFFFFu;
constexpr int kPriceRight = 18;

bool HasItem(const ItemInfo& item) { return !item.m_itemName.empty(); }

// The vendor's name from the game mode's name cache, which asks the server once for a name it lacks; empty
// until it is known.
std::string VendorName(uint32_t aid) {
  // The cast gives null when the current mode is not a CGameMode, and an id of 0 means no vendor
  // yet; both give an empty name.
  auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
  return mode && aid != 0 ? mode->LookupName(aid).name : std::string();
}

}  // namespace

// ---- Another player's shop.

UIMerchantItemShopWnd::UIMerchantItemShopWnd() : UIDealListWnd(WI_MERCHANTITEMSHOP) {
  m_gripDirection = UIResizeGrip::kBottom;
}

void UIMerchantItemShopWnd::OnCreate(int w, int h) {
  AddGripAndBar(w, h, UIResizeGrip::kBottom);
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIMerchantItemShopWnd::Refresh() { ListItems(g_session.m_vendorItems); }

std::string UIMerchantItemShopWnd::GetTitle() const {
  const std::string name = VendorName(m_vendorId);
  if (name.empty()) return MsgStr(227);
  return FormatMsg("%s - %s", {MsgStr(227), name});
}

// Repeats the lookup on each pass only while a name is wanted. The flag is cleared at the first
// hit, so the arrival costs one redraw and the lookups stop.
void UIMerchantItemShopWnd::OnProcess() {
  if (m_nameWanted && !VendorName(m_vendorId).empty()) {
    m_nameWanted = false;
    Invalidate();
  }
}

void UIMerchantItemShopWnd::PriceColors(int32_t listPrice, uint32_t* first, uint32_t* second) {
  struct Step {
    int32_t atLeast;
    uint32_t first, second;
  };
  // The thresholds must run from high to low, because the first one reached wins. A price of
  // 250,000 misses the first three steps and stops at 100,000, giving 0xFF0000 in one colour. A
  // price of 10 takes the last step, while 9, 0 or a negative price falls through to the pair
  // below the loop.
  static constexpr Step kSteps[] = {
      {100000000, 0x64C8C8, 0x000000}, {10000000, 0x0000FF, kOneColor}, {1000000, 0x00FF00, 0x000000},
      {100000, 0xFF0000, kOneColor},   {10000, 0xFF1EFF, kOneColor},    {1000, 0x00FFFF, 0x0000FF},
      {100, 0xFFFF00, 0xFF0000},       {10, 0xC800C8, 0xFF0000},
  };
  for (const Step& step : kSteps)
    if (listPrice >= step.atLeast) {
      *first = step.first;
      *second = step.second;
      return;
    }
  *first = 0xFFFF00;
  *second = 0x000000;
}

// Lays the row out from right to left: the money word ends at the right margin, the price stands
// against it, and the name gets what is left. With m_w 280, a word 20 wide and a price 50 wide,
// right is 262 and the price starts at 192.
void UIMerchantItemShopWnd::DrawRowText(const ItemInfo& item, int row) {
  const int y = 29 + kCell * row;
  const int right = m_w - kPriceRight;
  // The money word of the shop lists and baskets.
  DrawTextRight(right, y, "Tibi", 0, 0, 12, 0);
  const int markerWidth = GetTextWidth("Tibi", 0, 0, 12, 0);
  const std::string price = PriceText(item, "");
  const int priceWidth = GetTextWidth(price.c_str(), 0, 0, 12, 0);
  const int priceX = right - markerWidth - priceWidth;
  uint32_t first = 0, second = 0;
  // The colours follow the list price m_price, whatever text PriceText returns.
  PriceColors(item.m_price, &first, &second);
  if (second == kOneColor)
    DrawText(priceX, y, price.c_str(), 0, 0, 12, first);
  else
    DrawTextDouble(priceX, y, price.c_str(), first, second, 0, 0, 12);
  // A price reaching left of the name column would make the width negative, so it stops at 0.
  DrawItemNameFit(m_nameX, y, std::max(0, priceX - m_nameX), item, 0, 0, 12);
}

void UIMerchantItemShopWnd::DrawAfterRows() {
  DrawTitleText(kCaptionX, 2, GetTitle().c_str(), kGridY, m_w - 4);
}

// Takes the dragged item out of the session's basket and refreshes both windows, since the basket
// window shows the list that has just changed. The drag is cancelled even when there was no record
// to act on.
void UIMerchantItemShopWnd::TakeDropped(intptr_t) {
  if (const DragRecord* drag = Drag()) {
    g_session.DecMerchantPurchaseItem(ItemFromDrag(*drag));
    RefreshWindow(WID_MERCHANT_ITEM_PURCHASE);
    SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
  }
  CancelDrag();
}

void UIMerchantItemShopWnd::OnDropItem(int, int, const void* dragInfo) {
  if (const DragRecord* drag = DropFrom(dragInfo, {DRAG_VENDOR_PURCHASE}))
    TakeDrop(this, *drag, ICM_VENDOR_SHOP);
}

void UIMerchantItemShopWnd::OnLBtnDown(int x, int y) { PressRow(x, y, MM_DRAG_VENDOR_ITEM, DragBy::kRecord); }

// Over an icon the base class shows its own balloon. Elsewhere in a row the balloon gives the full
// name, which the row may have had to fit into a narrow space.
void UIMerchantItemShopWnd::OnMouseHover(int x, int y) {
  const ItemInfo icon = GetItemAt(x, y);
  if (HasItem(icon)) {
    UIDealListWnd::OnMouseHover(x, y);
    return;
  }
  const int index = GetItemIndexAt(x, y);
  if (index < 0) return;
  const ItemInfo item = GetItemByIndex(index);
  // The division finds the row under the pointer, so the balloon keeps one place per row: 25 for
  // the first, 25 + kCell for the second.
  int sx = 70, sy = 25 + kCell * ((y - kGridY) / kCell);
  GetAbsPos(sx, sy);
  ShowWindowBalloon(item.GetDisplayName().c_str(), sx, sy, CSession::GetItemTextColor(item) & 0xFFFFFFu);
}

intptr_t UIMerchantItemShopWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                        intptr_t val3, intptr_t val4) {
  if (message != UM_SETNAID) return UIDealListWnd::SendMsg(sender, message, val1, val2, val3, val4);
  m_vendorId = static_cast<uint32_t>(val1);
  // This lookup also starts the request for a name not yet cached; OnProcess then waits for the
  // answer.
  m_nameWanted = VendorName(m_vendorId).empty();
  Invalidate();
  return 0;
}

// ---- The basket of a vendor's items.

UIMerchantItemPurchaseWnd::UIMerchantItemPurchaseWnd() : UIDealBasketWnd(WI_MERCHANTITEMPURCHASE) {}

void UIMerchantItemPurchaseWnd::OnCreate(int w, int h) {
  AddBasketControls(w, h, MsgStr(228), 160, "btn_buy");
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIMerchantItemPurchaseWnd::Refresh() { ListBasket(g_session.m_merchantPurchaseItems); }

void UIMerchantItemPurchaseWnd::OnDropItem(int, int, const void* dragInfo) {
  const DragRecord* drag = DropFrom(dragInfo, {DRAG_VENDOR_SHOP});
  if (!drag) return;
  // Equipment goes in without a count question, and an entry already in the basket is refused with
  // message 119. Other types ask for a count first.
  if (UIItemPurchaseWnd::IsEquipType(drag->m_dragItemType)) {
    if (g_session.GetMerchantPurchaseItemNum(drag->m_dragIndex) > 0) {
      CancelDrag();
      Refuse(119);
      return;
    }
    SendMsg(this, UM_DROPITEM, 0, 0, 0, 0);
    return;
  }
  AskDropCount(this, ICM_VENDOR_PURCHASE);
}

// Adds as much of the dragged item as the stock allows, or nothing if the money falls short. With
// 10 in stock, 7 in the basket and 5 dragged, count is min(5, 3) = 3 and the entry grows to 10. At
// a price of 200 and a basket total of 1,400, needed is 2,000; with 1,999 the drop is refused with
// message 55 and the basket stays as it was.
void UIMerchantItemPurchaseWnd::TakeDropped(intptr_t) {
  if (const DragRecord* drag = Drag()) {
    ItemInfo item = ItemFromDrag(*drag);
    auto held =
        std::find_if(g_session.m_merchantPurchaseItems.begin(), g_session.m_merchantPurchaseItems.end(),
                     [&](const ItemInfo& i) { return i.m_itemIndex == item.m_itemIndex; });
    const int64_t existing = held == g_session.m_merchantPurchaseItems.end() ? 0 : held->m_num;
    // Stays 0 if the vendor no longer lists the item, so count cannot be positive and nothing is
    // added.
    int64_t stock = 0;
    for (const ItemInfo& sold : g_session.m_vendorItems)
      if (sold.m_itemIndex == item.m_itemIndex) {
        stock = sold.m_num;
        break;
      }
    // The basket never holds more than the vendor has.
    const int64_t count = std::min<int64_t>(item.m_num, stock - existing);
    // Count is 64 bits wide, so the product is too: 1,000 pieces at 100,000,000 make
    // 100,000,000,000, far beyond 32 bits.
    const int64_t needed = g_session.GetMerchantPurchaseTotal() + count * item.m_realPrice;
    if (count <= 0) {
      // Nothing more of it is for sale.
    } else if (g_session.m_money >= needed) {
      // Matters for a new entry, which must hold the limited count and not the dragged one.
      item.m_num = static_cast<int32_t>(count);
      if (held != g_session.m_merchantPurchaseItems.end())
        held->m_num = static_cast<int32_t>(existing + count);
      else
        g_session.m_merchantPurchaseItems.push_back(item);
      SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
    } else {
      Refuse(55);
    }
  }
  CancelDrag();
}

// The request goes out first, as it names only the vendor and the lists are cleared at the end.
// After CloseDeal, which closes this window too, no member is touched.
void UIMerchantItemPurchaseWnd::Close(bool buy) {
  if (buy) SendGameMsg(MM_REQ_BUY_FROM_VENDOR, static_cast<intptr_t>(m_vendorId));
  CloseDeal(WID_MERCHANT_ITEM_SHOP, WID_MERCHANT_ITEM_PURCHASE);
  g_session.ClearVendorLists();
}

void UIMerchantItemPurchaseWnd::OnLBtnDown(int x, int y) {
  PressRow(x, y, MM_DRAG_VENDOR_PURCHASE_ITEM, DragBy::kNamePriceIndex);
}

// The price is for one piece and is not multiplied by the count shown before it.
std::string UIMerchantItemPurchaseWnd::HoverText(const ItemInfo& item) const {
  return FormatMsg("%s %d %s %s Tibi",
                   {item.GetDisplayName(), item.m_num, MsgStr(588), Thousands(item.m_realPrice)});
}

// Here the money word is part of the price text, so one width places both, and the text has one
// colour whatever the price.
void UIMerchantItemPurchaseWnd::DrawRowText(const ItemInfo& item, int row) {
  const int y = 29 + kCell * row;
  const std::string price = PriceText(item, "Tibi");
  DrawTextRight(m_w - kPriceRight, y, price.c_str(), 0, 0, 12, 0);
  const int priceX = m_w - kPriceRight - GetTextWidth(price.c_str(), 0, 0, 12, 0);
  DrawItemNameFit(m_nameX, y, std::max(0, priceX - m_nameX), item, 0, 0, 12);
}

intptr_t UIMerchantItemPurchaseWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                            intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == kBuyButton || val1 == kCancelButton) Close(val1 == kBuyButton);
      return 0;
    case UM_SETNAID:
      m_vendorId = static_cast<uint32_t>(val1);
      return 0;
    default:
      return UIDealBasketWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

// ---- The own open shop.

UIMerchantItemMyShopWnd::UIMerchantItemMyShopWnd() : UIDealListWnd(WI_MERCHANTITEMMYSHOP) {
  m_oneColumn = false;
  m_maxHeight = 240;
}

void UIMerchantItemMyShopWnd::OnCreate(int w, int h) {
  m_title = MsgStr(226);
  m_caption = AddCaption(m_title.c_str(), 240);
  AddGripAndBar(w, h, UIResizeGrip::kBottomRight);
  m_close = AddButton("btn_close", w - 61, h - 24, kCloseButton);
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIMerchantItemMyShopWnd::PlaceControls() {
  // The button is null until OnCreate has made it. The offsets repeat those in OnCreate, so change
  // both together.
  if (m_close) m_close->Move(m_w - 61, m_h - 24);
}

void UIMerchantItemMyShopWnd::Refresh() { ListItems(g_session.m_myShopItems); }

// Nothing can be added to a shop that is already open, but the drag still has to be ended.
void UIMerchantItemMyShopWnd::OnDropItem(int, int, const void*) { CancelDrag(); }

// Only presses above the grid are passed on, to the frame; a press on an item starts no drag.
void UIMerchantItemMyShopWnd::OnLBtnDown(int x, int y) {
  if (y < kGridY) UIFrameWnd::OnLBtnDown(x, y);
}

std::string UIMerchantItemMyShopWnd::HoverText(const ItemInfo& item) const {
  return FormatMsg("%s %s Tibi", {item.GetDisplayName(), Thousands(item.m_realPrice)});
}

intptr_t UIMerchantItemMyShopWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                          intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      // The server request and the closing of the shop windows come before the session's list is
      // cleared. After DeleteWindow the code uses only globals, because the window may be gone.
      if (val1 == kCloseButton) {
        SendGameMsg(MM_REQ_012E);
        SendGameMsg(MM_CLOSE_SHOP_WINDOWS);
        g_windowMgr.DeleteWindow(WID_MERCHANT_ITEM_MY_SHOP);
        g_session.ClearMyShopItems();
      }
      return 0;
    case UM_SHOP_SETMODE:
      // The shop's name is read from the session, so it must be set there before this message is
      // sent.
      m_title = FormatMsg("%s : %s", {MsgStr(226), g_session.m_vendingTitle});
      if (m_caption) m_caption->FitText(m_title.c_str());
      Invalidate();
      return 0;
    default:
      return UIDealListWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
