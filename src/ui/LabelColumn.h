// Label and value columns: where a value starts beside its label in the font the windows draw with.
#pragma once

class UIWindow;

// The room kept between a label and a value pushed past it.
constexpr int kLabelGap = 8;

// Where the value of a label that the window draws at labelX (in the font given) starts: its column, or
// kLabelGap past the label's end when the font makes the label reach into the column.
int ValueColumn(const UIWindow& window, int column, int labelX, const char* label, int fontKind,
                int fontHeight);
