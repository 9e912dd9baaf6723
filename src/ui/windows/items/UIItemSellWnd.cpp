// The basket of a sale to an NPC shop: the chosen items with their prices, the total, Sell and Cancel.
#include "ui/windows/items/UIItemSellWnd.h"

#include "app/MsgFormat.h"
#include "app/MsgStr.h"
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

UIItemSellWnd::UIItemSellWnd() {
  m_barVariant = 1;
  m_gripDirection = UIResizeGrip::kBottom;
}

void UIItemSellWnd::OnCreate(int w, int h) {
  AddCaption(MsgStr(168), 90);
  m_totalLabel = new UIStaticText();
  m_totalLabel->Create(160, 15);
  m_totalLabel->Move(12, h - 21);
  AddChild(m_totalLabel);
  m_totalText = "Total : 0 Tibi";
  m_totalLabel->SetText(m_totalText.c_str(), 0);
  AddGripAndBar(w, h, UIResizeGrip::kBottom);
  m_sell = AddButton("btn_sell", w - 106, h - 24, kBuyButton);
  m_cancel = AddButton("btn_cancel", w - 61, h - 24, kCancelButton);
}

void UIItemSellWnd::PlaceControls() {
  if (m_totalLabel) m_totalLabel->Move(12, m_h - 20);
  if (m_sell) m_sell->Move(m_w - 106, m_h - 24);
  if (m_cancel) m_cancel->Move(m_w - 61, m_h - 24);
}

void UIItemSellWnd::Refresh() {
  m_items.clear();
  m_total = 0;
  for (const ItemInfo& item : g_session.m_sellItems) {
    if (item.m_itemIndex == 0) continue;
    m_items.push_back(item);
    m_total += static_cast<int64_t>(item.m_num) * item.m_realPrice;
  }
  m_totalText = "Total : " + Thousands(m_total) + " Tibi";
  if (m_totalLabel) m_totalLabel->SetText(m_totalText.c_str(), 0);
  Invalidate();
  UpdateScrollBar();
}

void UIItemSellWnd::Close() {
  g_windowMgr.DeleteWindow(WID_ITEM_SHOP);
  g_windowMgr.DeleteWindow(WID_ITEM_SELL);
  SendGameMsg(MM_CLOSE_SHOP_WINDOWS);
  g_session.ClearShopLists();
}

void UIItemSellWnd::OnDropItem(int, int, const void* dragInfo) {
  const auto* drag = static_cast<const DragRecord*>(dragInfo);
  if (!drag || IsTrading() || drag->m_dragSource != DRAG_NPC_SHOP) {
    CancelDrag();
    return;
  }
  if (drag->m_dragCount == 1 || g_windowMgr.m_dragAll) {
    SendMsg(this, UM_DROPITEM, 0, 0, 0, 0);
    return;
  }
  g_windowMgr.ToggleWindow(WID_ITEM_DROP_CNT, 1);
  if (UIWindow* count = g_windowMgr.FindWindow(WID_ITEM_DROP_CNT))
    count->SendMsg(this, UM_SETSTATE, ICM_SELL, 0, 0, 0);
}

void UIItemSellWnd::TakeItem() {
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
  CancelDrag();
}

void UIItemSellWnd::OnLBtnDown(int x, int y) {
  if (y < kGridY) UIFrameWnd::OnLBtnDown(x, y);
  SelectAt(x, y);
  ItemInfo item = GetItemAt(x, y);
  if (item.m_itemName.empty()) {
    item = SelectedItem();
    if (item.m_itemName.empty()) return;
    ShowDetail(item, 1);
  }
  SendGameMsg(MM_DRAG_SELL_ITEM, reinterpret_cast<intptr_t>(item.m_itemName.c_str()), item.m_price,
              item.m_itemIndex);
}

void UIItemSellWnd::OnLBtnDblClk(int x, int y) {
  UIWindow* shop = g_windowMgr.FindWindow(WID_ITEM_SHOP);
  if (!g_windowMgr.m_dragAll || !shop) return;
  OnLBtnDown(x, y);
  shop->OnDropItem(x, y, Drag());
}

std::string UIItemSellWnd::HoverText(const ItemInfo& item) const {
  const std::string name = item.GetDisplayName(), charged = Thousands(item.m_realPrice);
  if (item.m_price == item.m_realPrice)
    return FormatMsg("%s %d %s %s Tibi", {name, item.m_num, MsgStr(588), charged});
  return FormatMsg("%s %d %s %d -> %s Tibi", {name, item.m_num, MsgStr(588), item.m_price, charged});
}

void UIItemSellWnd::DrawRowText(const ItemInfo& item, int row) {
  UIDealListWnd::DrawRowText(item, row);
  const std::string charged = Thousands(item.m_realPrice);
  const std::string price = item.m_price == item.m_realPrice
                                ? FormatMsg(" %s Tibi", {charged})
                                : FormatMsg(" %d -> %s Tibi", {item.m_price, charged});
  DrawTextRight(m_w - 18, 29 + kCell * row, price.c_str(), 0, 0, 12, 0);
}

intptr_t UIItemSellWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == kBuyButton) {
        if (g_session.IsSellListValid()) SendGameMsg(MM_REQ_SELL_ITEMS);
        Close();
      }
      if (val1 == kCancelButton) Close();
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_SETWNDINFO:
      if (val1 != 0 && val1 != -1) ApplyRecord(WI_ITEMSELL, reinterpret_cast<UIWndInfo*>(val1));
      return 0;
    case UM_DROPITEM:
      TakeItem();
      return 0;
    default:
      return UIDealListWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
