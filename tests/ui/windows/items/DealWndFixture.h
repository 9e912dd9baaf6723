// Fixture of the shop, basket, storage and cart lists: the dialogue windows' pictures with the item grid's
// cells, borders, check box, tabs and title buttons (each in its own colour), an item table, and the help
// balloon a hover shows.
#pragma once

#include "../DialogWndFixture.h"
#include "app/Mode.h"
#include "game/RequestRecords.h"
#include "gfx/3dDevice.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIResizeGrip.h"
#include "ui/UIScrollBar.h"
#include "ui/windows/items/UIDealListWnd.h"
#include "ui/windows/items/UIItemDropCntWnd.h"

#include <string>
#include <vector>

namespace dealart {
constexpr uint32_t kCell = 0x304050, kBorder = 0x605040, kCheckOn = 0x00C0C0, kCheckOff = 0x006060,
                   kPotion = 0xD02020, kKnife = 0x20A0D0, kShirt = 0x20C040, kArrow = 0x602010,
                   kTab = 0x0000A0;
}  // namespace dealart

class DealWndTest : public DialogWndTest {
 public:
  void SetUp() override {
    DialogWndTest::SetUp();
    // The help balloon keeps inside the screen.
    m_deviceSize[0] = g_3dDevice.m_width, m_deviceSize[1] = g_3dDevice.m_height;
    g_3dDevice.m_width = 640;
    g_3dDevice.m_height = 480;
    using namespace dealart;
    const std::string ui = "유저인터페이스/";
    Picture(ui + "basic_interface/itemwin_mid.bmp", 32, 32, kCell);
    Picture(ui + "basic_interface/itemwin_left.bmp", 20, 8, kBorder);
    Picture(ui + "basic_interface/itemwin_right.bmp", 20, 8, kBorder);
    Picture(ui + "checkbox_1.bmp", 10, 10, kCheckOn);
    Picture(ui + "checkbox_0.bmp", 10, 10, kCheckOff);
    Picture(ui + "basic_interface/sys_close_off.bmp", 11, 11, dialogart::kSysClose);
    Picture(ui + "basic_interface/sys_close_on.bmp", 11, 11, dialogart::kSysClose);
    for (int i = 1; i <= 3; ++i)
      Picture(ui + "basic_interface/tab_itm_0" + std::to_string(i) + ".bmp", 20, 82, kTab + i);
    LoadItems({{501, "Ember_Potion", "ember_potion", kPotion},
               {1201, "Brier_Knife", "brier_knife", kKnife},
               {2301, "Fernweave_Shirt", "fernweave_shirt", kShirt},
               {1750, "Reed_Arrow", "reed_arrow", kArrow}});
    ClearLists();
    g_session.m_money = 0;
    g_windowMgr.m_dragAll = 0;
  }
  void TearDown() override {
    ClearLists();
    g_3dDevice.m_width = m_deviceSize[0], g_3dDevice.m_height = m_deviceSize[1];
    DialogWndTest::TearDown();
  }
  // The session's shop, vendor, storage, cart and inventory lists emptied.
  static void ClearLists() {
    g_session.ClearShopLists();
    g_session.ClearVendorLists();
    g_session.ClearStorageItems();
    g_session.ClearCartItems();
    g_session.ClearMirrorItems();
    g_session.ClearMyShopItems();
    g_session.ClearMyVendingItems();
    g_session.ClearInventory();
  }
  // An item of the table with its type, count and prices.
  static ItemInfo Listed(int id, int index, int type, int count, int price = 0, int realPrice = -1) {
    ItemInfo item = Held(id, index, count);
    item.m_itemType = type;
    item.m_price = price;
    item.m_realPrice = realPrice < 0 ? price : realPrice;
    return item;
  }
  // The help balloon a hover at a point of the window shows: its lines and its screen place.
  struct Balloon {
    std::vector<std::string> lines;
    int x = 0, y = 0;
  };
  Balloon HoverAt(UIWindow* w, int x, int y) {
    Balloon b;
    InMode([&](RecordingMode& mode) {
      w->OnMouseHover(x, y);
      if (UIBalloonText* balloon = mode.GetHelpBalloon()) {
        b.lines = balloon->GetLines();
        b.x = balloon->GetX();
        b.y = balloon->GetY();
      }
    });
    return b;
  }
  // The drag record of a drop onto the window at a point, as the mode hands it on.
  Sent DropOn(UIWindow* w, int source, int count, int type = 0, int index = 3) {
    DragRecord drag;
    drag.m_dragSource = source;
    drag.m_dragCount = count;
    drag.m_dragItemType = type;
    drag.m_dragIndex = index;
    return InMode([&](RecordingMode&) { w->OnDropItem(50, 30, &drag); });
  }
  // The count dialog's mode while it is shown, -1 while it is hidden.
  static int CountMode() {
    UIWindow* count = g_windowMgr.FindWindow(WID_ITEM_DROP_CNT);
    return count && count->GetShow() ? count->GetState() : -1;
  }
  static void HideCount() {
    if (UIWindow* count = g_windowMgr.FindWindow(WID_ITEM_DROP_CNT)) count->SetShow(0);
  }
  // Whether the window's row shows its selection mark.
  static bool Marked(UIWindow* w, int row) {
    Draw(w);
    return Count(w, dialogart::kChipSelected, 72, 19 + 32 * row, 263, 47 + 32 * row) > 100;
  }

 private:
  decltype(g_3dDevice.m_width) m_deviceSize[2] = {};
};
