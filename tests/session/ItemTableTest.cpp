// Tests of the item database loader and its lookups.
#include "DataFolder.h"
#include "app/ClientInfo.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "session/ItemTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes item table files into a temporary data folder, loads them with LoadItemTables and checks
// the global lookups, including defaults and reports for bad rows. The loader reads from the
// working folder and depends on g_serviceType, so both must be set before it runs. A test may load
// several times; each load has to replace the former result. Faults show up in two ways: a
// truncated item.txt in the recorded message boxes, bad rows of the other tables on standard
// error.
std::vector<std::string> Texts(const std::vector<const char*>& rows) { return {rows.begin(), rows.end()}; }

class ItemTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_boxes.quiet = true;
    plat::SetMessageBoxBackend(&m_boxes);
    g_serviceType = 1;
  }
  void TearDown() override {
    // The backend points to a member of this fixture and has to be detached before that member is
    // destroyed.
    plat::SetMessageBoxBackend(nullptr);
    g_serviceType = 0;
  }
  DataFolder m_data;
  plat::ScriptedMessageBoxes m_boxes;
};

TEST_F(ItemTableTest, CombinedFileSkipsSeparateNameTablesButNotTheOthers) {
  // A description runs over line ends up to its "#", here giving two lines, and underscores in
  // names become spaces. As this file is present, the "Ignored" name of the separate table is not
  // used.
  m_data.Write("item.txt", "1101#Vale_Sword#\r\nLine one\r\nLine two#\r\nBlade#\r\nUnknown.#\r\n");
  m_data.Write("IdNum2ItemDisplayNameTable.txt", "1101#Ignored#\r\n");
  // This table gives the wearable location; the number of card slots comes from
  // itemSlotCountTable.txt.
  m_data.Write("itemSlotTable.txt", "1101#2#\r\n");
  m_data.Write("itemParamTable.txt", "1101#17#3#\r\n1101#x#\r\n");
  m_data.Write("BookItemNameTable.txt", "7001#\r\n");
  // Each block starts with its number, followed by its items; a blank line separates the blocks.
  m_data.Write("MetalProcessItemList.txt", "1\r\nOre\r\n\r\n2\r\nSteel\r\nIron\r\n");
  LoadItemTables();
  const ItemTableEntry& e = GetItemTableEntry(1101);
  EXPECT_STREQ(e.m_identifiedName, "Vale Sword");
  EXPECT_EQ(Texts(e.m_identifiedDescription), (std::vector<std::string>{"Line one", "Line two"}));
  EXPECT_STREQ(e.m_unidentifiedName, "Blade");
  EXPECT_EQ(e.m_wearableLocation, 2);
  EXPECT_EQ(e.m_params, (std::vector<int32_t>{17, 3}));  // trailing incomplete triple ignored
  EXPECT_TRUE(IsBookItem(7001));
  EXPECT_FALSE(IsBookItem(7002));
  EXPECT_EQ(Texts(GetMetalProcessList(2)), (std::vector<std::string>{"Steel", "Iron"}));
  EXPECT_TRUE(GetMetalProcessList(3).empty());
  EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(ItemTableTest, SeparateTablesWithEventLinesFirstAndDigitRowsAsIds) {
  m_data.Write("EventIdNum2itemDescTable.txt", "501\r\nEvent line\r\n");
  // A row made only of digits starts the next item, so 100 is taken as an id and not as a second
  // line for 501.
  m_data.Write("IdNum2itemDescTable.txt", "501\r\nPlain line\r\n100\r\nFor 100\r\n");
  m_data.Write("IdNum2ItemDisplayNameTable.txt", "501#Ember_Potion#\r\nnotanumber#Zero#\r\n");
  LoadItemTables();
  EXPECT_EQ(Texts(GetItemTableEntry(501).m_identifiedDescription),
            (std::vector<std::string>{"Event line", "Plain line"}));
  EXPECT_EQ(Texts(GetItemTableEntry(100).m_identifiedDescription), (std::vector<std::string>{"For 100"}));
  EXPECT_STREQ(GetItemTableEntry(501).m_identifiedName, "Ember Potion");
  // A non-numeric id goes to id 0, whose names the defaults then replace.
  EXPECT_STREQ(GetItemTableEntry(0).m_identifiedName, "Unknown Item");
}

TEST_F(ItemTableTest, DefaultsAfterLoad) {
  // No table file exists here, and loading must still leave usable defaults.
  LoadItemTables();
  const ItemTableEntry& unknown = GetItemTableEntry(123456);
  EXPECT_STREQ(unknown.m_identifiedName, "Unknown Item");
  EXPECT_STREQ(unknown.m_unidentifiedResName, plat::Cp949("사과"));
  EXPECT_EQ(Texts(unknown.m_identifiedDescription), (std::vector<std::string>{"Unknown Item"}));
  EXPECT_STREQ(GetCardTableEntry(99).m_illustName, "sorry");
  // Reloading does not pile up default lines.
  LoadItemTables();
  // The default line is added on each load, so the lines of the former load must go first or there
  // would be two.
  EXPECT_EQ(GetItemTableEntry(123456).m_identifiedDescription.size(), 1u);
}

TEST_F(ItemTableTest, DefinedIdZeroCarriesTheDefaultAndKeepsItsLines) {
  // Entry 0 also serves ids without an entry of their own. Its name is therefore overwritten by
  // the default, while the default description is appended after its own line.
  m_data.Write("item.txt", "0#Zero#\r\nOwn line#\r\nZ#\r\n#\r\n");
  LoadItemTables();
  EXPECT_STREQ(GetItemTableEntry(0).m_identifiedName, "Unknown Item");
  EXPECT_EQ(Texts(GetItemTableEntry(0).m_identifiedDescription),
            (std::vector<std::string>{"Own line", "Unknown Item"}));
  EXPECT_STREQ(GetItemTableEntry(5555).m_identifiedName, "Unknown Item");
}

TEST_F(ItemTableTest, CardAffixes) {
  m_data.Write("CardItemNameTable.txt", "4001#\r\n");
  m_data.Write("CardPrefixNameTable.txt", "4001#Fiery#\r\n4002#Cold#\r\n");
  // Listing a card here turns its prefix name into a postfix: 4002 keeps "Cold" only as postfix.
  // 4003 has no name to move, so its postfix is null, yet it still counts as a card with an affix.
  // Code that reads a postfix must expect null.
  m_data.Write("CardPostfixNameTable.txt", "4002#4003#\r\n");
  LoadItemTables();
  EXPECT_STREQ(GetCardTableEntry(4001).m_prefixName, "Fiery");
  EXPECT_STREQ(GetCardTableEntry(4002).m_postfixName, "Cold");
  EXPECT_STREQ(GetCardTableEntry(4002).m_prefixName, "");
  EXPECT_STREQ(GetCardTableEntry(4003).m_prefixName, "");
  EXPECT_EQ(GetCardTableEntry(4003).m_postfixName, nullptr);
  EXPECT_TRUE(HasCardAffixName(4003));
  EXPECT_FALSE(HasCardAffixName(4004));
}

TEST_F(ItemTableTest, QuestTableOnlyOnServiceTypeZero) {
  m_data.Write("questID2display.txt", "7#Title#p1#p2#t1#t2#\r\n");
  LoadItemTables();
  EXPECT_STREQ(GetQuestDisplayInfo(7).m_title, "");
  // The file was there during the first load too; only the service type decides whether it is
  // read.
  g_serviceType = 0;
  LoadItemTables();
  EXPECT_STREQ(GetQuestDisplayInfo(7).m_title, "Title");
  EXPECT_STREQ(GetQuestDisplayInfo(7).m_text2, "t2");
}

TEST_F(ItemTableTest, TruncatedCombinedFileIsReportedOnceAndKeepsEarlierRecords) {
  // The first three texts stop after the name, the description and the unidentified name. The last
  // holds a whole record 2 and breaks off in record 3.
  const char* truncated[] = {"1#A#\r\n", "1#A#\r\nd#\r\n", "1#A#\r\nd#\r\nB#\r\n",
                             "2#X#\r\nd#\r\nu#\r\ne#\r\n3#"};
  for (const char* text : truncated) {
    m_boxes.shown.clear();
    m_data.Write("item.txt", text);
    LoadItemTables();
    ASSERT_EQ(m_boxes.shown.size(), 1u) << text;
    EXPECT_EQ(m_boxes.shown[0].text, std::string(plat::Cp949("item.txt 스크립트를 확인해주세요.")));
  }
  // Record 2 was complete before the break, so it stays.
  EXPECT_STREQ(GetItemTableEntry(2).m_unidentifiedName, "u");
}

TEST_F(ItemTableTest, BadRowsAreReportedOnceWithFileAndLine) {
  // Where a file has two bad rows, as with "abc" and "xyz", only the first one is reported, with
  // its line number.
  const struct {
    const char* file;
    const char* text;
    const char* report;
  } cases[] = {
      {"itemSlotCountTable.txt", "1101#2#\r\nabc#3#\r\nxyz#4#\r\n",
       "itemSlotCountTable.txt line 2: item id is not a number"},
      {"itemSlotCountTable.txt", "1101#2#\r\n1102#1#\r\n1101#3#\r\n",
       "itemSlotCountTable.txt line 3: repeated item id"},
      {"itemSlotTable.txt", "1101#two#\r\n", "itemSlotTable.txt line 1: not a number; 0 used"},
      {"itemParamTable.txt", "1101#1#2#\r\n1102#5#\r\n",
       "itemParamTable.txt line 2: incomplete last row ignored"},
      {"IdNum2ItemResNameTable.txt", "1#a#\r\n2#b\0c#\r\n", "IdNum2ItemResNameTable.txt line 2: zero byte"},
  };
  for (const auto& c : cases) {
    // A folder of its own for each case, entered on top of the fixture's, so that files of earlier
    // cases are not loaded again.
    DataFolder data;
    // strlen stops at the zero byte inside the text. That case has nine bytes before it and five
    // from it to the end, so 5 is added to pass all 14.
    data.Write(c.file, std::string(c.text, std::strlen(c.text) + (std::strstr(c.report, "zero") ? 5 : 0)));
    ::testing::internal::CaptureStderr();
    LoadItemTables();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.report), std::string::npos) << c.file << ": " << err;
    // First and last occurrence coincide only if the file name was printed once.
    EXPECT_EQ(err.find(c.file), err.rfind(c.file)) << "reported more than once: " << err;
  }
  // The valid rows around a bad one still load.
  DataFolder data;
  data.Write("itemSlotCountTable.txt", "1101#2#\r\nabc#3#\r\n1102#x#\r\n");
  ::testing::internal::CaptureStderr();
  LoadItemTables();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(GetItemTableEntry(1101).m_slotCount, 2);
  // The bad number gives 0 for 1102, and the bad id before it does not stop the rows that follow.
  EXPECT_EQ(GetItemTableEntry(1102).m_slotCount, 0);
}

}  // namespace
