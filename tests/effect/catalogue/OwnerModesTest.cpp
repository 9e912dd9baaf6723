// Effects that work on their owner instead of drawing: draw modes and their counters, tints and flicker,
// spins and the forced pose, sounds, shakes, owner messages and silent ids; footprints of a walking player
// character; the drawn owner read back by pixels.
#include "CatalogueFixture.h"
#include "SpriteWriter.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "session/SkillSounds.h"
#include "world/ActorMsgIds.h"
#include "world/Pc.h"
#include "world/PcImage.h"

#include <bit>
#include <limits>
#include <string>
#include <vector>

namespace {

// A counter of the owner as an int, for the tables.
using Read = int (*)(const CRenderObject&);
int Time(const CRenderObject& o) { return o.m_effectFrame; }
int Shrink(const CRenderObject& o) { return o.m_shrinkLevel; }
int Grow(const CRenderObject& o) { return o.m_growLevel; }
int CopyAlpha(const CRenderObject& o) { return o.m_auraAlpha; }
int Phase(const CRenderObject& o) { return o.m_colorLayerLevel; }
int Footprint(const CRenderObject& o) { return o.m_footprintLevel; }

uint32_t Rgb(const CRenderObject& o) { return o.m_color & 0xffffffu; }

}  // namespace

class OwnerModesTest : public CatalogueTest {
 protected:
  // Launches id on owner and runs steps world steps, the owner drawn after each (so that the next step
  // rebuilds its draw modes). False when the effect ended on the way.
  bool RunDrawn(int id, int steps, CGameActor* owner) {
    const auto effect = Watch(owner->LaunchEffect(id, 0, 0, 0, 0));
    if (!effect) return false;
    for (int i = 0; i < steps; ++i) {
      owner->m_isDrawn = 1;
      Step();
      if (!Alive(effect)) return i == steps - 1;  // ended with its last frame
    }
    return true;
  }
};

// After `steps` steps the effect has run frames 0 to steps - 1.
struct ModeCase {
  int id, steps;
  uint32_t bit;
  bool set;
  Read read;
  int value;  // -1: the counter is not looked at
};

TEST_F(OwnerModesTest, DrawModesSetTheirBitAndCounterInTheirWindow) {
  const ModeCase cases[] = {
      {375, 5, 0x8, true, nullptr, -1},
      {382, 5, 0x4, true, nullptr, -1},
      {413, 17, 0x20, false, nullptr, -1},
      {413, 18, 0x20, true, Time, 0},
      {413, 21, 0x20, true, Time, 3},
      {414, 18, 0x40, true, Time, 34},
      {414, 19, 0x40, false, nullptr, -1},
      {415, 30, 0x80, false, nullptr, -1},
      {415, 33, 0x80, true, Time, 2},
      {417, 21, 0x100, true, Time, 14},  // written below frame 15 only
      {419, 3, 0x200, true, nullptr, -1},
      {420, 11, 0x10, true, Shrink, 10},
      {420, 60, 0x10, true, Shrink, 45},
      {421, 1, 0x10, true, Shrink, 45},
      {422, 60, 0x400, true, Grow, 45},
      {423, 1, 0x400, true, Grow, 45},
      {424, 101, 0x800, true, CopyAlpha, 100},
      {424, 260, 0x800, true, CopyAlpha, 200},
      {425, 41, 0x1000, true, Time, 10},
      {426, 10, 0x2000, true, Time, 9},
      {427, 11, 0x800, true, Time, 60},
      {427, 170, 0x800, true, Time, 199},
      {442, 9, 0x8000, true, Footprint, 8},
      {442, 301, 0x8000, true, Footprint, 300 & 0xff},
      {445, 36, 0x10000, false, nullptr, -1},
      {445, 37, 0x10000, true, Time, 1},
      {446, 25, 0x20000 | 0x40, true, Time, 35},
      {446, 25, 0x20000, true, Phase, 24},
      {446, 26, 0x40, false, nullptr, -1},
      {449, 56, 0x4000, true, Phase, 50},
      {458, 10, 0x2000, true, Time, 9},
      {466, 15, 0x40, true, Time, 0},
      {466, 50, 0x40, true, Time, 35},
      {474, 2, 0x2, true, nullptr, -1},
      {540, 6, 0x10, true, Shrink, 30},
      {540, 17, 0x10, false, nullptr, -1},
      {542, 31, 0x4000, true, Phase, 10},
      {544, 101, 0x40000, true, Phase, 12},
      {544, 211, 0x40000, true, Phase, 25},
      {548, 6, 0x40000, true, Phase, 15},
      {549, 17, 0x4000, true, Phase, 48},
      {550, 31, 0x2000, false, nullptr, -1},
      {550, 32, 0x2000, true, Time, 31},
      {625, 5, 0x4000, true, Phase, 20},
      {625, 6, 0x4000, false, nullptr, -1},
      {626, 9, 0x40000, true, Phase, 20},
      {655, 51, 0x80000, true, CopyAlpha, 50},
      {656, 11, 0x80000, true, CopyAlpha, 150},
      {667, 4, 0x2, true, CopyAlpha, 24},
      {667, 31, 0x2, true, CopyAlpha, 200},
      {823, 2, 0x100000, true, nullptr, -1},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.id) + " after " + std::to_string(c.steps) + " steps");
    CGameActor* owner = AddOwner();
    ASSERT_TRUE(RunDrawn(c.id, c.steps, owner));
    if (c.set)
      EXPECT_EQ(owner->m_effectState & c.bit, c.bit);
    else
      EXPECT_EQ(owner->m_effectState & c.bit, 0u);
    if (c.read) {
      EXPECT_EQ(c.read(*owner), c.value);
    }
  }
}

TEST_F(OwnerModesTest, AModeBelongsToTheFirstEffectOfAStepUnlessARowSetsItAlways) {
  // 449 and 542 both want the blue layer: the one dispatched first writes the phase.
  CGameActor* owner = AddOwner();
  CEffect* first = owner->LaunchEffect(449, 0, 0, 0, 0);
  CEffect* second = owner->LaunchEffect(542, 0, 0, 0, 0);
  ASSERT_TRUE(first && second);
  for (int i = 0; i < 30; ++i) {
    owner->m_isDrawn = 1;
    Step();
  }
  EXPECT_EQ(owner->m_colorLayerLevel, 29);  // 449's frame, not 542's frame / 3
  // 548 sets the red layer whatever the word holds: with 544 first, 548 still writes its phase.
  CGameActor* other = AddOwner();
  other->LaunchEffect(544, 0, 0, 0, 0);
  other->LaunchEffect(548, 0, 0, 0, 0);
  for (int i = 0; i < 5; ++i) {
    other->m_isDrawn = 1;
    Step();
  }
  EXPECT_EQ(other->m_colorLayerLevel, 12);  // 3 x frame 4
}

TEST_F(OwnerModesTest, ABitFallsAwayOneStepAfterItsEffectStopsSettingIt) {
  // A player character clears its word in its own step too, with no effect left to do it.
  auto* owner = new CPc;
  owner->m_pos = {0, 0, 300};
  m_world.AddActor(owner);
  ASSERT_FALSE(RunDrawn(413, 60, owner));  // life 50
  owner->m_isDrawn = 1;
  Step();
  EXPECT_EQ(owner->m_effectState & 0x20u, 0u);
}

struct TintCase {
  int id, steps;
  uint32_t rgb;
};

TEST_F(OwnerModesTest, TintsLeaveTheColourOfTheLastFrameOfTheirWindow) {
  const TintCase cases[] = {
      {368, 3, 0xff6464},   {369, 3, 0xffffa0},  {379, 1, 0xcdcdff},   {379, 11, 0xc3c3ff},
      {379, 200, 0x0606ff}, {385, 40, 0xffffff}, {385, 41, 0xc89632},  {385, 90, 0xc89632},
      {392, 3, 0x646464},   {392, 4, 0xfafafa},  {392, 60, 0xfafafa},  {396, 2, 0xff59b6},
      {500, 31, 0x0000ff},  {500, 60, 0x0000ff}, {502, 141, 0xfafa64}, {505, 36, 0xffffff},
      {505, 35, 0xfafa64},  {521, 51, 0xff0000}, {538, 31, 0x00ff00},  {599, 26, 0xffffff},
      {602, 59, 0xfa3232},  {602, 60, 0xffffff}, {750, 10, 0xffffff},  {750, 41, 0x9b9bff},
      {768, 31, 0xff00ff},
  };
  for (const TintCase& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.id) + " after " + std::to_string(c.steps) + " steps");
    CGameActor* owner = AddOwner();
    RunDrawn(c.id, c.steps, owner);
    EXPECT_EQ(Rgb(*owner), c.rgb);
    EXPECT_EQ(owner->m_color >> 24, 0xffu);  // the alpha stays
  }
}

TEST_F(OwnerModesTest, FlickerAndRandomTintsSwitchTheirDrawBitsOnTheirFrames) {
  CGameActor* owner = AddOwner();
  RunDrawn(521, 11, owner);  // frame 10: even, pulse
  EXPECT_EQ(owner->m_effectState & 0x9u, 0x9u);
  CGameActor* odd = AddOwner();
  RunDrawn(521, 12, odd);  // frame 11: odd keeps the outline, not the additive mode
  EXPECT_EQ(odd->m_effectState & 0x9u, 0x8u);
  CGameActor* trembling = AddOwner();
  RunDrawn(602, 41, trembling);
  EXPECT_TRUE(trembling->m_effectState & 0x2000u);
  EXPECT_FALSE(trembling->m_effectState & 0x1u);
  EXPECT_EQ(trembling->m_effectFrame, 40);
  // 380 blinks through random colours with the additive mode from frame 30.
  CGameActor* random = AddOwner();
  RunDrawn(380, 31, random);
  EXPECT_TRUE(random->m_effectState & 0x1u);
}

struct SoundCase {
  int id, steps, frame;
  const char* name;  // UTF-8
};

TEST_F(CatalogueTest, OwnerEffectsSoundOnTheirFrames) {
  const SoundCase cases[] = {
      {369, 2, 0, "effect\\todepa_oromomoltopopu.wav"},
      {380, 30, 25, "effect\\루뱀 즌규넝.wav"},
      {392, 2, 0, "effect\\uteki_guard.wav"},
      {403, 30, 25, "effect\\annavonn_provoke.wav"},
      {413, 10, 5, "effect\\T_내려찍기.wav"},
      {415, 20, 17, "effect\\EF_hit2.wav"},
      {415, 30, 25, "effect\\EF_hit4.wav"},
      {445, 35, 30, "effect\\T_회피2.wav"},
      {457, 10, 5, "effect\\T_날라차기.wav"},
      {466, 10, 5, "effect\\T_돌려차기.wav"},
      {501, 2, 0, "effect\\EF_BeginSpell.wav"},
      {502, 2, 0, "effect\\EF_BeginSpell.wav"},
      {505, 2, 0, "effect\\zibozu_pokigililu.wav"},
      {599, 10, 5, "effect\\EF_BeginSpell.wav"},
      {602, 25, 20, "effect\\ef_hit6.wav"},
      {652, 2, 0, "effect\\EF_hit2.wav"},
      {750, 2, 0, "effect\\jm_kerabotinmutu.wav"},
      {771, 3, 1, "effect\\ezarzob_selasepovorir.wav"},
      {771, 3, 1, "effect\\EF_PoisonAttack.wav"},
      {775, 2, 0, "effect\\EF_BeginSpell.wav"},
      {776, 50, 45, "effect\\데스페라도.wav"},
      {823, 3, 1, "effect\\manhole.wav"},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE("effect " + std::to_string(c.id));
    const EffectRun run = Run(c.id, c.steps);
    EXPECT_TRUE(run.Sounded(EffectFileName(c.name), c.frame));
    EXPECT_EQ(run.SpawnedTotal(), 0);
  }
  // Silent ids and the shake make no sound; 776 stopped before frame 45 stays silent.
  for (int id : {511, 563, 591, 605, 653, 654, 657, 664, 855, 375, 500}) {
    SCOPED_TRACE("effect " + std::to_string(id));
    EXPECT_TRUE(Run(id, 10).sounds.empty());
  }
  EXPECT_TRUE(Run(776, 40).sounds.empty());
}

TEST_F(CatalogueTest, SilentIdsLiveOutTheirLife) {
  const std::pair<int, int> lives[] = {{511, 10}, {591, 200}, {657, 50},  {664, 50}, {605, 2},
                                       {426, 14}, {413, 50},  {502, 200}, {387, 200}};
  for (const auto& [id, life] : lives) {
    SCOPED_TRACE("effect " + std::to_string(id));
    EXPECT_EQ(Run(id, life + 5).endedAfterStep, life);
  }
  // A silent id stands in its owner's list: stopping it by id finds it.
  CGameActor* owner = AddOwner();
  const auto silent = Watch(owner->LaunchEffect(855, 0, 0, 0, 0));
  Step();
  ASSERT_TRUE(owner->HasEffect(855));
  owner->SendMsg(nullptr, AM_EFFECT_STOP_ID, 855, 0, 0);
  Step(CEffect::kFadeFrames + 2);
  EXPECT_FALSE(owner->HasEffect(855));
  EXPECT_FALSE(Alive(silent));
}

TEST_F(CatalogueTest, TheStopSignEffectIsTakenDownByItsOwnersMessage) {
  CGameActor* owner = AddOwner();
  owner->LaunchEffect(604, 0, 0, 0, 0);
  Step();
  ASSERT_TRUE(owner->HasEffect(604));
  Run(605, 3, owner);
  Step(CEffect::kFadeFrames + 2);
  EXPECT_FALSE(owner->HasEffect(604));
  // Without a 604 it only lives its two frames.
  EXPECT_EQ(Run(605, 5).endedAfterStep, 2);
}

TEST_F(CatalogueTest, SpinsTurnTheOwnerFasterAndFasterWhileItStands) {
  // The facing after each step, from 0, the owner held in a state (-1: left alone).
  auto facings = [this](CGameActor* owner, int id, int steps, int state = -1) {
    std::vector<float> out;
    owner->LaunchEffect(id, 0, 0, 0, 0);
    for (int i = 0; i < steps; ++i) {
      if (state >= 0) owner->m_stateId = state;
      Step();
      out.push_back(owner->m_roty);
    }
    return out;
  };
  auto turned = [](const std::vector<float>& list) {
    float sum = 0, last = 0;
    for (float f : list) {
      EXPECT_LE(f, 360.0f);
      float d = f - last;
      if (d < 0) d += 360.0f;
      sum += d;
      last = f;
    }
    return sum;
  };
  CGameActor* standing = AddOwner();
  EXPECT_FLOAT_EQ(turned(facings(standing, 501, 110)), 3534.0f);
  CGameActor* sitting = AddOwner();
  EXPECT_FLOAT_EQ(turned(facings(sitting, 501, 20, CGameActor::kSit)), 0.0f);
  CGameActor* attacking = AddOwner();
  EXPECT_FLOAT_EQ(turned(facings(attacking, 775, 20, CGameActor::kAttack)), 16 * 12.0f + 4 * 18.0f);
  CGameActor* whirled = AddOwner();
  EXPECT_FLOAT_EQ(turned(facings(whirled, 387, 200)), 750.0f);
}

TEST_F(CatalogueTest, TheFlyingKickHoldsItsStateUntilFrame35UnlessSomethingElseChangedIt) {
  CGameActor* owner = AddOwner();
  Run(457, 6, owner);
  EXPECT_EQ(owner->m_stateId, 27);
  EXPECT_EQ(owner->m_forceAction, 96);
  CGameActor* kicker = AddOwner();
  Run(457, 36, kicker);  // through frame 35
  EXPECT_EQ(kicker->m_stateId, CGameActor::kAttack);
  CGameActor* interrupted = AddOwner();
  interrupted->LaunchEffect(457, 0, 0, 0, 0);
  Step(10);
  interrupted->m_stateId = CGameActor::kSit;
  Step(30);
  EXPECT_EQ(interrupted->m_stateId, CGameActor::kSit);
}

TEST_F(OwnerModesTest, AnOwnerThatVanishesWhileItsModeOrSpinIsInForceEndsTheEffect) {
  for (int id : {424, 501, 396, 563}) {
    SCOPED_TRACE("effect " + std::to_string(id));
    CGameActor* owner = AddOwner();
    owner->SetAid(7000 + static_cast<uint32_t>(id));
    const auto effect = Watch(owner->LaunchEffect(id, 0, 0, 0, 0));
    owner->m_isDrawn = 1;
    Step(3);
    ASSERT_TRUE(m_world.RemoveActor(owner->m_aid));
    Step(CEffect::kFadeFrames + 2);
    EXPECT_FALSE(Alive(effect));
  }
}

namespace {

struct GroundPrint {
  vector3d pos;
  int effectId, life, value;
};
std::vector<GroundPrint>* g_prints = nullptr;
void RecordPrint(const float pos[3], int32_t effectId, int32_t life, int32_t value) {
  if (g_prints) g_prints->push_back({{pos[0], pos[1], pos[2]}, effectId, life, value});
}

}  // namespace

class FootprintTest : public EffectLogicTest {
 protected:
  void SetUp() override {
    EffectLogicTest::SetUp();
    m_saved = g_skillEffectServices;
    g_skillEffectServices.addGroundObj = RecordPrint;
    g_prints = &m_prints;
  }
  void TearDown() override {
    g_prints = nullptr;
    g_skillEffectServices = m_saved;
    EffectLogicTest::TearDown();
  }
  // Calls the footprint step once per "drawn frame", moving by (dx, dz) before each.
  void Walk(CPc& pc, int kind, int frames, float dx, float dz) {
    for (int i = 0; i < frames; ++i) {
      pc.m_pos.x += dx;
      pc.m_pos.z += dz;
      pc.LeaveFootprints(kind);
    }
  }
  SkillEffectServices m_saved;
  std::vector<GroundPrint> m_prints;
};

TEST_F(FootprintTest, AWalkingCharacterLeavesLeftAndRightPrintsByTurns) {
  CPc pc;
  pc.m_pos = {100, 0, 100};
  Walk(pc, 1, 48, 1, 0);
  ASSERT_EQ(m_prints.size(), 4u);
  EXPECT_EQ(m_prints[0].effectId, 326);
  EXPECT_EQ(m_prints[1].effectId, 327);
  EXPECT_EQ(m_prints[2].effectId, 326);
  EXPECT_EQ(m_prints[3].effectId, 327);
  for (size_t i = 1; i < m_prints.size(); ++i) {
    EXPECT_EQ(m_prints[i].life, 333);
    EXPECT_EQ(m_prints[i].value, 135);  // walking along +x: 0 + 135
    EXPECT_FLOAT_EQ(m_prints[i].pos.x, 100.0f + 12.0f * static_cast<float>(i + 1));
  }
  // Walking along +z: the cosine table puts the direction at 91, so the print faces 226.
  m_prints.clear();
  Walk(pc, 1, 24, 0, 1);
  ASSERT_EQ(m_prints.size(), 2u);
  EXPECT_EQ(m_prints[1].value, 226);
  // Standing still: no prints, though the count runs on.
  m_prints.clear();
  Walk(pc, 1, 48, 0, 0);
  EXPECT_TRUE(m_prints.empty());
}

TEST_F(FootprintTest, TheSecondKindNeedsAFootprintLevelAbove7) {
  CPc pc;
  pc.m_footprintLevel = 7;
  Walk(pc, 2, 28, 1, 0);
  EXPECT_TRUE(m_prints.empty());
  pc.m_footprintLevel = 8;
  Walk(pc, 2, 14, 1, 0);
  ASSERT_EQ(m_prints.size(), 2u);
  EXPECT_EQ(m_prints[0].effectId, 447);
  EXPECT_EQ(m_prints[1].effectId, 448);
  // Without a logic tick in the frame the step does nothing.
  m_prints.clear();
  g_frameTicks = 0;
  Walk(pc, 2, 28, 1, 0);
  g_frameTicks = 1;
  EXPECT_TRUE(m_prints.empty());
}

namespace sw = spritewriter;

class OwnerModesDrawTest : public EffectDrawTest {
 protected:
  // An owner showing a 12 x 12 red square, one screen pixel per sprite pixel.
  CGameActor* RedOwner() {
    sw::Sprite sprite;
    sprite.palette[0] = 0xFF00FF;
    sprite.palette[1] = 0xFF0000;
    sprite.palImages = {{12, 12, std::vector<uint8_t>(144, 1)}};
    sw::Act act;
    sw::Motion motion;
    sw::Clip clip;
    clip.width = clip.height = 12;
    motion.clips = {clip};
    act.actions.push_back({{motion}, 4.0f});
    m_dir.Write("data/sprite/test/red.spr", sw::WriteSpr(sprite));
    m_dir.Write("data/sprite/test/red.act", sw::WriteAct(act));
    CGameActor* owner = AddOwner({0, 0, kDepth});
    owner->SetSpr("test\\red.spr");
    owner->SetAct("test\\red.act");
    owner->m_zoom = 7.0f * kDepth / g_renderer->m_focalX;
    return owner;
  }
  void DrawOwner(CGameActor& owner) {
    ++g_renderer->m_frameCounter;
    g_renderer->ClearEx(true);
    owner.Render(m_view.m_viewMatrix);
    ASSERT_TRUE(g_renderer->DrawScene());
  }
  // Where the owner's feet are on the screen; the sprite stands around its anchor.
  uint32_t At(int dx, int dy) {
    float x = 0, y = 0;
    ScreenOf({0, 0, kDepth}, &x, &y);
    return Pixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy);
  }
};

TEST_F(OwnerModesDrawTest, HalfSizeModeShrinksTheOwnersSprite) {
  CGameActor* owner = RedOwner();
  ASSERT_NE(owner->GetSpr(), nullptr);
  DrawOwner(*owner);
  EXPECT_TRUE(ColorNear(At(-5, 0), 0xFF0000, 0x30));
  owner->LaunchEffect(421, 0, 0, 0, 0);
  Step();
  DrawOwner(*owner);
  EXPECT_TRUE(ColorNear(At(0, 0), 0xFF0000, 0x30));
  EXPECT_TRUE(ColorNear(At(-5, 0), 0x000000, 0x30));
}

TEST_F(OwnerModesDrawTest, ADeepeningBlueTintDarkensARedOwner) {
  CGameActor* owner = RedOwner();
  owner->LaunchEffect(379, 0, 0, 0, 0);
  Step(101);  // frame 100: (105, 105, 255)
  DrawOwner(*owner);
  const uint32_t c = At(0, 0);
  EXPECT_TRUE(ColorNear(c, 0x690000, 0x18)) << std::hex << c;
}

namespace {

// How many after-images have appeared in the world since the last call. Each copy is followed from the step
// it appears in: one made in the block of a copy that has faded counts as new.
int NewAfterImages(EffectWorld& w) {
  int made = 0;
  for (const auto& o : w.m_world.GetObjects()) {
    if (!dynamic_cast<const CPcAfterImage*>(o.get()) || w.m_watcher.Watching(o.get())) continue;
    w.Watch(o.get());
    ++made;
  }
  return made;
}

}  // namespace

TEST_F(CatalogueTest, AfterImagesFollowAWalkingCharacterAtTheirPaceAndNeverEnd) {
  auto* pc = new CPc;
  pc->m_pos = {0, 0, 300};
  m_world.AddActor(pc);
  const auto effect = Watch(pc->LaunchEffect(617, 0, 0, 0, 0));
  int images = 0;
  for (int i = 0; i < 41; ++i) {
    Step();
    images += NewAfterImages(*this);
  }
  EXPECT_EQ(images, 3);  // frames 0, 20 and 40
  EXPECT_EQ(Rgb(*pc), 0x9b9bffu);
  // One frame before its life runs out it starts over.
  effect->m_frame = 9998;
  Step();
  EXPECT_TRUE(Alive(effect));
  EXPECT_EQ(effect->m_frame, 1);

  pc->SendMsg(nullptr, AM_EFFECT_STOP_ID, 617, 0, 0);
  Step();
  ASSERT_FALSE(Alive(effect));
  NewAfterImages(*this);  // the slow effect's copies so far
  auto* fast = new CPc;
  m_world.AddActor(fast);
  fast->LaunchEffect(752, 0, 0, 0, 0);
  int fastImages = 0;
  for (int i = 0; i < 21; ++i) {
    Step();
    fastImages += NewAfterImages(*this);
  }
  EXPECT_EQ(Rgb(*fast), 0xe1e1ffu);
  EXPECT_EQ(fastImages, 3);  // frames 0, 10 and 20
  // Anything but a player character keeps the tint and leaves no copies.
  fast->SendMsg(nullptr, AM_EFFECT_STOP_ID, 752, 0, 0);
  Step();
  NewAfterImages(*this);
  CGameActor* monster = AddOwner();
  const EffectRun run = Run(752, 21, monster);
  EXPECT_EQ(Rgb(*monster), 0xe1e1ffu);
  EXPECT_EQ(run.SpawnedTotal(), 0);
  EXPECT_EQ(NewAfterImages(*this), 0);
}

TEST_F(CatalogueTest, TheStormSparksRadiusFromItsSourceIsHeldWithinReach) {
  // The rise is the radius cut to a byte; NaN and radii not above 1 take the default, endless ones the most.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float given;
    int rise;
    float height;
  } cases[] = {
      {nan, 50, -50}, {0.5f, 50, -50}, {120, 120, -120}, {inf, 10000 & 0xff, -10000}, {1.0e30f, 16, -10000}};
  for (const Case& c : cases) {
    CEffect* storm = AddOwner()->LaunchEffect(665, 0, 0, 0, 0);
    ASSERT_NE(storm, nullptr);
    const int32_t words[4] = {std::bit_cast<int32_t>(c.given), 0, 0, 0};
    storm->SendMsg(nullptr, AM_EFFECT_EXTPARAM, reinterpret_cast<intptr_t>(words), 0, 0);
    Step();
    ASSERT_EQ(storm->m_primList.size(), 1u) << c.given;
    const PrimElement& spark = storm->m_primList[0]->m_element[0];
    EXPECT_EQ(spark.flag[4], c.rise) << c.given;
    EXPECT_NEAR(spark.aux[1].y, c.height, 1.01f) << c.given;  // it may have risen one step
    storm->m_duration = 0;
    Step();
  }
}

TEST_F(CatalogueTest, TheStormSparkAndTheMagicRodSound) {
  EffectRun run = Run(665, 1);
  ASSERT_EQ(run.Spawned(127), 1);
  EXPECT_EQ(run.primitives[0]->m_element[0].flag[4], 50);
  EXPECT_NEAR(run.primitives[0]->m_element[0].aux[1].y, -50.0f, 1.01f);  // it may have risen one step
  EXPECT_EQ(run.primitives[0]->m_duration, 200);
  run = Run(244, 5);
  EXPECT_TRUE(run.Sounded("effect\\furb_magic rod.wav", 0));
  EXPECT_EQ(run.sounds.size(), 1u);
  // Without a running mode the jokes say nothing and fail nothing.
  EXPECT_EQ(Run(295, 3).SpawnedTotal(), 0);
}
