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

// Shows the part of g_session.m_storageItems that fits the selected tab and turns drags into
// requests. Nothing here changes the stored list itself: a drop or Close only sends a message, and
// UM_REFRESHITEM rebuilds the rows from the session. The count text arrives separately through
// UM_ITEMCOUNT.
constexpr int kNameX = 80, kNameWidth = 180;

}  // namespace

UIItemStoreWnd::UIItemStoreWnd() : UIDealListWnd(WI_ITEMSTORE) {
  m_gripDirection = UIResizeGrip::kBottom;
  m_highlight = false;
  m_nameX = kNameX;
}

void UIItemStoreWnd::OnCreate(int w, int h) {
  AddCaption(MsgStr(169), 70);
  AddGripAndBar(w, h, UIResizeGrip::kBottom);
  m_tabs = UITabCtrl::AddItemTabs(this, kGridY);
  m_close = AddButton("btn_close", w - 61, h - 24, kCloseButton);
}

void UIItemStoreWnd::PlaceControls() {
  if (m_close) m_close->Move(m_w - 61, m_h - 24);
}

void UIItemStoreWnd::Refresh() {
  // The tab picks both the category and its sub-filter, so m_tab must stay a valid index into
  // m_subFilter.
  ListItems(g_session.m_storageItems, [this](const ItemInfo& item) {
    return UIItemWnd::IsListed(m_tab, m_subFilter[m_tab], item.m_itemType);
  });
}

void UIItemStoreWnd::OnDropItem(int, int, const void* dragInfo) {
  const DragRecord* drag = DropFrom(dragInfo, {DRAG_INVENTORY, DRAG_CART});
  if (!drag) return;
  if (drag->m_dragCount == 1) {
    SendMsg(this, UM_DROPITEM, 0, 0, 0, 0);
    return;
  }
  // A larger stack at the session's ammo index that is still in the inventory is refused with a
  // message before any count is asked.
  if (drag->m_dragIndex == g_session.m_ammoIndex && g_session.HasInventoryItem(drag->m_dragIndex)) {
    CancelDrag();
    g_windowMgr.ErrorMsg(MsgStr(657), 0);
    return;
  }
  TakeDrop(this, *drag, ICM_STORAGE);
}

void UIItemStoreWnd::TakeDropped(intptr_t) {
  // The drag's source chooses the request, since inventory and cart items go to the storage by
  // different messages.
  RequestMove({{DRAG_INVENTORY, MM_REQ_STORAGE_PUT}, {DRAG_CART, MM_REQ_0129}});
}

void UIItemStoreWnd::OnLBtnDown(int x, int y) {
  const ItemInfo item = PressedItem(x, y);
  // Index 0 means that no row was pressed, so no drag starts.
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
      // The value is used as a pointer below, so 0 and -1, which stand for no record, must be
      // turned away first.
      if (val1 == 0 || val1 == -1) return 0;
      ApplyRecord(reinterpret_cast<UIWndInfo*>(val1));
      // Set before the refresh, which reads the sub-filter of the current tab.
      m_subFilter[0] = 3, m_subFilter[1] = 3, m_subFilter[2] = 4;
      Invalidate();
      SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
      return 0;
    case UM_COMMAND:
      // Only asks for the closing; the window stays open at this point.
      if (val1 == kCloseButton) SendGameMsg(MM_REQ_STORAGE_CLOSE);
      return 0;
    case UM_TAB_SELECTED:
      // Keeps the tab within the three sub-filters: a value of 5 selects tab 2.
      m_tab = std::clamp(static_cast<int>(val1), 0, 2);
      Invalidate();
      SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
      return 0;
    case UM_ITEMCOUNT: {
      // Two 32-bit numbers take at most 11 characters each, so with the slash and the terminator
      // 24 bytes are enough.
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
