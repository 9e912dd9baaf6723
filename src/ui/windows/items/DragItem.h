// The item a drag record carries, as the item windows take it when it is dropped on them.
#pragma once

#include "session/ItemInfo.h"

struct DragRecord;
class UIWindow;

// Index, count, both prices, type, identified flag, refine level, cards and id of the dragged item.
ItemInfo ItemFromDrag(const DragRecord& drag);
// The game mode's drag record while the game mode runs; null otherwise.
const DragRecord* GetGameDrag();
// A drop on the destination window: one item goes straight to it (UM_DROPITEM), a stack asks the item count
// dialog first in the count mode that names the destination.
void TakeDrop(UIWindow* destination, const DragRecord& drag, int countMode);
// The item count dialog shown for a drop on the destination, in the count mode that names it.
void AskDropCount(UIWindow* destination, int countMode);
