// What a status change tells the player: the message of its begin and end, and the statuses that only
// show an icon.
#pragma once

#include <cstdint>

// The message ids of a status's begin and end; 0 for no text.
struct StatusChangeText {
  int32_t begins = 0, ends = 0;
};
StatusChangeText FindStatusChangeText(int32_t statusId);

// Whether a status only shows its icon (and, for the own character, changes nothing else); begins tells the
// direction and timed the packet layout (one status is icon-only only for the untimed begin).
bool IsIconOnlyStatus(int32_t statusId, bool begins, bool timed);

// The statuses of which several icons may stand at once.
inline bool IsStackingStatus(int32_t statusId) { return statusId == 40 || statusId == 42; }
