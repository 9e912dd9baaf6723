// Endless waterfalls of the map objects: a falling sheet of water from a three-frame texture set and the
// spray at its foot.
#include "effect/catalogue/Waterfalls.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"

#include <bit>
#include <utility>

namespace {

// Builds map waterfalls as sheets of four layered elements, with separate spray primitives for the
// falls at ids 349 to 356. The table's templates turn an id or a pair of settings into a handler,
// which calls the public setups on each frame; those return at once unless the frame is 0, so
// everything is spawned in one go. Primitives take the effect's duration, so it must be set before
// the first call. Side, width and texture set travel as small codes into the element flags and
// sizes.
constexpr int kSheetKind = 79;
constexpr int kSprayKind = 80;
constexpr int32_t kBlended = 5;

// The last set repeats one picture so that it fills three slots like the others.
constexpr const char* kSets[3][3] = {
    {"effect\\waterfall11.tga", "effect\\waterfall12.tga", "effect\\waterfall13.tga"},
    {"effect\\waterfall31.tga", "effect\\waterfall32.tga", "effect\\waterfall33.tga"},
    {"effect\\alpha_down.tga", "effect\\alpha_down.tga", "effect\\alpha_down.tga"},
};

// The texture set is a code, not an index: 10 picks the third set, 1 the second, and anything else
// the first.
CEffectPrimitive* SpawnSheet(CEffect& e, uint8_t textureSet) {
  CEffectPrimitive* p = e.SpawnPrimitive(kSheetKind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_renderFlag = kBlended;
  p->m_duration = e.m_duration;
  const auto& set = kSets[textureSet == 10 ? 2 : textureSet == 1 ? 1 : 0];
  p->SetTextureSlots(3);
  p->m_numTexture = 3;
  for (int k = 0; k < 3; ++k) p->LoadTexture(k, set[k]);
  return p;
}

// The twenty points along the fall, 40 units apart.
void FallPoints(PrimElement& el) {
  for (int k = 0; k < 20; ++k) el.value[k] = 40.0f * static_cast<float>(k);
}

// The waterfalls 349 to 356: side, narrowness and texture set from the id, then the spray (40 drops'
// worth for the wide falls, 20 for the narrow ones).
bool WaterfallCase(CEffect& e, int id) {
  // The three low bits hold the settings. Id 354 gives 5, binary 101: side 1, wide, second texture
  // set, and therefore 40 splashes. The scheme depends on the ids staying consecutive from 349.
  const int bits = id - 349;
  const auto side = static_cast<uint8_t>(bits & 1), narrow = static_cast<uint8_t>((bits >> 1) & 1),
             textureSet = static_cast<uint8_t>((bits >> 2) & 1);
  SetupWaterfall(e, side, narrow, textureSet);
  const int splashes = narrow ? 20 : 40;
  for (int i = 0; i < splashes; ++i) SetupWaterSplash(e, side, narrow);
  return true;
}

// Puts the id into the function's type, since the table holds plain function pointers without an
// argument.
template <int Id>
bool Waterfall(CEffect& e) {
  return WaterfallCase(e, Id);
}

// The same approach for bare sheets, always with the first texture set and without spray.
template <uint8_t Side, uint8_t Width>
bool Sheet(CEffect& e) {
  SetupWaterfallSheet(e, Side, Width, 0);
  return true;
}

constexpr EffectSetupRow kRows[] = {
    {349, {&Waterfall<349>, kLivesItsLife}}, {350, {&Waterfall<350>, kLivesItsLife}},
    {351, {&Waterfall<351>, kLivesItsLife}}, {352, {&Waterfall<352>, kLivesItsLife}},
    {353, {&Waterfall<353>, kLivesItsLife}}, {354, {&Waterfall<354>, kLivesItsLife}},
    {355, {&Waterfall<355>, kLivesItsLife}}, {356, {&Waterfall<356>, kLivesItsLife}},
    {557, {&Sheet<0, 0>, kLivesItsLife}},    {558, {&Sheet<1, 0>, kLivesItsLife}},
    {559, {&Sheet<0, 1>, kLivesItsLife}},    {560, {&Sheet<1, 1>, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> WaterfallSetupRows() { return kRows; }

void SetupWaterfall(CEffect& e, uint8_t side, uint8_t narrow, uint8_t textureSet) {
  if (e.m_frame != 0) return;
  FollowOwner(e);
  CEffectPrimitive* p = SpawnSheet(e, textureSet);
  if (!p) return;
  // The parameter word holds the bits of a float, so it is reinterpreted and then truncated: the
  // word 0x40400000 is 3.0 and gives 3. An ordinary conversion would yield a huge number instead.
  const auto mode = static_cast<uint8_t>(TruncToInt(std::bit_cast<float>(e.m_extParam[0])));
  // From the first layer to the last, each is 13 shorter.
  static constexpr float kLengths[4] = {80, 67, 54, 41};
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    const auto fi = static_cast<float>(i);
    el.active = 1;
    el.frame = 0;
    el.alpha = 80;
    el.flag[0] = side;
    el.radius = (narrow ? 18.0f : 36.0f) + fi;
    el.flag[2] = mode;
    FallPoints(el);
    // The layers sit at z -1, 0, 1 and 2, and each is one unit wider than the one before, so they
    // do not coincide.
    el.pos.z = fi - 1;
    el.width = kLengths[i];
    el.flag[1] = 0;
  }
}

void SetupWaterfallSheet(CEffect& e, uint8_t side, uint8_t widthMode, uint8_t textureSet) {
  if (e.m_frame != 0) return;
  FollowOwner(e);
  CEffectPrimitive* p = SpawnSheet(e, textureSet);
  if (!p) return;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    const auto fi = static_cast<float>(i);
    el.active = 1;
    el.frame = 0;
    el.alpha = 120;
    el.flag[0] = side;
    el.radius = 36 + fi;
    el.flag[2] = 10;
    FallPoints(el);
    el.pos.z = 0.25f * fi - 1;
    // Mode 10 gives zero width and a fainter layer, marked by flag 1.
    if (widthMode == 10) {
      el.width = 0;
      el.alpha = 70;
      el.flag[1] = 10;
    } else {
      // Mode 1 gives 30, 24, 18 and 12; other values give 80, 67, 54 and 41, the same as
      // SetupWaterfall's table.
      el.width = widthMode == 1 ? 30 - 6 * fi : 80 - 13 * fi;
      el.flag[1] = 1;
    }
  }
}

// Makes one spray primitive per call; WaterfallCase calls it repeatedly for a dense spray, and
// each call makes its own random choices.
void SetupWaterSplash(CEffect& e, uint8_t side, uint8_t narrow) {
  if (e.m_frame != 0) return;
  FollowOwner(e);
  CEffectPrimitive* p = e.SpawnPrimitive(kSprayKind, 0, 0, 0);
  if (!p) return;
  p->m_renderFlag = kBlended;
  p->m_duration = e.m_duration;
  // One call in ten on average uses the drop picture with the larger radius; the choice holds for
  // the whole primitive.
  const bool drops = RandomIn(0, 9) == 0;
  p->SetTextureSlots(1);
  p->LoadTexture(0, drops ? "effect\\waterp1.tga" : "effect\\freeze_a_small.bmp");
  const float radius = drops ? 7.0f : 4.5f;
  p->m_scale = 4;
  for (PrimElement& el : p->m_element) {
    el.radius = radius;
    el.active = 1;
    el.width = 0.05f;
    el.flag[11] = side;
    el.flag[12] = narrow;
    // Four points per element, in the order that pairs point d with the angles in value[4 * d] to
    // value[4 * d + 3]. Reordering the list would move points to other angles.
    vector3d* points[4] = {&el.aux[1], &el.pos, &el.aux[2], &el.aux[0]};
    for (int d = 0; d < 4; ++d) {
      vector3d v;
      // The long axis spans -11 to 11 for narrow falls and -22 to 22 for wide ones, against -5 to
      // 5 for depth.
      v.x = static_cast<float>(narrow ? RandomIn(0, 22) - 11 : RandomIn(0, 44) - 22);
      v.y = static_cast<float>(RandomIn(0, 29));
      v.z = static_cast<float>(RandomIn(0, 10) - 5);
      for (int k = 0; k < 4; ++k) el.value[4 * d + k] = static_cast<float>(RandomIn(0, 359));
      // The other side's splash lies along the other axis.
      if (side == 1) std::swap(v.x, v.z);
      *points[d] = v;
    }
    el.flag[0] = 2;
  }
}
