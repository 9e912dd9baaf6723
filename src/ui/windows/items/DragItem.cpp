// The item a drag record carries, as the item windows take it when it is dropped on them.
#include "ui/windows/items/DragItem.h"

#include "app/ModeMgr.h"
#include "game/GameMode.h"
#include "game/RequestRecords.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

// Turns a drag record into an item and sends a drop on its way. A count of exactly 1 reaches the
// destination at once as UM_DROPITEM; every other count goes through the item count dialog first.
ItemInfo ItemFromDrag(const DragRecord& drag) {
  ItemInfo item;
  item.m_itemIndex = drag.m_dragIndex;
  item.m_num = drag.m_dragCount;
  item.m_price = drag.m_dragPrice1;
  item.m_realPrice = drag.m_dragPrice2;
  item.m_itemType = drag.m_dragItemType;
  item.m_isIdentified = drag.m_dragIdentified;
  item.m_refiningLevel = drag.m_dragRefine;
  for (int i = 0; i < 4; ++i) item.m_slot[i] = drag.m_dragCards[i];
  item.m_itemName = drag.m_dragName;
  return item;
}

void TakeDrop(UIWindow* destination, const DragRecord& drag, int countMode) {
  if (drag.m_dragCount == 1) {
    destination->SendMsg(destination, UM_DROPITEM, 0, 0, 0, 0);
    return;
  }
  AskDropCount(destination, countMode);
}

void AskDropCount(UIWindow* destination, int countMode) {
  g_windowMgr.ToggleWindow(WID_ITEM_DROP_CNT, 1);
  // The destination is passed as the sender, which is how the dialog is told whose drop it counts.
  // If the lookup finds no dialog, nothing is sent.
  if (UIWindow* count = g_windowMgr.FindWindow(WID_ITEM_DROP_CNT))
    count->SendMsg(destination, UM_SETSTATE, countMode, 0, 0, 0);
}

const DragRecord* GetGameDrag() {
  const auto* mode = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
  return mode ? &mode->GetDragRecord() : nullptr;
}
