// The counter-picture, ground-picture, bubble-band, rising-bubble, partner-link, monster-glow, light-wedge,
// note, falling-bolt, throw-line and frost-ring effects of the newer kinds.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <cstdint>
#include <span>

class CEffect;

// Kind 147 on the frame equal to the mode: the picture with its nine fading copies (style 5, 6 or 7).
bool SetupCounterPicture(CEffect& effect, const char* texture, int mode);
// Kind 148 on frame 0, sized and turned by the effect's first two ext values.
bool SetupCrossFadePicture(CEffect& effect, const char* first, const char* second);
// Kind 149 on frame 0 with the begin-spell sound; the effect lives at least 120 frames.
bool SetupBubbleBands(CEffect& effect, int mode);
// Kind 150 on frame 0: one field of four groups of bubbles per call.
bool SetupRisingBubbles(CEffect& effect);
// Kind 151 on frame 0: the link to the partner whose account id is the launch vector's y.
bool SetupPartnerLink(CEffect& effect, const char* texture);
// Kind 152 on frames 0 to 9 (mode 0 dim, 2 bright); kind 153 on frames 0 to 49.
bool SetupWanderingSprites(CEffect& effect, int mode);
bool SetupScatteredSprites(CEffect& effect, int mode);
// Kind 154 on frame 0: two wedges either side of the aim at the launch vector's point.
bool SetupAimedWedges(CEffect& effect, int mode, const char* texture);
// Kind 155 on frames 0, 10 and 20: two notes weaving toward the launch vector's point.
bool SetupFlyingNotes(CEffect& effect, const char* texture, int mode);
// Kind 156 on frame 0: a note hovering over the owner, with a white (mode 0) or blue (1) glow.
bool SetupHoveringNote(CEffect& effect, const char* texture, int mode);
// Kind 157 every tenth frame below 1000: four bolts falling around the owner's place.
bool SetupFallingBolts(CEffect& effect, const char* texture);
// Kind 56 on frame 0: four lines (line kind 10 or 11) thrown toward the launch vector's point.
bool SetupThrowLines(CEffect& effect, int16_t lineKind, const char* texture);
// Kind 132 on frames 0 and 10: four staggered frost rings each.
bool SetupFrostShockRings(CEffect& effect, const char* texture, int8_t preset);

// The rows of the effect ids of this family.
std::span<const EffectSetupRow> PictureAndNoteSetupRows();
