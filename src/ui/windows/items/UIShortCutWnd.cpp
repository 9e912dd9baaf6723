// The shortcut bar: nine slots on three pages holding items and skills, filled by drops, used by click, keys
// and the mouse; the session keeps the slots and mirrors each change to the server.
#include "ui/windows/items/UIShortCutWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/MsgFormat.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "res/BitmapRes.h"
#include "ui/ColorRef.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UISkillDescribeWnd.h"
#include "ui/windows/items/SkillWindows.h"

#include <algorithm>
#include <cstdio>

namespace {

// Slot frames start at x = 4 and repeat every 29 pixels, so column 2 begins at 62. Icons sit one
// pixel further in, at 5 + 29 * 2 = 63 for the same column.
constexpr int kPitch = 29, kFirstX = 4, kIconX = 5, kIconY = 4;
constexpr uint32_t kHoverMark = 0xB4FFB4;
constexpr int32_t kPercentSpSkill = 2039;
constexpr int kUnsealItemType = 18;
constexpr int32_t kWornAsAmmunition = 0x8000;
constexpr int kSetItemInfo = 24;  // the item detail window's message: (item, 0)

// Items a slot takes: usable, ammunition, and equipment that can be worn somewhere.
bool IsSlotItem(const ItemInfo& item) {
  // The session's lookups hand back an item with index 0 when nothing matches, so this test also
  // rejects a stale drag index.
  if (item.m_itemIndex == 0) return false;
  switch (item.m_itemType) {
    case 0:
    case 1:
    case 2:
    case 10:
    case 16:
    case 17:
    case 19:
      return true;
    default:
      return IsBaseEquipType(item.m_itemType) && item.m_wearableLocation != 0;
  }
}

bool IsAmmunitionType(int type) { return type == 10 || type == 16 || type == 17 || type == 19; }

// Usable now: learned and with an SP cost.
bool IsUsableSkill(const SkillInfo& skill) {
  return skill.m_isValid && skill.m_level != 0 && skill.m_spCost != 0;
}

// True while the skill (or every skill) waits out a delay; an expired entry leaves the session's list.
bool IsSkillDelayed(int32_t skillId) { return g_session.IsSkillDelayed(skillId, plat::TimeMs()); }

}  // namespace

// Takes window coordinates. Dividing by the pitch finds the column, then the last test cuts off
// the two-pixel gap after each frame: x = 30 is still column 0, x = 31 and 32 give -1, and x = 33
// starts column 1. The limit of 261 keeps the column at 8 or below, so callers only have to test
// for -1.
int UIShortCutWnd::ColumnAt(int x, int y) {
  if (y < 0 || y > 23 || x < kFirstX || x > 261) return -1;
  const int column = (x - kFirstX) / kPitch;
  return x <= kPitch * column + 30 ? column : -1;
}

// The stored page number may run past the last page; the remainder brings it back into range, so 4
// shows page index 1. Every index into the slots is this page * 9 + column.
int UIShortCutWnd::CurrentPage() const { return g_session.m_shortcutPage % 3; }

void UIShortCutWnd::OnCreate(int width, int) {
  auto* close = new UIBitmapButton();
  close->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_off.bmp"), 0);
  close->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 1);
  close->SetBitmapName(plat::Cp949("유저인터페이스\\basic_interface\\sys_close_on.bmp"), 2);
  // The size is taken from the up picture, so the bitmap names have to be set before Create.
  close->Create(close->GetUpWidth(), close->GetUpHeight());
  close->Move(width - 10, 0);
  close->SetId(ID_CLOSE);
  close->SetToolTip("F12");
  AddChild(close);
  for (ShortcutRecord& slot : m_slots) slot = ShortcutRecord();
  SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
}

// Rebuilds the bar's own copy from the session's records, index for index. A record whose skill or
// item can't be used now leaves its slot blank here while the session's record stays untouched, so
// the slot fills again on a later refresh once the skill or item is back.
void UIShortCutWnd::Refresh() {
  for (int i = 0; i < kSlots; ++i) {
    m_slots[i] = ShortcutRecord();
    const ShortcutRecord& stored = g_session.m_shortcutRecords[i];
    if (stored.m_id == 0) continue;
    if (stored.m_kind == 1) {
      // Any owner's list may hold it: the player's first, then the companions'.
      SkillInfo skill = g_session.GetSkill(stored.m_id);
      if (!skill.m_isValid) skill = g_session.GetHomunSkill(stored.m_id);
      if (!skill.m_isValid) skill = g_session.GetMercSkill(stored.m_id);
      // The SP cost is checked here and not again in UseSlot, so a skill without a cost never
      // reaches use through the bar.
      if (skill.m_isValid && skill.m_level != 0 && skill.m_spCost != 0)
        m_slots[i] = ShortcutRecord{1, skill.m_skillId, stored.m_count};
    } else {
      const ItemInfo item = g_session.GetInventoryItemById(stored.m_id);
      // The slot keeps the item id and not the inventory index; drawing and use look the item up
      // again each time, so they see its current count and place.
      if (item.m_itemIndex != 0 && item.m_isIdentified) m_slots[i] = ShortcutRecord{0, stored.m_id, 0};
    }
  }
  Invalidate();
}

void UIShortCutWnd::StoreInfo() {
  // The record arrives with UM_SETWNDINFO; until then there is nowhere to store the rectangle.
  if (!m_info) return;
  m_info->x = m_x, m_info->y = m_y, m_info->w = m_w, m_info->h = m_h;
}

void UIShortCutWnd::SetShow(int flag) {
  UIFrameWnd::SetShow(flag);
  if (flag) {
    // The slots are read again on showing, so the bar doesn't appear with what it held when it was
    // hidden.
    SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
    Invalidate();
    g_windowMgr.RegisterSnapRect(this);
  } else {
    g_windowMgr.UnregisterSnap(this);
  }
}

void UIShortCutWnd::OnProcess() {
  int x = 0, y = 0;
  GetAbsPos(x, y);
  // The window's origin in screen coordinates is taken off the mouse position, because ColumnAt
  // expects a point relative to the bar. This runs without a mouse event, so the mark also goes
  // out when the pointer has left the window.
  m_hoverColumn = ColumnAt(g_mouse.GetX() - x, g_mouse.GetY() - y);
  // The delay marks follow the clock.
  Invalidate();
}

void UIShortCutWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\shortitem_bg.bmp")), false);
  // The mark is filled before the icons are drawn, so it lies under them instead of covering them.
  if (m_hoverColumn >= 0) FillRect(kIconX + kPitch * m_hoverColumn, 5, 24, 24, kHoverMark);
  const int page = CurrentPage();
  char text[16];
  for (int column = 0; column < kColumns; ++column) {
    const ShortcutRecord& slot = m_slots[page * kColumns + column];
    if (slot.m_id == 0) continue;
    const int x = kIconX + kPitch * column;
    if (slot.m_kind == 1) {
      const SkillInfo skill = GetOwnedSkill(slot.m_id);
      // The slot holds only an id, and the skill may have gone since the last refresh; the column
      // is then left empty until Refresh clears the slot.
      if (!skill.m_isValid) continue;
      CBitmapRes* icon = LoadSkillIcon(skill.m_idName);
      if (IsSkillDelayed(skill.m_skillId)) {
        DrawBitmapGray(x, kIconY, icon, true);
        DrawBitmap(x, kIconY, LoadUIBitmap(plat::Cp949("유저인터페이스\\item\\앙햐샬귭머리핀.bmp")), true);
      } else {
        DrawBitmap(x, kIconY, icon, true);
      }
      // For a skill the count is the level to use it at; zero means no level was chosen and no
      // digits are drawn.
      if (slot.m_count != 0) {
        std::snprintf(text, sizeof text, "%d", slot.m_count);
        // A white outline under the black digits.
        static constexpr int kOutline[4][2] = {{15, 19}, {13, 19}, {14, 20}, {14, 18}};
        for (const auto& o : kOutline) DrawText(x + o[0], o[1], text, 0, 0, 11, ColorRef(255, 255, 255));
        DrawText(x + 14, 19, text, 0, 0, 11, 0);
      }
    } else {
      const ItemInfo item = g_session.GetInventoryItemById(slot.m_id);
      if (item.m_itemIndex != 0) DrawItemIcon(x, kIconY, item, item.m_isIdentified, 0);
    }
  }
  std::snprintf(text, sizeof text, "%d", page + 1);
  DrawText(m_w - 13, m_h - 16, text, 0, 0, 12, 0);
}

// Gives the key name alone for an empty slot, "F3" for column 2 for instance. Skills add name,
// level and SP; items go through a message text with name and count.
std::string UIShortCutWnd::HoverText(int column) const {
  if (column < 0 || column >= kColumns) return std::string();
  char key[4];
  std::snprintf(key, sizeof key, "F%d", column + 1);
  const ShortcutRecord& slot = m_slots[CurrentPage() * kColumns + column];
  if (slot.m_id == 0) return key;
  char text[256];
  if (slot.m_kind == 1) {
    const SkillInfo skill = GetOwnedSkill(slot.m_id);
    const bool percent = slot.m_id == kPercentSpSkill;
    if (slot.m_count > 0) {
      // The amounts are listed by level from 1, so level 3 reads element 2. A level beyond the end
      // of the list shows 0 instead of reading past it.
      const std::vector<int32_t>& amounts = skill.GetSpAmounts();
      const int32_t sp = static_cast<size_t>(slot.m_count) <= amounts.size()
                             ? amounts[static_cast<size_t>(slot.m_count - 1)]
                             : 0;
      std::snprintf(text, sizeof text, percent ? "%s %s Use Lv %d (Sp : %d%%)" : "%s %s Use Lv %d (Sp : %d)",
                    key, skill.GetDisplayName(), slot.m_count, sp);
    } else {
      std::snprintf(text, sizeof text, percent ? "%s %s (Sp : %d%%)" : "%s %s (Sp : %d)", key,
                    skill.GetDisplayName(), skill.m_spCost);
    }
    return text;
  }
  const ItemInfo item = g_session.GetInventoryItemById(slot.m_id);
  return FormatMsg(MsgStr(184), {key, item.GetDisplayName(), item.m_num});
}

void UIShortCutWnd::OnMouseHover(int x, int y) {
  const int column = ColumnAt(x, y);
  if (column != m_hoverColumn) {
    m_hoverColumn = column;
    Invalidate();
  }
  if (column < 0) return;
  // Starts at the column's left edge, 17 pixels above the bar, in window coordinates; GetAbsPos
  // then turns the pair into screen coordinates in place.
  int sx = kPitch * column + kFirstX, sy = -17;
  GetAbsPos(sx, sy);
  if (CMode* mode = g_modeMgr.GetCurMode())
    mode->ShowHelpBalloon(HoverText(column).c_str(), sx, sy, 0xFFFFFFFFu);
}

// Stores the drop in the session first and then rebuilds the slots from there, so Refresh's rules
// decide whether the new entry shows.
void UIShortCutWnd::OnDropItem(int x, int y, const void* dragInfo) {
  const auto* drag = static_cast<const DragRecord*>(dragInfo);
  const int column = ColumnAt(x, y);
  // With column -1 this index is meaningless; it is used only behind the column test below.
  const int index = CurrentPage() * kColumns + column;
  if (drag && column >= 0) {
    switch (drag->m_dragSource) {
      case DRAG_INVENTORY:
      case DRAG_SHORTCUT: {
        const ItemInfo item = g_session.GetInventoryItem(drag->m_dragIndex);
        if (IsSlotItem(item)) {
          g_session.SetShortcutRecord(0, item.GetItemId(), 0, index);
          Refresh();
        }
        break;
      }
      case DRAG_SKILL:
      case DRAG_HOMUN_SKILL:
      case DRAG_MERC_SKILL: {
        const int32_t id = drag->m_dragIndex;
        // The drag source names the list that owns the skill, so the id is looked up there alone,
        // unlike in Refresh, which tries all three.
        const SkillInfo skill = drag->m_dragSource == DRAG_HOMUN_SKILL  ? g_session.GetHomunSkill(id)
                                : drag->m_dragSource == DRAG_MERC_SKILL ? g_session.GetMercSkill(id)
                                                                        : g_session.GetSkill(id);
        if (IsUsableSkill(skill)) {
          g_session.SetShortcutRecord(1, id, static_cast<int16_t>(drag->m_dragSkillLevel), index);
          Refresh();
        }
        break;
      }
      default:
        break;
    }
  }
  // Sent for refused drops and drops between columns too, so that no path through this method
  // leaves the drag running.
  SendSkillGameMsg(MM_CANCEL_DRAG);
}

void UIShortCutWnd::OnLBtnDown(int x, int y) {
  // The border left, right and above the slots belongs to the frame, which gets the press. Inside,
  // a press on a gap or an empty slot does nothing.
  if (x < kFirstX || x >= 265 || y < 4) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  const int column = ColumnAt(x, y);
  if (column < 0) return;
  const ShortcutRecord& slot = m_slots[CurrentPage() * kColumns + column];
  if (slot.m_id == 0) return;
  if (slot.m_kind == 1) {
    const SkillInfo skill = GetOwnedSkill(slot.m_id);
    if (IsUsableSkill(skill))
      SendSkillGameMsg(SkillDragMessage(skill.m_skillId), skill.m_skillId,
                       reinterpret_cast<intptr_t>(skill.m_idName), slot.m_count);
    return;
  }
  const ItemInfo item = g_session.GetInventoryItemById(slot.m_id);
  if (item.m_itemIndex != 0) SendSkillGameMsg(MM_DRAG_SHORTCUT_ITEM, item.m_itemIndex);
}

void UIShortCutWnd::OnLBtnDblClk(int x, int y) {
  const int column = ColumnAt(x, y);
  // Takes the same road as a key press. The visible page is passed along because UseSlot relies on
  // it in battle mode.
  if (column >= 0) SendMsg(this, UM_HOTKEY, column, CurrentPage(), 0, 0);
}

void UIShortCutWnd::OnRBtnDown(int x, int y) {
  if (x < kFirstX || x >= 265 || y < 4) return;
  const int column = ColumnAt(x, y);
  if (column < 0) return;
  const ShortcutRecord& slot = m_slots[CurrentPage() * kColumns + column];
  if (slot.m_id == 0) return;
  if (slot.m_kind == 1) {
    UIWindow* describe = g_windowMgr.MakeWindow(WID_SKILL_DESCRIBE);
    if (!describe) return;
    describe->SendMsg(this, UM_SET_SKILLINFO, slot.m_id, 0, 0, 0);
    // The box goes 24 pixels right of the pointer, so it doesn't open right under it.
    int sx = x + 24, sy = y;
    GetAbsPos(sx, sy);
    describe->Move(sx, sy);
    return;
  }
  const ItemInfo item = g_session.GetInventoryItemById(slot.m_id);
  if (item.m_itemIndex == 0) return;
  // The message carries the address of a local copy, so it is valid only until the call returns.
  if (UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION))
    detail->SendMsg(this, kSetItemInfo, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

// Chooses the request by item type. Equipment is the last case and is asked for only when it is
// identified, has a place to be worn and isn't worn already; otherwise the press has no effect.
void UIShortCutWnd::UseItemSlot(const ItemInfo& item) {
  const int type = item.m_itemType;
  if (type == 0 || type == 1 || type == 2) {
    SendSkillGameMsg(MM_REQ_USE_ITEM, item.m_itemIndex);
  } else if (type == kUnsealItemType) {
    // Opening a sealed box is asked first; nothing while chat, skills and items are prohibited.
    if (g_session.m_mannerValue < 0) return;
    const std::string question = FormatMsg(MsgStr(1226), {item.GetDisplayName()});
    if (g_windowMgr.ErrorMsg(question.c_str(), 2) == ID_YES)
      SendSkillGameMsg(MM_REQ_USE_ITEM, item.m_itemIndex);
  } else if (IsAmmunitionType(type)) {
    // Ammunition is put in its place unless it is there already.
    if (item.m_location != kWornAsAmmunition)
      SendSkillGameMsg(MM_WEAR_EQUIP_ARROW, item.m_itemIndex, item.m_wearableLocation);
  } else if (item.m_wearableLocation != 0 && item.m_location == 0 && item.m_isIdentified) {
    SendSkillGameMsg(MM_REQ_EQUIP_ITEM, item.m_itemIndex, item.m_wearableLocation);
  }
}

void UIShortCutWnd::UseSlot(int column, int page) {
  if (column < 0 || column >= kColumns) return;
  // In battle mode the key itself decides the page, so a slot can be used without being on view.
  // Otherwise the page sent is ignored and the visible one counts. The value from outside is
  // range-checked before it indexes the slots.
  const int shown = g_session.m_isBattleMode ? page : CurrentPage();
  if (shown < 0 || shown > 2) return;
  const ShortcutRecord& slot = m_slots[shown * kColumns + column];
  if (slot.m_id == 0) return;
  if (slot.m_kind == 1) {
    const SkillInfo skill = GetOwnedSkill(slot.m_id);
    if (skill.m_isValid && skill.m_level != 0)
      SendSkillGameMsg(MM_SKILL_FROM_SLOT, reinterpret_cast<intptr_t>(&skill), slot.m_count);
    return;
  }
  const ItemInfo item = g_session.GetInventoryItemById(slot.m_id);
  if (item.m_itemIndex != 0) UseItemSlot(item);
}

intptr_t UIShortCutWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                intptr_t val4) {
  switch (message) {
    case UM_COMMAND:
      if (val1 == ID_CLOSE) g_windowMgr.ToggleWindow(WID_SHORT_CUT, 0);
      return 0;
    case UM_REFRESHITEM:
      Refresh();
      return 0;
    case UM_SETWNDINFO: {
      // Both 0 and -1 stand for no record and must not be used as a pointer. A real record is kept
      // in m_info and written by StoreInfo, so it has to outlive its use here.
      if (val1 == 0 || val1 == -1) return 0;
      m_info = reinterpret_cast<UIWndInfo*>(val1);
      // The shown flag is the window manager's: the default rectangle does not clear it.
      const int32_t shown = m_info->show;
      ApplyWndInfo(WI_SHORTCUT, m_info, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      m_info->show = shown;
      SendMsg(this, UM_REFRESHITEM, 0, 0, 0, 0);
      Move(m_info->x, m_info->y);
      return 0;
    }
    case UM_HOTKEY:
      UseSlot(static_cast<int>(val1), static_cast<int>(val2));
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
