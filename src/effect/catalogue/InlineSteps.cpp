// The small steps an effect takes on its own: sounds on frames, view effects, owner tints, draw modes and
// turns.
#include "effect/catalogue/InlineSteps.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "effect/Effect.h"
#include "effect/catalogue/AniClipEffects.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "world/EffectHolder.h"
#include "world/LocalPlayer.h"

namespace {
// Applies small per-frame actions to an effect, often reaching through m_owner to the object that
// carries it. The steps with a frame or window argument compare it with m_frame and do nothing
// outside it, so a caller can call them on every frame. Tints and draw modes pass through shared
// helpers: the flickers build on TintOwner, and SetOwnerDrawMode writes a counter only after
// AddOwnerDrawBit has claimed the bit.
constexpr int kWhite = 255;
constexpr uint32_t kAdditiveBit = 0x1;
constexpr uint32_t kPulseBit = 0x8;
}  // namespace

void PlaySoundAtOwner(CEffect& effect, const char* name) {
  FollowOwner(effect);
  PlaySoundAtEffect(effect, name);
}

void SoundOnFrame(CEffect& effect, int frame, const char* name, float y, SoundPlace place) {
  // The match is exact, so the sound is missed if m_frame never takes this value.
  if (effect.m_frame != frame) return;
  switch (place) {
    case SoundPlace::kOwner:
      FollowOwner(effect);
      PlaySoundAtEffect(effect, name, y);
      break;
    case SoundPlace::kEffect:
      PlaySoundAtEffect(effect, name, y);
      break;
    case SoundPlace::kListener:
      PlaySoundAtListener(effect, name, y);
      break;
  }
}

void TintOwner(CEffect& effect, int red, int green, int blue) {
  // The -1 in the alpha place leaves that channel as it is; SetOwnerAlpha uses the same marker for
  // the three colours.
  if (effect.m_owner) effect.m_owner->SetArgb(-1, red, green, blue);
}

void SetOwnerAlpha(CEffect& effect, int alpha) {
  if (effect.m_owner) effect.m_owner->SetArgb(alpha, -1, -1, -1);
}

void TintOwnerRandomly(CEffect& effect) {
  // Each value is drawn in its own statement because C++ leaves the evaluation order of call
  // arguments unspecified.
  const int blue = RandomIn(0, 254);
  const int green = RandomIn(0, 254);
  const int red = RandomIn(0, 254);
  TintOwner(effect, red, green, blue);
}

void FlickerOwner(CEffect& effect, int first, int last, int red, int green, int blue, bool pulse) {
  const int f = effect.m_frame;
  if (f < first || f > last) return;
  if (pulse) AddOwnerDrawBit(effect, kPulseBit);
  // Parity comes from m_frame itself, not from the distance to first: a window of 5 to 8 opens
  // with white on 5 and shows the colour on 6 and 8.
  if (f % 2 == 0) {
    AddOwnerDrawBit(effect, kAdditiveBit);
    TintOwner(effect, red, green, blue);
  } else {
    TintOwner(effect, kWhite, kWhite, kWhite);
  }
}

void AlternateOwnerTint(CEffect& effect, int first, int last, int red, int green, int blue) {
  const int f = effect.m_frame;
  if (f < first || f > last) return;
  if (f % 2 == 0)
    TintOwner(effect, red, green, blue);
  else
    TintOwner(effect, kWhite, kWhite, kWhite);
}

bool AddOwnerDrawBit(CEffect& effect, uint32_t bit) {
  // A missing owner and a bit already set both give false, so true also tells the caller that
  // m_owner is not null.
  if (!effect.m_owner || (effect.m_owner->m_effectState & bit)) return false;
  effect.m_owner->m_effectState |= bit;
  return true;
}

void SetOwnerDrawCounter(CEffect& effect, DrawCounter counter, int value) {
  CRenderObject* o = effect.m_owner;
  if (!o) return;
  // For example, 300 becomes 44 in the byte counters, while kTime keeps it whole in 16 bits.
  const auto byte = static_cast<uint8_t>(value & 0xff);
  switch (counter) {
    case DrawCounter::kNone:
      break;
    case DrawCounter::kTime:
      o->m_effectFrame = static_cast<uint16_t>(value & 0xffff);
      break;
    case DrawCounter::kShrink:
      o->m_shrinkLevel = byte;
      break;
    case DrawCounter::kGrow:
      o->m_growLevel = byte;
      break;
    case DrawCounter::kCopyAlpha:
      o->m_auraAlpha = byte;
      break;
    case DrawCounter::kGlowPhase:
      o->m_colorLayerLevel = byte;
      break;
    case DrawCounter::kFootprint:
      o->m_footprintLevel = byte;
      break;
  }
}

void SetOwnerDrawMode(CEffect& effect, uint32_t bit, DrawCounter counter, int value) {
  if (AddOwnerDrawBit(effect, bit)) SetOwnerDrawCounter(effect, counter, value);
}

void TurnOwner(CEffect& effect, float degrees) {
  if (!effect.m_owner) return;
  float& facing = effect.m_owner->m_roty;
  facing += degrees;
  // One subtraction is enough for a turn of up to 360 degrees: 350 plus 20 gives 370, then 10.
  // Exactly 360 stays 360.
  if (facing > 360.0f) facing -= 360.0f;
}

bool SoundThenAniClip(CEffect& effect, int frame, const char* name, float y) {
  SoundOnFrame(effect, frame, name, y);
  return StepAniClip(effect);
}
