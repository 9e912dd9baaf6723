// Counter pictures: a picture that comes up with nine larger, fainter copies that fade away around it.
// Element 0's value[j] is the alpha of copy j (copy 10 the picture itself), flag[4] the style.
#include "effect/primitives/CounterPictures.h"

#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>

namespace {

constexpr int kCopies = 10;
constexpr int kRiseFrames = 20, kRise = 10;
constexpr int kFade = 4;
constexpr int kShrinkFrames = 50;
constexpr float kShrink = 0.2f;
constexpr uint8_t kSpellStyleFirst = 6, kSpellStyleLast = 7;
constexpr int kPictureFadeFrom = 90, kPictureFade = 5;
constexpr float kPictureGrowth = 1.01f;

}  // namespace

bool ProcessCounterPicture(CEffectPrimitive& p) {
  FaceCamera(p);
  for (PrimElement& e : p.m_element) {
    if (!e.active) continue;
    ++e.frame;
    if (e.frame < kRiseFrames) {
      for (int j = 1; j <= kCopies; ++j) e.value[j] = std::min(e.value[j] + kRise, 50.0f + 20.0f * j);
    } else {
      for (int j = 1; j < kCopies; ++j) e.value[j] = std::max(e.value[j] - kFade, 0.0f);
      const uint8_t style = e.flag[4];
      if (style >= kSpellStyleFirst && style <= kSpellStyleLast && e.frame > kPictureFadeFrom) {
        e.value[kCopies] -= kPictureFade;
        if (e.value[kCopies] > 0) e.radius *= kPictureGrowth;
        e.value[kCopies] = std::max(e.value[kCopies], 0.0f);
      }
    }
    if (e.frame < kShrinkFrames) e.radius -= kShrink;
  }
  return true;
}
