// The monster info window: one window per report at the screen's top left, the report's fields, the texts
// of size, race and element with their limits, the element cells and the OK button.
#include "../../LabelColumnCheck.h"
#include "../DialogWndFixture.h"
#include "ui/LabelColumn.h"
#include "ui/windows/general/UIMonsterInfoWnd.h"

#include <algorithm>
#include <cstring>

namespace {

using UIMonsterInfoWndTest = DialogWndTest;

// A report as the zone sends it (little-endian, 29 bytes).
std::vector<uint8_t> Report(int16_t monster, int16_t level, int16_t size, int32_t hp, int16_t race,
                            int16_t element, uint8_t firstElementValue) {
  std::vector<uint8_t> p(29, 0);
  auto u16 = [&](size_t at, int v) {
    p[at] = static_cast<uint8_t>(v), p[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  u16(0, 0x018c), u16(2, monster), u16(4, level), u16(6, size);
  for (int i = 0; i < 4; ++i) p[8 + i] = static_cast<uint8_t>(static_cast<uint32_t>(hp) >> (8 * i));
  u16(12, 7), u16(14, race), u16(16, 9), u16(18, element);
  p[20] = firstElementValue;
  for (size_t i = 21; i < 29; ++i) p[i] = 100;
  return p;
}

TEST_F(UIMonsterInfoWndTest, EveryReportOpensAWindowOfItsOwnWithItsCopy) {
  const auto first = Report(1002, 3, 0, 55, 3, 21, 90), second = Report(1004, -2, 2, -1, 9, 30, 255);
  auto* a = Open<UIMonsterInfoWnd>(WID_MONSTER_INFO);
  a->SendMsg(nullptr, UIMonsterInfoWnd::UM_SET_MONSTERINFO, reinterpret_cast<intptr_t>(first.data()), 0, 0,
             0);
  auto* b = Open<UIMonsterInfoWnd>(WID_MONSTER_INFO);
  b->SendMsg(nullptr, UIMonsterInfoWnd::UM_SET_MONSTERINFO, reinterpret_cast<intptr_t>(second.data()), 0, 0,
             0);
  ASSERT_NE(a, b);
  for (UIMonsterInfoWnd* w : {a, b}) {
    EXPECT_EQ(w->GetX(), 0);
    EXPECT_EQ(w->GetY(), 0);
    EXPECT_EQ(w->GetWidth(), 400);
    EXPECT_EQ(w->GetHeight(), 200);
  }
  EXPECT_EQ(a->GetMonsterClass(), 1002);
  EXPECT_EQ(a->GetHp(), 55);
  EXPECT_EQ(a->GetElementValue(0), 90);
  EXPECT_EQ(b->GetLevel(), -2);
  EXPECT_EQ(b->GetHp(), -1);
  EXPECT_EQ(b->GetElementValue(0), 255);
  EXPECT_EQ(b->GetElementValue(8), 100);
  // A message without a packet keeps the copy.
  a->SendMsg(nullptr, UIMonsterInfoWnd::UM_SET_MONSTERINFO, 0, 0, 0, 0);
  EXPECT_EQ(a->GetMonsterClass(), 1002);
  // Nothing is drawn for values outside the tables, whatever their sign.
  EXPECT_EQ(UIMonsterInfoWnd::ElementText(21), MsgStr(415));
  EXPECT_EQ(UIMonsterInfoWnd::ElementText(0), MsgStr(414));
  EXPECT_EQ(UIMonsterInfoWnd::ElementText(89), MsgStr(423));
  for (int16_t e : {30, 10, -1, -21, 32759}) EXPECT_EQ(UIMonsterInfoWnd::ElementText(e), nullptr) << e;
  EXPECT_STREQ(UIMonsterInfoWnd::RaceText(9), "Dragon");
  EXPECT_STREQ(UIMonsterInfoWnd::RaceText(0), "Unknown");
  for (int16_t r : {10, -1}) EXPECT_EQ(UIMonsterInfoWnd::RaceText(r), nullptr) << r;
  EXPECT_EQ(UIMonsterInfoWnd::SizeText(2), MsgStr(445));
  for (int16_t s : {3, -1}) EXPECT_EQ(UIMonsterInfoWnd::SizeText(s), nullptr) << s;
}

TEST_F(UIMonsterInfoWndTest, TheCellsAndTheOkButtonAreDrawnAndOkOrEnterCloses) {
  const auto report = Report(1002, 3, 1, 55, 2, 3, 100);
  for (bool byKey : {false, true}) {
    auto* w = Open<UIMonsterInfoWnd>(WID_MONSTER_INFO);
    w->SendMsg(nullptr, UIMonsterInfoWnd::UM_SET_MONSTERINFO, reinterpret_cast<intptr_t>(report.data()), 0, 0,
               0);
    Draw(w);
    EXPECT_EQ(w->GetPixelRef(400 - 46 + 5, 200 - 24 + 5), Ref(dialogart::kOk));
    // Each cell's edge and inside in the skin's colour.
    EXPECT_EQ(w->GetPixelRef(120, 110), Ref(dialogart::kChip));
    EXPECT_EQ(w->GetPixelRef(281, 147), Ref(dialogart::kChip));
    g_windowMgr.SetFocus(w);
    if (byKey)
      Key(plat::VK_RETURN);
    else
      Press(w, ID_OK);
    g_windowMgr.ProcessInput();
    EXPECT_FALSE(g_windowMgr.IsInList(w)) << byKey;
  }
}

TEST_F(UIMonsterInfoWndTest, AValueStartsPastALabelThatOurFontDrawsWiderThanItsColumn) {
  // A translation with two labels longer than their columns, beside two that fit.
  const ScopedMessageFile messages(
      m_dir, {{409, "HP"}, {410, "Size"}, {270, "Defence rating"}, {413, "Element kind"}});
  const auto report = Report(1002, 3, 1, 55, 2, 3, 100);
  auto* w = Open<UIMonsterInfoWnd>(WID_MONSTER_INFO);
  w->SendMsg(nullptr, UIMonsterInfoWnd::UM_SET_MONSTERINFO, reinterpret_cast<intptr_t>(report.data()), 0, 0,
             0);
  Draw(w);
  struct Case {
    int labelX, y, msg, column;
    bool wide;
  } cases[] = {{120, 70, 409, 160, false},
               {260, 30, 410, 300, false},
               {120, 90, 270, 160, true},
               {260, 90, 413, 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(MsgStr(c.msg));
    const int labelEnd = c.labelX + w->GetTextWidth(MsgStr(c.msg), 0, 0, 12, 0);
    const int start = std::max(c.column, labelEnd + kLabelGap);
    EXPECT_EQ(labelEnd + kLabelGap > c.column, c.wide) << "the fixture's label widths";
    // Nothing between the label's end and the value, which begins at its column or past the label.
    const int ink = FirstInk(*w, labelEnd + 1, start + 30, c.y, 14, c.y - 4);
    EXPECT_GE(ink, start - 1);
    EXPECT_LE(ink, start + 3);
  }
}

}  // namespace
