// The item count dialog: how many of a dragged stack are meant; the count goes into the drag record and the
// drop on to the window (or the ground) that asked.
#include "ui/windows/items/UIItemDropCntWnd.h"

#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The chat window's message that gives the focus back to its input line.
constexpr int kChatTakeFocus = 54;

// Each row describes what PassCount does for one ItemCountMode: where the count goes and which
// drags it accepts.
struct ModeRule {
  int destination;         // window id, -1 for the ground drop
  int dropValue;           // val1 of UM_DROPITEM
  bool raiseToOne;         // a count below 1 becomes 1 instead of stopping
  uint32_t acceptedKinds;  // bit per DragSource kind; 0 = any
};

// Kind k sets bit k, so the kinds given must lie between 0 and 31. Kinds 1 and 3, for example,
// give 2 + 8 = 10.
constexpr uint32_t Kinds(std::initializer_list<int> kinds) {
  uint32_t bits = 0;
  for (int k : kinds) bits |= 1u << k;
  return bits;
}

// Indexed directly by m_state, so the rows must stay in the order of ItemCountMode. A new mode
// needs its row here and a wider range check in PassCount. Modes 3 and 4 go to the same window and
// are told apart there by the drop value alone.
const ModeRule kRules[] = {
    {-1, 0, false, 0},                                                    // 0 ground
    {WID_ITEM_PURCHASE, 0, false, 0},                                     // 1
    {WID_ITEM_SELL, 0, false, 0},                                         // 2
    {WID_ITEM_SHOP, 0, false, 0},                                         // 3
    {WID_ITEM_SHOP, 1, false, 0},                                         // 4
    {WID_EXCHANGE, 0, false, 0},                                          // 5
    {WID_ITEM, 0, false, Kinds({DRAG_STORAGE, DRAG_CART, DRAG_MAIL})},    // 6
    {WID_ITEM_STORE, 0, true, Kinds({DRAG_INVENTORY, DRAG_CART})},        // 7
    {WID_MERCHANT_ITEM, 0, true, Kinds({DRAG_INVENTORY, DRAG_STORAGE})},  // 8
    {WID_MERCHANT_SHOP_MAKE, 0, true, Kinds({DRAG_VENDING_CART})},        // 9
    {WID_MERCHANT_MIRROR_ITEM, 0, true, Kinds({DRAG_VENDING_SETUP})},     // 10
    {WID_MERCHANT_ITEM_SHOP, 0, true, Kinds({DRAG_VENDOR_PURCHASE})},     // 11
    {WID_MERCHANT_ITEM_PURCHASE, 0, false, 0},                            // 12
    {WID_MAIL_WRITE, 0, false, 0},                                        // 13
};

// The count of the dragged stack in the list the mode reads its limit from; 0 when it is not there.
int32_t LimitOf(int mode, const DragRecord& drag) {
  const int32_t index = drag.m_dragIndex;
  // PassCount has already applied the accepted kinds of kRules, so a two-way choice below can take
  // the second source for granted.
  switch (mode) {
    case ICM_PURCHASE:
    case ICM_VENDOR_PURCHASE:
      // These baskets are capped at a fixed 10000 rather than by the count of a listed stack.
      return UIItemDropCntWnd::kBasketLimit;
    case ICM_SELL:
      return g_session.GetShopItemNum(index);
    case ICM_SHOP_BUY:
      // This list is searched by item name, while the other lookups go by the drag index.
      return g_session.GetPurchaseItemNumByName(drag.m_dragName);
    case ICM_SHOP_SELL:
      return g_session.GetSellItemNum(index);
    case ICM_EXCHANGE:
    case ICM_MAIL:
      return g_session.GetInventoryItem(index).m_num;
    case ICM_INVENTORY:
      // With storage and cart ruled out, the mail source is left, and its limit is the count in
      // the drag record itself.
      return drag.m_dragSource == DRAG_STORAGE ? g_session.GetStorageItemNum(index)
             : drag.m_dragSource == DRAG_CART  ? g_session.GetCartItemNum(index)
                                               : drag.m_dragCount;
    case ICM_STORAGE:
      return drag.m_dragSource == DRAG_INVENTORY ? g_session.GetInventoryItem(index).m_num
                                                 : g_session.GetCartItemNum(index);
    case ICM_CART:
      return drag.m_dragSource == DRAG_INVENTORY ? g_session.GetInventoryItem(index).m_num
                                                 : g_session.GetStorageItemNum(index);
    case ICM_VENDING_SETUP:
      return g_session.GetMirrorItemNum(index);
    case ICM_VENDING_CART:
      return g_session.GetMyVendingItemNum(index);
    case ICM_VENDOR_SHOP:
      return g_session.GetMerchantPurchaseItemNum(index);
    default:
      // PassCount treats 0 as a refusal. The ground mode does not come this far, as it is settled
      // before the limit is asked for.
      return 0;
  }
}

}  // namespace

// Reads as far as the first character that is not a digit: "12a" gives 12, "-5" gives -5 and "abc"
// gives 0. Values below 1 are left for PassCount to judge.
int32_t UIItemDropCntWnd::ReadCount(const char* text) {
  if (!text) return 0;
  const char* p = text;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t value = 0;
  // The cap is applied at every digit, so value * 10 + 9 stays far inside 64 bits however long the
  // text is. The result then fits 32 bits with either sign.
  for (; *p >= '0' && *p <= '9'; ++p) value = std::min<int64_t>(value * 10 + (*p - '0'), INT32_MAX);
  return static_cast<int32_t>(negative ? -value : value);
}

// Both children must exist before Refill at the end, which writes to them without a check.
void UIItemDropCntWnd::OnCreate(int w, int h) {
  m_edit = new UIEditCtrl();
  m_edit->m_maxLength = kMaxDigits;
  m_edit->SetBackColor(232, 232, 232);
  m_edit->Create(80, 16);
  m_edit->Move(15, 22);
  AddChild(m_edit);
  m_name = new UIStaticText();
  m_name->Create(w - 30, 15);
  m_name->Move(15, 6);
  AddChild(m_name);
  AddBitmapButton(this, std::string(plat::Cp949("유저인터페이스\\")) + "btn_ok", w - 55, h - 32, ID_OK);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
  m_state = ICM_GROUND;
  Refill();
}

// Run at creation and whenever the dialog becomes visible, so text left from an earlier drag is
// replaced.
void UIItemDropCntWnd::Refill() {
  const DragRecord* drag = GetGameDragRecord();
  char count[16];
  // The whole stack is the preset, so OK without typing means all of it. Without a drag record the
  // field shows 0.
  std::snprintf(count, sizeof count, "%d", drag ? drag->m_dragCount : 0);
  m_edit->SetText(count);
  g_windowMgr.SetFocus(m_edit);
  // With the text selected, the first digit typed replaces the preset instead of being added to
  // it.
  m_edit->SelectAll();
  // A temporary item is filled with just the name and the identified flag, which lets
  // GetDisplayName build the label.
  ItemInfo named;
  if (drag) {
    const char* name = GetGameDraggedItemName();
    named.m_itemName = name ? name : "";
    named.m_isIdentified = drag->m_dragIdentified;
  }
  m_name->SetText(drag ? named.GetDisplayName().c_str() : "", 0);
}

void UIItemDropCntWnd::SetShow(int flag) {
  // Showing a dialog that is already visible must not reach Refill, which would overwrite a count
  // being typed.
  if (flag == m_show) return UIFrameWnd::SetShow(flag);
  UIFrameWnd::SetShow(flag);
  if (flag) {
    if (m_edit) Refill();
    Invalidate();
    g_windowMgr.RegisterSnapRect(this);
    return;
  }
  // The focus goes to the chat window just when the count field still holds it; a focus moved
  // elsewhere is left alone.
  if (m_edit && g_windowMgr.GetFocus() == m_edit) {
    if (UIWindow* chat = g_windowMgr.FindWindow(WID_CHAT)) chat->SendMsg(this, kChatTakeFocus, 0, 0, 0, 0);
  }
  g_windowMgr.UnregisterSnap(this);
}

void UIItemDropCntWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, m_w, m_h);
}

// Checks the mode, the drag source and the limit before it changes the record, so a refusal leaves
// the drag count as it was.
bool UIItemDropCntWnd::PassCount(DragRecord& drag, int32_t count) {
  const int mode = m_state;
  if (mode < 0 || mode > ICM_MAIL) return false;
  const ModeRule& rule = kRules[mode];
  // The ground takes its limit from the drag record and refuses a larger count instead of lowering
  // it: 12 out of a stack of 10 drops nothing.
  if (mode == ICM_GROUND) {
    if (count < 1 || count > drag.m_dragCount) return false;
    SendGameMsg(MM_DROP_ITEM_COUNT, count);
    return true;
  }
  // The range test must come before the shift, since shifting a 32-bit value by a negative amount
  // or by 32 and more is undefined.
  if (rule.acceptedKinds &&
      !(drag.m_dragSource >= 0 && drag.m_dragSource < 32 && (rule.acceptedKinds >> drag.m_dragSource) & 1u))
    return false;
  // The dragged item may have left the inventory while the dialog was open, so its index is
  // checked before LimitOf reads the entry.
  if ((mode == ICM_EXCHANGE || mode == ICM_MAIL) && !g_session.HasInventoryItem(drag.m_dragIndex))
    return false;
  const int32_t limit = LimitOf(mode, drag);
  if (limit <= 0) return false;
  // A typed 0 stops most modes, but in storage, cart and the vending modes it becomes 1.
  if (count < 1) {
    if (!rule.raiseToOne) return false;
    count = 1;
  }
  UIWindow* destination = g_windowMgr.FindWindow(rule.destination);
  if (!destination) return false;
  // The count travels in the drag record and not in the message, so it has to be written before
  // the destination is told. With 50 typed and a limit of 30, the record holds 30.
  drag.m_dragCount = std::min(count, limit);
  destination->SendMsg(this, UM_DROPITEM, rule.dropValue, 0, 0, 0);
  return true;
}

void UIItemDropCntWnd::OnOk() {
  DragRecord* drag = GetGameDragRecord();
  // An empty field passes nothing on, yet the drag still ends and the dialog still closes.
  if (drag && m_edit && m_edit->GetTextLen() > 0) PassCount(*drag, ReadCount(m_edit->GetText()));
  // The destination has taken the record by now; the drag ends whatever happened.
  SendCurModeMsg(MM_CANCEL_DRAG);
  g_windowMgr.ToggleWindow(WID_ITEM_DROP_CNT, 0);
}

intptr_t UIItemDropCntWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                   intptr_t val4) {
  switch (message) {
    // The mode has to arrive before OK is pressed; until then the ground mode set by OnCreate
    // applies.
    case UM_SETSTATE:
      m_state = static_cast<int>(val1);
      return 0;
    case UM_COMMAND:
      if (val1 == ID_OK) OnOk();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
