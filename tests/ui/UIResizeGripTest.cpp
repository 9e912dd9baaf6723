// Small controls: the resize grip's drag by direction, its capture and cursor; tab strips picking a tab by
// height; radio buttons reporting their id and drawing their state.
#include "UIArtFixture.h"
#include "ui/UIResizeGrip.h"

namespace {

// A window that records the sizes its grips ask for and its snaps.
class Resizable : public UIWindow {
 public:
  // Records the message and stops there without calling the base class, so a resize request never
  // changes this window and every drag in the tests starts from the same size.
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                   intptr_t v4) override {
    // A resize request carries the direction in v1 and the wanted width and height in v2 and v3.
    if (message == UM_RESIZE) asks.push_back({int(v1), int(v2), int(v3)});
    if (message == UM_TAB_SELECTED) tabs.push_back(int(v1));
    if (message == UM_COMMAND) commands.push_back(int(v1));
    return 0;
  }
  // Counts finished drags: the grip test expects one call after a full drag and none for a release
  // without capture.
  void OnMoved() override { ++moved; }
  std::vector<std::array<int, 3>> asks;
  std::vector<int> tabs, commands;
  int moved = 0;
};

using UIResizeGripTest = UIArtTest;

TEST_F(UIResizeGripTest, GripAsksItsParentForTheDraggedSize) {
  auto* window = AddAt(100, 100, 200, 150, new Resizable);
  auto* corner = new UIResizeGrip;
  corner->SetDirection(UIResizeGrip::kTopLeft);
  corner->Create(10, 10);
  window->AddChild(corner);
  auto* other = new UIResizeGrip;
  other->SetDirection(UIResizeGrip::kBottomRight);
  other->Create(10, 10);
  other->Move(190, 140);
  window->AddChild(other);

  other->OnMouseMove(50, 50);  // no capture: ignored
  other->OnLBtnUp(50, 50);
  EXPECT_TRUE(window->asks.empty());
  EXPECT_EQ(window->moved, 0);

  // The corner grip covers (100, 100) to (109, 109) on screen, so this frame hovers over it before
  // the next one presses.
  Frame(105, 105);
  Frame(105, 105, true);
  EXPECT_EQ(g_windowMgr.GetCapture(), corner);
  Frame(115, 110, true);
  Frame(115, 110, false);
  ASSERT_FALSE(window->asks.empty());
  // Direction 4 moves the left and top edges, so going 10 right and 5 down shrinks both sides: 200
  // - 10 = 190 and 150 - 5 = 145.
  EXPECT_EQ(window->asks.back(), (std::array<int, 3>{4, 190, 145}));
  EXPECT_EQ(window->moved, 1);
  EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);

  window->asks.clear();
  Frame(295, 245);
  Frame(295, 245, true);
  // This point lies outside the window, so the drag goes on only because the grip holds the
  // capture.
  Frame(305, 250, true);
  Frame(305, 250, false);
  ASSERT_FALSE(window->asks.empty());
  EXPECT_EQ(window->asks.back(), (std::array<int, 3>{7, 210, 155}));
  // Every direction, 10 right and 5 down from a 200 x 150 window.
  struct Case {
    // Left and top directions subtract the movement, right and bottom ones add it; 9 is no known
    // direction and still asks, with the size unchanged.
    int direction, w, h;
  } cases[] = {{0, 190, 150}, {1, 210, 150}, {2, 200, 145}, {3, 200, 155},
               {5, 210, 145}, {6, 190, 155}, {9, 200, 150}};
  for (const Case& c : cases) {
    window->asks.clear();
    other->SetDirection(c.direction);
    other->OnLBtnDown(0, 0);
    other->OnMouseMove(10, 5);
    other->OnLBtnUp(10, 5);
    // One move gives exactly one request, so neither the press nor the release sends its own.
    ASSERT_EQ(window->asks.size(), 1u);
    EXPECT_EQ(window->asks[0], (std::array<int, 3>{c.direction, c.w, c.h})) << c.direction;
  }
}

TEST_F(UIResizeGripTest, GripDrawsItsPictureOrAPlainBarAndSetsTheCursor) {
  Picture("유저인터페이스/grip.bmp", 16, 8, 0x102030);
  UIResizeGrip pictured;
  // The name is in code page 949 with a backslash, while the picture was made under a UTF-8 path
  // with a slash; both must lead to the same file.
  pictured.SetBitmapName(plat::Cp949("유저인터페이스\\grip.bmp"));
  EXPECT_EQ(pictured.GetWidth(), 16);
  EXPECT_EQ(pictured.GetHeight(), 8);
  pictured.Create(pictured.GetWidth(), pictured.GetHeight());
  pictured.OnDraw();
  EXPECT_EQ(pictured.GetPixelRef(15, 7), Ref(0x102030));

  UIResizeGrip plain;
  plain.Create(30, 6);
  // Colours are COLORREFs, red in the low byte: rows 1 and 2 differ, so this is red above green.
  plain.SetColors(0x0000FF, 0x00FF00);
  plain.OnDraw();
  EXPECT_EQ(plain.GetPixelRef(29, 1), 0x0000FFu);
  EXPECT_EQ(plain.GetPixelRef(29, 2), 0x00FF00u);

  std::vector<int> kinds;
  InMode([&](RecordingMode& mode) {
    plain.OnMouseShape(5, 6);  // the bottom row counts as inside
    kinds.push_back(mode.GetCursorKind());
    plain.OnMouseShape(5, 7);
    kinds.push_back(mode.GetCursorKind());
    g_windowMgr.SetCapture(&plain);
    plain.OnMouseShape(50, 50);  // held: the resize cursor anywhere
    kinds.push_back(mode.GetCursorKind());
    // The grip is a local object, so the capture must not outlive it.
    g_windowMgr.ReleaseCapture();
  });
  EXPECT_EQ(kinds, (std::vector<int>{2, 0, 2}));
}

TEST_F(UIResizeGripTest, TabStripPicksTheTabByHeight) {
  // The three pictures get the colours 0x10, 0x20 and 0x30, so one pixel tells which tab is drawn.
  for (int i = 1; i <= 3; ++i)
    Picture("유저인터페이스/basic_interface/tab_cmd_0" + std::to_string(i) + ".bmp", 20, 90, 0x000010u * i);
  auto* window = AddAt(0, 0, 100, 100, new Resizable);
  auto* tabs = new UITabCtrl;
  tabs->m_pictureSet = UITabCtrl::kCommandTabs;
  tabs->Create(20, 90);
  window->AddChild(tabs);
  tabs->OnLBtnDown(5, 89);
  tabs->OnLBtnDown(5, 89);  // the selected tab again: nothing
  tabs->OnLBtnDown(5, -5);
  tabs->OnLBtnDown(5, 45);
  // Three tabs share 90 pixels, 30 each: y 89 picks tab 2, -5 falls to tab 0 and 45 picks tab 1.
  EXPECT_EQ(window->tabs, (std::vector<int>{2, 0, 1}));
  tabs->OnDraw();
  EXPECT_EQ(tabs->GetPixelRef(10, 10), Ref(0x000020));
  tabs->SendMsg(nullptr, UM_SETSTATE, 2, 0, 0, 0);
  EXPECT_EQ(tabs->GetState(), 2);
  tabs->OnDraw();
  EXPECT_EQ(tabs->GetPixelRef(10, 10), Ref(0x000030));
  EXPECT_EQ(tabs->SendMsg(nullptr, UM_COMMAND, 1, 0, 0, 0), 0);
}

TEST_F(UIResizeGripTest, RadioButtonReportsItsIdAndDrawsItsState) {
  Picture("유저인터페이스/radiobtn_off.bmp", 12, 12, 0x010101);
  Picture("유저인터페이스/radiobtn_on.bmp", 12, 12, 0x020202);
  Picture("유저인터페이스/radiobtn_on1.bmp", 12, 12, 0x030303);
  auto* window = AddAt(0, 0, 200, 100, new Resizable);
  auto* radio = new UIRadioButton;
  EXPECT_EQ(radio->GetId(), 149);
  radio->SetId(7);
  radio->Create(80, 12);
  radio->Move(10, 10);
  radio->SetText("Wide");
  window->AddChild(radio);
  Click(15, 15);
  EXPECT_EQ(window->commands, (std::vector<int>{7}));
  EXPECT_EQ(radio->GetState(), 0);  // the owner sets the state

  struct Case {
    int state, second;
    uint32_t picture;
  } cases[] = {{0, 0, 0x010101}, {1, 0, 0x020202}, {5, 1, 0x030303}};
  for (const Case& c : cases) {
    radio->SendMsg(nullptr, UM_SETSTATE, c.state, 0, 0, 0);
    radio->m_secondLook = c.second;
    radio->OnDraw();
    EXPECT_EQ(radio->GetPixelRef(5, 5), Ref(c.picture)) << c.state;
  }
  // Counts caption pixels of one colour, starting at x = 13 to stay clear of the 12-pixel picture.
  auto inkOf = [&](uint32_t color) {
    int n = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 13; x < 80; ++x) n += radio->GetPixelRef(x, y) == color;
    return n;
  };
  EXPECT_GT(inkOf(0), 5);  // black caption
  radio->m_enabled = 0;
  radio->OnDraw();
  // No black is left, so drawing again also wipes the earlier caption.
  EXPECT_EQ(inkOf(0), 0);
  EXPECT_GT(inkOf(UIRadioButton::kDisabledCaption), 5);
  Click(15, 15);  // disabled: no report
  // Still the single report from the first click, which also shows that the UM_SETSTATE messages
  // above sent no command to the owner.
  EXPECT_EQ(window->commands.size(), 1u);
}

}  // namespace
