// The scan, cone, helix, frost-stick, water-column, skill-icon and bubble-curtain effects of the newer kinds.
#pragma once

#include "effect/catalogue/EffectSetups.h"

#include <span>

class CEffect;

// Kind 135: on frame 0 one sweep turning up (direction 1) or down.
bool SetupInfraredScan(CEffect& effect, int ignored, int direction);
// Kind 73: a pair of cone bands every third frame from 27 to 54, with the charge and release sounds.
bool SetupFlaringCones(CEffect& effect, const char* texture);
// Kind 136: on frame 0 the helix at the owner's place, which stays there.
bool SetupBlueHelix(CEffect& effect, const char* texture, int ignored);
// Kind 141: on frame 0 four sticks that start ten frames apart.
bool SetupFrostSticks(CEffect& effect, const char* texture, int value);
// The owner darkened and faint every frame; the effect itself draws nothing.
bool SetupBlackCloak(CEffect& effect);
// Kind 142: on frame 0 the column, sized and turned by the effect's first two ext values.
bool SetupWaterColumn(CEffect& effect);
// A skill icon rising over the owner on screen (not for icon 6) and sparkle bands on even frames.
bool SetupSkillIconRise(CEffect& effect, int icon);
// Sparkle bands on even frames, pinkish (style 1) or bluish (style 2).
bool SetupSparkleRise(CEffect& effect, int style);
// Kind 144: on frame 0 a curtain of four bands whose alphas start at alphaBase + 135, + 90, + 45 and + 0.
bool SetupBubbleCurtain(CEffect& effect, int alphaBase, int ignored, int style);
// Kind 146: on frame 0 a wave toward the point in the launch vector, from where the owner stands then.
bool SetupBubbleWave(CEffect& effect, const char* ignoredTexture, int ignored);

// The rows of the effect ids of this family.
std::span<const EffectSetupRow> ScanAndWaterSetupRows();
