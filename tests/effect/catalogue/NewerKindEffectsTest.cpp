// The effect ids of the newer kinds: what each launches on which frames, its sounds and its life; the
// owner's tints, the partner link and its partner leaving.
#include "CatalogueFixture.h"
#include "effect/EffectDuration.h"
#include "effect/primitives/PartnerLink.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

struct IdCase {
  int id;
  int32_t duration;  // the id's life in frames
  int steps;
  int kind, count;  // the primitives spawned within the steps
  const char* sound;
  int soundFrame;
  int endsAfter;  // the step that ends the effect; -1: it lives on
};

constexpr IdCase kCases[] = {
    {794, 300, 3, 135, 2, "effect\\AGOZELITANOD.wav", 0, -1},
    {339, 100, 60, 73, 10, "effect\\EF_FeredaBreak.wav", 30, -1},
    {811, 200, 3, 141, 1, nullptr, 0, -1},
    {809, 99999999, 3, 0, 0, "effect\\ezarzob_cloaking.wav", 0, -1},
    {821, 99999999, 3, 142, 1, nullptr, 0, -1},
    {813, 100, 4, 0, 1, nullptr, 0, -1},
    {818, 100, 101, 16, 50, nullptr, 0, 100},
    {847, 100, 4, 16, 2, nullptr, 0, -1},
    {848, 100, 4, 16, 2, nullptr, 0, -1},
    {864, 100, 4, 16, 4, nullptr, 0, -1},
    {830, 100, 101, 144, 2, "effect\\EF_BeginSpell.wav", 1, 100},
    {832, 2000, 3, 146, 1, nullptr, 0, -1},
    {758, 99999999, 3, 147, 1, nullptr, 0, -1},
    {767, 99999999, 3, 147, 1, nullptr, 0, -1},
    {859, 300, 3, 147, 1, nullptr, 0, -1},
    {862, 300, 3, 147, 1, nullptr, 0, -1},
    {839, 99999999, 3, 148, 1, nullptr, 0, -1},
    {831, 100, 125, 149, 1, "effect\\EF_BeginSpell.wav", 0, 120},
    {845, 100, 3, 149, 1, "effect\\EF_BeginSpell.wav", 0, -1},
    {846, 99999999, 3, 150, 40, nullptr, 0, -1},
    {849, 500, 3, 151, 1, nullptr, 0, -1},
    {851, 300, 20, 152, 10, nullptr, 0, -1},
    {852, 300, 20, 152, 10, nullptr, 0, -1},
    {853, 400, 60, 153, 50, nullptr, 0, -1},
    {854, 300, 30, 155, 6, nullptr, 0, -1},
    {858, 300, 30, 154, 1, nullptr, 0, -1},
    {863, 300, 30, 155, 0, nullptr, 0, -1},
    {856, 29999, 3, 156, 1, nullptr, 0, -1},
    {860, 29999, 3, 156, 1, nullptr, 0, -1},
    {857, 1000, 25, 157, 3, nullptr, 0, -1},
    {836, 300, 3, 56, 8, nullptr, 0, -1},
    {861, 400, 12, 132, 2, nullptr, 0, -1},
};

TEST_F(CatalogueTest, EachNewerIdSpawnsItsKindsSoundsAndLives) {
  for (const IdCase& c : kCases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(g_effectDuration[c.id], c.duration);
    plat::SRand(1);
    const EffectRun run = Run(c.id, c.steps);
    EXPECT_EQ(run.Spawned(c.kind), c.count);
    if (c.sound) {
      EXPECT_TRUE(run.Sounded(c.sound, c.soundFrame));
    }
    EXPECT_EQ(run.endedAfterStep, c.endsAfter);
    m_world.ClearAll();
  }
}

TEST_F(CatalogueTest, TheChargeSoundsAndTenConesComeOnTheirFrames) {
  const EffectRun run = Run(339, 60);
  EXPECT_TRUE(run.Sounded("tefadodi_attack.wav", 20));
  EXPECT_TRUE(run.Sounded("effect\\EF_FeredaBreak.wav", 30));
  EXPECT_EQ(run.sounds.size(), 2u);
  EXPECT_EQ(m_effect->m_state, 10);  // frames 27 to 54, every third
}

TEST_F(CatalogueTest, PrimitivesTakeTheEffectsLifeAndTheEffectsLaunchSettings) {
  // The water column and the cross-fading picture read their size and turn from the launcher.
  CGameActor* owner = AddOwner();
  CEffect* column = owner->LaunchEffect(821, 0, 0, 0, 0);
  const float size = 10, turn = 400;
  column->m_extParam[0] = std::bit_cast<int32_t>(size);
  column->m_extParam[1] = std::bit_cast<int32_t>(turn);
  CEffect* picture = owner->LaunchEffect(839, 0, 0, 0, 0);
  const float radius = 5, angle = 359.7f;
  picture->m_extParam[0] = std::bit_cast<int32_t>(radius);
  picture->m_extParam[1] = std::bit_cast<int32_t>(angle);
  CEffect* bubbles = owner->LaunchEffect(846, 0, 0, 0, 0);
  const float small = 3, colour = 123456;
  bubbles->m_extParam[0] = std::bit_cast<int32_t>(small);
  bubbles->m_extParam[2] = std::bit_cast<int32_t>(colour);
  Step();
  const PrimElement& c = column->m_primList.front()->m_element[0];
  EXPECT_FLOAT_EQ(c.radius, 40);  // below 20: the default size
  EXPECT_EQ(c.angle, 0);          // 360 or more: no turn
  EXPECT_EQ(column->m_primList.front()->m_duration, CEffect::kUntilStopped);
  const PrimElement& p = picture->m_primList.front()->m_element[0];
  EXPECT_FLOAT_EQ(p.radius, 5);
  EXPECT_EQ(p.angle, 359);
  const PrimElement& b = bubbles->m_primList.front()->m_element[0];
  EXPECT_EQ(std::bit_cast<float>(bubbles->m_extParam[0]), 10.0f);  // raised in the effect itself
  EXPECT_EQ(b.tilt, 10);
  EXPECT_EQ(b.flag[10], 12);
  EXPECT_EQ(b.flag[11], 34);
  EXPECT_EQ(b.flag[12], 56);
}

TEST_F(CatalogueTest, RisingBubblesHoldASourcesOddSizeAndColour) {
  // The map source's words that are not numbers or lie past every range: NaN raises the size to its least
  // and gives the colour 0; an endless size is the largest the layers keep, an endless colour the range's
  // edge.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float size, colour;
    int16_t tilt;
    uint8_t rr, gg, bb;
  };
  const Case cases[] = {
      {nan, nan, 10, 0, 0, 0}, {inf, -inf, 32767, 96, 72, 96}, {12.5f, 1.0e30f, 12, 0, 0, 0}};
  for (const Case& c : cases) {
    CEffect* bubbles = AddOwner()->LaunchEffect(846, 0, 0, 0, 0);
    ASSERT_NE(bubbles, nullptr);
    const int32_t words[4] = {std::bit_cast<int32_t>(c.size), 0, std::bit_cast<int32_t>(c.colour), 0};
    bubbles->SendMsg(nullptr, AM_EFFECT_EXTPARAM, reinterpret_cast<intptr_t>(words), 0, 0);
    Step();
    ASSERT_EQ(bubbles->m_primList.size(), 40u) << c.size;
    const PrimElement& b = bubbles->m_primList.back()->m_element[3];
    EXPECT_EQ(b.tilt, c.tilt) << c.size;
    EXPECT_EQ(b.flag[10], c.rr) << c.colour;
    EXPECT_EQ(b.flag[11], c.gg) << c.colour;
    EXPECT_EQ(b.flag[12], c.bb) << c.colour;
    bubbles->m_duration = 0;
    Step();
  }
}

TEST_F(CatalogueTest, OwnersAreTintedAndCloaked) {
  CGameActor* cloaked = AddOwner();
  CEffect* cloak = cloaked->LaunchEffect(809, 0, 0, 0, 0);
  CGameActor* flashed = AddOwner();
  flashed->LaunchEffect(847, 0, 0, 0, 0);
  CGameActor* blue = AddOwner();
  blue->LaunchEffect(832, 0, 0, 0, 0);
  Step(5);  // frame 4 ran: the tint's first even frame
  EXPECT_EQ(cloaked->m_color, 0x32000000u);
  EXPECT_EQ(cloak->m_isVisible, 0);
  EXPECT_EQ(flashed->m_color & 0xFFFFFFu, 0xFF59B6u);
  EXPECT_EQ(blue->m_color & 0xFFFFFFu, 0x0505FFu);
  Step();
  EXPECT_EQ(flashed->m_color & 0xFFFFFFu, 0xFFFFFFu);
  Step(60);  // past frame 52: the blue of frame 52 stays
  EXPECT_EQ(blue->m_color & 0xFFFFFFu, 0x0505FFu);
}

TEST_F(CatalogueTest, TheScanAndTheCurtainsSoundAtTheListener) {
  const struct {
    int id;
    int frame;
  } cases[] = {{794, 0}, {830, 1}};
  for (const auto& c : cases) {
    const EffectRun run = Run(c.id, c.frame + 1, AddOwner({60, 0, 300}));
    ASSERT_EQ(run.soundPlaces.size(), 1u) << c.id;
    EXPECT_EQ(run.sounds[0].first, c.frame) << c.id;
    EXPECT_TRUE(run.soundPlaces[0].atListener) << c.id;
    EXPECT_EQ(run.soundPlaces[0].x, 0.0f) << c.id;
    EXPECT_EQ(run.soundPlaces[0].z, 0.0f) << c.id;
  }
}

TEST_F(CatalogueTest, TheSparkleRisesBlinkTheirOwnerAdditiveOnEvenFramesAndWhiteOnOddOnes) {
  constexpr uint32_t kAdditive = 0x1, kOutline = 0x2;
  const struct {
    int id;
    uint32_t colour;
  } cases[] = {{847, 0xFF59B6u}, {848, 0xB659FFu}, {864, 0xB659FFu}};
  for (const auto& c : cases) {
    CGameActor* alone = AddOwner();
    alone->LaunchEffect(c.id, 0, 0, 0, 0);
    // Another effect on this one draws its owner additive already.
    CGameActor* shared = AddOwner();
    shared->LaunchEffect(368, 0, 0, 0, 0);
    shared->LaunchEffect(c.id, 0, 0, 0, 0);
    Step(4);  // frames 0 to 3: no blink yet
    EXPECT_EQ(alone->m_effectState & (kAdditive | kOutline), 0u) << c.id;
    Step();  // frame 4
    EXPECT_EQ(alone->m_effectState & (kAdditive | kOutline), kAdditive) << c.id;
    EXPECT_EQ(alone->m_color & 0xFFFFFFu, c.colour) << c.id;
    EXPECT_EQ(shared->m_effectState & (kAdditive | kOutline), kAdditive) << c.id;
    Step();  // frame 5
    EXPECT_EQ(alone->m_color & 0xFFFFFFu, 0xFFFFFFu) << c.id;
    Step();  // frame 6: the bit is there already, nothing else is added
    EXPECT_EQ(shared->m_effectState & (kAdditive | kOutline), kAdditive) << c.id;
    Step(85);  // to frame 91, past the blink: the odd frame 89's white, then the even frame 90's colour
    EXPECT_EQ(alone->m_color & 0xFFFFFFu, c.colour) << c.id;
  }
}

TEST_F(CatalogueTest, ThePartnerLinkLaunchesOnThePartnerInEveryDrawnFrameUntilThePartnerLeaves) {
  CGameActor* owner = AddOwner();
  CGameActor* partner = AddOwner({50, 0, 300});
  partner->SetAid(4077);
  const EffectRun run = Run(849, 1, owner, {0, 4077, 0});
  ASSERT_EQ(run.Spawned(151), 1);
  const auto link = Watch(run.primitives.front());
  const auto launchedOnPartner = [&] {
    return std::count_if(partner->m_effectList.begin(), partner->m_effectList.end(),
                         [](const CEffect* e) { return e->m_effectId == kPartnerEffectId; });
  };
  EXPECT_EQ(launchedOnPartner(), 0);
  // Three drawn frames without a logic step: three partner effects, each handed the circling point.
  for (int i = 0; i < 3; ++i) link->Render(m_view.m_viewMatrix);
  EXPECT_EQ(launchedOnPartner(), 3);
  const CEffect* last = partner->m_effectList.back();
  EXPECT_FLOAT_EQ(last->m_launchOffset.y, -25);
  EXPECT_FLOAT_EQ(last->m_launchOffset.x, link->m_element[0].aux[1].x);
  // A partner that has left gets nothing, and the link lives on.
  ASSERT_TRUE(m_world.RemoveActor(4077));
  link->Render(m_view.m_viewMatrix);
  Step();
  EXPECT_TRUE(Alive(link));
  // Past 300 frames of the link nothing more is launched.
  CGameActor* second = AddOwner();
  second->SetAid(4078);
  link->m_element[0].value[10] = 4078;
  link->m_element[0].frame = 300;
  link->Render(m_view.m_viewMatrix);
  EXPECT_TRUE(second->m_effectList.empty());
  link->m_element[0].frame = 299;
  link->Render(m_view.m_viewMatrix);
  EXPECT_EQ(second->m_effectList.size(), 1u);
}

}  // namespace
