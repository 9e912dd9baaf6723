// Item name drawing: the pieces of the name by kind of item, the crafter's own colour and the delayed redraw
// while it is unknown, damaged items, folding into a width, and network names cut to the buffer.
#include "UIArtFixture.h"
#include "UIControlTestUtil.h"
#include "app/MsgStr.h"
#include "platform/CharStep.h"
#include "session/ItemInfo.h"
#include "session/ItemTable.h"
#include "session/SessionServices.h"
#include "ui/UIFrameWnd.h"

#include <map>
#include <string>
#include <vector>

namespace {

std::string g_crafter;

class UIItemNameTest : public UIArtTest {
 public:
  void SetUp() override {
    UIArtTest::SetUp();
    g_serviceType = 1;
    Table("item.txt",
          "1201#Brier_Knife#\r\nA knife.#\r\nUnknown_Blade#\r\nUnidentified.#\r\n"
          "1202#Very_Long_Ceremonial_Two_Handed_Sword#\r\nA sword.#\r\nSword#\r\nUnidentified.#\r\n");
    Table("itemSlotCountTable.txt", "1201#2#\r\n");
    Table("CardItemNameTable.txt", "4001#4003#\r\n");
    Table("CardPrefixNameTable.txt", "4001#Fiery#\r\n4003#of Doom#\r\n");
    Table("CardPostfixNameTable.txt", "4003#\r\n");
    LoadItemTables();
    g_crafter.clear();
    g_sessionServices.lookupCharName = [](uint32_t) { return g_crafter; };
    frame = AddAt(0, 0, 300, 60, new UIFrameWnd);
    frame->ClearSurface(0xFFFFFF);
  }
  void TearDown() override {
    g_sessionServices = SessionServices();
    g_serviceType = 0;
    UIArtTest::TearDown();
  }
  void Table(const std::string& name, const std::string& text) { m_dir.Write("data/" + name, text); }
  static ItemInfo Item(int id, uint32_t s0 = 0, uint32_t s1 = 0, uint32_t s2 = 0, uint32_t s3 = 0,
                       int refine = 0) {
    ItemInfo item;
    item.SetItemId(id);
    item.m_itemType = 5;
    item.m_isIdentified = 1;
    item.m_slot[0] = s0, item.m_slot[1] = s1, item.m_slot[2] = s2, item.m_slot[3] = s3;
    item.m_refiningLevel = refine;
    return item;
  }
  std::vector<std::string> Pieces(const ItemInfo& item, int extraBreak, int withSlots,
                                  ItemNameRow* out = nullptr, uint32_t* color = nullptr) {
    ItemNameRow row;
    EXPECT_EQ(frame->BuildItemNameSegments(item, color, &row, extraBreak, withSlots), 1);
    std::vector<std::string> pieces;
    for (size_t i = 0; i < row.ends.size(); ++i)
      pieces.emplace_back(row.text + row.StartOf(i), row.text + row.ends[i]);
    if (out) *out = row;
    return pieces;
  }
  // Pixels of a colour in the frame's surface.
  int Count(uint32_t ref, int x0 = 0, int x1 = 300) {
    int n = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = x0; x < x1; ++x) n += frame->GetPixelRef(x, y) == ref;
    return n;
  }

  UIFrameWnd* frame = nullptr;
};

TEST_F(UIItemNameTest, PiecesFollowTheKindOfItem) {
  EXPECT_EQ(Pieces(Item(1201, 4001, 4003, 0, 0, 7), 0, 1),
            (std::vector<std::string>{"+7 ", "Fiery ", "Brier Knife", " of Doom", " [2]"}));
  EXPECT_EQ(Pieces(Item(1201, 4001, 4003, 0, 0, 7), 0, 0),
            (std::vector<std::string>{"+7 ", "Fiery ", "Brier Knife", " of Doom"}));
  ItemInfo unknown = Item(1201, 4001, 0, 0, 0, 9);
  unknown.m_isIdentified = 0;
  EXPECT_EQ(Pieces(unknown, 0, 1), (std::vector<std::string>{"Unknown Blade"}));
  EXPECT_EQ(Pieces(Item(1201), 0, 1), (std::vector<std::string>{"Brier Knife", " [2]"}));
  ItemInfo pet = Item(1201, 0, 0, 0, 1);
  pet.m_itemType = 4;
  EXPECT_EQ(Pieces(pet, 0, 0)[0], SessionMsgStr(756));

  // Forged: strength, crafter, the extra break when asked, element, base name.
  g_crafter = "Smith";
  ItemNameRow row;
  uint32_t color = 0;
  auto forged = Pieces(Item(1201, 255, (10 << 8) | 3, 1, 2), 1, 0, &row, &color);
  ASSERT_EQ(forged.size(), 5u);
  EXPECT_EQ(forged[1], "Smith");
  EXPECT_EQ(forged[2], "");
  EXPECT_EQ(forged[4], "Brier Knife");
  EXPECT_EQ(row.specialStart, row.StartOf(1));
  EXPECT_EQ(color, 0x00E04040u);
  g_serviceType = 12;
  forged = Pieces(Item(1201, 255, (10 << 8) | 3, 1, 2), 1, 0);
  EXPECT_EQ(forged[0], "Brier Knife");
  EXPECT_EQ(forged[3], "Smith");
  g_serviceType = 1;
  auto crafted = Pieces(Item(1201, 254, 0, 1, 2, 4), 0, 0);
  EXPECT_EQ(crafted.front(), "+4 ");
  EXPECT_EQ(crafted.back(), "Brier Knife");
}

TEST_F(UIItemNameTest, UnknownCrafterShowsTheStandInAndRedrawsLater) {
  ItemNameRow row;
  uint32_t color = 0;
  auto pieces = Pieces(Item(1201, 254, 0, 1, 2), 0, 0, &row, &color);
  EXPECT_EQ(pieces[0], MsgStr(581));
  EXPECT_EQ(row.specialStart, -1);
  EXPECT_EQ(color, 0x004040E0u);
  g_windowMgr.Render();
  EXPECT_EQ(frame->IsDirty(), 0);
  g_windowMgr.InvalidateList();  // the delayed redraw pass
  EXPECT_EQ(frame->IsDirty(), 1);
}

TEST_F(UIItemNameTest, CrafterAndDamagedItemsHaveTheirOwnColours) {
  g_crafter = "Smith";
  const int width = frame->DrawItemName(4, 4, Item(1201, 254, 0, 1, 2), 0x00FF00, 0, 0, 0);
  EXPECT_GT(width, frame->GetTextWidth("Brier Knife", 0, 0, 12, 0));
  EXPECT_GT(Count(0x00E04040), 5);  // the crafter's name
  EXPECT_GT(Count(0x00E0E0E0), 5);  // its shadow
  EXPECT_GT(Count(0), 5);           // the rest in the name colour (none: black)

  frame->ClearSurface(0xFFFFFF);
  ItemInfo damaged = Item(1201);
  damaged.m_isDamaged = 1;
  frame->DrawItemName(4, 4, damaged, 0x00FF00, 0, 0, 1);
  EXPECT_GT(Count(0x00FF00), 5);
  EXPECT_GT(Count(0x005050FA), 5);
  EXPECT_EQ(Count(0), 0);
}

TEST_F(UIItemNameTest, LongNamesFoldOntoTwoLinesEndingInDots) {
  frame->DrawItemNameFit(0, 30, 300, Item(1202), 0, 0, 14);  // fits: one line at y
  int top = 60;
  for (int y = 0; y < 60 && top == 60; ++y)
    for (int x = 0; x < 300; ++x)
      if (frame->GetPixelRef(x, y) == 0) {
        top = y;
        break;
      }
  EXPECT_GE(top, 30);

  frame->ClearSurface(0xFFFFFF);
  g_crafter = std::string(40, 'W');
  ItemInfo item = Item(1202, 255, (10 << 8) | 3, 1, 2);
  frame->DrawItemNameFit(0, 20, 120, item, 0, 0, 14);
  // Drawn from y - 7 on two lines; nothing past the second.
  int rows[60] = {};
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 300; ++x) rows[y] += frame->GetPixelRef(x, y) != 0xFFFFFFu;
  int last = 0;
  for (int y = 0; y < 60; ++y)
    if (rows[y]) last = y;
  EXPECT_LT(last, 20 - 7 + 2 * 15 + 2);
  EXPECT_GT(rows[13] + rows[14] + rows[15] + rows[16], 0);
  EXPECT_GT(rows[28] + rows[29] + rows[30] + rows[31], 0);
  for (int x = 200; x < 300; ++x)
    for (int y = 0; y < 60; ++y) ASSERT_EQ(frame->GetPixelRef(x, y), 0xFFFFFFu) << x << "," << y;

  frame->ClearSurface(0xFFFFFF);
  ItemInfo stack = Item(1201);
  stack.m_num = 3;
  frame->DrawItemNameWithCount(0, 20, 250, stack, 0x00FF00, 0, 14);
  EXPECT_GT(Count(0x00FF00), 20);
}

// A name folded into a width breaks between its words, each line within the width; the second line, too
// long, ends in "..." within it.
TEST_F(UIItemNameTest, AFoldedNameBreaksBetweenWordsWithinTheWidth) {
  struct Case {
    const char* cutInside;  // a width that a cut inside the next word would fill
    const char* first;
    const char* second;  // the second line, or how it begins when it ends in "..."
    bool dots;
  };
  for (const Case& c : {Case{"Very Long Ceremonial Tw", "Very Long Ceremonial ", "Two Handed Sword", false},
                        Case{"Very Long Cer", "Very Long ", "Cer", true}}) {
    const int width = frame->GetTextWidth(c.cutInside, 0, 0, 12, 0);
    DrawnTexts texts;
    frame->DrawItemNameFit(10, 20, width, Item(1202), 0, 0, 14);
    std::map<int, std::string> rows;  // the black texts by line (their shadows a pixel lower aside)
    for (const DrawnTexts::Drawn& d : texts.drawn) {
      EXPECT_GE(d.box.x, 10) << d.text;
      EXPECT_LE(d.box.x + d.box.width, 10 + width + 1) << d.text;  // the shadow's pixel
      if (d.box.y == 20 - 7 || d.box.y == 20 - 7 + 15) rows[d.box.y] += d.text;
    }
    ASSERT_EQ(rows.size(), 2u) << c.cutInside;
    EXPECT_EQ(rows.begin()->second, c.first);
    const std::string& second = rows.rbegin()->second;
    if (!c.dots) {
      EXPECT_EQ(second, c.second);
      continue;
    }
    EXPECT_EQ(second.compare(0, 3, c.second), 0) << second;
    EXPECT_EQ(second.substr(second.size() - 3), "...");
  }
}

TEST_F(UIItemNameTest, NetworkNamesAreCutAtACharacterBoundary) {
  g_codePage = 949;
  // An over-long crafter name of double-byte characters whose last byte is a lone lead byte.
  g_crafter.clear();
  for (int i = 0; i < 200; ++i) g_crafter += "\xC7\xD1";
  g_crafter += "\xB0";
  ItemNameRow row;
  Pieces(Item(1201, 254, 0, 1, 2, 10), 0, 0, &row);
  EXPECT_LE(row.length, ItemNameRow::kBufferSize - 1);
  EXPECT_EQ(row.text[row.length], 0);
  EXPECT_EQ(static_cast<int>(std::strlen(row.text)), row.length);
  // Every piece ends on a character boundary.
  for (int end : row.ends)
    EXPECT_EQ(
        plat::CutAtCharBoundary(949, row.text, static_cast<size_t>(row.length), static_cast<size_t>(end)),
        static_cast<size_t>(end));
  frame->DrawItemName(0, 0, Item(1201, 254, 0, 1, 2, 10), 0, 0, 0, 0);
  frame->DrawItemNameFit(0, 20, 100, Item(1201, 254, 0, 1, 2, 10), 0, 0, 14);
}

}  // namespace
