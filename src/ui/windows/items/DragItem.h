// The item a drag record carries, as the item windows take it when it is dropped on them.
#pragma once

#include "session/ItemInfo.h"

struct DragRecord;

// Index, count, both prices, type, identified flag, refine level, cards and id of the dragged item.
ItemInfo ItemFromDrag(const DragRecord& drag);
// The game mode's drag record while the game mode runs; null otherwise.
const DragRecord* GetGameDrag();
