// Name balloons: lines and widths from the name record on both layouts, the '#' cut, the same text set twice,
// the emblem's room and the vertical columns.
#include "UIArtFixture.h"
#include "session/Session.h"
#include "ui/UINameBalloon.h"

namespace {

// The service type and the two switches are globals that decide the layout, so each test starts
// from the same state and TearDown restores it before the base class cleans up.
class UINameBalloonTest : public UIArtTest {
 public:
  void SetUp() override {
    UIArtTest::SetUp();
    g_serviceType = 1;
    SetBalloonSwitches(0, 0);  // no effect off the four services: the layout is off at start
  }
  void TearDown() override {
    g_serviceType = 0;
    SetBalloonSwitches(0, 0);
    UIArtTest::TearDown();
  }
  // Measures with the height and switch that the balloons use, so the expected widths follow the
  // font and are not fixed numbers.
  int Width(const UIWindow& w, const std::string& text) {
    return w.GetTextWidth(text.c_str(), 0, 0, GetBalloonTextHeight(), GetBalloonSwitch2());
  }
};

TEST_F(UINameBalloonTest, RecordLinesOnTheDefaultLayout) {
  UINameBalloon balloon;
  balloon.Create(8, 8);
  const int h = GetBalloonTextHeight();
  balloon.SetNameInfo({"Ann", "", "", ""}, 0);
  EXPECT_EQ(balloon.GetLines(), (std::vector<std::string>{"Ann"}));
  // The text has 4 pixels on each side, hence + 8, and a short name is still given a balloon 32
  // wide.
  EXPECT_EQ(balloon.GetWidth(), std::max(32, Width(balloon, "Ann") + 8));
  EXPECT_EQ(balloon.GetHeight(), 1 * (h + 2) + 6);

  // With 0 as the second argument the name keeps its '#' part. The party goes in round brackets
  // after the name and the fourth field in square brackets after the guild. The wider of the two
  // lines sets the width.
  balloon.SetNameInfo({"Ann#2", "Party", "Guild", "Leader"}, 0);
  EXPECT_EQ(balloon.GetLines(), (std::vector<std::string>{"Ann#2 (Party)", "Guild [Leader]"}));
  EXPECT_EQ(balloon.GetWidth(),
            std::max(Width(balloon, "Ann#2 (Party)"), Width(balloon, "Guild [Leader]")) + 8);
  EXPECT_EQ(balloon.GetHeight(), 2 * (h + 2) + 6);
  balloon.SetNameInfo({"Mossling#1", "", "", ""}, 1);  // monsters lose the '#' part
  EXPECT_EQ(balloon.GetLines(), (std::vector<std::string>{"Mossling"}));

  g_serviceType = 0;
  balloon.SetNameInfo({"Ann", "Party", "", ""}, 0);
  // With service type 0 the party stands in Korean corner brackets with no space before them.
  // Cp949 turns them into code page bytes, as the balloon's lines hold those and not the source
  // file's encoding.
  EXPECT_EQ(balloon.GetLines()[0], "Ann" + std::string(plat::Cp949("『")) + "Party" + plat::Cp949("』"));
}

TEST_F(UINameBalloonTest, NameFirstLayoutIsAsWideAsTheName) {
  g_serviceType = 0;
  SetBalloonSwitches(1, 0);
  UINameBalloon balloon;
  balloon.Create(8, 8);
  balloon.SetNameInfo({"Al", "Party", "Guild", ""}, 0);
  // This layout drops the party and guild. A lone name is also exempt from the minimum width of
  // 32, but with a title above it the minimum applies again, as the last check shows.
  EXPECT_EQ(balloon.GetLines(), (std::vector<std::string>{"Al"}));
  EXPECT_EQ(balloon.GetWidth(), Width(balloon, "Al") + 8);  // below 32 all the same
  EXPECT_LT(balloon.GetWidth(), 32);
  balloon.SetNameInfo({"Al", "", "", "Title"}, 0);
  EXPECT_EQ(balloon.GetLines(), (std::vector<std::string>{"Title", "Al"}));
  EXPECT_EQ(balloon.GetWidth(), std::max(32, Width(balloon, "Title") + 8));
}

TEST_F(UINameBalloonTest, SameTextIsNotLaidOutAgainAndTheEmblemTakesRoom) {
  UINameBalloon balloon;
  balloon.Create(8, 8);
  balloon.SetText("Ember Potion");
  const int width = balloon.GetWidth();
  EXPECT_EQ(width, std::max(32, Width(balloon, "Ember Potion") + 8));
  // The size of 5 is a marker: laying the text out again would replace it, so a width still at 5
  // proves that the second SetText did nothing.
  balloon.Resize(5, 5);
  balloon.SetText("Ember Potion");  // unchanged: no new size
  EXPECT_EQ(balloon.GetWidth(), 5);
  balloon.SetText("Shiny_Bead");
  EXPECT_EQ(balloon.GetLines(), (std::vector<std::string>{"Shiny_Bead"}));

  balloon.SetNameInfo({"Ann", "", "", ""}, 0);
  balloon.SetEmblem("unknown_1_1.ebm");  // unknown: the text stays at x 4, the room is kept
  EXPECT_EQ(balloon.GetWidth(), balloon.GetContentWidth() + 25);
  // A balloon with an emblem is at least 24 high, even when its single line needs less.
  EXPECT_EQ(balloon.GetHeight(), 24);
  balloon.m_textColor = 0x00FF00;
  balloon.m_outlineColor = 0x0000FF;
  balloon.OnDraw();
  int firstInk = -1;
  // Looks for the leftmost painted column. The break leaves only the inner loop, and the test of
  // firstInk in the outer condition then ends the search.
  for (int x = 0; x < balloon.GetWidth() && firstInk < 0; ++x)
    for (int y = 0; y < balloon.GetHeight(); ++y)
      if (balloon.GetPixelRef(x, y) != 0xFF00FFu) {
        firstInk = x;
        break;
      }
  // The text starts at x 4. The range leaves one pixel to the left for the outline and two to the
  // right for blank space in the first letter.
  EXPECT_GE(firstInk, 3);
  EXPECT_LE(firstInk, 6);
  EXPECT_FALSE(balloon.IsHitTestable());
}

TEST_F(UINameBalloonTest, EmblemIsDrawnBesideTheName) {
  g_session.m_serverName = "Fjord";
  EmblemFile("Fjord_3_1.ebm", 0x3060C0);
  UINameBalloon balloon;
  balloon.Create(8, 8);
  balloon.SetNameInfo({"Ann", "", "", ""}, 0);
  balloon.SetEmblem("Fjord_3_1.ebm");
  balloon.OnDraw();
  // The emblem is 24 high and centred vertically, so this point is one row below its top edge,
  // near the balloon's left side.
  EXPECT_EQ(balloon.GetPixelRef(5, (balloon.GetHeight() - 24) / 2 + 1), Ref(0x3060C0));
  // The server name is in the global session and this fixture's TearDown does not reset it.
  g_session.m_serverName.clear();
}

TEST_F(UINameBalloonTest, VerticalBalloonStacksColumns) {
  UIVerticalNameBalloon balloon;
  balloon.Create(8, 8);
  const int h = GetBalloonTextHeight();
  // The empty party adds nothing, which leaves two columns: "Ann" and "Guild [Boss]".
  balloon.SetNameInfo({"Ann", "", "Guild", "Boss"}, 0);
  ASSERT_EQ(balloon.GetLines().size(), 2u);
  const int tall = balloon.GetVerticalTextHeight("Guild [Boss]", 0, 0, h, 0);
  // Width and height change places against the flat balloon: each column adds h + 2 to the width,
  // and the longest column sets the height, with 32 as the minimum.
  EXPECT_EQ(balloon.GetWidth(), 2 * (h + 2) + 6);
  EXPECT_EQ(balloon.GetHeight(), std::max(32, tall + 8));
  balloon.SetText("Sunberry");
  // One column gives (h + 2) + 6 = h + 8, the same rule as above.
  EXPECT_EQ(balloon.GetWidth(), h + 8);
  balloon.SetEmblem("x.ebm");
  // The emblem's 25 pixels go onto the height here, and the minimum of 24 applies to the width.
  EXPECT_EQ(balloon.GetHeight(), balloon.GetContentHeight() + 25);
  EXPECT_EQ(balloon.GetWidth(), 24);
  balloon.OnDraw();
  int ink = 0;
  for (int y = 0; y < balloon.GetHeight(); ++y)
    for (int x = 0; x < balloon.GetWidth(); ++x) ink += balloon.GetPixelRef(x, y) != 0xFF00FFu;
  EXPECT_GT(ink, 10);
}

}  // namespace

namespace {

TEST_F(UINameBalloonTest, NamesFromTheNetworkAreLaidOutWhateverTheirBytes) {
  g_codePage = 949;
  UINameBalloon balloon;
  balloon.Create(8, 8);
  // Lone lead bytes, a byte that no code-page character starts with, and a long run.
  const std::string odd = std::string(300, '\xB0') + "\xFF\x80#x";
  balloon.SetNameInfo({odd, odd, odd, odd}, 1);
  ASSERT_EQ(balloon.GetLines().size(), 2u);
  // The name is 300 + 2 bytes up to its '#', so the first 304 bytes are the cut name and the " ("
  // that opens the party. No byte may be lost or replaced on the way.
  EXPECT_EQ(balloon.GetLines()[0].substr(0, 304), odd.substr(0, 302) + " (");  // the name cut at its '#'

  EXPECT_GT(balloon.GetWidth(), 32);
  balloon.OnDraw();
  UIVerticalNameBalloon vertical;
  vertical.Create(8, 8);
  vertical.SetNameInfo({odd, "", "", ""}, 0);
  vertical.OnDraw();
  // More than the minimum of 32 shows that the odd bytes were really measured, not skipped.
  EXPECT_GT(vertical.GetHeight(), 32);
}

}  // namespace
