// Long-lived auras and flashes: ring pulses, glow circles, sparkle and ghost rings, light columns and the
// radial flash that many hits fire several times at once.
#pragma once

#include <cstdint>

class CEffect;

// Four crossed rays of kind 89; successive indices fan the crosses out.
// Kinds 2 and 3 show at once, the others 24 frames later.
void SetupRadialFlash(CEffect& effect, const char* texture, uint8_t index, uint8_t kind);
