// The cart: its items with the count and weight against their maxima, and the copy of the cart beside the
// vending set-up from which items are put on sale.
#include "ui/windows/items/UIMerchantItemWnd.h"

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

namespace {

// Two lists built on the session's cart data. The cart window shows the cart itself and only asks
// for moves, so its contents change when the session's list does. The mirror window works on a
// separate copy made when it is created, and items dragged back from the vending set-up return to
// that copy without a request from here. Both sort a drop by source in OnDropItem and carry it out
// in TakeDropped.
constexpr int kMaxHeight = 240;

std::string CountedName(const ItemInfo& item) {
  return FormatMsg("%s %d %s", {item.GetDisplayName(), item.m_num, MsgStr(588)});
}

}  // namespace

// ---- The cart window.

UIMerchantItemWnd::UIMerchantItemWnd() : UIDealListWnd(WI_MERCHANTITEM) {
  m_oneColumn = false;
  m_maxHeight = kMaxHeight;
}

void UIMerchantItemWnd::OnCreate(int w, int h) {
  AddCaption(MsgStr(222), 90);
  m_statusLabel = new UIStaticText();
  m_statusLabel->Create(180, 15);
  m_statusLabel->Move(16, h - 19);
  AddChild(m_statusLabel);
  m_close = AddSysButton(this, "close", w - 14, 3, kCloseButton, "Alt+W");
  AddGripAndBar(w, h, UIResizeGrip::kBottomRight);
  // Needs the label made above; without it the text would be built but not shown.
  UpdateStatus();
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIMerchantItemWnd::PlaceControls() {
  if (m_statusLabel) m_statusLabel->Move(16, m_h - 19);
  if (m_close) m_close->Move(m_w - 14, 3);
}

// The figures come from the session's counters, not from the listed items. Refresh does not update
// them, so a change has to be announced with UM_ITEMCOUNT. A text might read "Num: 12/100 Weight:
// 350/8000".
void UIMerchantItemWnd::UpdateStatus() {
  m_status = FormatMsg("Num: %d/%d Weight: %d/%d", {g_session.m_cartCount, g_session.m_cartMaxCount,
                                                    g_session.m_cartWeight, g_session.m_cartMaxWeight});
  if (m_statusLabel) m_statusLabel->SetText(m_status.c_str(), 0);
  Invalidate();
}

void UIMerchantItemWnd::Refresh() { ListItems(g_session.m_cartItems); }

void UIMerchantItemWnd::OnDropItem(int, int, const void* dragInfo) {
  // A dialogue with an NPC keeps the cart closed to drops.
  if (g_windowMgr.FindWindow(WID_SAY_DIALOG) || g_windowMgr.FindWindow(WID_CHOOSE)) {
    CancelDrag();
    return;
  }
  // Drops from sources other than the inventory and the storage give no record and go no further.
  if (const DragRecord* drag = DropFrom(dragInfo, {DRAG_INVENTORY, DRAG_STORAGE}))
    TakeDrop(this, *drag, ICM_CART);
}

// Each source has its own request, as the item leaves a different place. The cart list is not
// changed here.
void UIMerchantItemWnd::TakeDropped(intptr_t) {
  RequestMove({{DRAG_INVENTORY, MM_REQ_MOVE_TO_CART}, {DRAG_STORAGE, MM_REQ_0128}});
}

void UIMerchantItemWnd::OnLBtnDown(int x, int y) {
  const ItemInfo item = PressedItem(x, y);
  // Index 0 means the press hit no item, so no drag starts.
  if (item.m_itemIndex != 0) SendGameMsg(MM_DRAG_CART_ITEM, item.m_itemIndex);
}

std::string UIMerchantItemWnd::HoverText(const ItemInfo& item) const { return CountedName(item); }

intptr_t UIMerchantItemWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                    intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == kCloseButton) g_windowMgr.DeleteWindow(WID_MERCHANT_ITEM);
      return 0;
    case UM_ITEMCOUNT:
      UpdateStatus();
      return 0;
    default:
      return UIDealListWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

// ---- The copy of the cart beside the vending set-up.

UIMerchantMirrorItemWnd::UIMerchantMirrorItemWnd() : UIDealListWnd(WI_MERCHANTMIRRORITEM) {
  m_oneColumn = false;
  m_maxHeight = kMaxHeight;
}

void UIMerchantMirrorItemWnd::OnCreate(int w, int h) {
  AddCaption(MsgStr(232), 150);
  AddGripAndBar(w, h, UIResizeGrip::kBottomRight);
  // Must come before the refresh, which lists m_mirrorItems; otherwise the window would open with
  // whatever that list held before.
  g_session.CopyCartToMirror();
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIMerchantMirrorItemWnd::Refresh() { ListItems(g_session.m_mirrorItems); }

void UIMerchantMirrorItemWnd::OnDropItem(int, int, const void* dragInfo) {
  if (const DragRecord* drag = DropFrom(dragInfo, {DRAG_VENDING_SETUP}))
    TakeDrop(this, *drag, ICM_VENDING_CART);
}

// The item dragged back from the vending set-up.
void UIMerchantMirrorItemWnd::TakeDropped(intptr_t) {
  if (const DragRecord* drag = Drag()) {
    const ItemInfo item = ItemFromDrag(*drag);
    // The source is tested again because the record is read afresh here and not handed over by
    // OnDropItem. The set-up must still hold the item, or adding it to the mirror would create a
    // piece that was never taken out.
    if (drag->m_dragSource == DRAG_VENDING_SETUP && g_session.GetMyVendingItemNum(item.m_itemIndex) != 0) {
      // The same record goes to both calls, one putting the item back in the mirror and the other
      // taking it out of the set-up, so the two lists change together.
      g_session.AddMirrorItem(item);
      g_session.DecMyVendingItem(item);
    }
  }
  // Reached on every path, so a drop that moved nothing still ends the drag.
  CancelDrag();
}

void UIMerchantMirrorItemWnd::OnLBtnDown(int x, int y) {
  const ItemInfo item = PressedItem(x, y);
  // The mirror has its own drag message, so a drag from here is told apart from one out of the
  // real cart.
  if (item.m_itemIndex != 0) SendGameMsg(MM_DRAG_ITEMLIST42_ITEM, item.m_itemIndex);
}

std::string UIMerchantMirrorItemWnd::HoverText(const ItemInfo& item) const { return CountedName(item); }
