// The equipment window: the ten worn slots and the ammunition around a picture of the character; window 10
// shows the player's own (worn by drop, taken off by double click), window 146 another player's.
#include "ui/windows/general/UIEquipWnd.h"

#include "app/Mouse.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "net/LoginRecords.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/UICharPreview.h"

#include <cstdio>
#include <string>

namespace {

// Shows the worn equipment from the session and turns pointer actions into game messages, without
// changing the equipment itself. SlotAt maps a point to a slot number and SlotItem maps that to an
// item; hover, drag, double click and right click all go through this pair. m_viewing, set by the
// constructor, selects whose items and look are read and blocks the actions that would change
// them. UM_REFRESH brings the check box, the buttons and the drawing back in line with the
// session.
constexpr int kTitleStrip = 17;
constexpr int kHidden = 230;  // how far a button that does not apply is pushed down

// A place is identified by its slot field, not by its index in kSlots: the first entry is slot 8
// and the sixth is slot 9. In the right column a name starts at 172 and gets 70 pixels, ending at
// 242, before the icon at 251.
struct SlotPlace {
  int slot;
  int x0, x1, y0, y1;  // pointer area, inclusive
  int iconX, iconY, nameX, nameY;
};

// The ten worn slots; the ammunition's place depends on the width.
constexpr SlotPlace kSlots[10] = {
    {8, 6, 29, 17, 40, 6, 18, 33, 25},         {0, 6, 29, 43, 66, 6, 44, 33, 51},
    {1, 6, 29, 69, 92, 6, 70, 33, 77},         {2, 6, 29, 95, 118, 6, 96, 33, 103},
    {3, 6, 29, 121, 144, 6, 122, 33, 129},     {9, 251, 274, 17, 40, 251, 18, 172, 25},
    {4, 251, 274, 43, 66, 251, 44, 172, 51},   {5, 251, 274, 69, 92, 251, 70, 172, 77},
    {6, 251, 274, 95, 118, 251, 96, 172, 103}, {7, 251, 274, 121, 144, 251, 122, 172, 129},
};

// Option-word states a release button takes off.
constexpr uint32_t kFalcon = 0x10, kMount = 0x20, kVeskGear = 0x400000;
// Five bits form one group, and having any of them set counts as the state.
constexpr uint32_t kDragon = 0x80000 | 0x800000 | 0x1000000 | 0x2000000 | 0x4000000;

// Items of these types are worn through MM_WEAR_EQUIP_ARROW when dropped, not through the ordinary
// equip request.
bool IsAmmunitionType(int32_t type) { return type == 10 || type == 16 || type == 17 || type == 19; }

// The release tooltip's message for the first state that applies, 0 for none.
int ReleaseText(uint32_t option) {
  // The order must match Release(), so that the tooltip names the state the click will take off.
  // With both a cart and a falcon, the text is 223 and the cart's request is sent.
  if (HasCartOption(option)) return 223;
  if (option & kFalcon) return 441;
  if (option & kMount) return 442;
  if (option & kDragon) return 1463;
  if (option & kVeskGear) return 1464;
  return 0;
}

// The look drawn in the window: the player's, or the viewed player's.
CharacterInfo LookRecord(bool viewing, int* sex) {
  CharacterInfo c;
  const CSession& s = g_session;
  if (viewing) {
    const CSession::ViewedLook& v = s.m_viewedLook;
    c.job = static_cast<uint16_t>(v.job);
    c.hairStyle = static_cast<uint16_t>(v.head);
    // The accessory order has to match the session fields used in the other branch: index 0 pairs
    // with m_headBottom, 1 with m_headTop and 2 with m_headMid.
    c.headgear1 = static_cast<uint16_t>(v.accessory[0]);
    c.headgear2 = static_cast<uint16_t>(v.accessory[1]);
    c.headgear3 = static_cast<uint16_t>(v.accessory[2]);
    c.hairColor = static_cast<uint16_t>(v.hairColor);
    c.bodyColor = static_cast<uint16_t>(v.clothesColor);
    *sex = v.sex & 1;
  } else {
    c.job = static_cast<uint16_t>(s.GetSpriteJob());
    c.hairStyle = static_cast<uint16_t>(s.m_hairStyle);
    c.headgear1 = static_cast<uint16_t>(s.m_headBottom);
    c.headgear2 = static_cast<uint16_t>(s.m_headTop);
    c.headgear3 = static_cast<uint16_t>(s.m_headMid);
    c.hairColor = static_cast<uint16_t>(s.m_hairPalette);
    c.bodyColor = static_cast<uint16_t>(s.m_bodyPalette);
    *sex = s.GetSex();
  }
  return c;
}

}  // namespace

UIEquipWnd::UIEquipWnd(int viewing) : m_viewing(viewing ? 1 : 0), m_animStart(plat::TimeMs()) {}

void UIEquipWnd::OnCreate(int w, int h) {
  // The player's own window is 20 pixels taller to hold the check box. Later positions subtract
  // m_extraHeight, so the rest of the layout stays where it would be without that row.
  m_extraHeight = m_viewing ? 0 : 20;
  // Comes before the controls are placed, because the check box is positioned from the new m_h.
  Resize(w, h + m_extraHeight);
  if (!m_viewing) {
    m_public = new UICheckBox();
    m_public->Create(80, 12);
    m_public->Move(10, m_h - 15);
    m_public->SetBitmapsAndCaption(plat::Cp949("유저인터페이스\\checkbox_1.bmp"),
                                   plat::Cp949("유저인터페이스\\checkbox_0.bmp"), MsgStr(1362));
    m_public->SetCheck(g_session.m_equipViewSwitch ? 1 : 0);
    AddChild(m_public);
  }
  AddSysButton(this, "base", 3, 3, kBase, nullptr);
  AddSysButton(this, "mini", 252, 3, kLayout, m_viewing ? nullptr : "Ctrl+Q");
  AddSysButton(this, "close", 266, 3, kClose, m_viewing ? nullptr : "Alt+Q");
  if (!m_viewing) {
    // Both buttons start at (0, 0) and get their real position from PlaceButtons, which needs the
    // two of them to exist.
    m_release = AddOnePictureButton(this, plat::Cp949("유저인터페이스\\basic_interface\\btn_off.bmp"), 0, 0,
                                    kRelease);
    m_cart = AddOffOnButton(this, "btn_items", 0, 0, kCart, nullptr);
    PlaceButtons();
  }
  // Taken after the resize, so the height that collapsing returns to includes the check box row.
  m_fullHeight = m_h;
}

void UIEquipWnd::PlaceButtons() {
  // The viewing window has neither button, yet UM_REFRESH calls this for it too.
  if (!m_release || !m_cart) return;
  const uint32_t option = g_session.m_effectState;
  const int releaseText = ReleaseText(option);
  const bool cart = HasCartOption(option);
  // A button that does not apply stays a child and is moved out of sight. With m_h at 202 and 20
  // extra, the release button sits at y 142 when shown and at 372, below the window, when not.
  m_release->Move(m_w / 2 - 18, m_h - m_extraHeight - 40 + (releaseText ? 0 : kHidden));
  m_release->SetToolTip(releaseText ? MsgStr(releaseText) : "");
  m_cart->Move(m_w / 2 - 14, m_h - m_extraHeight - 60 + (cart ? 0 : kHidden));
  m_cart->SetToolTip(cart ? MsgStr(237) : "");
}

void UIEquipWnd::StoreInfo() {
  // A viewing window refuses its record in SendMsg, so its place is not saved.
  if (!m_record) return;
  StoreWindowRect(*this, m_record);
  // Keeping the full height beside the current one lets the next opening see that the window was
  // collapsed.
  m_record->orgHeight = m_fullHeight;
}

// Gives -1 where no slot lies. The point (10, 50) falls in 6 to 29 by 43 to 66 and gives slot 0.
int UIEquipWnd::SlotAt(int x, int y) const {
  int found = -1;
  for (const SlotPlace& s : kSlots)
    if (x >= s.x0 && x <= s.x1 && y >= s.y0 && y <= s.y1) {
      found = s.slot;
      break;
    }
  // The ammunition's area is tested last and wins where the two overlap.
  if (x >= m_w / 2 - 24 && x <= m_w / 2 - 2 && y >= 45 && y <= 67) found = kAmmoSlot;
  return found;
}

ItemInfo UIEquipWnd::SlotItem(int slot) const {
  // A missing slot becomes an empty item, so callers need only test the name.
  if (slot < 0) return ItemInfo();
  // The viewed player's ammunition is reported as empty.
  if (m_viewing) return slot == kAmmoSlot ? ItemInfo() : g_session.GetViewedEquipItem(slot);
  return g_session.GetEquipSlotItem(slot);
}

void UIEquipWnd::OnProcess() {
  // Where the item dragged from the inventory would go, while the pointer is over the window.
  int32_t slots[3] = {-1, -1, -1};
  const DragRecord* drag = GetGameDragRecord();
  int x = 0, y = 0;
  GetAbsPos(x, y);
  const int mx = g_mouse.GetX() - x, my = g_mouse.GetY() - y;
  // When any part fails, the slots stay at -1 and the loop below clears an earlier highlight.
  if (!m_viewing && drag && drag->m_dragSource == DRAG_INVENTORY && mx >= 0 && my >= 0 && mx < m_w &&
      my < m_h)
    CSession::GetSlotsFromLocation(g_session.GetInventoryItem(drag->m_dragIndex).m_wearableLocation, slots);
  bool changed = false;
  for (int i = 0; i < 3; ++i) {
    // The comparison has to come before the copy, and an earlier difference is kept while the
    // remaining entries are still copied.
    changed = changed || slots[i] != m_highlight[i];
    m_highlight[i] = slots[i];
  }
  if (changed) Invalidate();
}

void UIEquipWnd::DrawSlots() {
  CBitmapRes* invert = LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\item_invert.bmp"));
  for (int slot : m_highlight) {
    // Unused entries are -1, and numbers above 9 have no row to highlight.
    if (slot < 0 || slot > 9) continue;
    const bool left = slot == 8 || slot <= 3;
    // Slots 0 to 3 and 4 to 7 share four rows through the remainder: slots 2 and 6 both give 51 +
    // 26 * 2 = 103. Slots 8 and 9 would fall on those rows too, so they get the top row by name.
    DrawBitmap(left ? 4 : 248, (slot == 8 || slot == 9) ? 25 : 51 + 26 * (slot % 4), invert, true);
  }
  for (const SlotPlace& s : kSlots) {
    const ItemInfo item = SlotItem(s.slot);
    // An empty name marks an empty slot; a worn slot is drawn only for a count of exactly one.
    if (item.m_itemName.empty() || item.m_num != 1) continue;
    DrawItemIconSmall(s.iconX, s.iconY, item, 0);
    DrawItemNameFit(s.nameX, s.nameY, 70, item, 0, 0, 12);
  }
}

void UIEquipWnd::DrawCharacter() {
  int sex = 0;
  CharacterInfo look = LookRecord(m_viewing != 0, &sex);
  CharSlotView view;
  view.Fill(look, sex, true);
  view.x = m_w / 2 + 1;
  view.y = m_h - m_extraHeight - 18;
  const int raise = (look.headgear2 == 181 || look.headgear2 == 197) ? 7 : 0;
  // The animation runs on the time since the window was constructed.
  DrawCharPreview(*this, view, plat::TimeMs() - m_animStart, raise);
}

void UIEquipWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\titlebar_fix.bmp")), false);
  char title[128];
  if (m_viewing)
    FormatMsg(title, sizeof title, MsgStr(1361), {g_session.m_viewedLook.name});
  else
    FormatMsg(title, sizeof title, MsgStr(104), {});
  DrawTitleText(16, 3, title, kTitleStripHeight, m_w);
  // A collapsed window is exactly as high as its title strip, so the body is left out.
  if (m_h == kTitleStrip) return;
  DrawBitmap(0, kTitleStrip,
             LoadUIBitmap(plat::Cp949(m_viewing ? "유저인터페이스\\basic_interface\\equipwin_bg.bmp"
                                                : "유저인터페이스\\basic_interface\\equipwin_bg2.bmp")),
             false);
  DrawSlots();
  DrawCharacter();
  if (!m_viewing) {
    const ItemInfo ammo = g_session.GetEquipSlotItem(kAmmoSlot);
    // Unlike the ten slots, ammunition is drawn whatever its count, since it comes in stacks.
    if (!ammo.m_itemName.empty()) {
      DrawItemIconSmall(m_w / 2 - 25, 44, ammo, 0);
      DrawItemName(m_w / 2 - 25, 68, ammo, 0, 0, 12, 0);
    }
  }
}

void UIEquipWnd::OnLBtnDown(int x, int y) {
  if (y < kTitleStrip) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  if (m_viewing) return;
  const ItemInfo item = SlotItem(SlotAt(x, y));
  // Sends the item's location and not the slot pressed, so an item covering several slots is named
  // the same way from each.
  if (!item.m_itemName.empty() && item.m_num > 0) SendGameMsg(MM_DRAG_EQUIP_ITEM, item.m_location);
}

void UIEquipWnd::OnLBtnDblClk(int x, int y) {
  if (y < kTitleStrip) {
    // Uses the same command as the title's layout button, and works for a viewed player as well.
    SendMsg(this, UM_COMMAND, kLayout, 0, 0, 0);
    return;
  }
  if (m_viewing) return;
  const ItemInfo item = SlotItem(SlotAt(x, y));
  if (item.m_itemName.empty() || item.m_num <= 0) return;
  int32_t slots[3];
  CSession::GetSlotsFromLocation(item.m_location, slots);
  // An item may occupy up to three slots; the request names the first.
  SendGameMsg(MM_REQ_TAKEOFF_EQUIP, slots[0]);
}

void UIEquipWnd::OnRBtnDown(int x, int y) {
  const ItemInfo item = SlotItem(SlotAt(x, y));
  if (item.m_itemName.empty()) return;
  // The address is that of a local item, valid only until SendMsg returns. A viewed player's items
  // can be opened this way too.
  if (UIWindow* detail = g_windowMgr.MakeWindow(WID_ITEM_COLLECTION))
    detail->SendMsg(this, UM_SET_ITEMINFO, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

void UIEquipWnd::OnMouseMove(int x, int y) {
  UIFrameWnd::OnMouseMove(x, y);
  OnMouseHover(x, y);
}

void UIEquipWnd::OnMouseHover(int x, int y) {
  const ItemInfo item = SlotItem(SlotAt(x, y));
  if (item.m_itemName.empty()) return;
  char name[256];
  item.GetDisplayName(name, sizeof name);
  char text[384];
  if (item.m_num > 1)
    FormatMsg(text, sizeof text, MsgStr(183), {name, item.m_num});
  else
    FormatMsg(text, sizeof text, "%s", {name});
  // The balloon lines up with the third of the window the pointer is in. At a width of 280, x
  // below 93 gives 6, x from 186 gives 251, and the middle gives 120.
  int bx = x < m_w / 3 ? 6 : (x >= 2 * m_w / 3 ? 251 : m_w / 2 - 20);
  // The limits follow the rows of kSlots, and each result is the row's top less 20: the second row
  // starts at 43 and gives 23.
  int by = y < 41 ? -3 : y < 67 ? 23 : y < 93 ? 49 : y < 119 ? 75 : 101;
  // Turns the window position into a screen position in place, as the balloon call needs.
  GetAbsPos(bx, by);
  ShowWindowBalloon(text, bx, by, CSession::GetItemTextColor(item) & 0xFFFFFFu);
}

void UIEquipWnd::OnDropItem(int, int, const void* dragInfo) {
  const auto* drag = static_cast<const DragRecord*>(dragInfo);
  // Nothing is worn while the exchange window is open.
  if (!m_viewing && drag && drag->m_dragSource == DRAG_INVENTORY && !g_windowMgr.FindWindow(WID_EXCHANGE)) {
    const ItemInfo item = g_session.GetInventoryItem(drag->m_dragIndex);
    if (!item.m_itemName.empty()) {
      // Ammunition is tested first and skips the checks below; other items must have a place to be
      // worn, not be worn already and be identified.
      if (IsAmmunitionType(item.m_itemType))
        SendGameMsg(MM_WEAR_EQUIP_ARROW, drag->m_dragIndex, item.m_wearableLocation);
      else if (item.m_wearableLocation != 0 && item.m_location == 0 && item.m_isIdentified)
        SendGameMsg(MM_REQ_EQUIP_ITEM, drag->m_dragIndex, item.m_wearableLocation);
    }
  }
  // Every drop ends the drag here, also on the viewing window, which takes nothing.
  SendCurModeMsg(MM_CANCEL_DRAG);
}

void UIEquipWnd::Release() {
  // An open shop window of the player's own blocks the release, with a notice in the chat.
  if (g_windowMgr.FindWindow(WID_MERCHANT_ITEM_MY_SHOP)) {
    ShowChatNotice(MsgStr(525), 0x000000FF);
    return;
  }
  const uint32_t option = g_session.m_effectState;
  // One click sends at most one request, for the first state that applies; further states need
  // further clicks.
  if (HasCartOption(option))
    SendGameMsg(MM_REQ_012A);
  else if (option & kFalcon)
    SendGameMsg(MM_REQ_012A_B);
  else if (option & (kMount | kDragon | kVeskGear))
    SendGameMsg(MM_REQ_012A_C);
  PlaceButtons();
  Invalidate();
}

intptr_t UIEquipWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                             intptr_t val4) {
  switch (message) {
    case UM_SETWNDINFO:
      // Both 0 and -1 stand for no record.
      if (val1 == 0 || val1 == -1 || m_viewing) return 0;
      m_record = reinterpret_cast<UIWndInfo*>(val1);
      ApplyWndInfo(WI_EQUIP, m_record, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      // The window was created at full height, so one toggle collapses it when the record's height
      // differs from its full height.
      if (m_record->h != m_record->orgHeight) SendMsg(this, UM_COMMAND, kLayout, 0, 0, 0);
      UIWindow::Move(m_record->x, m_record->y);
      g_windowMgr.RegisterSnapRect(this);
      return 0;
    case UM_REFRESH:
      // The viewing window has no check box.
      if (m_public) {
        m_public->SetState(g_session.m_equipViewSwitch ? 1 : 0);
        m_public->Invalidate();
      }
      PlaceButtons();
      Invalidate();
      return 0;
    case UM_COMMAND:
      switch (val1) {
        case kClose:
          g_windowMgr.DeleteWindow(m_viewing ? WID_EQUIP_SECOND : WID_EQUIP);
          break;
        case kLayout:
          ToggleCollapsed(this, &m_fullHeight);
          break;
        case kPublic:
          // Only the request goes out here; the session's switch is not written, and the box takes
          // its state from the session again on UM_REFRESH.
          if (!m_viewing) SendGameMsg(MM_REQ_02D8, val2);
          break;
        case kRelease:
          if (!m_viewing) Release();
          break;
        case kCart:
          // Works as a toggle: closing an open cart window ends the condition, and otherwise one
          // is opened if the character has a cart.
          if (!m_viewing && !g_windowMgr.DeleteWindow(WID_MERCHANT_ITEM) &&
              HasCartOption(g_session.m_effectState))
            g_windowMgr.MakeWindow(WID_MERCHANT_ITEM);
          break;
        default:
          break;
      }
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
