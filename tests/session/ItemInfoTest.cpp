// Tests of the item record, its display name, colours and pictures.
#include "DataFolder.h"
#include "app/ClientInfo.h"
#include "platform/CodePage.h"
#include "session/ItemInfo.h"
#include "session/ItemTable.h"
#include "session/Session.h"
#include "session/SessionServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how an item record classifies its id, builds its display name and chooses its colours and
// picture paths. Item makes a record from id, type and identified flag; the plain tests need
// nothing more. ItemNameTest first writes small table files and loads them into the global item
// tables, from which the names and paths are then looked up. Crafter names come from a callback in
// the session services, and the word order follows g_serviceType, so TearDown resets both.
ItemInfo Item(int id, int type = 5, bool identified = true) {
  ItemInfo item;
  item.SetItemId(id);
  item.m_itemType = type;
  item.m_isIdentified = identified ? 1 : 0;
  return item;
}

TEST(ItemInfoTest, IdTestsAndTypeFromId) {
  ItemInfo empty;
  EXPECT_EQ(empty.GetItemId(), 0);
  EXPECT_FALSE(empty.IsPetItem());

  // The ids sit on both sides of each border. For example 500 and 700 give type 6 while 501 and
  // 699 give 0, and pet items run from 9000 to 10999 with both ends included. A negative id falls
  // into type 6 as well.
  struct Case {
    int id, type;
    bool pet;
  } cases[] = {{500, 6, false},  {501, 0, false},  {699, 0, false},  {700, 6, false},   {1100, 6, false},
               {1101, 5, false}, {3000, 6, false}, {5000, 6, false}, {5001, 4, false},  {6000, 6, false},
               {8999, 6, false}, {9000, 6, true},  {10999, 6, true}, {11000, 6, false}, {-7, 6, false}};
  for (const Case& c : cases) {
    ItemInfo item = Item(c.id, 0);
    EXPECT_EQ(item.SetTypeFromItemId(), c.type) << c.id;
    EXPECT_EQ(item.IsPetItem(), c.pet) << c.id;
  }
  // The stored name is the id in decimal, sign included.
  EXPECT_EQ(Item(-7).m_itemName, "-7");
  EXPECT_TRUE(Item(1000).IsId1000Or994To997());
  EXPECT_TRUE(Item(994).IsIdIn994To997());
  EXPECT_FALSE(Item(998).IsId1000Or994To997());
  EXPECT_TRUE(Item(599).IsIdBetween500And600());
  EXPECT_FALSE(Item(600).IsIdBetween500And600());
}

TEST(ItemInfoTest, CopiesCompareEqualIncludingTrailingFields) {
  ItemInfo a = Item(1201);
  a.m_bindKind = 2;
  a.m_extraValue = 0xDEADBEEF;
  a.m_slot[3] = 9;
  ItemInfo b;
  b = a;
  EXPECT_EQ(a, b);
  // Only this field differs now, so the comparison has to reach the fields at the end of the
  // record.
  b.m_extraValue = 1;
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.IsEquipType());
  EXPECT_FALSE(Item(1, 3).IsEquipType());
}

// A small item database: a weapon with 3 slots, prefix and postfix cards.
class ItemNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_serviceType = 1;
    // A full record is id and name, description, unidentified name, unidentified description, each
    // closed by "#". The second record has one marker line in place of the last two parts. Files
    // and service type must be set before LoadItemTables.
    m_data.Write("item.txt",
                 "1201#Brier_Knife#\r\nA knife.#\r\nUnknown_Blade#\r\nUnidentified.#\r\n"
                 "501#Ember_Potion#\r\nHeals.#\r\nidenitfied equal unidentified#\r\n");
    m_data.Write("itemSlotCountTable.txt", "1201#3#\r\n");
    m_data.Write("CardItemNameTable.txt", "4001#4002#4003#\r\n");
    m_data.Write("CardPrefixNameTable.txt", "4001#Fiery#\r\n4002#Lucky#\r\n4003#of Doom#\r\n");
    // Listing 4003 here moves its name "of Doom" behind the item name; 4001 and 4002 stay in
    // front.
    m_data.Write("CardPostfixNameTable.txt", "4003#\r\n");
    m_data.Write("IdNum2ItemResNameTable.txt", "1201#brier_knife_res#\r\n");
    m_data.Write("Num2ItemResNameTable.txt", "1201#blade_res#\r\n");
    LoadItemTables();
  }
  void TearDown() override {
    g_serviceType = 0;
    g_sessionServices = SessionServices();
  }
  DataFolder m_data;
};

TEST_F(ItemNameTest, DisplayNamesWithRefineCardsSlotsAndCrafter) {
  g_sessionServices.lookupCharName = [](uint32_t id) {
    // The crafter id is split over two slots, low half in slot 2 and high half in slot 3: 1 and 2
    // make 0x00020001.
    return id == 0x00020001 ? std::string("Smith") : std::string();
  };
  struct Case {
    const char* what;
    ItemInfo item;
    std::string name;
  };
  auto with = [](ItemInfo item, uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3, int refine = 0) {
    item.m_slot[0] = s0, item.m_slot[1] = s1, item.m_slot[2] = s2, item.m_slot[3] = s3;
    item.m_refiningLevel = refine;
    return item;
  };
  // A normal name is refine level, prefixes, item name, postfixes and slot count. Equal cards are
  // counted, not repeated: 4001 in slots 0, 2 and 3 gives one "Fiery" with the word for triple.
  // With 255 in slot 0 the item is forged, and slot 1 holds strength in the high byte and element
  // in the low one: (10 << 8) | 3 is strength 10, element 3. Strength 7 has no word and adds
  // nothing. Forged, crafted and beloved items show no slot count.
  Case cases[] = {
      {"plain with slots", Item(1201), "Brier Knife [3]"},
      {"refine, double prefix, postfix", with(Item(1201), 4001, 4001, 4003, 0, 7),
       std::string(plat::Cp949("+7 더블 Fiery Brier Knife of Doom [3]"))},
      {"double postfix", with(Item(1201), 4003, 4003, 0, 0),
       std::string(plat::Cp949("Brier Knife of Doom 더블 [3]"))},
      {"triple and single prefix", with(Item(1201), 4001, 4002, 4001, 4001),
       std::string(plat::Cp949("트리플 Fiery Lucky Brier Knife [3]"))},
      {"forged, strength 10, fire", with(Item(1201), 255, (10 << 8) | 3, 1, 2),
       std::string(plat::Cp949("무지무지쎈 Smith의 파이어 Brier Knife"))},
      {"forged, odd strength", with(Item(1201), 255, (7 << 8) | 1, 1, 2),
       std::string(plat::Cp949("Smith의 아이스 Brier Knife"))},
      {"crafted", with(Item(1201), 254, 0, 1, 2, 4), std::string(plat::Cp949("+4 Smith의 Brier Knife"))},
      {"beloved", with(Item(1201), 0, 0, 0, 1), std::string(plat::Cp949("사랑받고있는 Brier Knife"))},
      {"unidentified ignores cards", with(Item(1201, 5, false), 4001, 0, 0, 0, 9), "Unknown Blade"},
      {"no refine for non-equipment", with(Item(501, 0), 0, 0, 0, 0, 5), "Ember Potion"},
      {"marker copies names", Item(501, 0, false), "Ember Potion"},
      {"unknown id", Item(77777), "Unknown Item"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.item.GetDisplayName(), c.name) << c.what;

  // Room for five characters and the terminator, so "Brier Knife [3]" is cut after "Brier".
  char small[6];
  Item(1201).GetDisplayName(small, sizeof small);
  EXPECT_STREQ(small, "Brier");
}

TEST_F(ItemNameTest, CrafterOrderFollowsServiceType) {
  g_sessionServices.lookupCharName = [](uint32_t) { return std::string("Smith"); };
  ItemInfo item = Item(1201);
  item.m_slot[0] = 255;
  // Strength 5 with element 0, which adds no element word.
  item.m_slot[1] = (5 << 8) | 0;
  // Read when the name is built, so the tables loaded under type 1 need no reload.
  g_serviceType = 12;
  EXPECT_EQ(item.GetDisplayName(), std::string(plat::Cp949("Brier Knife의 무지쎈 Smith")));
  g_serviceType = 14;
  EXPECT_EQ(item.GetDisplayName(), std::string(plat::Cp949("무지쎈 Brier Knife의 Smith")));
  g_sessionServices.lookupCharName = nullptr;
  g_serviceType = 1;
  EXPECT_EQ(item.GetDisplayName(),
            std::string(plat::Cp949("무지쎈 의 Brier Knife")));  // no game mode: no crafter name
}

TEST_F(ItemNameTest, NameAndTextColours) {
  ItemInfo own = Item(1201);
  own.m_slot[0] = 4001;  // inside the item's three slots
  EXPECT_TRUE(own.HasCards());
  EXPECT_EQ(own.GetNameColor(), 0u);
  ItemInfo extra = own;
  // Slot index 3 is the fourth slot of an item with three, and a card there changes the name
  // colour.
  extra.m_slot[3] = 4002;  // beyond them
  EXPECT_EQ(extra.GetNameColor(), 0xADFF2Fu);
  // The name colour is passed on as it is, with a zero top byte, whereas the other text colours
  // below carry 0xFF there.
  EXPECT_EQ(CSession::GetItemTextColor(extra), 0xADFF2Fu);

  ItemInfo pet = Item(9001, 5);
  pet.m_slot[1] = 4001;  // only word 0 counts for pet items
  EXPECT_FALSE(pet.HasCards());

  ItemInfo bound = Item(1201);
  bound.m_bindKind = 2;
  EXPECT_EQ(CSession::GetItemTextColor(bound), 0xFFFFFF00u);
  EXPECT_EQ(CSession::GetItemTextColor(Item(1201)), 0xFFFFFFFFu);
  EXPECT_EQ(CSession::GetItemTextColor(Item(1201, 5, false)), 0xFFAAAAAAu);
}

TEST_F(ItemNameTest, PicturePaths) {
  EXPECT_STREQ(CSession::GetItemSpritePath("1201", true), plat::Cp949("아이템\\brier_knife_res"));
  EXPECT_STREQ(CSession::GetItemSpritePath("1201", false), plat::Cp949("아이템\\blade_res"));
  // An id without an entry gets the default resource name instead of an empty path.
  EXPECT_STREQ(CSession::GetItemSpritePath("424242", true), plat::Cp949("아이템\\사과"));
  char buf[128];
  EXPECT_STREQ(CSession::GetItemBmpPathById("1201", buf, sizeof buf, true),
               plat::Cp949("유저인터페이스\\item\\brier_knife_res.bmp"));
  char tiny[8];
  CSession::GetItemBmpPath("a_very_long_resource_name", tiny, sizeof tiny);
  // The path is cut to seven characters and still terminated inside the eight bytes.
  EXPECT_EQ(std::string(tiny).size(), 7u);
}

}  // namespace
