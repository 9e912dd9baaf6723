// Ground cursor: the animated marker shown where the player clicked to walk.
#pragma once

#include "world/RenderObject.h"

#include <cstdint>

class CMousePointer : public CRenderObject {
 public:
  CMousePointer();

  bool OnProcess() override;
  // 1: p1 points to (x, z), p2 non-zero for red: show there. 2: p1 ticks until hidden, 0 at once.
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;

  int32_t m_hideCountdown = 0;  // ticks; 0 = none
};
