// Message boxes for fuzz targets: answered at once, printed nowhere, forgotten after each input.
#pragma once

#include "platform/MessageBox.h"

inline void UseQuietBoxes() {
  static plat::ScriptedMessageBoxes boxes;
  boxes.quiet = true;
  boxes.shown.clear();
  plat::SetMessageBoxBackend(&boxes);
}
