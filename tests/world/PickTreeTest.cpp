// The screen pick tree: quadrants, strict box edges, score ranking and the per-frame clear.
#include "world/GroundItem.h"
#include "world/PickTree.h"
#include "world/RenderObject.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

std::unique_ptr<PickBox> Box(float l, float t, float r, float b, float s1, float s2, uint32_t id) {
  auto box = std::make_unique<PickBox>();
  box->left = l;
  box->top = t;
  box->right = r;
  box->bottom = b;
  box->score1 = s1;
  box->score2 = s2;
  box->id = id;
  return box;
}

uint32_t FoundId(const CPickTree& tree, float x, float y) {
  const PickBox* box = tree.Find(x, y);
  return box ? box->id : 0;
}

TEST(PickTreeTest, ResetMakesFourQuadrantsAndInsertFilesBoxesByTheirCorner) {
  CPickTree tree;
  tree.Reset(1, 0, 0, 640, 480);
  EXPECT_FALSE(tree.IsLeaf());
  // Nothing drawn yet on a new map: nothing to pick.
  EXPECT_EQ(tree.Find(100, 100), nullptr);
  // A box starting in the top-left quadrant still answers points in the
  // bottom-right one: every child is searched.
  tree.Insert(Box(300, 200, 400, 300, 10, 0, 1));
  tree.Insert(Box(500, 400, 600, 470, 10, 0, 2));
  EXPECT_EQ(tree.GetBoxCount(), 2u);
  EXPECT_EQ(FoundId(tree, 350, 250), 1u);
  EXPECT_EQ(FoundId(tree, 550, 450), 2u);
  // Depth 0 leaves a leaf.
  tree.Reset(0, 0, 0, 640, 480);
  EXPECT_TRUE(tree.IsLeaf());
  EXPECT_EQ(tree.GetBoxCount(), 0u);
}

TEST(PickTreeTest, LargestScoreSumWinsAndEdgesDoNotHit) {
  CPickTree tree;
  // Overlapping actors: the larger sum wins whatever the drawing order; on
  // equal sums the one drawn first.
  tree.Insert(Box(10, 10, 50, 50, 1, 2, 1));
  tree.Insert(Box(20, 20, 60, 60, 2, 5, 2));
  tree.Insert(Box(20, 20, 60, 60, 3, 4, 3));
  EXPECT_EQ(FoundId(tree, 30, 30), 2u);
  EXPECT_EQ(FoundId(tree, 15, 15), 1u);
  struct Case {
    float x, y;
    uint32_t id;
  } cases[] = {
      {10, 30, 0}, {11, 30, 1}, {50, 15, 0}, {49.5f, 15, 1}, {30, 10, 0}, {30, 10.5f, 1}, {60, 40, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FoundId(tree, c.x, c.y), c.id) << c.x << "," << c.y;
  // A box whose sum is not above zero is never picked.
  CPickTree zero;
  zero.Insert(Box(0, 0, 100, 100, 0, 0, 7));
  zero.Insert(Box(0, 0, 100, 100, -5, 3, 8));
  EXPECT_EQ(zero.Find(50, 50), nullptr);
}

TEST(PickTreeTest, ClearDropsTheQuadrantsSoLaterFramesRankAllBoxesTogether) {
  CPickTree tree;
  tree.Reset(1, 0, 0, 640, 480);
  tree.Insert(Box(300, 200, 400, 300, 5, 0, 1));
  tree.Clear();
  EXPECT_TRUE(tree.IsLeaf());
  // An object not drawn in this frame cannot be picked any more.
  EXPECT_EQ(tree.Find(350, 250), nullptr);
  tree.Insert(Box(300, 200, 400, 300, 5, 0, 1));
  tree.Insert(Box(330, 250, 420, 320, 9, 0, 2));
  EXPECT_EQ(FoundId(tree, 350, 260), 2u);
}

}  // namespace

namespace {

// An actor drawn close before the eye spans more of the screen than an int holds: its pick box keeps its
// float extent (no least size to grow to) and is filed by its corner as the nearest int, so it is found under
// the point where it is drawn; a box of no number is filed and never found.
TEST(PickTreeTest, BoxesReachingPastAnIntAreFiledWithoutOverflow) {
  g_pickTree.Reset(1, 0, 0, 640, 480);
  ScreenBox vast;
  vast.minX = -3.0e12f, vast.maxX = 3.0e12f, vast.minY = -5.0e11f, vast.maxY = 8.0e11f, vast.oow = 0.5f;
  InsertMinimumPickBox(vast, 0.0f, PickBoxFields{7, 1002, 0, 0}, 20);
  ScreenBox none;
  none.minX = none.maxX = none.minY = none.maxY = std::numeric_limits<float>::quiet_NaN();
  InsertMinimumPickBox(none, 0.0f, PickBoxFields{8, 1002, 0, 0}, 20);
  ScreenBox small;
  small.minX = 100, small.maxX = 104, small.minY = 50, small.maxY = 51, small.oow = 0.9f;
  InsertMinimumPickBox(small, 0.0f, PickBoxFields{9, 1002, 0, 0}, 20);
  EXPECT_EQ(g_pickTree.GetBoxCount(), 3u);
  EXPECT_EQ(FoundId(g_pickTree, 320, 240), 7u);
  EXPECT_EQ(FoundId(g_pickTree, 111, 59), 9u);  // 4 x 1 grown to 20 x 20 about its centre
  g_pickTree.Clear();
}

}  // namespace
