// The path finder's searches on small grids and the timed steps of the paths it builds.
#include "world/PathFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A grid drawn as rows of text: '#' blocks a cell, anything else is free.
CPathFinder MakeFinder(const std::vector<std::string>& rows) {
  CPathFinder finder;
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  std::vector<uint8_t> walkable(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) walkable[static_cast<size_t>(x + y * w)] = rows[y][x] == '#' ? 0 : 1;
  finder.SetGrid(w, h, walkable);
  return finder;
}

CPathFinder OpenField(int size) { return MakeFinder(std::vector<std::string>(size, std::string(size, '.'))); }

}  // namespace

TEST(PathFinderTest, StartOnTheGoalOrNoWayThereBuildsNothing) {
  CPathFinder finder = MakeFinder({
      ".....",
      ".###.",
      ".#.#.",
      ".###.",
      ".....",
  });
  CPathInfo path;
  path.m_steps.resize(3);
  EXPECT_FALSE(finder.FindPath(1000, 1, 1, 8, 8, 1, 1, 150, &path));  // start is the goal
  EXPECT_FALSE(finder.FindPath(1000, 0, 0, 8, 8, 2, 2, 150, &path));  // walled in
  EXPECT_FALSE(finder.FindPath(1000, 0, 0, 8, 8, 1, 1, 150, &path));  // goal blocked
  EXPECT_FALSE(finder.FindPath(1000, 0, 0, 8, 8, 9, 9, 150, &path));  // goal off the grid
  EXPECT_EQ(path.GetStepCount(), 3u);
}

TEST(PathFinderTest, StepsCarryArrivalTimesFromTheExactStartPosition) {
  CPathFinder finder = OpenField(30);
  CPathInfo path;
  ASSERT_TRUE(finder.FindPath(1000, 5, 5, 8, 8, 5, 6, 150, &path));
  ASSERT_EQ(path.GetStepCount(), 2u);
  EXPECT_EQ(path.GetStep(1).time, 1150u);
  EXPECT_EQ(path.GetStep(1).dir, 0);

  // From the edge of the start cell the first step is longer.
  ASSERT_TRUE(finder.FindPath(1000, 5, 5, 8, 0, 5, 6, 150, &path));
  EXPECT_EQ(path.GetStep(1).time, 1000u + 225u);

  ASSERT_TRUE(finder.FindPath(0x10000, 5, 5, 8, 8, 15, 5, 150, &path));
  ASSERT_EQ(path.GetStepCount(), 11u);
  EXPECT_EQ(path.GetEndTime(), 0x10000u + 1500u);

  ASSERT_TRUE(finder.FindPath(1000, 5, 5, 8, 8, 8, 8, 150, &path));
  ASSERT_EQ(path.GetStepCount(), 4u);
  EXPECT_EQ(path.GetStep(2).dir, 7);
  EXPECT_EQ(path.GetStep(2).time - path.GetStep(1).time, 212u);
  EXPECT_EQ(path.GetEndTime(), 1000u + 212u + 212u + 212u);
}

TEST(PathFinderTest, DiagonalsNeverCutABlockedCorner) {
  CPathFinder finder = MakeFinder({
      "....",
      ".#..",
      "....",
  });
  CPathInfo path;
  ASSERT_TRUE(finder.FindPath(1000, 0, 0, 8, 8, 2, 2, 100, &path));
  for (size_t i = 1; i < path.GetStepCount(); ++i) {
    const PathStep& a = path.GetStep(i - 1);
    const PathStep& b = path.GetStep(i);
    EXPECT_FALSE(a.x == 1 && a.y == 1);
    EXPECT_EQ(std::abs(b.x - a.x) <= 1 && std::abs(b.y - a.y) <= 1, true);
    if (b.dir & 1) {  // both side cells of a diagonal are free
      EXPECT_TRUE(finder.IsWalkable(a.x + kDirDx[b.dir], a.y));
      EXPECT_TRUE(finder.IsWalkable(a.x, a.y + kDirDy[b.dir]));
    }
  }
  EXPECT_EQ(path.GetStep(path.GetStepCount() - 1).x, 2);
  EXPECT_EQ(path.GetStep(path.GetStepCount() - 1).y, 2);
}

TEST(PathFinderTest, TheNodePoolLimitsTheSearch) {
  CPathFinder finder = OpenField(400);
  CPathInfo path;
  EXPECT_TRUE(finder.FindPath(1000, 10, 10, 8, 8, 40, 10, 150, &path));
  // A wall across the way makes the search spread until the pool is used up.
  std::vector<std::string> rows(60, std::string(60, '.'));
  for (int y = 0; y < 59; ++y) rows[y][30] = '#';
  CPathFinder walled = MakeFinder(rows);
  EXPECT_FALSE(walled.FindPath(1000, 25, 5, 8, 8, 35, 5, 150, &path));
  EXPECT_FALSE(finder.FindPath(1000, 10, 10, 8, 8, 300, 300, 150, &path));
  // The finder is whole again after an overflow.
  EXPECT_TRUE(walled.FindPath(1000, 25, 5, 8, 8, 28, 5, 150, &path));
  EXPECT_EQ(path.GetStepCount(), 4u);
}

TEST(PathFinderTest, StartCellZeroCountsFromTheGridEdge) {
  CPathFinder finder = OpenField(10);
  CPathInfo path;
  ASSERT_TRUE(finder.FindPath(1000, 0, 0, 8, 8, 1, 0, 100, &path));
  EXPECT_FLOAT_EQ(path.m_startX, 0.5f);
  EXPECT_FLOAT_EQ(path.m_startY, 0.5f);
  EXPECT_EQ(path.GetStep(1).time, 1000u + 70u);  // sqrt(0.5^2 + 0.5^2) x 100 truncated
}

TEST(PathInfoTest, PositionReportsTheStepHeadedFor) {
  CPathInfo path;
  uint32_t arrival = 7;
  float x = -1, y = -1;
  EXPECT_EQ(path.GetPosition(100, &arrival, &x, &y), -1);
  EXPECT_EQ(arrival, 7u);
  path.m_steps = {{1, 1, 0, 1000}, {1, 2, 0, 1150}, {2, 3, 7, 1362}};
  struct Case {
    uint32_t time;
    int result;
    uint32_t arrival;
    float x, y;
  };
  const Case cases[] = {
      {500, 0, 1150, 1, 2},  {1000, 0, 1150, 1, 2},  {1149, 0, 1150, 1, 2},
      {1150, 1, 1362, 2, 3}, {1362, -1, 1362, 2, 3}, {5000, -1, 1362, 2, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(path.GetPosition(c.time, &arrival, &x, &y), c.result) << c.time;
    EXPECT_EQ(arrival, c.arrival) << c.time;
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
  }
  path.m_steps[0].time = 0;  // a path without a start time reports nothing
  EXPECT_EQ(path.GetPosition(2000, &arrival, &x, &y), -1);
}
