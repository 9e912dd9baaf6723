// The status icon column: the local player's statuses as pictures at the right edge of the screen, each
// with its countdown gauge, built again whenever the statuses change.
#pragma once

class CEffect;

// Effect 164. A rebuild is asked for with AM_EFFECT_PARAM and a count of 1.
bool SetupStatusIcons(CEffect& effect);
