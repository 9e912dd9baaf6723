// Floating icons, ring swarms and twirls: long-lived status marks over or around the owner.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

// An icon floating over the owner (kinds 0-9); kinds 2, 5 and 8 pick a note, a gem or a page at random.
void SetupFloatingIcon(CEffect& effect, const char* texture, uint8_t kind);
void SetupPicturePair(CEffect& effect, const char* texture, uint8_t kind);
void SetupRingSwarm(CEffect& effect, const char* texture, uint8_t kind);
void SetupTwirl(CEffect& effect, const char* texture, int8_t preset);

std::span<const EffectSetupRow> FloatingIconSetupRows();
