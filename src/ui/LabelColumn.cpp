// Label and value columns: where a value starts beside its label in the font the windows draw with.
#include "ui/LabelColumn.h"

#include "ui/UIWindow.h"

#include <algorithm>

int ValueColumn(const UIWindow& window, int column, int labelX, const char* label, int fontKind,
                int fontHeight) {
  return std::max(column, labelX + window.GetTextWidth(label, 0, fontKind, fontHeight, 0) + kLabelGap);
}
