// The basket of a sale to an NPC shop: the chosen items with their prices, the total, Sell and Cancel.
#include "ui/windows/items/UIItemSellWnd.h"

#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/items/DragItem.h"
#include "ui/windows/items/UIItemDropCntWnd.h"

UIItemSellWnd::UIItemSellWnd() : UIDealBasketWnd(WI_ITEMSELL) {}

void UIItemSellWnd::OnCreate(int w, int h) { AddBasketControls(w, h, MsgStr(168), 90, "btn_sell"); }

void UIItemSellWnd::Refresh() { ListBasket(g_session.m_sellItems); }

// Sell and Cancel both end here. The session's shop lists are emptied, so anything that still
// needs them has to be done before.
void UIItemSellWnd::Close() {
  CloseDeal(WID_ITEM_SHOP, WID_ITEM_SELL);
  g_session.ClearShopLists();
}

void UIItemSellWnd::OnDropItem(int, int, const void* dragInfo) {
  const DragRecord* drag = DropFrom(dragInfo, {DRAG_NPC_SHOP});
  if (!drag) return;
  // A single item, or the drag-all setting, leaves nothing to ask. Otherwise the count dialog
  // writes the chosen count into the drag record and sends the same UM_DROPITEM later.
  if (drag->m_dragCount == 1 || g_windowMgr.m_dragAll) {
    SendMsg(this, UM_DROPITEM, 0, 0, 0, 0);
    return;
  }
  AskDropCount(this, ICM_SELL);
}

// Moves the count in the drag record from the shop list to the basket. The basket is changed
// first, and the shop list is reduced just when that took effect.
void UIItemSellWnd::TakeDropped(intptr_t) {
  if (const DragRecord* drag = Drag()) {
    const ItemInfo item = ItemFromDrag(*drag);
    if (item.m_num > 0 && g_session.HasShopItem(item.m_itemIndex)) {
      const int32_t before = g_session.GetSellItemNum(item.m_itemIndex);
      g_session.AddSellItem(item);
      // A count the inventory cannot back leaves both lists as they were.
      if (g_session.GetSellItemNum(item.m_itemIndex) != before) {
        g_session.DecShopItem(item);
        RefreshWindow(WID_ITEM_SHOP);
        SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
      }
    }
  }
  // Reached on every path, so a refused item also ends the drag.
  CancelDrag();
}

void UIItemSellWnd::OnLBtnDown(int x, int y) { PressRow(x, y, MM_DRAG_SELL_ITEM, DragBy::kNamePriceIndex); }

void UIItemSellWnd::OnLBtnDblClk(int x, int y) {
  UIWindow* shop = g_windowMgr.FindWindow(WID_ITEM_SHOP);
  if (!g_windowMgr.m_dragAll || !shop) return;
  // The press comes first because it starts the drag whose record is then handed to the shop
  // window, as if the row had been dropped there.
  OnLBtnDown(x, y);
  shop->OnDropItem(x, y, Drag());
}

std::string UIItemSellWnd::HoverText(const ItemInfo& item) const { return CountedHover(item, "Tibi"); }

void UIItemSellWnd::DrawRowText(const ItemInfo& item, int row) { DrawPricedRow(item, row, "Tibi"); }

intptr_t UIItemSellWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                intptr_t val4) {
  if (message != UM_COMMAND) return UIDealBasketWnd::SendMsg(sender, message, val1, val2, val3, val4);
  if (val1 == kBuyButton) {
    // The request must go out before Close clears the lists. An invalid list sends nothing, but
    // the deal closes all the same.
    if (g_session.IsSellListValid()) SendGameMsg(MM_REQ_SELL_ITEMS);
    Close();
  }
  if (val1 == kCancelButton) Close();
  return 0;
}
