// The graffiti box: the text a ground-writing skill leaves on the cell the player chose, sent with the skill.
// It takes and sends its record as the trap's message box does; only its face differs.
#pragma once

#include "ui/windows/general/UITalkieBoxWnd.h"

class UIRecordMessageWnd : public UITalkieBoxWnd {
 public:
  void OnDraw() override;
};
