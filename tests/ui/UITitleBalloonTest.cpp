// Title balloons: chat-room labels, font choices and entering by double click; shop balloons' one-click
// option; the frame and icon pictures; network titles cut to the label.
#include "UIArtFixture.h"
#include "session/Session.h"
#include "ui/UITitleBalloon.h"

namespace {

// Puts balloons straight into the global window manager and feeds them by messages. The tests then
// read back the label, the pixels or the messages that InMode collects from the mode.
class UITitleBalloonTest : public UIArtTest {
 public:
  void TearDown() override {
    // The shopping option lives in the global session, so a test that turns it on would otherwise
    // change how balloons react in later tests.
    g_session.m_isShopping = 0;
    UIArtTest::TearDown();
  }
  // Makes a 140 by 34 balloon at (100, 100) and fills it by message, with the address of the info
  // in v1 and the font choice in v2. Callers pass a temporary info that is gone after their
  // statement, so the balloon has to take what it needs while it handles the message.
  UIChatRoomTitleBalloon* Room(const ChatRoomTitleInfo& info, int16_t font = 0) {
    auto* balloon = new UIChatRoomTitleBalloon;
    balloon->Create(140, 34);
    balloon->Move(100, 100);
    g_windowMgr.AddWindowToBack(balloon);
    balloon->SendMsg(nullptr, UM_SETWNDINFO, reinterpret_cast<intptr_t>(&info), font, 0, 0);
    return balloon;
  }
};

TEST_F(UITitleBalloonTest, ChatRoomLabelShowsCountsAndFollowsTheFontChoice) {
  auto* room = Room({"Trade", "", 1, 2, 20, 77});
  EXPECT_EQ(room->GetLabelText(), "Trade (2/20)");
  EXPECT_EQ(room->GetLabelFontKind(), 0);
  // A room of type 3 shows its title alone, while type 1 adds the member count and the limit.
  auto* closed = Room({"Quiet", "", 3, 2, 20, 78});
  EXPECT_EQ(closed->GetLabelText(), "Quiet");
  struct Case {
    int16_t choice;
    // Choices 10 and -1 lie outside the known range and fall back to font kind 0.
    int kind;
  } cases[] = {{1, 21}, {2, 20}, {3, 22}, {9, 28}, {10, 0}, {-1, 0}};
  for (const Case& c : cases) {
    // A null info pointer is allowed: the message then still applies the font choice.
    room->SendMsg(nullptr, UM_SETWNDINFO, reinterpret_cast<intptr_t>(nullptr), c.choice, 0, 0);
    EXPECT_EQ(room->GetLabelFontKind(), c.kind) << c.choice;
  }
  EXPECT_EQ(room->SendMsg(nullptr, UM_COMMAND, 1, 0, 0, 0), 0);

  // A title wider than the label (140 - 34 pixels) is cut with "...".
  auto* lengthy = Room({std::string(200, 'W'), "", 1, 1, 2, 79});
  const std::string& shown = lengthy->GetLabelText();
  // At least one character of the title must stay before the dots. The check also keeps size() - 3
  // below from wrapping around on a shorter text.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_LE(lengthy->GetTextWidth(shown.c_str(), 0, 0, 12, 0), 106);
}

TEST_F(UITitleBalloonTest, DoubleClickEntersPublicRoomsAndAsksThePasswordOfPrivateOnes) {
  auto* open = Room({"Open", "", 1, 1, 5, 77});
  auto* closed = Room({"Quiet", "", 3, 1, 5, 78});
  auto* secret = Room({"Secret", "pw", 0, 1, 5, 79});
  auto sent = InMode([&](RecordingMode&) {
    open->OnLBtnDblClk(50, 20);
    closed->OnLBtnDblClk(50, 20);
  });
  // Only the type 1 room sends its id, 77. The double click on the type 3 room sends nothing.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (std::array<intptr_t, 4>{50, 77, 0, 0}));
  secret->OnLBtnDblClk(50, 20);
  // The room of type 0 has a password, so its double click opens window 29 to ask for it.
  EXPECT_NE(g_windowMgr.FindWindow(29), nullptr);

  std::vector<int> cursors;
  InMode([&](RecordingMode& mode) {
    // The hand-picked points sit on the borders: y = 34, equal to the height, still counts as on
    // the balloon, while x = 140, equal to the width, does not.
    open->OnMouseShape(139, 34);
    cursors.push_back(mode.GetCursorKind());
    open->OnMouseShape(140, 10);
    cursors.push_back(mode.GetCursorKind());
  });
  EXPECT_EQ(cursors, (std::vector<int>{2, 0}));
}

TEST_F(UITitleBalloonTest, ShopBalloonOpensOnOneClickOnlyWhenTheOptionIsOn) {
  auto* shop = new UIShopTitleBalloon;
  shop->Create(140, 34);
  g_windowMgr.AddWindowToBack(shop);
  shop->SendMsg(nullptr, UM_SETNAID, 2000123, 0, 0, 0);
  // A shop balloon reads v1 as a plain title text, not as a room info. Its font choices use the
  // same mapping: 2 gives kind 20.
  shop->SendMsg(nullptr, UM_SETWNDINFO, reinterpret_cast<intptr_t>("Cheap potions"), 2, 0, 0);
  EXPECT_EQ(shop->GetLabelText(), "Cheap potions");
  EXPECT_EQ(shop->GetLabelFontKind(), 20);
  EXPECT_EQ(shop->GetOwnerId(), 2000123u);

  auto off = InMode([&](RecordingMode&) {
    shop->OnLBtnDown(5, 5);
    shop->OnRBtnDown(5, 5);
    shop->OnLBtnDblClk(5, 5);
  });
  // With the option off both single presses do nothing. The one message, carrying the owner's id,
  // comes from the double click.
  EXPECT_EQ(off, (std::vector<std::array<intptr_t, 4>>{{95, 2000123, 0, 0}}));

  g_session.m_isShopping = 1;
  ItemInfo item;
  item.SetItemId(501);
  // One item is put in first, so that the count of 0 below shows that the right press emptied the
  // vendor list.
  g_session.AddVendorItem(item);
  auto on = InMode([&](RecordingMode&) {
    shop->OnLBtnDown(5, 5);
    shop->OnRBtnDown(5, 5);
  });
  EXPECT_EQ(on, (std::vector<std::array<intptr_t, 4>>{{95, 2000123, 0, 0}, {261, 0, 0, 0}}));
  EXPECT_EQ(g_session.GetVendorItemCount(), 0);

  // A title from the network that is not valid in the code page is cut like any other.
  const std::string bad = std::string(150, '\xB0') + "\xFF";
  shop->SendMsg(nullptr, UM_SETWNDINFO, reinterpret_cast<intptr_t>(bad.c_str()), 0, 0, 0);
  // Cutting may add three dots but must never lengthen the title beyond that: here at most 151 + 3
  // = 154 bytes.
  EXPECT_LE(shop->GetLabelText().size(), bad.size() + 3);
  EXPECT_LE(shop->GetTextWidth(shop->GetLabelText().c_str(), 0, 0, 12, 0), 106);
}

TEST_F(UITitleBalloonTest, FramePiecesAndIconAreDrawn) {
  const std::string ui = "유저인터페이스/";
  // Each piece is filled with a colour of its own, so one pixel tells which picture was drawn at
  // that place.
  Picture(ui + "sysbox_lu.bmp", 12, 12, 0x110000);
  Picture(ui + "sysbox_ru.bmp", 12, 12, 0x220000);
  Picture(ui + "sysbox_mu.bmp", 12, 12, 0x330000);
  Picture(ui + "sysbox_ld.bmp", 12, 6, 0x440000);
  Picture(ui + "sysbox_rd.bmp", 12, 6, 0x550000);
  Picture(ui + "sysbox_md.bmp", 12, 6, 0x660000);
  Picture(ui + "sysbox_arr_l.bmp", 10, 6, 0x770000);
  Picture(ui + "chat_open.bmp", 8, 8, 0x000088);
  Picture(ui + "chat_close.bmp", 8, 8, 0x000099);
  auto* room = Room({"Open", "", 1, 1, 5, 77});
  g_windowMgr.Render();
  struct Point {
    int x, y;
    uint32_t rgb;
  } points[] = {{0, 0, 0x110000},    {139, 0, 0x220000}, {64, 0, 0x330000},  {0, 22, 0x440000},
                {139, 22, 0x550000}, {64, 22, 0x660000}, {70, 33, 0x770000}, {4, 4, 0x000088}};
  for (const Point& p : points) EXPECT_EQ(room->GetPixelRef(p.x, p.y), Ref(p.rgb)) << p.x << "," << p.y;
  EXPECT_EQ(room->GetPixelRef(5, 30), 0xFF00FFu);  // beside the pointer: transparent
  auto* secret = Room({"Secret", "pw", 0, 1, 5, 79});
  secret->OnDraw();
  // A room with a password shows the closed icon in the same place as the open one.
  EXPECT_EQ(secret->GetPixelRef(4, 4), Ref(0x000099));
}

}  // namespace

namespace {

// Drives the balloon through the scripted mouse and the window manager instead of calling its
// handlers, so finding the window under the pointer and timing the double click are tested too.
TEST_F(UITitleBalloonTest, MouseOnTheLabelReachesTheBalloon) {
  Room({"Open", "", 1, 1, 5, 77});  // at (100, 100); the label covers (131..237, 108..122)
  auto sent = InMode([&](RecordingMode&) {
    Frame(150, 112);
    Frame(150, 112, true);
    Frame(150, 112);
    // Each frame advances the clock by 16 ms, so the two presses are 32 ms apart. The single press
    // before it sends nothing, which is why just one message is expected.
    Frame(150, 112, true);  // the second press: a double click
    Frame(150, 112);
  });
  EXPECT_EQ(sent, (std::vector<std::array<intptr_t, 4>>{{50, 77, 0, 0}}));

  g_session.m_isShopping = 1;
  auto* shop = new UIShopTitleBalloon;
  shop->Create(140, 34);
  shop->Move(300, 300);
  g_windowMgr.AddWindowToBack(shop);
  shop->SendMsg(nullptr, UM_SETNAID, 9, 0, 0, 0);
  sent = InMode([&](RecordingMode&) {
    // The pointer moves onto the shop balloon before the button goes down. (360, 312) is (60, 12)
    // inside the balloon, on its title.
    Frame(360, 312);
    Frame(360, 312, false, true);  // right press on the title closes the shop windows
    Frame(360, 312);
  });
  EXPECT_EQ(sent, (std::vector<std::array<intptr_t, 4>>{{261, 0, 0, 0}}));
}

}  // namespace
