// The last frame an actor leaves where it died, fading out over about six seconds.
#pragma once

#include "world/RenderObject.h"

class CFadeOutSprite : public CRenderObject {
 public:
  CFadeOutSprite();

  // Holds the last frame of the action in the facing's direction; false once faded.
  bool OnProcess() override;
  int SendMsg(CGameObject*, int, intptr_t, intptr_t, intptr_t) override { return 0; }
};
