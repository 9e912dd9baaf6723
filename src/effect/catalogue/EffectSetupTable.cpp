// The setup code of each effect id: the one table through which the effect's step reaches it. Each family
// of effects gives its rows as one array, listed here; its routines live in the family's file.
#include "effect/Effect.h"
#include "effect/catalogue/AniClipEffects.h"
#include "effect/catalogue/CastCircles.h"
#include "effect/catalogue/EffectSetups.h"
#include "effect/catalogue/MapAmbience.h"
#include "effect/catalogue/StatusIcons.h"

// The special primitive kinds.

// The effects coded in the effect step.
#include "effect/catalogue/InlineEffects.h"

// Hits, casting, heals, bolts, bursts, spikes, beams, orbs, pillars, rings, tints, ambience.
#include "effect/catalogue/BeamsBolts.h"
#include "effect/catalogue/BoltsFireballs.h"
#include "effect/catalogue/CirclingOrbs.h"
#include "effect/catalogue/HealsBuffs.h"
#include "effect/catalogue/HitSparks.h"
#include "effect/catalogue/IceBlastBursts.h"
#include "effect/catalogue/LightPillars.h"
#include "effect/catalogue/OwnerTints.h"
#include "effect/catalogue/PulsingCones.h"
#include "effect/catalogue/RingsGlowColumns.h"
#include "effect/catalogue/SoundAniClips.h"
#include "effect/catalogue/StoneSpikes.h"

// Sprite particles, pictures, clouds, waterfalls, flashes, rays, portals, coins, weather, ground pictures.
#include "effect/catalogue/CloudPuffs.h"
#include "effect/catalogue/CoinSparks.h"
#include "effect/catalogue/FlashPlanes.h"
#include "effect/catalogue/FloatingIcons.h"
#include "effect/catalogue/GroundRings.h"
#include "effect/catalogue/PictureCards.h"
#include "effect/catalogue/PictureEffects.h"
#include "effect/catalogue/RingPulses.h"
#include "effect/catalogue/ScreenRays.h"
#include "effect/catalogue/SightLights.h"
#include "effect/catalogue/SpriteParticleEffects.h"
#include "effect/catalogue/SpriteThrows.h"
#include "effect/catalogue/WallPanels.h"
#include "effect/catalogue/Waterfalls.h"
#include "effect/catalogue/WeatherClouds.h"

// Slashes, line bursts, waves, shields, portals, strands, sprites, footprints, draw modes, sounds, silent
// ids.
#include "effect/catalogue/AfterImages.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/InlineSteps.h"
#include "effect/catalogue/LightBursts.h"
#include "effect/catalogue/LineBursts.h"
#include "effect/catalogue/Portals.h"
#include "effect/catalogue/Shields.h"
#include "effect/catalogue/SkillSprites.h"
#include "effect/catalogue/Slashes.h"
#include "effect/catalogue/SpriteThrusts.h"
#include "effect/catalogue/Strands.h"
#include "effect/catalogue/WindBlades.h"

// The newer primitive kinds and their effects, throw lines, frost rings.
#include "effect/catalogue/PictureAndNoteEffects.h"
#include "effect/catalogue/ScanAndWaterEffects.h"

// Ground pictures, footprints, light motes, the novom uverf, flip-books, burst pictures, ring pulses.
#include "effect/catalogue/GroundFlipbooks.h"
#include "effect/catalogue/GroundPictures.h"
// Effects joining routines of two families.
#include "effect/catalogue/CrossFamilyEffects.h"

#include <array>
#include <span>

namespace {

// Rows: effect id, {routine, whether a false result ends the effect}.
constexpr EffectSetupRow kSetupRows[] = {
    // The ".str" animation alone; the effect ends with it.
    {23, {&StepAniClip, kEndsOnFalse}},
    {25, {&StepAniClip, kEndsOnFalse}},
    {29, {&StepAniClip, kEndsOnFalse}},
    {52, {&StepAniClip, kEndsOnFalse}},
    {64, {&StepAniClip, kEndsOnFalse}},
    {70, {&StepAniClip, kEndsOnFalse}},
    {109, {&StepAniClip, kEndsOnFalse}},
    {110, {&StepAniClip, kEndsOnFalse}},
    {126, {&StepAniClip, kEndsOnFalse}},
    {133, {&StepAniClip, kEndsOnFalse}},
    {134, {&StepAniClip, kEndsOnFalse}},
    {135, {&StepAniClip, kEndsOnFalse}},
    {139, {&StepAniClip, kEndsOnFalse}},
    {141, {&StepAniClip, kEndsOnFalse}},
    {143, {&StepAniClip, kEndsOnFalse}},
    {144, {&StepAniClip, kEndsOnFalse}},
    {146, {&StepAniClip, kEndsOnFalse}},
    {147, {&StepAniClip, kEndsOnFalse}},
    {148, {&StepAniClip, kEndsOnFalse}},
    {149, {&StepAniClip, kEndsOnFalse}},
    {150, {&StepAniClip, kEndsOnFalse}},
    {151, {&StepAniClip, kEndsOnFalse}},
    {152, {&StepAniClip, kEndsOnFalse}},
    {156, {&StepAniClip, kEndsOnFalse}},
    {157, {&StepAniClip, kEndsOnFalse}},
    {158, {&StepAniClip, kEndsOnFalse}},
    {167, {&StepAniClip, kEndsOnFalse}},
    {168, {&StepAniClip, kEndsOnFalse}},
    {169, {&StepAniClip, kEndsOnFalse}},
    {181, {&StepAniClip, kEndsOnFalse}},
    {182, {&StepAniClip, kEndsOnFalse}},
    {186, {&StepAniClip, kEndsOnFalse}},
    {187, {&StepAniClip, kEndsOnFalse}},
    {188, {&StepAniClip, kEndsOnFalse}},
    {189, {&StepAniClip, kEndsOnFalse}},
    {190, {&StepAniClip, kEndsOnFalse}},
    {191, {&StepAniClip, kEndsOnFalse}},
    {192, {&StepAniClip, kEndsOnFalse}},
    {193, {&StepAniClip, kEndsOnFalse}},
    {194, {&StepAniClip, kEndsOnFalse}},
    {195, {&StepAniClip, kEndsOnFalse}},
    {197, {&StepAniClip, kEndsOnFalse}},
    {199, {&StepAniClip, kEndsOnFalse}},
    {213, {&StepAniClip, kEndsOnFalse}},
    {214, {&StepAniClip, kEndsOnFalse}},
    {235, {&StepAniClip, kEndsOnFalse}},
    {251, {&StepAniClipLow, kEndsOnFalse}},
    {268, {&StepAniClip, kEndsOnFalse}},
    // The ".str" animation alone; the effect lives its duration.
    {136, {&StepAniClip, kLivesItsLife}},
    {406, {&StepAniClip, kLivesItsLife}},
    {407, {&StepAniClip, kLivesItsLife}},
    // Nothing but the frame count.
    {105, {&CountFrameOnly, kLivesItsLife}},
    {161, {&CountFrameOnly, kLivesItsLife}},
    {198, {&CountFrameOnly, kLivesItsLife}},
    {443, {&CountFrameOnly, kLivesItsLife}},
    {489, {&CountFrameOnly, kLivesItsLife}},
    {490, {&CountFrameOnly, kLivesItsLife}},
    // Cast circles.
    {54, {[](CEffect& e) { return CastCircleCase(e, "effect\\ring_blue.tga", 2); }, kLivesItsLife}},
    {55, {[](CEffect& e) { return CastCircleCase(e, "effect\\ring_yellow.tga", 1); }, kLivesItsLife}},
    {56, {[](CEffect& e) { return CastCircleCase(e, "effect\\Magic_Green.tga", '!'); }, kLivesItsLife}},
    {57, {[](CEffect& e) { return CastCircleCase(e, "effect\\ring_yellow.tga", 0); }, kLivesItsLife}},
    {59, {[](CEffect& e) { return CastCircleCase(e, "effect\\Magic_Violet.tga", '!'); }, kLivesItsLife}},
    {172, {[](CEffect& e) { return ColumnCircleCase(e, "effect\\ring_black.tga"); }, kLivesItsLife}},
    {173, {[](CEffect& e) { return ColumnCircleCase(e, "effect\\ring_red.tga"); }, kLivesItsLife}},
    {174, {[](CEffect& e) { return ColumnCircleCase(e, "effect\\ring_blue.tga"); }, kLivesItsLife}},
    {175, {[](CEffect& e) { return ColumnCircleCase(e, "effect\\ring_yellow.tga"); }, kLivesItsLife}},
    {176, {[](CEffect& e) { return ColumnCircleCase(e, "effect\\ring_jadu.tga"); }, kLivesItsLife}},
    {177, {[](CEffect& e) { return ColumnCircleCase(e, "effect\\ring_brown.tga"); }, kLivesItsLife}},
    {178, {[](CEffect& e) { return ColumnCircleCase(e, "effect\\ring_white.tga"); }, kLivesItsLife}},
    {179, {[](CEffect& e) { return ColumnCircleCase(e, "effect\\ring_purple.tga"); }, kLivesItsLife}},
    // Map ambience and the status icon column.
    {47, {&SetupTorchFlame, kLivesItsLife}},
    {162, {&SetupSnowfall, kLivesItsLife}},
    {164, {&SetupStatusIcons, kLivesItsLife}},
};

// Every family's rows.
const std::span<const EffectSetupRow> kFamilies[] = {
    kSetupRows,

    // The special primitive kinds.

    // The effects coded in the effect step.
    InlineEffectSetupRows(),       // below 491
    InlineRangeEffectSetupRows(),  // 300 to 373 and from 491

    // Hits, casting, heals, bolts, bursts, spikes, beams, orbs, pillars, rings, tints, ambience.
    HitSparkSetupRows(),        // hit sparks
    CastRingSetupRows(),        // cast rings
    SoundAniClipSetupRows(),    // sounds over ".str" animations
    HealBuffSetupRows(),        // heals and buffs
    BoltFireballSetupRows(),    // bolts and fireballs
    IceBlastSetupRows(),        // ice and blast bursts
    StoneSpikeSetupRows(),      // ice and stone spikes
    BeamBoltSetupRows(),        // beams and bolts
    CirclingOrbSetupRows(),     // circling orbs
    PulsingConeSetupRows(),     // pulsing cones and stick blasts
    LightPillarSetupRows(),     // light pillars
    RingGlowColumnSetupRows(),  // rings and glow columns
    OwnerTintSetupRows(),       // owner tints and after-images
    MapAmbienceSetupRows(),     // map ambience

    // Sprite particles, pictures, clouds, waterfalls, flashes, rays, portals, coins, weather, ground
    // pictures.
    SpriteParticleSetupRows(),  // petals, ghosts, angels
    PictureSetupRows(),         // icons, thrown items
    CloudPuffSetupRows(),       // puffs, swirls, the rise
    WaterfallSetupRows(),       // waterfalls
    RingPulseSetupRows(),       // auras and radial flashes
    PictureCardSetupRows(),     // cards, marks, flip-books
    FlashPlaneSetupRows(),      // flash planes, ground markers
    ScreenRaySetupRows(),       // screen ray bursts
    SpriteThrowSetupRows(),     // sprite throws, puffs
    SightLightSetupRows(),      // sight lights, thunder sprite
    WallPanelSetupRows(),       // panels, portals, lock-on marker
    CoinSparkSetupRows(),       // coins, steal sparks, spiral motes
    WeatherCloudSetupRows(),    // weather, fireworks, light columns
    GroundRingSetupRows(),      // ground rings, ring waves, quad rays
    FloatingIconSetupRows(),    // floating icons, swarms, twirls

    // Slashes, line bursts, waves, shields, portals, strands, sprites, footprints, draw modes, sounds, silent
    // ids.
    // clang-format off
    SkillSpriteSetupRows(),
    AfterImageSetupRows(),
    SpriteThrustSetupRows(),
    SlashSetupRows(),
    LineBurstSetupRows(),
    WindBladeSetupRows(),
    LightBurstSetupRows(),
    PortalSetupRows(),
    ShieldSetupRows(),
    StrandSetupRows(),
    // clang-format on

    // The newer primitive kinds and their effects, throw lines, frost rings.
    ScanAndWaterSetupRows(),
    PictureAndNoteSetupRows(),

    // Ground pictures, footprints, light motes, the novom uverf, flip-books, burst pictures, ring pulses.
    GroundPictureSetupRows(),
    GroundFlipbookSetupRows(),
    // Effects joining routines of two families.
    CrossFamilySetupRows(),
};

struct SetupTable {
  std::array<const EffectSetup*, CEffect::kLastEffectId + 1> setups{};
  std::vector<int> doubled;
};

SetupTable BuildTable() {
  SetupTable table;
  for (std::span<const EffectSetupRow> family : kFamilies)
    for (const EffectSetupRow& row : family) {
      if (row.effectId < 0 || row.effectId > CEffect::kLastEffectId) continue;
      const EffectSetup*& slot = table.setups[static_cast<size_t>(row.effectId)];
      if (slot) {
        table.doubled.push_back(row.effectId);
        continue;
      }
      slot = &row.setup;
    }
  return table;
}

const SetupTable& Table() {
  static const SetupTable table = BuildTable();
  return table;
}

}  // namespace

const EffectSetup* FindEffectSetup(int effectId) {
  if (effectId < 0 || effectId > CEffect::kLastEffectId) return nullptr;
  return Table().setups[static_cast<size_t>(effectId)];
}

std::vector<int> DoubledEffectSetupIds() { return Table().doubled; }
