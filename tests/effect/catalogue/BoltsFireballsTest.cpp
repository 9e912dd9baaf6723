// Bolts and fireballs: what each id spawns and sounds and how long it lives, spirit bolts by level, falling
// bolts by level, the fading fireball copies, and the fire ring by pixels.
#include "../../gfx/ImageWriters.h"
#include "CatalogueFixture.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "world/ActorMsgIds.h"

#include <map>
#include <string>
#include <vector>

namespace {

struct BoltCase {
  int id;
  std::map<int, int> kinds;
  std::vector<std::pair<int, std::string>> sounds;
  int endedAfter;
};

// The owner stands at (0, 0, 300); the target point lies 40 units ahead of it.
const vector3d kTarget{0, 0, 340};

// A primitive as the effect spawned it: its kind, the effect's frame then, and its roll.
struct Spawned {
  int kind;
  int frame;
  float roll;
};

// Runs the world `steps` steps and notes the primitives the effect spawns, in spawn order, with the effect's
// frame of their step. Each is followed from the moment it is spawned (an ended primitive's block may be
// taken by the next one, even within a step) and read once its step is over.
std::vector<Spawned> RunFrames(EffectWorld& w, CEffect* effect, int steps) {
  static EffectWorld* s_world = nullptr;
  static Watched<CEffect> s_effect;
  static std::vector<Watched<CEffectPrimitive>> s_spawned;
  s_world = &w;
  s_effect = w.Watch(effect);
  SetPrimitiveSpawnProbe([](const CEffect& e, CEffectPrimitive& p) {
    if (&e == s_effect.get() && !s_world->m_watcher.Gone(s_effect)) s_spawned.push_back(s_world->Watch(&p));
  });
  std::vector<Spawned> made;
  for (int step = 0; step < steps; ++step) {
    const int frame = effect->m_frame;
    s_spawned.clear();
    w.Step();
    for (const Watched<CEffectPrimitive>& p : s_spawned)
      if (w.Alive(p)) made.push_back({p->m_primId, frame, p->m_rotation});
  }
  SetPrimitiveSpawnProbe(nullptr);
  s_spawned.clear();
  return made;
}

std::vector<int> FramesOf(const std::vector<Spawned>& made, int kind) {
  std::vector<int> frames;
  for (const Spawned& s : made)
    if (s.kind == kind) frames.push_back(s.frame);
  return frames;
}

TEST_F(CatalogueTest, EachBoltIdSpawnsAndSoundsOnItsFramesAtTheDefaultLevel) {
  const BoltCase cases[] = {
      {15, {}, {}, 100},  // no level: no spirit bolt
      {451, {}, {}, 100},
      {24,
       {{5, 4}},
       {{20, "effect\\EF_FireBall.wav"},
        {24, "effect\\EF_FireBall.wav"},
        {28, "effect\\EF_FireBall.wav"},
        {32, "effect\\EF_FireBall.wav"}},
       100},
      {751, {{5, 12}}, {{5, "effect\\EF_FireBall.wav"}}, 100},
      {32, {{0, 15}}, {{0, "effect\\EF_DokiliFerf.wav"}}, 100},
      {50, {{0, 1}}, {}, 50},
  };
  for (const BoltCase& c : cases) {
    const EffectRun run = Run(c.id, 170, nullptr, kTarget);
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.sounds, c.sounds) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
  }
}

TEST_F(CatalogueTest, FallingBoltsComeOnePerLevelWithTheirArrowSoundAndEmbers) {
  for (int id : {26, 31}) {
    const EffectRun run = Run(id, 170, nullptr, kTarget);
    EXPECT_EQ(run.endedAfterStep, 160) << id;
    ASSERT_EQ(run.sounds.size(), 1u) << id;
    EXPECT_EQ(run.sounds[0].first, 12) << id;
    const std::string arrow = id == 26 ? "effect\\EF_IceArrow" : "effect\\EF_FireArrow";
    EXPECT_EQ(run.sounds[0].second.rfind(arrow, 0), 0u) << run.sounds[0].second;
  }
  // The level comes with the launch message: no bolt without it, then one per level ten frames apart.
  const struct {
    int id;
    intptr_t level;
    std::vector<int> frames;
  } cases[] = {
      {26, 0, {}},
      {31, 1, {12}},
      {31, 3, {12, 22, 32}},
      {26, 10, {12, 22, 32, 42, 52, 62, 72, 82, 92, 102}},
  };
  for (const auto& c : cases) {
    CEffect* effect = AddOwner()->LaunchEffect(c.id, kTarget.x, kTarget.y, kTarget.z, 0);
    ASSERT_NE(effect, nullptr);
    effect->SendMsg(nullptr, AM_EFFECT_PARAM, c.level, 0, 0);
    const std::vector<Spawned> made = RunFrames(*this, effect, 158);  // it lives 160 frames
    EXPECT_EQ(FramesOf(made, 16), c.frames) << c.id << " level " << c.level;
    // Embers on frames 4, 8, ..., 156 whatever the level.
    EXPECT_EQ(FramesOf(made, 5).size(), c.id == 31 ? 39u : 0u) << c.id;
  }
}

TEST_F(CatalogueTest, SpiritBoltsFanOutByLevel) {
  struct Case {
    int id;
    intptr_t level;
    std::vector<float> rolls;
  };
  const Case cases[] = {
      {15, 1, {1}}, {451, 2, {90, 270}}, {15, 3, {0, 90, 180}}, {451, 5, {-45, 0, 45, 90, 135}}, {15, 0, {}}};
  for (const Case& c : cases) {
    CEffect* effect = AddOwner()->LaunchEffect(c.id, kTarget.x, kTarget.y, kTarget.z, 0);
    ASSERT_NE(effect, nullptr);
    effect->SendMsg(nullptr, AM_EFFECT_PARAM, c.level, 0, 0);
    std::vector<float> rolls;
    std::vector<int> frames;
    for (const Spawned& s : RunFrames(*this, effect, 60)) {
      rolls.push_back(s.roll);
      frames.push_back(s.frame);
    }
    EXPECT_EQ(rolls, c.rolls) << c.id << " level " << c.level;
    std::vector<int> expected;
    for (int k = 0; k < static_cast<int>(c.rolls.size()); ++k) expected.push_back(6 + 11 * k);
    EXPECT_EQ(frames, expected) << c.id << " level " << c.level;
  }
}

TEST_F(CatalogueTest, TheFireballCopiesFadeInTheirOwnColour) {
  const EffectRun run = Run(24, 33, nullptr, kTarget);
  ASSERT_EQ(run.primitives.size(), 4u);
  EXPECT_EQ(run.primitives[0]->m_red, 255);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(run.primitives[i]->m_red, 246);
    EXPECT_EQ(run.primitives[i]->m_green, 199);
    EXPECT_EQ(run.primitives[i]->m_blue, 76);
    EXPECT_EQ(run.primitives[i]->m_flags, 0x120u);
  }
}

using BoltDrawTest = EffectDrawTest;

TEST_F(BoltDrawTest, TheFireRingGrowsOverItsOwner) {
  m_dir.Write("data/texture/effect/FireRing.tga",
              imgtest::Tga(8, 8, 32, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
  g_textureMgr.ReleaseAll();  // earlier tests may have cached it as missing
  CEffect* effect = AddOwner({0, 0, kDepth})->LaunchEffect(50, 0, 0, 0, 0);
  ASSERT_NE(effect, nullptr);
  Step(3);
  Draw();
  const int ax = static_cast<int>(effect->m_screenPos.x), ay = static_cast<int>(effect->m_screenPos.y) - 20;
  // Half extents 10 + 3 x 5.7: lit at its centre, dark beyond its turning corners.
  EXPECT_NE(Pixel(ax, ay), 0u);
  EXPECT_NE(Pixel(ax + 15, ay), 0u);
  EXPECT_EQ(Pixel(ax + 45, ay), 0u);
  EXPECT_EQ(Pixel(ax, ay + 45), 0u);
}

}  // namespace
