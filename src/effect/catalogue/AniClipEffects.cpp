// Effects whose whole look is their ".str" animation over the owner, and those that only count frames.
#include "effect/catalogue/AniClipEffects.h"

#include "effect/Effect.h"

namespace {
constexpr float kAnchorRise = -80.0f;
constexpr float kLowAnchorRise = -20.0f;
}  // namespace

bool StepAniClip(CEffect& effect) { return effect.UpdateAniClip(0, kAnchorRise, 0); }

bool StepAniClipLow(CEffect& effect) { return effect.UpdateAniClip(0, kLowAnchorRise, 0); }

bool CountFrameOnly(CEffect&) { return true; }
