// The inventory: the items the character carries on three tabs, used and worn by double click, dragged to
// and from the other windows, collapsed to its title strip and resized by whole cells.
#include "ui/windows/items/UIItemWnd.h"

#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/items/DragItem.h"
#include "ui/windows/items/UIItemDropCntWnd.h"

#include <algorithm>

namespace {

// Lists the session's inventory items that match the current tab and turns clicks and drops on
// them into game requests. The session owns the items: Refresh copies the matching ones into
// m_items, and drawing and hit tests work from that copy. Handlers send UM_REFRESHITEM, UM_RESIZE
// and UM_DROPITEM to the window itself, so outside senders and its own code share one path through
// SendMsg. A drop runs in two steps: OnDropItem sorts it by source, and TakeDrop later sends the
// request from the game's drag record. The full height is kept apart from the current one, so that
// a collapsed window can be restored and saved.
constexpr int kTitleStrip = 17;
constexpr int kLeftStripFromY = 99;  // under the tab strip

bool IsIn(int32_t type, std::initializer_list<int32_t> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

// The types 0 to 19 each belong to one tab, so an item shows up on a single tab. Sub-filter 3 is
// the full set on tabs 0 and 1, and 4 is the one set of tab 2. Some types appear under the full
// set alone: 18 on tab 0 and 15 on tab 1. For example (0, 2, 1) is listed and (0, 0, 1) is not. An
// unknown tab or sub-filter lists nothing.
bool UIItemWnd::IsListed(int tab, int subFilter, int32_t type) {
  switch (tab) {
    case 0:
      if (subFilter == 3) return IsIn(type, {0, 1, 2, 18});
      if (subFilter == 0) return type == 0;
      if (subFilter == 2) return IsIn(type, {1, 2});
      return false;
    case 1:
      if (subFilter == 3) return IsIn(type, {4, 5, 8, 9, 11, 12, 13, 14, 15});
      if (subFilter == 0) return IsIn(type, {5, 8, 9});
      if (subFilter == 1) return IsIn(type, {4, 11, 12, 13, 14});
      return false;
    case 2:
      return subFilter == 4 && IsIn(type, {3, 6, 7, 10, 16, 17, 19});
    default:
      return false;
  }
}

// The range test comes before m_subFilter is indexed, because ApplyRecord takes m_tab from the
// saved record as it stands. A tab outside 0 to 2 gives an empty list.
bool UIItemWnd::IsListed(const ItemInfo& item) const {
  return m_tab >= 0 && m_tab <= 2 && IsListed(m_tab, m_subFilter[m_tab], item.m_itemType);
}

void UIItemWnd::OnCreate(int w, int h) {
  m_grip = new UIResizeGrip();
  m_grip->SetDirection(UIResizeGrip::kBottomRight);
  m_grip->SetBitmapName(plat::Cp949("유저인터페이스\\btn_resize.bmp"));
  m_grip->Create(16, 16);
  m_grip->Move(w - 15, h - 15);
  AddChild(m_grip);
  m_tabs = UITabCtrl::AddItemTabs(this, kTitleStrip);
  m_scrollBar = new UIScrollBar();
  m_scrollBar->Init(w - 15, kTitleStrip, 1, h - kChrome);
  AddChild(m_scrollBar);
  m_buttons[0] = AddSysButton(this, "base", 3, 3, kBaseButton, nullptr);
  m_buttons[1] = AddSysButton(this, "mini", w - 28, 3, kMiniButton, "Ctrl+E");
  m_buttons[2] = AddSysButton(this, "close", w - 14, 3, kCloseButton, "Alt+E");
  m_orgHeight = h;
  // Integer division keeps whole cells only; a remainder narrower than a cell adds no column or
  // row.
  m_columns = (w - kGridX) / kCell;
  m_rows = (h - kChrome) / kCell;
  // Comes last, because the refresh updates the scroll bar and relies on the grid size worked out
  // above.
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

void UIItemWnd::Refresh() {
  m_items.clear();
  // The session's order; walked in place rather than by position, which would walk the list each time.
  for (const ItemInfo& item : g_session.m_inventoryItems) {
    // Index 0 marks an empty record, the same test the mouse handlers use for "no item here".
    if (item.m_itemIndex == 0 || !IsListed(item)) continue;
    m_items.push_back(item);
  }
  Invalidate();
  UpdateScrollBar();
}

// The steps depend on their order. The window first gets its full height, which ResizeInventory
// stores in m_orgHeight, and is only then collapsed if the record says so. Collapsing first would
// leave the strip's height as the full one. The pointer is kept, since StoreInfo writes back into
// the same record.
void UIItemWnd::ApplyRecord(UIWndInfo* record) {
  m_record = record;
  if (!record) return;
  ApplyWndInfo(WI_ITEM, record, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
  SendMsg(this, UM_RESIZE, UIResizeGrip::kBottomRight, record->w, record->orgHeight, 0);
  m_subFilter[2] = 4;
  m_tab = record->curTab;
  m_subFilter[0] = m_subFilter[1] = 3;
  if (m_tabs) m_tabs->SendMsg(this, UM_SETSTATE, m_tab, 0, 0, 0);
  Invalidate();
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
  // A record whose height differs from its full height was saved collapsed, for example h 17 with
  // orgHeight 200. The window is at full height here, so one toggle collapses it.
  if (record->h != record->orgHeight) SendMsg(this, UM_COMMAND, kMiniButton, 0, 0, 0);
  UIWindow::Move(record->x, record->y);
  g_windowMgr.RegisterSnapRect(this);
}

void UIItemWnd::ResizeInventory(int width, int height) {
  if (ResizeGrid(width, height)) {
    Invalidate();
    // Base stays at the left edge, while mini and close keep their distance from the right edge,
    // with the same offsets as in OnCreate.
    const int x[3] = {3, m_w - 28, m_w - 14};
    for (int i = 0; i < 3; ++i)
      if (m_buttons[i]) m_buttons[i]->Move(x[i], 3);
  }
  m_orgHeight = m_h;
  g_windowMgr.RegisterSnapRect(this);
}

void UIItemWnd::StoreInfo() {
  if (!m_record) return;
  StoreWindowRect(*this, m_record);
  // Saved beside the current rectangle; ApplyRecord compares the two heights to see whether the
  // window was collapsed.
  m_record->orgHeight = m_orgHeight;
  m_record->curTab = m_tab;
  m_record->curRadio1 = m_subFilter[0];
  m_record->curRadio2 = m_subFilter[1];
  m_record->curRadio3 = m_subFilter[2];
}

void UIItemWnd::OnDraw() {
  DrawTitleBar(0, MsgStr(106));
  // Collapsed, the window is exactly the title strip, so there is no room for borders, grid or
  // items.
  if (m_h == kTitleStrip) return;
  DrawSideBorders(kLeftStripFromY);
  DrawGridFills();
  DrawButtonBar(0);
  DrawCells();
  if (m_columns > 0) DrawItems();
}

void UIItemWnd::OnLBtnDown(int x, int y) {
  if (y < kTitleStrip) UIFrameWnd::OnLBtnDown(x, y);
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) SendGameMsg(MM_DRAG_INVENTORY_ITEM, item.m_itemIndex, item.m_num);
}

// Picks the request by item type; an item that meets no branch's conditions is ignored without a
// message. The item is the double click handler's own copy, so its index does not change if
// m_items is refilled while the question is open.
void UIItemWnd::UseItem(const ItemInfo& item) {
  const int32_t type = item.m_itemType;
  if (IsIn(type, {0, 1, 2})) {
    SendGameMsg(MM_REQ_USE_ITEM, item.m_itemIndex);
  } else if (type == 18) {
    // Opening a boxed item is asked first, unless the player may use no items at all now.
    if (g_session.m_mannerValue < 0) return;
    const std::string question = FormatMsg(MsgStr(1226), {item.GetDisplayName()});
    if (g_windowMgr.ErrorMsg(question.c_str(), 2) == ID_YES) SendGameMsg(MM_REQ_USE_ITEM, item.m_itemIndex);
  } else if (type == 6) {
    SendGameMsg(MM_REQ_017A, item.m_itemIndex);
  } else if (IsIn(type, {10, 16, 17, 19})) {
    // A location other than 0 means the item is already worn, so no second request goes out.
    if (item.m_location == 0) SendGameMsg(MM_WEAR_EQUIP_ARROW, item.m_itemIndex, item.m_wearableLocation);
  } else if (IsBaseEquipType(type)) {
    // An unidentified item is never sent. A pet accessory passes without the wearable test, so it
    // may have no wearable location or already have a location set.
    const bool wearable = item.m_wearableLocation != 0 && item.m_location == 0;
    if (item.m_isIdentified && (wearable || CSession::IsPetAccessoryId(item.GetItemId())))
      SendGameMsg(MM_REQ_EQUIP_ITEM, item.m_itemIndex, item.m_wearableLocation);
  }
}

void UIItemWnd::OnLBtnDblClk(int x, int y) {
  if (y < kTitleStrip) {
    SendMsg(this, UM_COMMAND, kMiniButton, 0, 0, 0);
    return;
  }
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex != 0) UseItem(item);
}

// The detail window gets a pointer to a local copy, which is valid only during the SendMsg call; a
// receiver that needs the item longer has to copy it.
void UIItemWnd::OnRBtnDown(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  if (UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION))
    detail->SendMsg(this, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

void UIItemWnd::OnMouseHover(int x, int y) {
  const ItemInfo item = GetItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  char name[256];
  item.GetDisplayName(name, sizeof name);
  char text[384];
  FormatMsg(text, sizeof text, MsgStr(183), {name, item.m_num});
  // Rounds the pointer down to its cell, so the balloon stays put while the mouse moves within
  // one. Anywhere in the third column gives kGridX + 2 * kCell. The balloon starts 16 pixels above
  // the cell.
  int sx = kGridX + kCell * ((x - kGridX) / kCell), sy = kGridY + kCell * ((y - kGridY) / kCell) - 16;
  GetAbsPos(sx, sy);
  ShowWindowBalloon(text, sx, sy, CSession::GetItemTextColor(item) & 0xFFFFFFu);
}

void UIItemWnd::OnDropItem(int, int, const void* dragInfo) {
  const auto* drag = static_cast<const DragRecord*>(dragInfo);
  // While an exchange is open, drops are turned away whatever their source.
  if (!drag || g_windowMgr.FindWindow(WID_EXCHANGE)) {
    SendCurModeMsg(MM_CANCEL_DRAG);
    return;
  }
  switch (drag->m_dragSource) {
    case DRAG_EQUIPMENT:
      SendMsg(this, UM_DROPITEM, 0, 0, 0, 0);
      return;
    // The global TakeDrop is named with :: because the member of the same name hides it. It is
    // given the drag and the inventory's count mode, and the move itself is requested by the
    // UM_DROPITEM handler.
    case DRAG_STORAGE:
    case DRAG_CART:
      ::TakeDrop(this, *drag, ICM_INVENTORY);
      return;
    case DRAG_MAKING_DIALOG:
      if (UIWindow* materials = g_windowMgr.FindWindow(WID_MAKE_ITEM_MATERIAL))
        materials->SendMsg(this, kMaterialBack, reinterpret_cast<intptr_t>(drag->m_dragName.c_str()), 0, 0,
                           0);
      SendCurModeMsg(MM_CANCEL_DRAG);
      return;
    case DRAG_MAIL:
      if (UIWindow* inventory = g_windowMgr.FindWindow(WID_ITEM))
        inventory->SendMsg(this, UM_DROPITEM, 0, 0, 0, 0);
      return;
    default:
      SendCurModeMsg(MM_CANCEL_DRAG);
      return;
  }
}

// Reads the game's current drag record, not the pointer OnDropItem was given, since UM_DROPITEM
// carries no item. The drag is cancelled at the end on every path, after the request has taken its
// values, even if there is no record or its source is unknown.
void UIItemWnd::TakeDrop() {
  if (const DragRecord* drag = GetGameDragRecord()) {
    switch (drag->m_dragSource) {
      case DRAG_EQUIPMENT:
        SendGameMsg(MM_REQ_TAKEOFF_EQUIP, drag->m_dragSlot);
        break;
      case DRAG_STORAGE:
        SendGameMsg(MM_REQ_STORAGE_GET, drag->m_dragIndex, drag->m_dragCount);
        break;
      case DRAG_CART:
        SendGameMsg(MM_REQ_MOVE_FROM_CART, drag->m_dragIndex, drag->m_dragCount);
        break;
      case DRAG_MAIL:
        if (UIWindow* mail = g_windowMgr.FindWindow(WID_MAIL_WRITE))
          mail->SendMsg(this, kMailDetach, drag->m_dragIndex, drag->m_dragCount, 0, 0);
        break;
      default:
        break;
    }
  }
  SendCurModeMsg(MM_CANCEL_DRAG);
}

intptr_t UIItemWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                            intptr_t val4) {
  switch (message) {
    case UM_SETWNDINFO:
      // Both 0 and -1 stand for "no record" and must not be used as a pointer.
      if (val1 != 0 && val1 != -1) ApplyRecord(reinterpret_cast<UIWndInfo*>(val1));
      return 0;
    case UM_COMMAND:
      if (val1 == kCloseButton) g_windowMgr.DeleteWindow(WID_ITEM);
      if (val1 == kMiniButton) ToggleCollapsed(this, &m_orgHeight);
      return 0;
    case UM_RESIZE:
      if (val1 == UIResizeGrip::kBottomRight) ResizeInventory(static_cast<int>(val2), static_cast<int>(val3));
      return 0;
    case UM_TAB_SELECTED:
      // Keeps the tab within m_subFilter: 5 becomes 2 and -1 becomes 0.
      m_tab = std::clamp(static_cast<int>(val1), 0, 2);
      Invalidate();
      SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_DROPITEM:
      TakeDrop();
      return 0;
    default:
      return UIItemListWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
