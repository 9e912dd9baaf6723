// Checks of label and value columns: labels from a message file another service reads, and where the text
// drawn after a label begins in a window's surface.
#pragma once

#include "support/MessageFile.h"
#include "ui/UIWindow.h"

// The first column from x0 up to x1 where the band of rows y..y+h-1 holds a pixel that differs from its
// column's pixel on the blank row clearY (text drawn there); x1 when none does.
inline int FirstInk(const UIWindow& w, int x0, int x1, int y, int h, int clearY) {
  for (int x = x0; x < x1; ++x)
    for (int row = y; row < y + h; ++row)
      if (w.GetPixelRef(x, row) != w.GetPixelRef(x, clearY)) return x;
  return x1;
}
