// Shopping at an NPC: the shop's list (what it sells, or what the player can sell to it) and the purchase
// basket with its total, Buy and Cancel; the same two windows serve the cash shop.
#include "ui/windows/items/UIItemShopWnd.h"

#include "app/ClientInfo.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/LabelColumn.h"
#include "ui/SkinMgr.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/items/DragItem.h"
#include "ui/windows/items/UIItemDropCntWnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Moves entries between the lists kept in g_session, so both windows hold only view state and
// redraw from the session after a change. A drop first passes OnDropItem, which either sends
// UM_DROPITEM at once or asks for a count; TakeDropped then changes the session lists.
// UM_SHOP_SETMODE switches each window to its mode, and the cash mode changes the layout, the
// currency and the way a purchase is paid. Buying sends a request from the basket, and the normal
// shop then closes its windows while the cash shop stays open.
constexpr int kMaxSameItem = 30000;
constexpr uint32_t kWhite = 0xFFFFFF, kFreeCashBox = 0x8E8E8E;
constexpr int kNameWidth = 100;
// The free-cash line: its label, the box behind the edit (the edit one pixel inside it) and the currency word
// after the box.
constexpr int kFreeCashLabelMsg = 1306, kFreeCashLabelX = 12, kFreeCashBoxX = 109, kFreeCashWordX = 179;

// An entry without a name stands for "no row here", which is how the right-button handlers ignore
// a press outside the listed items.
bool HasItem(const ItemInfo& item) { return !item.m_itemName.empty(); }

}  // namespace

std::string ShopCurrency::Total(int64_t amount) const {
  return FormatMsg("Total : %s %s", {UIDealListWnd::Thousands(amount), word});
}

ShopCurrency ShopCurrency::Of(bool cashShop) {
  // The game's money is the Tibi: its rows say so as the basket and the totals do (a lone "Z" names a
  // currency the game does not have).
  if (!cashShop) return {"Tibi", "Tibi"};
  // The order matters: service type 6 must be tested before the general non-zero test, or it would
  // get "Point". The account kind counts only when the service type is 0.
  if (g_serviceType == 6) return {"Korv", "V"};
  if (g_serviceType != 0) return {"Point", "P"};
  if (g_session.m_accountKind != 0) return {"Korv", "V"};
  return {MsgStr(1307), "C"};
}

// ---- The shop's list.

UIItemShopWnd::UIItemShopWnd() : UIDealListWnd(WI_ITEMSHOP) {
  m_bottom = kBottomArea;
  m_drawCounts = 0;
}

void UIItemShopWnd::OnCreate(int w, int h) {
  m_title = MsgStr(167);
  m_caption = AddCaption(m_title.c_str(), 70);
  AddGripAndBar(w, h, UIResizeGrip::kBottomRight);
  m_dragAllBox = new UICheckBox();
  m_dragAllBox->Create(200, 12);
  m_dragAllBox->Move(12, h - 20);
  m_dragAllBox->SetBitmapsAndCaption(plat::Cp949("유저인터페이스\\checkbox_1.bmp"),
                                     plat::Cp949("유저인터페이스\\checkbox_0.bmp"), MsgStr(295));
  AddChild(m_dragAllBox);
  // The setting lives in the window manager, so the new box takes its state from there and
  // UM_COMMAND writes each change back. The box starts disabled because it applies to selling
  // only; SetMode enables it.
  m_dragAllBox->SetCheck(g_windowMgr.m_dragAll);
  m_dragAllBox->SetDisabled(1);
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIItemShopWnd::PlaceControls() {
  if (m_dragAllBox) m_dragAllBox->Move(12, m_h - 20);
}

void UIItemShopWnd::SetMode(bool sellMode, bool cashShop) {
  m_cashShop = cashShop;
  m_sellMode = sellMode;
  m_drawCounts = sellMode ? 1 : 0;
  m_title = MsgStr(sellMode ? 185 : 186);
  if (m_caption) m_caption->FitText(m_title.c_str());
  if (m_dragAllBox) m_dragAllBox->SetDisabled(sellMode ? 0 : 1);
  // The cash shop draws two balance lines under the rows instead of none, so it reserves 29 + 20 =
  // 49 pixels where the normal shop reserves 29. The row count and the scroll bar are worked out
  // again from the new area.
  m_bottom = kBottomArea + (cashShop ? kTotalsLine : 0);
  // The division drops a row that fits only in part, and the lower bound keeps the count from
  // going negative in a very low window.
  m_rows = std::max(0, RowArea() / kCell);
  if (m_scrollBar) m_scrollBar->Resize(m_scrollBar->GetWidth(), RowArea());
  UpdateScrollBar();
  Invalidate();
}

void UIItemShopWnd::Refresh() { ListItems(g_session.m_shopItems); }

void UIItemShopWnd::TakeDropped(intptr_t fromSellBasket) {
  if (const DragRecord* drag = Drag()) {
    const ItemInfo item = ItemFromDrag(*drag);
    // Taking an item out of the purchase basket only lowers the basket's count, because adding it
    // there never took anything off the shop's list.
    if (!fromSellBasket) {
      g_session.DecPurchaseItem(item);
      RefreshWindow(WID_ITEM_PURCHASE);
    } else {
      // A sale moves the item between two lists, so the count goes back to the shop list as it
      // leaves the sale basket.
      g_session.AddShopItem(item);
      g_session.DecSellItem(item);
      RefreshWindow(WID_ITEM_SELL);
    }
    SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
  }
  CancelDrag();
}

void UIItemShopWnd::OnDropItem(int, int, const void* dragInfo) {
  const auto* drag = static_cast<const DragRecord*>(dragInfo);
  if (!drag || IsTrading()) {
    CancelDrag();
    return;
  }
  const int32_t source = drag->m_dragSource;
  // Only the basket that belongs to the current mode may give items back: the purchase basket when
  // buying, the sale basket when selling.
  const bool fromBasket = (!m_sellMode && source == DRAG_PURCHASE) || (m_sellMode && source == DRAG_SELL);
  if (!fromBasket) {
    // The other mode's basket and every other source: the drag ends with nothing moved.
    CancelDrag();
    return;
  }
  // A single unit needs no count question. The drag-all setting skips it for the sale basket only;
  // a larger stack from the purchase basket is still asked about. The first value, 1 or 0, tells
  // TakeDropped which basket to reduce.
  if (drag->m_dragCount == 1 || (source == DRAG_SELL && g_windowMgr.m_dragAll)) {
    SendMsg(this, UM_DROPITEM, source == DRAG_SELL ? 1 : 0, 0, 0, 0);
    return;
  }
  AskDropCount(this, source == DRAG_SELL ? ICM_SHOP_SELL : ICM_SHOP_BUY);
}

void UIItemShopWnd::OnLBtnDown(int x, int y) { PressRow(x, y, MM_DRAG_SHOP_ITEM, DragBy::kRecord); }

void UIItemShopWnd::OnLBtnDblClk(int x, int y) {
  UIWindow* basket = g_windowMgr.FindWindow(WID_ITEM_SELL);
  // Tested before the press, so that a double click that cannot sell starts no drag here.
  if (!m_sellMode || !g_windowMgr.m_dragAll || !basket) return;
  OnLBtnDown(x, y);
  // The press above starts an ordinary drag, and its record is handed straight to the sale basket
  // as if the player had dropped it there.
  basket->OnDropItem(x, y, Drag());
}

void UIItemShopWnd::OnRBtnDown(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (!HasItem(item)) return;
  ToggleDetail(item);
}

std::string UIItemShopWnd::HoverText(const ItemInfo& item) const {
  const ShopCurrency currency = ShopCurrency::Of(m_cashShop);
  if (m_sellMode) return CountedHover(item, currency.word);
  const std::string name = item.GetDisplayName(), charged = Thousands(item.m_realPrice);
  // One price is enough when the listed and the charged price agree. Otherwise both show: m_price
  // 1000 and m_realPrice 800 give "1000 -> 800" before the currency word.
  if (item.m_price == item.m_realPrice) return FormatMsg("%s %s %s", {name, charged, currency.word});
  return FormatMsg("%s %d -> %s %s", {name, item.m_price, charged, currency.word});
}

void UIItemShopWnd::DrawBeforeRows() {
  if (m_cashShop) FillRect(kGridX, kCell * m_rows - 15, kCell, kCell, SkinColorRef(2, 2));
}

void UIItemShopWnd::DrawRowText(const ItemInfo& item, int row) {
  DrawPricedRow(item, row, ShopCurrency::Of(m_cashShop).marker);
}

void UIItemShopWnd::DrawAfterRows() {
  if (!m_cashShop) return;
  const std::string name = FitText(g_session.m_charName, kNameWidth, 0, 12, 0);
  // Message 1290 is used under the same conditions as the account-kind branch of ShopCurrency::Of.
  // Service type 6 shows the same currency word but keeps message 1210.
  const int held = g_serviceType == 0 && g_session.m_accountKind != 0 ? 1290 : 1210;
  const std::string cash = FormatMsg(MsgStr(held), {name, g_session.m_cashPoint});
  DrawText(12, m_h - 21, cash.c_str(), 0, 0, 12, 0);
  const std::string free = FormatMsg(MsgStr(1305), {name, g_session.m_freeCashPoint});
  DrawText(12, m_h - kBottomArea - 21, free.c_str(), 0, 0, 12, 0);
}

intptr_t UIItemShopWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == kDragAllBox) g_windowMgr.m_dragAll = val2 ? 1 : 0;
      return 0;
    case UM_SHOP_SETMODE:
      SetMode(val1 != 0, val2 != 0);
      return 0;
    default:
      return UIDealListWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

// ---- The purchase basket.

UIItemPurchaseWnd::UIItemPurchaseWnd() : UIDealBasketWnd(WI_ITEMPURCHASE) {}

// These types skip the count question in OnDropItem, and TakeDropped refuses a second one of the
// same name. Types 6, 7 and 10 lie between them but are not included.
bool UIItemPurchaseWnd::IsEquipType(int32_t type) {
  return type == 4 || type == 5 || type == 8 || type == 9 || (type >= 11 && type <= 15);
}

void UIItemPurchaseWnd::OnCreate(int w, int h) {
  m_freeCash = new UIEditCtrl();
  m_freeCash->m_maxLength = kFreeCashBytes;
  m_freeCash->SetBackColor(232, 232, 232);
  m_freeCash->Create(64, 16);
  // Parked outside the window until UM_SHOP_SETMODE turns the cash shop on; the normal shop has no
  // use for it.
  m_freeCash->Move(-100, -100);
  AddChild(m_freeCash);
  m_freeCash->SetText("0");
  g_windowMgr.SetFocus(m_freeCash);
  SetDefaultCommands(kFreeCashEnter, ID_DEFAULT);
  AddBasketControls(w, h, MsgStr(166), 160, "btn_buy");
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIItemPurchaseWnd::PlaceControls() {
  UIDealBasketWnd::PlaceControls();
  // Moved only in the cash shop, since otherwise a resize would bring the parked edit into view.
  if (m_freeCash && m_cashShop) m_freeCash->Move(FreeCashBoxX() + 1, m_h - 50);
}

int UIItemPurchaseWnd::FreeCashBoxX() const {
  return ValueColumn(*this, kFreeCashBoxX, kFreeCashLabelX, MsgStr(kFreeCashLabelMsg), 0, 12);
}

std::string UIItemPurchaseWnd::TotalText(int64_t total) const {
  return ShopCurrency::Of(m_cashShop).Total(total);
}

void UIItemPurchaseWnd::Refresh() { ListBasket(g_session.m_purchaseItems); }

void UIItemPurchaseWnd::OnDropItem(int, int, const void* dragInfo) {
  const DragRecord* drag = DropFrom(dragInfo, {DRAG_NPC_SHOP});
  if (!drag) return;
  if (IsEquipType(drag->m_dragItemType)) {
    SendMsg(this, UM_DROPITEM, 0, 0, 0, 0);
    return;
  }
  AskDropCount(this, ICM_PURCHASE);
}

void UIItemPurchaseWnd::TakeDropped(intptr_t) {
  const DragRecord* drag = Drag();
  if (!drag) {
    CancelDrag();
    return;
  }
  const ItemInfo item = ItemFromDrag(*drag);
  if (IsEquipType(drag->m_dragItemType) && g_session.GetPurchaseItemNumByName(item.m_itemName) > 0) {
    CancelDrag();
    Refuse(119);
    return;
  }
  // Widened before multiplying, because 30000 units at 100000 each make 3000000000, more than 32
  // signed bits hold.
  const int64_t cost = static_cast<int64_t>(drag->m_dragCount) * item.m_realPrice;
  int64_t needed = 0, available = 0;
  if (m_cashShop) {
    // The cash basket holds one entry at a time. The old one is dropped before the new one is
    // checked, so a refused item leaves the basket empty, and the cost of the new item alone is
    // what must be covered.
    if (g_session.GetPurchaseItemCount() > 0) {
      AddChatLine(MsgStr(1216), kRefusalColor);
      g_session.ClearPurchaseItems();
    }
    needed = cost;
    available = static_cast<int64_t>(g_session.m_cashPoint) + g_session.m_freeCashPoint;
  } else {
    needed = g_session.GetPurchaseTotal() + cost;
    available = g_session.m_money;
  }
  // The limit counts what the basket already holds: 29990 plus 10 passes, 29990 plus 11 is
  // refused. It is tested before the money, so its message wins when both fail. A drag count of
  // zero or less adds nothing and shows no message.
  if (static_cast<int64_t>(g_session.GetPurchaseItemNumByName(item.m_itemName)) + drag->m_dragCount >
      kMaxSameItem) {
    Refuse(807);
  } else if (drag->m_dragCount > 0 && available >= needed) {
    g_session.AddPurchaseItem(item);
    SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
  } else if (drag->m_dragCount > 0) {
    Refuse(m_cashShop ? 1254 : 55);
  }
  // Needed even after a refusal, because the previous entry may have been cleared above.
  if (m_cashShop) SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
  CancelDrag();
}

int32_t UIItemPurchaseWnd::ClampFreeCash(int64_t limit) {
  int64_t typed = m_freeCash ? std::strtoll(m_freeCash->GetText(), nullptr, 10) : 0;
  // Text that is no number reads as 0. The inner maximum keeps the upper bound from falling below
  // the lower one, which std::clamp requires. With 500 typed, a balance of 300 and a limit of 200,
  // the value becomes 300 here and 200 on the next line.
  typed = std::clamp<int64_t>(typed, 0, std::max(0, g_session.m_freeCashPoint));
  typed = std::min(typed, std::max<int64_t>(0, limit));
  if (m_freeCash) m_freeCash->SetText(std::to_string(typed).c_str());
  return static_cast<int32_t>(typed);
}

void UIItemPurchaseWnd::Close() {
  CloseDeal(WID_ITEM_SHOP, WID_ITEM_PURCHASE);
  g_session.ClearShopLists();
}

void UIItemPurchaseWnd::Buy() {
  if (m_cashShop) {
    BuyWithCash();
    return;
  }
  // The message carries no items itself, so it goes out before the session's shop lists are
  // cleared.
  SendGameMsg(MM_REQ_BUY_ITEMS);
  SendGameMsg(MM_CLOSE_SHOP_WINDOWS);
  g_session.ClearShopLists();
}

void UIItemPurchaseWnd::BuyWithCash() {
  if (g_session.GetPurchaseItemCount() == 0) return;
  // TakeDropped keeps a single entry in the cash shop, so the first one is the whole purchase.
  const ItemInfo item = g_session.GetPurchaseItemAt(0);
  const int64_t price = static_cast<int64_t>(item.m_num) * item.m_realPrice;
  const int32_t free = ClampFreeCash(price);
  // Stops when no free cash was entered and the paid balance falls short, though the free balance
  // alone would cover the price: price 500, paid 200, free 600, entered 0.
  if (free == 0 && g_session.m_cashPoint < price && g_session.m_freeCashPoint >= price) {
    g_windowMgr.ErrorMsg(MsgStr(1329), 0);
    return;
  }
  const std::string name = item.GetDisplayName();
  // The second question shows the split: a price of 500 with 200 free cash asks about 300 and 200.
  const std::string question = free == 0 ? FormatMsg(MsgStr(1253), {name, price})
                                         : FormatMsg(MsgStr(1312), {name, price - free, free});
  // Any answer but yes leaves the basket and the entered amount in place.
  if (g_windowMgr.ErrorMsg(question.c_str(), 2) != ID_YES) return;
  if (m_freeCash) m_freeCash->SetText("0");
  SendGameMsg(MM_REQ_BUY_ITEMS_POINTS, free);
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIItemPurchaseWnd::OnLBtnDown(int x, int y) {
  PressRow(x, y, MM_DRAG_PURCHASE_ITEM, DragBy::kNamePriceIndex);
}

void UIItemPurchaseWnd::OnRBtnDown(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (!HasItem(item)) return;
  ToggleDetail(item);
}

std::string UIItemPurchaseWnd::HoverText(const ItemInfo& item) const {
  return CountedHover(item, ShopCurrency::Of(m_cashShop).word);
}

void UIItemPurchaseWnd::DrawUnderCells() {
  if (!m_cashShop) return;
  for (int row = 0; row < m_rows; ++row) FillRect(kGridX, kGridY + kCell * row, kCell, kCell, kWhite);
}

void UIItemPurchaseWnd::DrawRowText(const ItemInfo& item, int row) {
  DrawPricedRow(item, row, ShopCurrency::Of(m_cashShop).marker);
}

void UIItemPurchaseWnd::DrawAfterRows() {
  if (!m_cashShop) return;
  // The box, its edit and the word after it move right together past a label wider than its column.
  const int shift = FreeCashBoxX() - kFreeCashBoxX;
  DrawText(kFreeCashLabelX, m_h - 48, MsgStr(kFreeCashLabelMsg), 0, 0, 12, 0);
  DrawText(kFreeCashWordX + shift, m_h - 48, MsgStr(1307), 0, 0, 12, 0);
  FillRect(kFreeCashBoxX + shift, m_h - 51, 66, 18, kFreeCashBox);
}

intptr_t UIItemPurchaseWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                    intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == kBuyButton) Buy();
      if (val1 == kCancelButton) Close();
      if (val1 == kFreeCashEnter && m_cashShop) {
        // Enter limits the number to the balance only; the price limit is applied when Buy is
        // pressed.
        ClampFreeCash(g_session.m_freeCashPoint);
        g_windowMgr.SetFocus(nullptr);
      }
      return 0;
    case UM_SHOP_SETMODE:
      // Here the first value is the cash shop flag, while the shop list takes the sell mode first
      // and the cash flag second. It is set before the total text, which depends on it for the
      // currency.
      m_cashShop = val1 != 0;
      if (m_freeCash) {
        if (m_cashShop)
          m_freeCash->Move(FreeCashBoxX() + 1, m_h - 50);
        else
          m_freeCash->Move(-100, -100);
      }
      SetTotalText(TotalText(0));
      Invalidate();
      return 0;
    default:
      return UIDealBasketWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
