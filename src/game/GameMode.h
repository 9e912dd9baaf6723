// Game mode: the mode of type 1, one stay on a map.
#pragma once

#include "app/Mode.h"

class CGameMode : public CMode {
 public:
  int Run() override;
  void OnUpdate() override;
};
