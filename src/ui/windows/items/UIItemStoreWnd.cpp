// The account's storage at an NPC: a one-column list on the inventory's three tabs with the count against
// the capacity; items go in and out by drag and drop, and Close asks the server to close it.
#include "ui/windows/items/UIItemStoreWnd.h"

#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/items/DragItem.h"
#include "ui/windows/items/UIItemDropCntWnd.h"
#include "ui/windows/items/UIItemWnd.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kNameX = 80, kNameWidth = 180;

}  // namespace

UIItemStoreWnd::UIItemStoreWnd() {
  m_barVariant = 1;
  m_gripDirection = UIResizeGrip::kBottom;
  m_highlight = false;
  m_nameX = kNameX;
}

void UIItemStoreWnd::OnCreate(int w, int h) {
  AddCaption(MsgStr(169), 70);
  AddGripAndBar(w, h, UIResizeGrip::kBottom);
  m_tabs = new UITabCtrl();
  m_tabs->m_pictureSet = UITabCtrl::kItemTabs;
  m_tabs->m_tabCount = 3;
  m_tabs->Create(20, 82);
  m_tabs->Move(0, kGridY);
  m_tabs->SendMsg(this, UM_SETSTATE, 0, 0, 0, 0);
  AddChild(m_tabs);
  m_close = AddButton("btn_close", w - 61, h - 24, kCloseButton);
}

void UIItemStoreWnd::PlaceControls() {
  if (m_close) m_close->Move(m_w - 61, m_h - 24);
}

void UIItemStoreWnd::Refresh() {
  m_items.clear();
  for (const ItemInfo& item : g_session.m_storageItems)
    if (item.m_itemIndex != 0 && UIItemWnd::IsListed(m_tab, m_subFilter[m_tab], item.m_itemType))
      m_items.push_back(item);
  Invalidate();
  UpdateScrollBar();
}

void UIItemStoreWnd::OnDropItem(int, int, const void* dragInfo) {
  const auto* drag = static_cast<const DragRecord*>(dragInfo);
  if (!drag || IsTrading() || (drag->m_dragSource != DRAG_INVENTORY && drag->m_dragSource != DRAG_CART)) {
    CancelDrag();
    return;
  }
  if (drag->m_dragCount == 1) {
    SendMsg(this, UM_DROPITEM, 0, 0, 0, 0);
    return;
  }
  if (drag->m_dragIndex == g_session.m_ammoIndex && g_session.HasInventoryItem(drag->m_dragIndex)) {
    CancelDrag();
    g_windowMgr.ErrorMsg(MsgStr(657), 0);
    return;
  }
  TakeDrop(this, *drag, ICM_STORAGE);
}

void UIItemStoreWnd::TakeItem() {
  if (const DragRecord* drag = Drag()) {
    if (drag->m_dragSource == DRAG_INVENTORY)
      SendGameMsg(MM_REQ_STORAGE_PUT, drag->m_dragIndex, drag->m_dragCount);
    else if (drag->m_dragSource == DRAG_CART)
      SendGameMsg(MM_REQ_0129, drag->m_dragIndex, drag->m_dragCount);
  }
  CancelDrag();
}

void UIItemStoreWnd::OnLBtnDown(int x, int y) {
  if (y < kGridY) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) SendGameMsg(MM_DRAG_STORAGE_ITEM, item.m_itemIndex, item.m_num);
}

void UIItemStoreWnd::DrawRowText(const ItemInfo& item, int row) {
  DrawItemNameFit(kNameX, 29 + kCell * row, kNameWidth, item, 0, 0, 12);
}

void UIItemStoreWnd::DrawAfterRows() { DrawText(16, m_h - 20, m_countText.c_str(), 0, 0, 12, 0); }

intptr_t UIItemStoreWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                 intptr_t val4) {
  switch (message) {
    case UM_SETWNDINFO:
      if (val1 == 0 || val1 == -1) return 0;
      ApplyRecord(WI_ITEMSTORE, reinterpret_cast<UIWndInfo*>(val1));
      m_subFilter[0] = 3, m_subFilter[1] = 3, m_subFilter[2] = 4;
      Invalidate();
      SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
      return 0;
    case UM_COMMAND:
      if (val1 == kCloseButton) SendGameMsg(MM_REQ_STORAGE_CLOSE);
      return 0;
    case UM_TAB_SELECTED:
      m_tab = std::clamp(static_cast<int>(val1), 0, 2);
      Invalidate();
      SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_DROPITEM:
      TakeItem();
      return 0;
    case UM_ITEMCOUNT: {
      char text[32];
      std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(val1), static_cast<int>(val2));
      m_countText = text;
      Invalidate();
      return 0;
    }
    default:
      return UIDealListWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
