// The item-service dialogs: each list keeps with its rows what its answer needs; the material window holds
// the dragged materials until the making request takes them or they go back to the inventory.
#include "ui/windows/items/UIItemServiceWnd.h"

#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kRepairTitle = 812, kRefineTitle = 910, kMakeTitle = 425;
// These texts are appended to an item's name, while the two line messages below take the name as
// an argument.
constexpr int kMakeMsg = 426, kMaterialsMsg = 427, kFailedMsg = 428, kMadeMsg = 429;
constexpr int kFailedLineMsg = 430, kMadeLineMsg = 431;
// The materials a making request may carry: star crumbs and the four elemental stones.
constexpr int32_t kStarCrumb = 1000, kFirstStone = 994, kLastStone = 997;

// The four stone ids are consecutive, so both ends of the range belong to it.
bool IsStone(int32_t id) { return id >= kFirstStone && id <= kLastStone; }

// Places the buttons from the lower right corner, 45 pixels apart. OK keeps its place when there
// is no Cancel.
void AddOkCancel(UIWindow* w, int width, int height, bool cancel) {
  const std::string folder = plat::Cp949("유저인터페이스\\");
  AddBitmapButton(w, folder + "btn_ok", width - 91, height - 24, ID_OK);
  if (cancel) AddBitmapButton(w, folder + "btn_cancel", width - 46, height - 24, ID_CANCEL);
}

// The name of an identified item of the id, refine level 0.
std::string NameOf(int32_t itemId) {
  ItemInfo item;
  item.SetItemId(itemId);
  item.m_isIdentified = 1;
  return item.GetDisplayName();
}

// Builds the value byte by byte, so neither the alignment of p nor the byte order of the machine
// matters. The bytes 01 02 00 00 give 0x0201 = 513.
uint32_t LittleEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The inventory window may be closed, in which case there is nothing to refresh.
void RefreshInventoryWindow() {
  if (UIWindow* inventory = g_windowMgr.FindWindow(WID_ITEM))
    inventory->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
}

}  // namespace

void UIItemServiceListWnd::OnCreate(int w, int h) {
  m_list = new UIListBox();
  m_list->Create(w - 24, h - 55);
  m_list->Move(12, 22);
  m_list->m_backRed = m_list->m_backGreen = m_list->m_backBlue = 240;
  // The list shares its id with the OK button, so a command that carries the list's id is handled
  // as OK.
  m_list->SetId(ID_OK);
  AddChild(m_list);
  AddOkCancel(this, w, h, true);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
}

void UIItemServiceListWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const int bar = DrawTitleBar(0, MsgStr(m_titleMsg));
  DrawBgBitmap(bar, "");
  DrawButtonBar(2);
}

// The list box holds just the names. Each AddEntry stores its own data once per row added, which
// keeps row numbers and stored entries in step.
void UIItemServiceListWnd::AddRowOf(int32_t itemId) {
  m_list->AddRow(NameOf(itemId).c_str());
  m_list->Invalidate();
}

// The shared course of the three lists: rows come in through AddEntry, and closing by a command
// goes through AnswerRow or AnswerNone. Deleting the window is the last step of a branch, so no
// member is used after it.
intptr_t UIItemServiceListWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                       intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_SERVICE_ADDROW:
      AddEntry(val1, val2);
      return 0;
    // The selection lives in the list box, so the keys are passed on to it.
    case UM_KEY_UP:
    case UM_KEY_DOWN:
      return m_list->SendMsg(this, message, val1, val2, val3, val4);
    case UM_COMMAND:
      if (val1 == ID_CANCEL) {
        AnswerNone();
        g_windowMgr.DeleteWindow(GetId());
      } else if (val1 == ID_OK) {
        // With no rows there is nothing to choose, so OK counts as Cancel.
        if (m_list->GetCount() == 0) {
          AnswerNone();
          g_windowMgr.DeleteWindow(GetId());
        } else if (m_list->m_selected >= 0 && m_list->m_selected < m_list->GetCount()) {
          AnswerRow(m_list->m_selected);
          g_windowMgr.DeleteWindow(GetId());
        }
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

UIRepairItemListWnd::UIRepairItemListWnd() : UIItemServiceListWnd(kRepairTitle) {}

// Here val1 is a pointer to kEntrySize bytes. They are copied, so the sender's buffer need not
// outlive the call.
void UIRepairItemListWnd::AddEntry(intptr_t val1, intptr_t) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(val1);
  if (!bytes) return;
  Entry entry;
  std::memcpy(entry.data(), bytes, kEntrySize);
  m_entries.push_back(entry);
  // The item id is in bytes 2 and 3, low byte first: B1 04 gives 0x04B1 = 1201.
  AddRowOf(static_cast<int32_t>(entry[2] | entry[3] << 8));
}

bool UIRepairItemListWnd::AnswerRow(int row) {
  const Entry& chosen = m_entries[static_cast<size_t>(row)];
  // The entry goes back as the server sent it.
  RepairEntry entry;
  // Bytes 0 to 11 are regrouped as three 32-bit values, and byte 12 follows alone. The record is a
  // local variable, so its address is good just for the duration of the call.
  entry.value1 = LittleEndian32(chosen.data());
  entry.value2 = LittleEndian32(chosen.data() + 4);
  entry.value3 = LittleEndian32(chosen.data() + 8);
  entry.value4 = chosen[12];
  SendGameMsg(MM_REQ_01FD, reinterpret_cast<intptr_t>(&entry));
  return true;
}

// -1 takes the place of the record's address when no row was chosen.
void UIRepairItemListWnd::AnswerNone() { SendGameMsg(MM_REQ_01FD, -1); }

UIRefineItemListWnd::UIRefineItemListWnd() : UIItemServiceListWnd(kRefineTitle) {}

// The item id just names the row; val2 is kept because it is what the answer sends back.
void UIRefineItemListWnd::AddEntry(intptr_t val1, intptr_t val2) {
  m_values.push_back(static_cast<int32_t>(val2));
  AddRowOf(static_cast<int32_t>(val1));
}

bool UIRefineItemListWnd::AnswerRow(int row) {
  // The stored value of the row goes out, not the row number or the item id.
  SendGameMsg(MM_REQ_0222, m_values[static_cast<size_t>(row)]);
  return true;
}

void UIRefineItemListWnd::AnswerNone() { SendGameMsg(MM_REQ_0222, -1); }

UIMakeItemListWnd::UIMakeItemListWnd() : UIItemServiceListWnd(kMakeTitle) {}

// The ids are kept because the material window is given the chosen one.
void UIMakeItemListWnd::AddEntry(intptr_t val1, intptr_t) {
  m_itemIds.push_back(static_cast<int32_t>(val1));
  AddRowOf(static_cast<int32_t>(val1));
}

// No request is sent yet. The choice passes to the material window, which sends it on OK or
// Cancel, and that window takes this one's position before SendMsg deletes this one.
bool UIMakeItemListWnd::AnswerRow(int row) {
  if (UIWindow* materials = g_windowMgr.MakeWindow(WID_MAKE_ITEM_MATERIAL)) {
    materials->SendMsg(this, UIMakeItemMaterialWnd::UM_MAKE_SETITEM, m_itemIds[static_cast<size_t>(row)], 0,
                       0, 0);
    materials->Move(GetX(), GetY());
  }
  return true;
}

void UIMakeItemListWnd::AnswerNone() {
  // An empty list closes without a request; Cancel says that nothing is made.
  if (GetList()->GetCount() == 0) return;
  MakeMaterialRecord none;
  // Item id 0 is also what the material window sends on its own Cancel.
  SendGameMsg(MM_REQ_018E, 0, reinterpret_cast<intptr_t>(&none));
}

// Covers a close that came through neither button, where materials would otherwise be lost. OK and
// Cancel empty the slots first, so nothing is given back a second time.
UIMakeItemMaterialWnd::~UIMakeItemMaterialWnd() {
  if (std::any_of(m_slots.begin(), m_slots.end(), [](const ItemInfo& slot) { return slot.m_num > 0; }))
    ReturnSlots();
}

void UIMakeItemMaterialWnd::OnCreate(int w, int h) {
  AddOkCancel(this, w, h, true);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
}

// Slot i covers x from 4 + 32 * i to 34 + 32 * i, both included. Slot 0 ends at 34 and slot 1
// starts at 36, so x = 35 hits neither.
int UIMakeItemMaterialWnd::SlotAt(int x, int y) const {
  if (TakesNoMaterials() || y <= m_h - 56 || y >= m_h - 32) return -1;
  for (int i = 0; i < kSlots; ++i)
    if (x >= 4 + 32 * i && x <= 34 + 32 * i) return i;
  return -1;
}

void UIMakeItemMaterialWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const int bar = DrawTitleBar(0, "");
  DrawBgBitmap(bar, "");
  DrawButtonBar(2);
  if (!TakesNoMaterials()) {
    const CBitmapRes* right = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\btnbar_right2.bmp"));
    const int b = right ? right->GetHeight() : 0;
    for (int i = 0; i < kSlots; ++i) {
      const int x = 8 + 32 * i;
      // The slot background starts at the left edge SlotAt tests, and the icon stands 4 pixels
      // further in: 36 and 40 for slot 1.
      DrawItemSlotBg(x - 4, m_h - b - 32);
      const ItemInfo& slot = m_slots[static_cast<size_t>(i)];
      if (slot.m_num > 0) DrawItemIconSmall(x, m_h - b - 28, slot, slot.m_isIdentified);
    }
  }
  const std::string name = NameOf(m_makeItemId);
  DrawTitleText(16, 2, (name + MsgStr(kMakeMsg)).c_str(), kTitleStripHeight, m_w);
  DrawTextShadow(16, 22, (name + MsgStr(kMaterialsMsg)).c_str(), 0, 0, 0xFFFFFF, 0, 12);
}

// Takes one star crumb or stone per drop into the first empty slot. Crumbs may fill several slots,
// but a second stone is refused while one is held.
void UIMakeItemMaterialWnd::OnDropItem(int, int, const void* dragInfo) {
  const auto* drag = static_cast<const DragRecord*>(dragInfo);
  if (drag && !TakesNoMaterials() && drag->m_dragSource == DRAG_INVENTORY) {
    int target = -1;
    bool hasStone = false;
    for (int i = 0; i < kSlots; ++i) {
      const ItemInfo& slot = m_slots[static_cast<size_t>(i)];
      if (slot.m_num <= 0) {
        // The loop goes on after finding a free slot, because a stone may sit in a later one.
        if (target < 0) target = i;
      } else if (IsStone(slot.GetItemId())) {
        hasStone = true;
      }
    }
    // The item is read from the session by index, and an entry with an empty name gets id 0, which
    // is no material.
    const ItemInfo item = g_session.GetInventoryItem(drag->m_dragIndex);
    const int32_t id = item.m_itemName.empty() ? 0 : item.GetItemId();
    if (target >= 0 && (id == kStarCrumb || IsStone(id)) && !(hasStone && IsStone(id))) {
      ItemInfo one = item;
      // One unit moves: the slot gets a copy with count 1 and the inventory loses 1, so a stack of
      // 5 leaves 4 behind.
      one.m_num = 1;
      m_slots[static_cast<size_t>(target)] = one;
      g_session.DecItem(item.m_itemIndex, 1);
      RefreshInventoryWindow();
      Invalidate();
    }
  }
  // The drag ends whether or not the material was accepted.
  SendGameMsg(MM_CANCEL_DRAG);
}

void UIMakeItemMaterialWnd::OnLBtnDown(int x, int y) {
  const int slot = SlotAt(x, y);
  if (slot >= 0 && m_slots[static_cast<size_t>(slot)].m_num > 0) {
    // The drag identifies the material by name, and the pointer refers to the slot's own string,
    // so it holds just as long as the slot is unchanged. UM_MAKE_TAKEBACK finds its slot by name
    // too.
    SendGameMsg(MM_DRAG_DIALOG_ITEM,
                reinterpret_cast<intptr_t>(m_slots[static_cast<size_t>(slot)].m_itemName.c_str()));
    return;
  }
  UIFrameWnd::OnLBtnDown(x, y);
}

// The record points into the slots' strings, so callers must not clear the slots until this
// returns.
void UIMakeItemMaterialWnd::Send(int32_t itemId) {
  MakeMaterialRecord record;
  for (int i = 0; i < kSlots; ++i) {
    const ItemInfo& slot = m_slots[static_cast<size_t>(i)];
    if (slot.m_num > 0) record.itemIds[i] = slot.m_itemName.c_str();
  }
  SendGameMsg(MM_REQ_018E, itemId, reinterpret_cast<intptr_t>(&record));
}

// Each slot is emptied once its item is back, so a second call adds nothing to the inventory.
void UIMakeItemMaterialWnd::ReturnSlots() {
  for (ItemInfo& slot : m_slots) {
    if (slot.m_num > 0) g_session.AddInventoryItem(slot);
    slot = ItemInfo{};
  }
  RefreshInventoryWindow();
}

intptr_t UIMakeItemMaterialWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                        intptr_t val3, intptr_t val4) {
  switch (message) {
    case UM_MAKE_SETITEM:
      m_makeItemId = static_cast<int32_t>(val1);
      Invalidate();
      return 0;
    // Gives back one slot, searching from the last, so of two slots with the same name the later
    // one is emptied.
    case UM_MAKE_TAKEBACK: {
      const char* name = reinterpret_cast<const char*>(val1);
      if (!name) return 0;
      for (int i = kSlots - 1; i >= 0; --i) {
        ItemInfo& slot = m_slots[static_cast<size_t>(i)];
        // The name may point into the slot itself. It is compared before the slot is cleared and
        // not read again afterwards.
        if (slot.m_num <= 0 || slot.m_itemName != name) continue;
        g_session.AddInventoryItem(slot);
        slot = ItemInfo{};
        RefreshInventoryWindow();
        break;
      }
      Invalidate();
      return 0;
    }
    case UM_COMMAND:
      if (val1 == ID_OK) {
        Send(m_makeItemId);
        // The server took the materials with the request.
        for (ItemInfo& slot : m_slots) slot = ItemInfo{};
        g_windowMgr.DeleteWindow(WID_MAKE_ITEM_MATERIAL);
      } else if (val1 == ID_CANCEL) {
        // Id 0 says that nothing is made. The request goes out while the slots are still filled;
        // then the materials return to the inventory.
        Send(0);
        ReturnSlots();
        g_windowMgr.DeleteWindow(WID_MAKE_ITEM_MATERIAL);
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}

// The result can just be acknowledged, so there is no Cancel button.
void UIMakeItemResultWnd::OnCreate(int w, int h) {
  AddOkCancel(this, w, h, false);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
}

void UIMakeItemResultWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  const int bar = DrawTitleBar(0, "");
  DrawBgBitmap(bar, "");
  DrawButtonBar(2);
  const std::string name = NameOf(m_itemId);
  // The title joins the name and a text, both picked again at each drawing, so a changed result
  // needs no more than Invalidate.
  DrawTitleText(16, 2, (name + MsgStr(m_success ? kMadeMsg : kFailedMsg)).c_str(), kTitleStripHeight, m_w);
  // The second line's text names the item itself.
  const std::string line = FormatMsg(MsgStr(m_success ? kMadeLineMsg : kFailedLineMsg), {name});
  DrawTextShadow(16, 42, line.c_str(), 0, 0, 0xFFFFFF, 0, 12);
}

intptr_t UIMakeItemResultWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2,
                                      intptr_t val3, intptr_t val4) {
  switch (message) {
    case UIMakeItemMaterialWnd::UM_MAKE_SETITEM:
      m_itemId = static_cast<int32_t>(val1);
      // A val2 of zero leaves the flag as it was; it does not reset an earlier success.
      if (val2) m_success = 1;
      Invalidate();
      return 0;
    case UM_COMMAND:
      // The command id is not looked at, so any command closes the window.
      g_windowMgr.DeleteWindow(WID_MAKE_ITEM_RESULT);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
