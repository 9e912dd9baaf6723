// Fixture of the game windows: a small item table, the interface pictures the windows draw (each in its own
// colour), the session's items and a recording mode standing for the game mode.
#pragma once

#include "../UIArtFixture.h"
#include "app/MsgStr.h"
#include "app/Services.h"
#include "session/ItemInfo.h"
#include "session/ItemTable.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <array>
#include <string>
#include <vector>

// Colours of the pictures (0xRRGGBB) the pixel checks look for.
namespace wndart {
constexpr uint32_t kCell = 0x304050, kTitle = 0x5060A0, kPotion = 0xD02020, kKnife = 0x20A0D0,
                   kShirt = 0x20C040, kCard = 0xC0C020, kBook = 0x8040C0, kArrow = 0x602010, kEgg = 0xE0E0E0,
                   kBox = 0x40E0C0, kUnknown = 0x101010, kTab = 0x0000A0, kBasewin = 0xE8D8C8,
                   kMini = 0xC8D8E8, kEquipBg = 0xB0B0B0, kInvert = 0xFF8000, kStatBg = 0xA8A8A8,
                   kCollection = 0x9090F0, kCardSlot = 0x00FF00, kNoSlot = 0xFF0000, kBarLeft = 0x505050;
}  // namespace wndart

// The items of the table: id, type, wear mask, name and picture.
struct TableItem {
  // A mask of 0 means the item gets no row in the wear table that SetUp writes, as with the
  // potion, the card and the egg.
  int id, type, mask;
  const char* name;
  const char* res;
  uint32_t color;
};
// The list is built on the first call and shared after that. SetUp writes the tables and pictures
// from it and Item() looks types and masks up in it, so a new row here reaches both.
inline const std::vector<TableItem>& TableItems() {
  static const std::vector<TableItem> items = {
      {501, 0, 0, "Ember_Potion", "ember_potion", wndart::kPotion},
      {1201, 4, 2, "Brier_Knife", "brier_knife", wndart::kKnife},
      {2301, 5, 16, "Fernweave_Shirt", "fernweave_shirt", wndart::kShirt},
      {4001, 6, 0, "Mossling_Card", "mossling_card", wndart::kCard},
      {7001, 3, 0, "Sample_Book", "sample_book", wndart::kBook},
      {1750, 10, 0x8000, "Reed_Arrow", "reed_arrow", wndart::kArrow},
      {9001, 7, 0, "Mossling_Egg", "mossling_egg", wndart::kEgg},
      {12000, 18, 0, "Old_Box", "old_box", wndart::kBox},
  };
  return items;
}

class GameWndTest : public UIArtTest {
 public:
  // The rows are gathered as text, written out as table files and only then loaded. The session is
  // emptied last, so each test starts with no items carried or worn.
  void SetUp() override {
    UIArtTest::SetUp();
    InitMsgStringTable();
    std::string item, res, slots, wear, params;
    for (const TableItem& t : TableItems()) {
      const std::string id = std::to_string(t.id);
      // A row holds the id, then the name and description for an identified item, then those for
      // an unidentified one. 501 gives Ember_Potion first and Unknown_Ember_Potion second.
      item += id + "#" + t.name + "#\r\nThe " + std::string(t.name) + ".\r\nSecond line.#\r\nUnknown_" +
              t.name + "#\r\nNot identified.#\r\n";
      res += id + "#" + t.res + "#\r\n";
      // The mask is written in decimal, so the arrow's 0x8000 becomes "1750#32768#".
      if (t.mask) wear += id + "#" + std::to_string(t.mask) + "#\r\n";
      Picture(std::string("유저인터페이스/item/") + t.res + ".bmp", 24, 24, t.color);
    }
    slots = "1201#3#\r\n2301#1#\r\n";
    params = "1201#17#0#\r\n2301#0#10#\r\n";
    Table("item.txt", item);
    // Both resource tables get the same text, so an item leads to the same picture name through
    // either.
    Table("IdNum2ItemResNameTable.txt", res);
    Table("Num2ItemResNameTable.txt", res);
    Table("itemSlotCountTable.txt", slots);
    Table("itemSlotTable.txt", wear);
    Table("itemParamTable.txt", params);
    Table("CardItemNameTable.txt", "4001#\r\n");
    Table("CardPrefixNameTable.txt", "4001#Lucky#\r\n");
    Table("Num2CardIllustNameTable.txt", "4001#mossling_art#\r\n");
    Table("BookItemNameTable.txt", "7001#\r\n");
    // Must come after the Table() calls above, since it reads the files they write.
    LoadItemTables();
    Picture("유저인터페이스/item/사과.bmp", 24, 24, wndart::kUnknown);
    Picture("유저인터페이스/basic_interface/itemwin_mid.bmp", 32, 32, wndart::kCell);
    for (const char* part : {"left", "mid", "right"})
      Picture(std::string("유저인터페이스/basic_interface/titlebar_") + part + ".bmp", 8, 17, wndart::kTitle);
    // Each tab picture gets its own shade by adding its number to the blue: 0x0000A1, 0x0000A2 and
    // 0x0000A3. A pixel check can so tell which tab is drawn.
    for (int i = 1; i <= 3; ++i)
      Picture("유저인터페이스/basic_interface/tab_itm_0" + std::to_string(i) + ".bmp", 20, 82,
              wndart::kTab + i);
    ConnectWindowRefreshes();
    ClearSession();
    g_windowMgr.SetDefaultWndInfo();
  }
  void TearDown() override {
    ClearSession();
    // The services are global and outlive the test, so they go back to a default-constructed state
    // for the next one.
    g_sessionServices = SessionServices();
    UIArtTest::TearDown();
  }
  void Table(const std::string& name, const std::string& text) { m_dir.Write("data/" + name, text); }
  // Runs at both ends of a test because g_session is shared by all of them.
  static void ClearSession() {
    g_session.ClearInventory();
    g_session.ClearEquippedItems();
    g_session.m_ammoIndex = 0;
    g_session.m_effectState = 0;
  }
  // An item of the table at an inventory index.
  static ItemInfo Item(int id, int index, int count = 1, int identified = 1) {
    ItemInfo item;
    item.SetItemId(id);
    item.m_itemIndex = index;
    item.m_num = count;
    item.m_isIdentified = static_cast<uint8_t>(identified);
    // Type and wear mask come from the table: Item(1201, 2) gets type 4 and mask 2. An id that
    // isn't listed keeps the values ItemInfo starts with.
    for (const TableItem& t : TableItems())
      if (t.id == id) item.m_itemType = t.type, item.m_wearableLocation = t.mask;
    return item;
  }
  // Item() only builds a value; the session learns of it here.
  static void Carry(const ItemInfo& item) { g_session.UpdateInventoryItem(item); }
};
