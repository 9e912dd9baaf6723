// Snapping to edges within reach, group links by touching edges, the root carrying its group, the option
// switch.
#include "UITestFixture.h"
#include "ui/UISnapGroupMgr.h"

namespace {

class UISnapTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    g_session.m_isWindowMode = 1;
  }
  void TearDown() override {
    g_snapGroupMgr.DeleteAll();
    g_session.m_isWindowMode = 0;
    UITest::TearDown();
  }
  UIFrameWnd* Frame(int x, int y, int w, int h) {
    auto* f = new UIFrameWnd;
    f->Create(w, h);
    f->UIWindow::Move(x, y);
    g_windowMgr.AddWindow(f);
    g_windowMgr.RegisterSnapRect(f);
    return f;
  }
};

TEST_F(UISnapTest, EdgeSnapWithinTenPixels) {
  struct Case {
    int gap, dx;
  };
  for (Case c : {Case{10, 10}, Case{11, 0}, Case{0, 0}, Case{-3, -3}}) {
    // M's right edge c.gap pixels left of E's left edge, spans overlapping.
    UIRectEdges m(100 - c.gap - 50, 200, 50, 40), e(100, 210, 60, 60);
    int dx = 99, dy = 99;
    m.ComputeSnap(e, &dx, &dy);
    EXPECT_EQ(dx, c.dx) << "gap " << c.gap;
  }
  UIRectEdges m(100, 4, 50, 50), screen(0, 0, 640, 480);
  screen.Swap();
  int dx = 0, dy = 0;
  m.ComputeSnap(screen, &dx, &dy);
  EXPECT_EQ(dy, -4);
  EXPECT_EQ(dx, 0);
}

TEST_F(UISnapTest, DraggedWindowSnapsToAnotherWindowsEdge) {
  Frame(300, 100, 100, 100);
  UIFrameWnd* moving = Frame(100, 120, 100, 60);
  moving->Move(192, 125);  // right edge 8 pixels short of the other's left edge
  EXPECT_EQ(moving->GetX(), 200);
  moving->Move(189, 125);  // 11 pixels: stays
  EXPECT_EQ(moving->GetX(), 189);
}

TEST_F(UISnapTest, CornersLinkAndGapsDoNot) {
  UIFrameWnd* root = Frame(200, 200, 100, 100);
  UIFrameWnd* corner = Frame(300, 300, 50, 50);  // touches only at the corner
  UIFrameWnd* gap = Frame(200, 301, 50, 50);     // one pixel below
  g_snapGroupMgr.AddRoot(root);
  g_snapGroupMgr.AddNode(corner);
  g_snapGroupMgr.AddNode(gap);
  EXPECT_TRUE(g_snapGroupMgr.IsConnectedToRoot(corner));
  EXPECT_FALSE(g_snapGroupMgr.IsConnectedToRoot(gap));
  EXPECT_FALSE(g_snapGroupMgr.IsConnectedToRoot(root));
}

TEST_F(UISnapTest, RootDragCarriesItsGroupAndMemberDragsAlone) {
  UIFrameWnd* root = Frame(100, 100, 100, 50);
  UIFrameWnd* below = Frame(100, 150, 100, 50);
  g_snapGroupMgr.AddRoot(root);
  g_snapGroupMgr.AddNode(below);
  UITest::Frame(120, 120);
  UITest::Frame(120, 120, true);
  UITest::Frame(170, 140, true);
  UITest::Frame(170, 140, false);
  EXPECT_EQ(root->GetX(), 150);
  EXPECT_EQ(root->GetY(), 120);
  EXPECT_EQ(below->GetX(), 150);
  EXPECT_EQ(below->GetY(), 170);
  // The member alone.
  UITest::Frame(160, 180);
  UITest::Frame(160, 180, true);
  UITest::Frame(260, 280, true);
  UITest::Frame(260, 280, false);
  EXPECT_EQ(below->GetX(), 250);
  EXPECT_EQ(root->GetX(), 150);
  // Removing the root leaves the others without one.
  g_windowMgr.RemoveWindow(root);
  EXPECT_EQ(g_snapGroupMgr.GetRootWindow(), nullptr);
  EXPECT_TRUE(g_snapGroupMgr.IsGrouped(below));
}

TEST_F(UISnapTest, OptionOffLeavesTheRegistryAlone) {
  UIFrameWnd* other = Frame(300, 100, 100, 100);
  UIFrameWnd* moving = Frame(100, 120, 100, 60);
  g_session.m_isWindowMode = 0;  // the session's "/window" switch turns snapping off
  UIFrameWnd* fresh = new UIFrameWnd;
  fresh->Create(10, 10);
  g_windowMgr.AddWindow(fresh);
  g_windowMgr.RegisterSnapRect(fresh);
  EXPECT_FALSE(g_windowMgr.IsSnapRegistered(fresh));
  moving->Move(195, 125);  // still snaps to what the registry holds
  EXPECT_EQ(moving->GetX(), 200);
  // A deleted window never stays behind in the registry.
  g_windowMgr.RemoveWindow(other);
  EXPECT_FALSE(g_windowMgr.IsSnapRegistered(other));
}

TEST_F(UISnapTest, GrowingPanelPushesTheOneBelow) {
  UIFrameWnd* root = Frame(0, 0, 280, 120);
  UIFrameWnd* below = Frame(0, 120, 280, 100);
  g_snapGroupMgr.AddRoot(root);
  g_snapGroupMgr.AddNode(below);
  root->Resize(280, 150);
  g_snapGroupMgr.OnWindowResized(root, 0, 30, 3);
  EXPECT_EQ(below->GetY(), 150);
}

}  // namespace
