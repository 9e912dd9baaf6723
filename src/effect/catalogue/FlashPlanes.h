// Flash planes and ground markers: lightning balls flying to a point, crackling flashes and a plasma ball,
// glowing panel cages, rising water and fire pictures, detection flashes and the marks under an actor.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

void SetupThunderBall(CEffect& effect, uint8_t kind);
void SetupThunderFlash(CEffect& effect, uint8_t kind);
// Four panels standing around the owner; the small cage half as wide.
void SetupPanelCage(CEffect& effect);
void SetupPanelCageSmall(CEffect& effect);
void SetupWaterRise(CEffect& effect);
void SetupFireIvyRise(CEffect& effect);
// A growing flat flash whose sound and colour follow the kind (0 to 8).
void SetupDetectFlash(CEffect& effect, uint8_t kind);
// Marks lying on the ground under the owner, starting over every 9998 frames.
void SetupLockOnMark(CEffect& effect);
void SetupPartyMark(CEffect& effect);

std::span<const EffectSetupRow> FlashPlaneSetupRows();
