// Root window: defaults, fade, hit test, clipping fills, rounded frame, message climbing, focus order,
// retained drawing.
#include "UITestFixture.h"
#include "gfx/DrawSurface.h"
#include "ui/UIWindow.h"

#include <algorithm>

namespace {

class CountedWindow : public UIWindow {
 public:
  explicit CountedWindow(int* deaths) : m_deaths(deaths) {}
  ~CountedWindow() override { ++*m_deaths; }

 private:
  int* m_deaths;
};

using UIWindowTest = UITest;

TEST_F(UIWindowTest, NewWindowDefaults) {
  UIWindow w;
  EXPECT_EQ(w.GetShow(), 1);
  EXPECT_EQ(w.IsDirty(), 1);
  EXPECT_EQ(w.GetAlpha(), 255u);
  EXPECT_EQ(w.GetTargetAlpha(), 255u);
  EXPECT_EQ(w.GetId(), 117);
  EXPECT_EQ(w.GetSurface(), nullptr);
  w.FillRect(0, 0, 5, 5, 0);  // no surface: nothing
  EXPECT_EQ(w.GetTextWidth("abc", 0, 0, 12, 0), 0);
}

TEST_F(UIWindowTest, FadeAcceleratesAndStopsAtTarget) {
  UIWindow w;
  w.SetTargetAlpha(128);
  struct Step {
    uint32_t at, alpha;
  };
  // The step is the time since the fade began over 16, so it grows.
  for (Step s : {Step{50, 252}, Step{100, 246}, Step{5000, 128}, Step{9000, 128}}) {
    clock.Set(100000 + s.at);
    EXPECT_EQ(w.GetColor() >> 24, s.alpha) << "at " << s.at;
  }
  EXPECT_EQ(w.GetColor() & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(UIWindowTest, HitTestPrefersLastChildAndSkipsHiddenAndBorders) {
  UIWindow parent;
  parent.Create(100, 100);
  parent.Move(10, 10);
  auto* a = new UIWindow;
  auto* b = new UIWindow;
  a->Create(50, 50);
  b->Create(50, 50);
  b->Move(20, 20);
  parent.AddChild(a);
  parent.AddChild(b);
  EXPECT_EQ(parent.HitTest(35, 35), b);  // overlap: the one added last
  EXPECT_EQ(parent.HitTest(12, 12), a);
  EXPECT_EQ(parent.HitTest(109, 109), &parent);
  EXPECT_EQ(parent.HitTest(110, 50), nullptr);  // x + width misses
  b->SetShow(0);
  EXPECT_EQ(parent.HitTest(35, 35), a);
}

TEST_F(UIWindowTest, FillRectClipsAndDrawBoxRoundsCorners) {
  UIWindow w;
  w.Create(10, 6);
  w.ClearSurface(0);
  w.FillRect(-5, -5, 10, 10, 0x0000FF);
  EXPECT_EQ(w.GetPixelRef(4, 4), 0x0000FFu);
  EXPECT_EQ(w.GetPixelRef(5, 4), 0u);
  EXPECT_EQ(w.GetPixelRef(4, 5), 0u);

  w.ClearSurface(0);
  w.DrawBox(0, 0, 10, 6, 0x00FF00);
  for (auto [x, y] : {std::pair{0, 0}, {9, 0}, {0, 5}, {9, 5}})
    EXPECT_EQ(w.GetPixelRef(x, y), 0u) << x << "," << y;
  for (auto [x, y] : {std::pair{1, 1}, {8, 1}, {1, 4}, {8, 4}, {2, 0}, {0, 2}, {9, 3}, {7, 5}})
    EXPECT_EQ(w.GetPixelRef(x, y), 0x00FF00u) << x << "," << y;
}

TEST_F(UIWindowTest, EnterClimbsFromControlToDialog) {
  LogWindow dialog;
  auto* button = new UIWindow;
  dialog.AddChild(button);
  button->SendMsg(nullptr, UM_ENTER, 5, 6, 7, 8);
  button->SendMsg(nullptr, UM_SCROLL, 3, 0, 0, 0);
  EXPECT_EQ(dialog.messages, (std::vector<int>{UM_ENTER}));
  UIWindow alone;
  EXPECT_EQ(alone.SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0), 0);  // no parent: dropped
}

TEST_F(UIWindowTest, FocusOrderAmongChildren) {
  UIWindow parent;
  LogWindow* kids[3];
  for (auto*& k : kids) {
    k = new LogWindow;
    k->focusable = true;
    parent.AddChild(k);
  }
  kids[1]->focusable = false;
  EXPECT_EQ(parent.NextFocusChild(kids[0]), kids[2]);
  EXPECT_EQ(parent.NextFocusChild(kids[2]), nullptr);  // no wrap-around
  EXPECT_EQ(parent.PrevFocusChild(kids[2]), kids[0]);
  UIWindow stranger;
  EXPECT_EQ(parent.NextFocusChild(&stranger), nullptr);
  EXPECT_TRUE(kids[0]->IsChildOf(&parent));
  EXPECT_FALSE(parent.IsChildOf(&parent));
  EXPECT_FALSE(kids[0]->IsChildOf(nullptr));
}

TEST_F(UIWindowTest, DeletingParentDeletesChildrenOnce) {
  int deaths = 0;
  auto* parent = new CountedWindow(&deaths);
  auto* child = new CountedWindow(&deaths);
  parent->AddChild(child);
  child->AddChild(new CountedWindow(&deaths));
  delete parent;
  EXPECT_EQ(deaths, 3);
}

TEST_F(UIWindowTest, RetainedDrawingRedrawsOnlyDirtyWindowsAndCopiesChildren) {
  LogWindow parent;
  parent.Create(20, 20);
  parent.fill = 0x000000FF;
  auto* child = new LogWindow;
  child->Create(5, 5);
  child->Move(2, 3);
  child->fill = 0x00FF0000;
  parent.AddChild(child);
  parent.DoDraw(0);
  EXPECT_EQ(parent.draws, 1);
  EXPECT_EQ(child->draws, 1);
  EXPECT_EQ(parent.GetPixelRef(2, 3), 0x00FF0000u);
  EXPECT_EQ(parent.GetPixelRef(7, 3), 0x000000FFu);
  parent.DoDraw(0);  // idle: nothing drawn again
  EXPECT_EQ(parent.draws, 1);
  EXPECT_EQ(child->draws, 1);
  child->fill = 0x0000FF00;
  child->Invalidate();  // the child alone repaints onto the parent
  parent.DoDraw(0);
  EXPECT_EQ(parent.draws, 1);
  EXPECT_EQ(parent.GetPixelRef(2, 3), 0x0000FF00u);
}

TEST_F(UIWindowTest, AWindowOnTheSurfaceOfOneThatWentStartsAsANewOne) {
  // A window drawn on and deleted leaves its surface for the next ones; whether made at a size or grown to
  // it, the next window shows the colour key alone, as one on a surface of its own does. (Sizes so large that
  // the surface that went is the only one kept that fits.)
  const struct {
    int goneW, goneH, madeW, madeH, grownW, grownH;
  } cases[] = {{1000, 900, 1000, 900, 0, 0}, {1000, 900, 990, 900, 0, 0}, {1000, 900, 60, 60, 1000, 900}};
  for (const auto& c : cases) {
    auto* gone = new UIWindow;
    gone->Create(c.goneW, c.goneH);
    gone->FillRect(0, 0, c.goneW, c.goneH, 0x123456);
    const CDibSurface* left = gone->GetSurface();
    UIWindow made;
    if (c.grownW) made.Create(c.madeW, c.madeH);
    delete gone;
    if (c.grownW)
      made.Resize(c.grownW, c.grownH);
    else
      made.Create(c.madeW, c.madeH);
    EXPECT_EQ(made.GetSurface(), left) << c.goneW;  // the surface was taken again
    CDibSurface fresh(made.GetWidth(), made.GetHeight());
    fresh.Fill(nullptr, kUIColorKey);
    const CDibSurface* s = made.GetSurface();
    ASSERT_EQ(s->GetWidth(), fresh.GetWidth());
    ASSERT_EQ(s->GetHeight(), fresh.GetHeight());
    EXPECT_TRUE(std::equal(s->GetPixels(),
                           s->GetPixels() + static_cast<size_t>(s->GetWidth()) * s->GetHeight(),
                           fresh.GetPixels()))
        << c.goneW << "x" << c.goneH << " to " << made.GetWidth() << "x" << made.GetHeight();
  }
}

}  // namespace
