// Checks of label and value columns: labels from a message file another service reads, and where the text
// drawn after a label begins in a window's surface.
#pragma once

#include "support/MessageFile.h"
#include "ui/LabelColumn.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

// The first column from x0 up to x1 where the band of rows y..y+h-1 holds a pixel that differs from its
// column's pixel on the blank row clearY (text drawn there); x1 when none does.
inline int FirstInk(const UIWindow& w, int x0, int x1, int y, int h, int clearY) {
  for (int x = x0; x < x1; ++x)
    for (int row = y; row < y + h; ++row)
      if (w.GetPixelRef(x, row) != w.GetPixelRef(x, clearY)) return x;
  return x1;
}

// The value beside a label the window draws at (labelX, y) in font kind 0, height 12: nothing between the
// label's end and the value, whose ink begins at its column, or kLabelGap past the label where the label
// reaches into the column. `wide` is which of the two the fixture's label is meant to give.
inline void ExpectValueBesideLabel(const UIWindow& w, int labelX, const char* label, int column, int y,
                                   bool wide) {
  const int labelEnd = labelX + w.GetTextWidth(label, 0, 0, 12, 0);
  const int start = std::max(column, labelEnd + kLabelGap);
  EXPECT_EQ(labelEnd + kLabelGap > column, wide)
      << "the fixture's label \"" << label << "\" is as wide as meant";
  const int ink = FirstInk(w, labelEnd + 1, start + 30, y, 14, y - 4);
  EXPECT_GE(ink, start - 1) << label;
  EXPECT_LE(ink, start + 3) << label;
}
