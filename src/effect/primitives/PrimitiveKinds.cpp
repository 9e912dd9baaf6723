// The primitive kinds: the one table through which a primitive reaches the process and render routines
// of its kind id. A new kind is one row here and its routines in the file of its family.
#include "effect/primitives/PrimitiveKinds.h"

#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/RingBands.h"
#include "effect/primitives/ScreenPrimitives.h"
#include "effect/primitives/SpriteParticles.h"

#include <array>

namespace {

struct KindRow {
  int id;
  PrimKind kind;
};

// Rows: kind id, {process, render, whether a false process result ends the primitive}.
constexpr KindRow kKindRows[] = {
    // Screen-space quads, wedges and rings.
    {0, {&ProcessScreenQuad, &RenderScreenQuad, true}},
    {1, {&ProcessOrbitQuad, &RenderScreenQuad, true}},
    {2, {&ProcessScreenQuad, &RenderDiamond, true}},
    {3, {&ProcessWedge, &RenderWedge, false}},
    {4, {&ProcessFlatRing, &RenderFlatRing, false}},
    {19, {&ProcessWedge, &RenderWedge, false}},
    // Sprite particles; kinds 40, 46, 51, 84, 85 and 124 move by the catalogue's routines.
    {5, {&ProcessSteeredSprite, &RenderSpriteParticle, true}},
    {6, {&ProcessCoinSprite, &RenderSpriteParticle, true}},
    {7, {&ProcessSpiralSprite, &RenderSpriteParticle, true}},
    {8, {&ProcessSwingSprite, &RenderSpriteParticle, false}},
    {21, {&ProcessPlacedSprite, &RenderSpriteParticle, true}},
    {40, {nullptr, &RenderSpriteParticle, false}},
    {46, {nullptr, &RenderSpriteParticle, false}},
    {51, {nullptr, &RenderSpriteParticle, false}},
    {84, {nullptr, &RenderSpriteParticle, false}},
    {85, {nullptr, &RenderSpriteParticle, false}},
    {124, {nullptr, &RenderSpriteParticle, false}},
    // Ring bands; the steps of 24, 30, 31, 36, 50, 57, 60, 63, 110 and 139 come with their families.
    {23, {&ProcessRingPulse, &RenderRingBand, false}},
    {24, {nullptr, &RenderRingBand, false}},
    {25, {&ProcessCastRings, &RenderRingBand, false}},
    {30, {nullptr, &RenderRingBand, false}},
    {31, {nullptr, &RenderRingBand, false}},
    {36, {nullptr, &RenderShortBand, false}},
    {41, {&ProcessRisingWall, &RenderRingBand, false}},
    {50, {nullptr, &RenderRingBand, false}},
    {57, {nullptr, &RenderRingBand, false}},
    {60, {nullptr, &RenderRingBand, false}},
    {63, {nullptr, &RenderRingBand, false}},
    {65, {&ProcessFunnel, &RenderRingBand, false}},
    {107, {&ProcessExpandingRing, &RenderRingBand, false}},
    {108, {&ProcessBobbingRing, &RenderRingBand, false}},
    {110, {nullptr, &RenderShortBand, false}},
    {113, {&ProcessShrinkingRing, &RenderRingBand, false}},
    {118, {&ProcessFireRing, &RenderRingBand, false}},
    {139, {nullptr, &RenderRingBand, false}},
};

// The kind without any routine.
constexpr int kNoRoutineKind = 83;

using KindTable = std::array<const PrimKind*, CEffectPrimitive::kLastPrimId + 1>;

KindTable BuildTable() {
  KindTable table{};
  for (const KindRow& row : kKindRows) table[static_cast<size_t>(row.id)] = &row.kind;
  return table;
}

}  // namespace

bool IsLegalPrimKind(int primId) {
  return primId >= 0 && primId <= CEffectPrimitive::kLastPrimId && primId != kNoRoutineKind;
}

const PrimKind* FindPrimKind(int primId) {
  static const KindTable table = BuildTable();
  return IsLegalPrimKind(primId) ? table[static_cast<size_t>(primId)] : nullptr;
}
