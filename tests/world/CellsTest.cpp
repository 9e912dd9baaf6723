// Conversions between world coordinates and cells.
#include "world/Cells.h"

#include <gtest/gtest.h>

#include <limits>

// For width 5 the middle of cell 2 is (2 - 2.5) * 5 + 2.5 = 0, so this way uses the exact half.
// The way back puts 0 in cell 2 and -0.1 in cell 1, which fits a half cut to 2, so the middle of a
// cell lies on a border there.
TEST(CellsTest, OddWidthsHalveDifferentlyEachWay) {
  CellGrid grid{5, 5, 5};
  float x, z;
  grid.CellToWorld(2, 2, &x, &z);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(z, 0.0f);
  int cx, cy;
  grid.WorldToCell(0.0f, 0.0f, &cx, &cy);
  EXPECT_EQ(cx, 2);
  grid.WorldToCell(-0.1f, 0.0f, &cx, &cy);
  EXPECT_EQ(cx, 1);

  // With an even width both halves are 2, and the middle 2.5 comes back to its own cell.
  CellGrid even{4, 4, 5};
  even.CellToWorld(2, 2, &x, &z);
  EXPECT_FLOAT_EQ(x, 2.5f);
  even.WorldToCell(x, z, &cx, &cy);
  EXPECT_EQ(cx, 2);
  EXPECT_EQ(cy, 2);
}

TEST(CellsTest, SubCellsAreSixteenthsFromTheCellsEdge) {
  CellGrid grid{40, 40, 5};
  int cx, cy, sx, sy;
  struct Case {
    float x, z;
    int cx, cy, sx, sy;
  };
  // For example, -2.5 / 5 + 20 = 19.5 gives cell 19 and sub-cell 0.5 * 16 = 8, and 4.9 gives 0.98
  // * 16 = 15.68, cut to 15.
  const Case cases[] = {
      {0.0f, 0.0f, 20, 20, 0, 0},   // on a border
      {2.5f, -2.5f, 20, 19, 8, 8},  // middles
      {4.9f, 1.25f, 20, 20, 15, 4},
      {-5.0f, 10.0f, 19, 22, 0, 0},
  };
  for (const Case& c : cases) {
    grid.WorldToCellSub(c.x, c.z, &cx, &cy, &sx, &sy);
    EXPECT_EQ(cx, c.cx) << c.x;
    EXPECT_EQ(cy, c.cy) << c.z;
    EXPECT_EQ(sx, c.sx) << c.x;
    EXPECT_EQ(sy, c.sy) << c.z;
  }
  float x, z;
  grid.CellSubToWorld(20, 19, 8, 8, &x, &z);
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(z, -2.5f);
}

TEST(CellsTest, PositionsPastAnyGroundGiveCellsFarOutsideIt) {
  CellGrid grid{40, 40, 5};
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float x;
    bool low;
  };
  const Case cases[] = {{1e30f, false},
                        {inf, false},
                        {-1e30f, true},
                        {-inf, true},
                        {std::numeric_limits<float>::quiet_NaN(), true}};
  for (const Case& c : cases) {
    int cx, cy, sx, sy;
    grid.WorldToCellSub(c.x, 0.0f, &cx, &cy, &sx, &sy);
    // The margin of a million keeps the result away from the ends of int, where a caller's step
    // would overflow.
    EXPECT_TRUE(c.low ? cx < -1000000 : cx > 1000000) << c.x;
    EXPECT_EQ(cy, 20);
    EXPECT_EQ(sx, 0) << c.x;
    // Callers step a few cells from it.
    EXPECT_TRUE(c.low ? cx - 10 < 0 : cx + 10 > 0);
  }
}
