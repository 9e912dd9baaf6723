// The primitive kinds: the one table through which a primitive reaches the process and render routines
// of its kind id. A new kind is one row here and its routines in the file of its family.
#include "effect/primitives/PrimitiveKinds.h"

#include "effect/primitives/AuraWisps.h"
#include "effect/primitives/DriftingPuffs.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/FacingPictures.h"
#include "effect/primitives/FlatQuads.h"
#include "effect/primitives/FlyingPictures.h"
#include "effect/primitives/GlowPictures.h"
#include "effect/primitives/GroundSquares.h"
#include "effect/primitives/PictureCards.h"
#include "effect/primitives/ProjectedQuads.h"
#include "effect/primitives/ProjectedRings.h"
#include "effect/primitives/RaysSpikes.h"
#include "effect/primitives/RibbonWalls.h"
#include "effect/primitives/RingBands.h"
#include "effect/primitives/RingWaves.h"
#include "effect/primitives/ScreenPrimitives.h"
#include "effect/primitives/ShieldWings.h"
#include "effect/primitives/SpinningSquares.h"
#include "effect/primitives/SpriteParticles.h"
#include "effect/primitives/Tubes.h"
#include "effect/primitives/WallBoxes.h"

// The special primitive kinds.
#include "effect/primitives/ArcTubes.h"
#include "effect/primitives/CameraMotes.h"
#include "effect/primitives/ColumnsSolids.h"
#include "effect/primitives/SerialBillboards.h"
#include "effect/primitives/SweptBands.h"
#include "effect/primitives/TravellingQuads.h"

// Kinds of the catalogue's first families.
#include "effect/catalogue/CirclingOrbs.h"
#include "effect/catalogue/LightPillars.h"
#include "effect/catalogue/PulsingCones.h"

// Kinds of the catalogue's particle and picture families.
#include "effect/catalogue/SpriteParticleEffects.h"

// Kinds of the catalogue's slash, wave and shield families.

// The newer kinds.
#include "effect/primitives/BlueHelix.h"
#include "effect/primitives/BubbleBands.h"
#include "effect/primitives/BubbleCurtains.h"
#include "effect/primitives/CounterPictures.h"
#include "effect/primitives/CrossFadePicture.h"
#include "effect/primitives/FallingBolts.h"
#include "effect/primitives/FlaringCones.h"
#include "effect/primitives/FrostSticks.h"
#include "effect/primitives/InfraredScan.h"
#include "effect/primitives/LightWedges.h"
#include "effect/primitives/MonsterGlows.h"
#include "effect/primitives/MusicNotes.h"
#include "effect/primitives/PartnerLink.h"
#include "effect/primitives/RisingBubbles.h"
#include "effect/primitives/WaterColumn.h"

// The flip-book ground picture.
#include "effect/primitives/GroundFlipbook.h"

#include <array>
#include <vector>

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
    {40, {&ProcessFallingPetalSprite, &RenderSpriteParticle, false}},
    {46, {&ProcessSpriteAtPoint, &RenderSpriteParticle, false}},
    {51, {&ProcessSpriteFollow, &RenderSpriteParticle, false}},
    {84, {&ProcessCirclingSprite, &RenderSpriteParticle, false}},
    {85, {&ProcessAngelSprite, &RenderSpriteParticle, false}},
    {124, {&ProcessRisingPetalSprite, &RenderSpriteParticle, false}},
    // Ring bands, the waving, ripple and portal rings among them; the step of 139 comes with its family.
    {23, {&ProcessRingPulse, &RenderRingBand, false}},
    {24, {&ProcessWaveRings, &RenderRingBand, false}},
    {25, {&ProcessCastRings, &RenderRingBand, false}},
    {30, {&ProcessRippleRing, &RenderRingBand, false}},
    {31, {&ProcessSpreadRing, &RenderRingBand, false}},
    {36, {&ProcessShortRipple, &RenderShortBand, false}},
    {41, {&ProcessRisingWall, &RenderRingBand, false}},
    {50, {&ProcessBreathingRing, &RenderRingBand, false}},
    {57, {&ProcessTeleportRings, &RenderRingBand, false}},
    {60, {&ProcessPortalRings, &RenderRingBand, false}},
    {63, {&ProcessRepeatRipple, &RenderRingBand, false}},
    {65, {&ProcessFunnel, &RenderRingBand, false}},
    {107, {&ProcessExpandingRing, &RenderRingBand, false}},
    {108, {&ProcessBobbingRing, &RenderRingBand, false}},
    {110, {&ProcessPortalRings, &RenderShortBand, false}},
    {113, {&ProcessShrinkingRing, &RenderRingBand, false}},
    {118, {&ProcessFireRing, &RenderRingBand, false}},
    {139, {&ProcessPulsingCone, &RenderRingBand, false}},
    {34, {&ProcessFlaredRing, &RenderFlaredRing, false}},
    // Projected quads, pyramids and streaks.
    {9, {&ProcessPyramid, &RenderPyramid, false}},
    {117, {&ProcessPulsePyramid, &RenderPyramid, false}},
    {15, {&ProcessFlyingQuad, &RenderFlyingQuad, false}},
    {16, {&ProcessFlyingQuad, &RenderCrossedQuad, false}},
    {22, {&ProcessFacingQuad, &RenderFacingQuad, true}},
    {20, {&ProcessStreak, &RenderStreak, false}},
    // Projected rings, bands and the sphere; 17 only lives its life.
    {10, {&ProcessSpiralRibbon, &RenderSpiralRibbon, false}},
    {11, {&ProcessSpiralRibbon, &RenderSpiralRibbon, false}},
    {12, {&ProcessTrailRings, &RenderTrailRings, false}},
    {13, {&ProcessConeBand, &RenderConeBand, false}},
    {14, {&ProcessSphere, &RenderSphere, false}},
    {17, {nullptr, nullptr, false}},
    {18, {&ProcessBandMotion, nullptr, false}},
    // Camera-facing pictures, the flying ones with their trails among them.
    {33, {&ProcessDriftingClouds, &RenderFacingPicture, false}},
    {42, {&ProcessBoomerang, &RenderFacingPicture, false}},
    {45, {&ProcessScatterShot, &RenderFacingPicture, false}},
    {47, {&ProcessFloatingIcon, &RenderFacingPicture, false}},
    {49, {&ProcessRisingNotes, &RenderFacingPicture, false}},
    {53, {&ProcessThrownItem, &RenderFacingPicture, false}},
    {58, {&ProcessGlowPicture, &RenderFacingPicture, false}},
    {59, {&ProcessBurstPieces, &RenderFacingPicture, false}},
    {87, {&ProcessRisingPicture, &RenderFacingPicture, false}},
    {97, {&ProcessTrailLauncher, &RenderFacingPicture, false}},
    {116, {&ProcessSpinningShot, &RenderFacingPicture, false}},
    {123, {&ProcessWanderingItems, &RenderFacingPicture, false}},
    {127, {&ProcessRisingSpark, &RenderFacingPicture, false}},
    // Ground squares.
    {26, {&ProcessTurningSquare, &RenderGroundSquare, false}},
    {28, {&ProcessSparkleSquares, &RenderGroundSquare, false}},
    {39, {&ProcessGroundPicture, &RenderGroundSquare, false}},
    {67, {&ProcessFootprint, &RenderGroundSquare, false}},
    {88, {&ProcessPopSquare, &RenderGroundSquare, false}},
    // Drifting puffs and circling lights.
    {27, {&ProcessCirclingLights, &RenderCirclingLights, false}},
    {29, {&ProcessGhostPuffs, &RenderPuffs, false}},
    {80, {&ProcessSprayPuffs, &RenderPuffs, false}},
    // Aura wisps and the thunder core.
    {35, {&ProcessAuraWisps, &RenderAuraWisps, false}},
    {99, {&ProcessAuraWisps, &RenderAuraGlow, false}},
    {32, {&ProcessThunderCore, &RenderThunderCore, true}},
    // Glow pictures; the step of 147 is the catalogue's.
    {68, {&ProcessGlowStack, &RenderGlowPicture, false}},
    {147, {&ProcessCounterPicture, &RenderGlowPicture, false}},
    // Flat quads.
    {86, {&ProcessSonicWave, &RenderGroundWave, false}},
    {92, {&ProcessPurpleSlash, &RenderGroundWave, false}},
    {55, {&ProcessGroundSlash, &RenderGroundSlash, false}},
    {56, {&ProcessSlidingLine, &RenderSlidingLine, false}},
    {72, {&ProcessTileGrid, &RenderTileGrid, false}},
    {78, {&ProcessFallingPetal, &RenderFallingPetal, false}},
    {44, {&ProcessSwingBlade, &RenderSwingBlade, false}},
    // Spinning squares.
    {43, {&ProcessOrbitSlash, &RenderOrbitSlash, false}},
    {52, {&ProcessSpark, &RenderSpark, false}},
    {71, {&ProcessStrikeFrame, &RenderStrikeFrame, false}},
    // Ribbons and wall bands.
    {77, {&ProcessVine, &RenderRibbon, false}},
    {91, {&ProcessGrowingVine, &RenderRibbon, false}},
    {62, {&ProcessCloudWall, &RenderArcWall, false}},
    {74, {&ProcessTenfoldWall, &RenderTenfoldWall, false}},
    // Walls and boxes.
    {37, {&ProcessLightBox, &RenderLightBox, false}},
    {64, {&ProcessWaveBox, &RenderWaveBox, false}},
    {48, {&ProcessWallPiece, &RenderWallPiece, false}},
    {66, {&ProcessPrism, &RenderPrism, false}},
    // Rays and spikes.
    {75, {&ProcessBladeRay, &RenderBladeRay, false}},
    {54, {&ProcessNeedle, &RenderNeedle, false}},
    {89, {&ProcessFlashRay, &RenderFlashRay, false}},
    {81, {&ProcessSpike, &RenderSpike, false}},
    // Tubes.
    {70, {&ProcessSkipTrail, &RenderSkipTrail, false}},
    {38, {&ProcessLink, &RenderLink, false}},
    {69, {&ProcessBeam, &RenderBeam, false}},
    // Shields, wings and waterfalls.
    {61, {&ProcessGuardShield, &RenderGuardShield, false}},
    {76, {&ProcessWings, &RenderWings, false}},
    {79, {&ProcessWaterfall, &RenderWaterfall, false}},
    // Picture cards; the step of 140 is the catalogue's.
    {82, {&ProcessPictureCard, &RenderPictureCard, false}},
    {95, {&ProcessFadingCard, &RenderPictureCard, false}},
    {128, {&ProcessFlipCard, &RenderPictureCard, false}},
    {140, {&ProcessStickBlast, &RenderPictureCard, false}},

    // The special primitive kinds.
    // Travelling quads and the growing diamond.
    {119, {&ProcessFlyingGroundQuad, &RenderGroundQuads, false}},
    {122, {&ProcessBoomerangQuad, &RenderGroundQuads, false}},
    {125, {&ProcessHomingQuad, &RenderGroundQuads, false}},
    {126, {&ProcessRollingDisc, &RenderRollingDiscs, false}},
    {98, {&ProcessShockDiamond, &RenderShockDiamond, false}},
    // Arc and bolt tubes.
    {100, {&ProcessSparkArcs, &RenderSparkArcs, false}},
    {101, {&ProcessElectricArches, &RenderElectricArches, false}},
    {102, {&ProcessWavyBolt, &RenderWavyBolt, false}},
    // Camera-facing motes.
    {94, {&ProcessHoppingMotes, &RenderHoppingMotes, false}},
    {96, {&ProcessRisingMotes, &RenderRisingMotes, false}},
    {109, {&ProcessPendulum, &RenderPendulum, false}},
    {111, {&ProcessWisps, &RenderPointTriplet, false}},
    {115, {&ProcessFlyingTriplets, &RenderPointTriplet, false}},
    {130, {&ProcessFireflies, &RenderFireflies, false}},
    // Swept bands, spheres and the invisible emitter.
    {104, {&ProcessSideSphere, &RenderSideSphere, false}},
    {105, {&ProcessSideCone, &RenderSideCone, false}},
    {106, {&ProcessScanSphere, &RenderScanSphere, false}},
    {93, {&ProcessRainbow, &RenderRainbow, false}},
    {120, {&ProcessEffectEmitter, &RenderEffectEmitter, false}},
    {121, {&ProcessRingWall, &RenderRingWall, false}},
    {129, {&ProcessLightCone, &RenderLightCone, false}},
    // Layered and serial billboards.
    {131, {&ProcessMagicCircle, &RenderMagicCircle, false}},
    {133, {&ProcessFrameTunnel, &RenderFrameTunnel, false}},
    {134, {&ProcessShapeTrain, &RenderShapeTrain, false}},
    // Columns, funnels, solids and the ground target.
    {90, {&ProcessLightColumn, &RenderLightColumn, false}},
    {103, {&ProcessStormFunnel, &RenderStormFunnel, false}},
    {114, {&ProcessPulsingCube, &RenderPulsingCube, false}},
    {132, {&ProcessStandingSquares, &RenderStandingSquares, false}},
    {112, {&ProcessGroundTarget, &RenderGroundTarget, false}},

    // Kinds of the catalogue's first families.
    {145, {&ProcessCirclingOrb, &RenderCirclingOrb, true}},
    {137, {&ProcessLightPillar, &RenderLightPillar, false}},

    // Kinds of the catalogue's particle and picture families.

    // Kinds of the catalogue's slash, wave and shield families.

    // The newer kinds.
    {135, {&ProcessInfraredScan, &RenderInfraredScan, false}},
    {73, {&ProcessFlaringCone, &RenderFlaringCone, false}},
    {136, {&ProcessBlueHelix, &RenderBlueHelix, false}},
    {141, {&ProcessFrostStick, &RenderFrostStick, false}},
    {142, {&ProcessWaterColumn, &RenderWaterColumn, false}},
    {144, {&ProcessBubbleCurtain, &RenderBubbleCurtain, false}},
    {146, {&ProcessBubbleWave, &RenderBubbleWave, false}},
    {148, {&ProcessCrossFadePicture, &RenderCrossFadePicture, false}},
    {149, {&ProcessBubbleBands, &RenderBubbleBands, false}},
    {150, {&ProcessRisingBubbles, &RenderRisingBubbles, false}},
    {151, {&ProcessPartnerLink, &RenderPartnerLink, false}},
    {152, {&ProcessWanderingSprites, &RenderWanderingSprites, false}},
    {153, {&ProcessScatteredSprites, &RenderScatteredSprites, false}},
    {154, {&ProcessAimedWedges, &RenderAimedWedges, false}},
    {155, {&ProcessFlyingNotes, &RenderFlyingNotes, false}},
    {156, {&ProcessHoveringNote, &RenderHoveringNote, false}},
    {157, {&ProcessFallingBolts, &RenderFallingBolts, false}},

    // The flip-book ground picture.
    {143, {&ProcessGroundFlipbook, &RenderGroundFlipbook, false}},
};

// The kind without any routine.
constexpr int kNoRoutineKind = 83;

struct KindTable {
  std::array<const PrimKind*, CEffectPrimitive::kLastPrimId + 1> kinds{};
  std::vector<int> doubled;
};

KindTable BuildTable() {
  KindTable table;
  for (const KindRow& row : kKindRows) {
    const PrimKind*& slot = table.kinds[static_cast<size_t>(row.id)];
    if (slot)
      table.doubled.push_back(row.id);
    else
      slot = &row.kind;
  }
  return table;
}

const KindTable& Table() {
  static const KindTable table = BuildTable();
  return table;
}

}  // namespace

std::vector<int> DoubledPrimKinds() { return Table().doubled; }

bool IsLegalPrimKind(int primId) {
  return primId >= 0 && primId <= CEffectPrimitive::kLastPrimId && primId != kNoRoutineKind;
}

const PrimKind* FindPrimKind(int primId) {
  return IsLegalPrimKind(primId) ? Table().kinds[static_cast<size_t>(primId)] : nullptr;
}
