// What the use of an item shows: the effect on the user, the sounds before it and the extra effects.
#pragma once

#include <cstdint>

struct ItemUseEffect {
  int32_t effect = -1;          // -1: none
  const char* sound = nullptr;  // played before the effect
  int32_t firstEffect = -1;     // launched before the effect, without stopping a running one
  int32_t extra[2] = {-1, -1};  // launched without stopping anything
};

// The visual and sound of an item use; effect -1 and no sound for items
// that show nothing.
ItemUseEffect FindItemUseEffect(int32_t itemId);
// The chat message id some items add for their own user; 0 for none.
int32_t ItemUseMessageId(int32_t itemId);
