// Sprite buttons: file names, frame sizes, layered drawing through the sprite-texture cache, animation, and
// presses and moves that also reach the top-level window; the one-line tagged balloon.
#include "SpriteWriter.h"
#include "UITestFixture.h"
#include "gfx/GfxFixture.h"
#include "res/Res.h"
#include "support/TempDir.h"
#include "ui/UIButtons.h"
#include "ui/UIFrameWnd.h"
#include "ui/UISpriteButton.h"

namespace sw = spritewriter;

namespace {

class UISpriteButtonTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    g_windowMgr.Reset();
    // Picture 0: 4 x 2 of palette index 1; picture 1: 2 x 2 of index 2.
    sw::Sprite spr;
    spr.palette = sw::SamplePalette();
    spr.palImages.push_back({4, 2, std::vector<uint8_t>(8, 1)});
    spr.palImages.push_back({2, 2, std::vector<uint8_t>(4, 2)});
    m_dir.Write("data/sprite/btn.spr", sw::WriteSpr(spr));
    sw::Act act;
    sw::Motion layered, mirrored, empty;
    layered.clips.push_back({});  // picture 0 centred
    sw::Clip second;
    second.index = 1;
    second.x = 5;  // 5 pixels right of the first layer's centre, 1 down
    second.y = 1;
    layered.clips.push_back(second);
    sw::Clip flipped;
    flipped.index = 1;
    flipped.mirror = 1;
    mirrored.clips.push_back(flipped);
    sw::Clip none;
    none.index = -1;
    empty.clips.push_back(none);
    act.actions = {{{layered, mirrored}}, {{empty, layered}}};
    m_dir.Write("data/sprite/btn.act", sw::WriteAct(act));
    red = (spr.palette[1]) & 0xF8F8F8;
    green = (spr.palette[2]) & 0xF8F8F8;
  }
  void TearDown() override {
    CResMgr::GetInstance().UnloadAll();
    g_windowMgr.Reset();
    GfxTest::TearDown();
  }
  // COLORREF of a surface pixel, reduced to the 5 bits of a 1555 texel per channel.
  static uint32_t At(const UIWindow& w, int x, int y) {
    const uint32_t ref = w.GetPixelRef(x, y);
    const uint32_t rgb = ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
    return rgb & 0xF8F8F8;
  }

  TempDir m_dir;
  ScopedChdir m_chdir{m_dir.Path()};
  uint32_t red = 0, green = 0;
};

TEST_F(UISpriteButtonTest, NamesAndFrameSizes) {
  UISpriteButton button;
  button.SetSpriteName("btn.spr");
  EXPECT_EQ(button.GetSpriteName(), "btn.spr");
  EXPECT_EQ(button.GetActionName(), "btn.act");
  EXPECT_EQ(button.GetFrameWidth(0, 0), 4);
  EXPECT_EQ(button.GetFrameHeight(0, 0), 2);
  EXPECT_EQ(button.GetFrameWidth(0, 1), 2);
  button.SetSpriteName("abcdefgh");  // the last three characters go whatever they are
  EXPECT_EQ(button.GetSpriteName(), "abcdespr");
  button.SetSpriteName("ab");
  EXPECT_EQ(button.GetActionName(), "act");
  EXPECT_EQ(button.GetFrameWidth(0, 0), 0);
  button.SetActionName("other.act");
  EXPECT_EQ(button.GetActionName(), "other.act");
}

TEST_F(UISpriteButtonTest, LayersAreDrawnAroundTheCentreAndTheAnimationAdvances) {
  UISpriteButton button;
  button.Create(20, 10);
  button.SetSpriteName("btn.spr");
  button.m_animate = 1;
  button.OnDraw();
  // The first layer's top-left at (10 - 2, 5 - 1); the second 5 right and 1 down of its centre, less the
  // sizes' difference.
  EXPECT_EQ(At(button, 8, 4), red);
  EXPECT_EQ(At(button, 11, 5), red);
  EXPECT_EQ(button.GetPixelRef(7, 4), 0xFF00FFu);
  int greens = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 12; x < 20; ++x) greens += At(button, x, y) == green;
  EXPECT_EQ(greens, 4);
  EXPECT_EQ(button.m_frame, 1);

  button.OnDraw();  // the mirrored frame: one picture, centred
  EXPECT_EQ(At(button, 9, 4), green);
  EXPECT_EQ(At(button, 8, 4) == red, false);
  EXPECT_EQ(button.m_frame, 0);  // back to the first of two frames

  button.m_action = 1;
  button.OnDraw();  // a layer without a picture: nothing more, no advance
  EXPECT_EQ(button.m_frame, 0);
  button.m_action = 5;
  button.m_frame = 3;
  button.OnDraw();  // beyond the actions: back to the start
  EXPECT_EQ(button.m_action, 0);
  EXPECT_EQ(button.m_frame, 0);

  UISpriteButton missing;
  missing.Create(20, 10);
  missing.SetSpriteName("none.spr");
  missing.m_animate = 1;
  missing.OnDraw();
  EXPECT_EQ(missing.m_frame, 0);
}

TEST_F(UISpriteButtonTest, PressesAndMovesAlsoReachTheTopLevelWindow) {
  std::vector<std::string> log;
  auto* root = new LogWindow(&log, "root");
  root->Create(100, 100);
  g_windowMgr.AddWindow(root);
  auto* button = new UISpriteButton;
  button->Create(20, 10);
  button->Move(10, 5);
  root->AddChild(button);
  button->OnLBtnDown(2, 3);
  EXPECT_EQ(button->GetState(), 2);
  EXPECT_EQ(g_windowMgr.GetCapture(), button);
  button->OnMouseMove(30, 40);
  EXPECT_EQ(button->GetState(), 2);  // its own look does not follow the mouse
  button->OnLBtnDblClk(1, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"root down 12 8", "root move 40 45", "root down 11 6"}));
  button->OnLBtnUp(2, 3);
  EXPECT_EQ(root->commands, (std::vector<int>{ID_DEFAULT}));
  button->SetDisabled(1);
  button->OnLBtnDown(2, 3);
  EXPECT_EQ(button->GetState(), 1);
  EXPECT_EQ(log.back(), "root down 12 8");
}

// A frame window that records the commands of its controls.
class CommandFrame : public UIFrameWnd {
 public:
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                   intptr_t v4) override {
    if (message == UM_COMMAND) commands.push_back(static_cast<int>(v1));
    return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
  std::vector<int> commands;
};

TEST_F(UISpriteButtonTest, AButtonInAFrameWindowReportsItsClickAndTheWindowStillDrags) {
  auto* frame = new CommandFrame;
  frame->Create(100, 100);
  frame->Move(50, 50);
  g_windowMgr.AddWindow(frame);
  auto* button = new UISpriteButton;
  button->Create(20, 10);
  button->Move(10, 5);
  button->SetId(217);
  frame->AddChild(button);
  // As the window manager hands them on: the press to the button under the mouse, the rest to the holder of
  // the capture, in the holder's coordinates of the frame.
  button->OnLBtnDown(2, 3);
  ASSERT_EQ(g_windowMgr.GetCapture(), button);
  EXPECT_EQ(button->GetState(), 2);
  EXPECT_EQ(frame->GetTargetAlpha(), 128u) << "the window began its drag";
  g_windowMgr.GetCapture()->OnMouseMove(2 + 7, 3 + 4);
  EXPECT_EQ(frame->GetX(), 57);
  EXPECT_EQ(frame->GetY(), 54);
  ASSERT_EQ(g_windowMgr.GetCapture(), button);
  g_windowMgr.GetCapture()->OnLBtnUp(2, 3);
  EXPECT_EQ(frame->commands, std::vector<int>{217});
  EXPECT_EQ(frame->GetTargetAlpha(), 255u) << "the drag ended with the press";
  EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
}

// A window that begins a drag only from its title strip: a press on its button leaves the window where it
// is, whatever an earlier drag left behind, and the click comes.
class TitleDragFrame : public CommandFrame {
 public:
  void OnLBtnDown(int x, int y) override {
    if (y < 10) UIFrameWnd::OnLBtnDown(x, y);
  }
};

TEST_F(UISpriteButtonTest, AButtonOfAWindowThatDragsByItsTitleOnlyLeavesTheWindowInPlace) {
  auto* frame = new TitleDragFrame;
  frame->Create(100, 100);
  frame->UIWindow::Move(50, 50);
  g_windowMgr.AddWindow(frame);
  auto* button = new UISpriteButton;
  button->Create(20, 10);
  button->Move(10, 40);
  button->SetId(221);
  frame->AddChild(button);
  button->OnLBtnDown(2, 3);
  ASSERT_EQ(g_windowMgr.GetCapture(), button);
  g_windowMgr.GetCapture()->OnMouseMove(2, 3);
  g_windowMgr.GetCapture()->OnMouseMove(3, 3);
  EXPECT_EQ(frame->GetX(), 50);
  EXPECT_EQ(frame->GetY(), 50);
  ASSERT_EQ(g_windowMgr.GetCapture(), button);
  g_windowMgr.GetCapture()->OnLBtnUp(3, 3);
  EXPECT_EQ(frame->commands, std::vector<int>{221});
  EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
}

TEST_F(UISpriteButtonTest, TaggedBalloonDrawsItsFirstLineInColours) {
  UITaggedBalloonText balloon;
  balloon.Create(8, 8);
  balloon.SetText("WW^FF0000WW", 60);
  balloon.OnDraw();
  int white = 0, redInk = 0;
  for (int y = 0; y < balloon.GetHeight(); ++y)
    for (int x = 0; x < balloon.GetWidth(); ++x) {
      white += balloon.GetPixelRef(x, y) == 0xFFFFFFu;
      redInk += balloon.GetPixelRef(x, y) == 0x0000FFu;
    }
  EXPECT_GT(white, 5);
  EXPECT_GT(redInk, 5);
  UIBoxRect box;
  EXPECT_TRUE(balloon.GetBoxRect(&box));
  EXPECT_FALSE(balloon.IsHitTestable());
}

}  // namespace
