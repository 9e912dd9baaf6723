// Ground items: items lying on a cell of the map.
#pragma once

#include "world/RenderObject.h"

#include <cstdint>

class CGroundItem : public CRenderObject {
 public:
  bool OnProcess() override { return true; }

  uint32_t m_itemId = 0;
};
