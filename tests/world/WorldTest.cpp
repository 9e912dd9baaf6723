// The world: loading the sample town, its failures, the model-loading thread and releasing the map.
#include "../app/WavFixture.h"
#include "WorldFixture.h"
#include "app/ErrorMsg.h"
#include "app/RegistrySettings.h"
#include "app/Sound.h"
#include "platform/Thread.h"
#include "res/3dAttr.h"
#include "support/RealTimeWait.h"
#include "world/3dModelInstance.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/GameObject.h"
#include "world/Ground.h"
#include "world/LocalPlayer.h"
#include "world/RayPicker.h"
#include "world/Scene.h"
#include "world/SoundSource.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

class WorldTest : public WorldFixture {
 protected:
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& b : boxes.shown) texts.push_back(b.text);
    boxes.shown.clear();
    return texts;
  }
  // Runs ticks until the loading thread's models are all filed.
  static void Settle(CWorld& world, size_t count) {
    if (world.GetModelCount() >= count) return;
    qeltest::StepUntil([&] { world.Process(); }, [&] { return world.GetModelCount() >= count; },
                       std::chrono::microseconds(200));
  }
  // A flat map with models at the given x positions on the z = 0 line.
  mw::MapSet Spread(const std::vector<float>& xs) {
    mw::MapSet map = FlatMap("spread", 80, 255, 0);
    // The flat map's ground texture: a missing one would show its box in
    // whichever test loads it first.
    m_dir.Write("data/texture/flat/ground.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0x808080)));
    for (size_t k = 0; k < xs.size(); ++k)
      map.rsw.objects.push_back(PlacedModel("m" + std::to_string(k), "town\\tree.rsm", xs[k], 0, 0));
    WriteMap("spread", map);
    m_dir.Write("data/texture/flat/ground.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0xC08040)));
    return map;
  }
};

TEST_F(WorldTest, TheTownLoadsWithGroundGridModelsAndTree) {
  CWorld world;
  ASSERT_TRUE(world.LoadMap("town.rsw", {0, 0, 0}));
  EXPECT_TRUE(Boxes().empty());
  const CGround* ground = world.GetGround();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->GetWidth(), m_town.gnd.width);
  EXPECT_GT(ground->GetPageCount(), 0);
  ASSERT_NE(world.GetAttr(), nullptr);
  EXPECT_EQ(world.GetAttr()->GetCellSize(), 5);
  EXPECT_NE(world.GetPlayer(), nullptr);
  ASSERT_NE(world.GetModelTree().GetChild(0), nullptr);
  world.ReleaseMap();
  EXPECT_EQ(world.GetGround(), nullptr);
  EXPECT_EQ(world.GetModelCount(), 0u);
}

TEST_F(WorldTest, FarModelsStreamInNearestFirstAndNearOnesAtOnce) {
  // Distance 200 exactly is near; the rest arrive by distance, not file order.
  Spread({350, 200, -250, 300, -380, 10, 201});
  CWorld world;
  ASSERT_TRUE(world.LoadMap("spread.rsw", {0, 0, 0}));
  EXPECT_GE(world.GetModelCount(), 0u);
  Settle(world, 7);
  ASSERT_EQ(world.GetModelCount(), 7u);
  std::vector<float> order;
  for (size_t i = 0; i < 7; ++i) order.push_back(world.GetModel(i)->m_pos.x);
  // Near ones in file order, then the far ones by distance.
  EXPECT_EQ(order, (std::vector<float>{200, 10, 201, -250, 300, 350, -380}));
  // Every model was filed in the leaves its box touches.
  size_t filed = 0;
  std::vector<const CModelTree*> stack{&world.GetModelTree()};
  while (!stack.empty()) {
    const CModelTree* node = stack.back();
    stack.pop_back();
    filed += node->GetInstances().size();
    for (int k = 0; k < 4; ++k)
      if (node->GetChild(k)) stack.push_back(node->GetChild(k));
  }
  EXPECT_GE(filed, 7u);
  world.ReleaseMap();
}

// When no thread can be had, the far models load at once on the calling thread, in the thread's order, and
// the next tick files them; the percentages of the model records reach the loading screen once each.
TEST_F(WorldTest, WithoutAThreadTheFarModelsLoadAtOnceAndProgressIsReported) {
  Spread({350, 200, -250, 300, -380, 10, 201});
  CWorld world;
  std::vector<int> percents;
  world.m_onLoadProgress = [&](int percent) { percents.push_back(percent); };
  plat::Thread::RefuseStarts(1);
  ASSERT_TRUE(world.LoadMap("spread.rsw", {0, 0, 0}));
  plat::Thread::RefuseStarts(0);
  EXPECT_FALSE(world.IsLoadingModels());
  EXPECT_EQ(percents, (std::vector<int>{14, 28, 42, 57, 71, 85, 100}));
  EXPECT_EQ(world.GetModelCount(), 2u);  // the near ones
  world.Process();
  ASSERT_EQ(world.GetModelCount(), 7u);
  std::vector<float> order;
  for (size_t i = 0; i < 7; ++i) order.push_back(world.GetModel(i)->m_pos.x);
  EXPECT_EQ(order, (std::vector<float>{200, 10, 201, -250, 300, 350, -380}));
  world.ReleaseMap();
}

// The far models' thread runs above the game's priority where the system lets a program raise it; where it
// does not (an unprivileged user) the map loads all the same.
TEST_F(WorldTest, TheModelLoadingThreadRunsAtRaisedPriorityWhereAllowed) {
  // The clock the model loads read (the textures' last use) notes the priority of each other thread.
  class NiceNotingClock final : public plat::Clock {
   public:
    explicit NiceNotingClock(plat::Clock& inner) : m_inner(inner) {}
    uint32_t NowMs() override {
      if (std::this_thread::get_id() != m_main) {
        std::lock_guard lock(m_lock);
        m_nices.push_back(plat::CurrentThreadNice());
      }
      return m_inner.NowMs();
    }
    void SleepMs(uint32_t ms) override { m_inner.SleepMs(ms); }
    std::time_t NowSeconds() override { return m_inner.NowSeconds(); }
    std::vector<int> Nices() {
      std::lock_guard lock(m_lock);
      return m_nices;
    }

   private:
    plat::Clock& m_inner;
    std::thread::id m_main = std::this_thread::get_id();
    std::mutex m_lock;
    std::vector<int> m_nices;
  } noting(clock);
  bool allowed = false;
  std::thread probe([&] { allowed = plat::RaiseCurrentThreadPriority(); });
  probe.join();
  const int game = plat::CurrentThreadNice();

  Spread({10, 350, -380});
  plat::SetClock(&noting);
  CWorld world;
  ASSERT_TRUE(world.LoadMap("spread.rsw", {0, 0, 0}));
  Settle(world, 3);
  world.ReleaseMap();
  plat::SetClock(&clock);
  const std::vector<int> nices = noting.Nices();
  ASSERT_FALSE(nices.empty()) << "the thread loaded the far models";
  for (int nice : nices) EXPECT_EQ(nice, allowed ? game - 2 : game);
}

TEST_F(WorldTest, ReleasingWhileModelsStreamWaitsAndLeavesNothing) {
  std::vector<float> xs;
  for (int k = 0; k < 300; ++k) xs.push_back(210.0f + static_cast<float>(k % 150));
  Spread(xs);
  for (int round = 0; round < 3; ++round) {
    CWorld world;
    ASSERT_TRUE(world.LoadMap("spread.rsw", {0, 0, 0}));
    world.Process();
    world.ReleaseMap();
    EXPECT_EQ(world.GetModelCount(), 0u);
    EXPECT_EQ(world.GetGround(), nullptr);
  }
  EXPECT_TRUE(Boxes().empty());
}

// A box stops the thread that shows it: the loading thread's boxes wait for the main thread's next tick, so
// that the loader never holds the resource manager's lock while a box is up.
TEST_F(WorldTest, TheLoadingThreadsBoxesShowOnTheMainThread) {
  class ThreadNotingBoxes : public plat::MessageBoxBackend {
   public:
    plat::BoxAnswer Show(std::string_view text, std::string_view, plat::BoxButtons) override {
      std::lock_guard lock(m_lock);
      shown.push_back({std::string(text), std::this_thread::get_id()});
      return plat::BoxAnswer::Ok;
    }
    std::vector<std::pair<std::string, std::thread::id>> Shown() {
      std::lock_guard lock(m_lock);
      return shown;
    }

   private:
    std::mutex m_lock;
    std::vector<std::pair<std::string, std::thread::id>> shown;
  } noting;
  // A near model, then two far ones: the nearer of them has no file.
  mw::MapSet map = Spread({10, 350});
  map.rsw.objects.push_back(PlacedModel("lost", "town\\lost_far.rsm", 300, 0, 0));
  WriteMap("spread", map);
  plat::SetMessageBoxBackend(&noting);
  CWorld world;
  ASSERT_TRUE(world.LoadMap("spread.rsw", {0, 0, 0}));
  ASSERT_TRUE(world.IsLoadingModels());
  Settle(world, 2);
  world.ReleaseMap();
  plat::SetMessageBoxBackend(&boxes);
  const auto shown = noting.Shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().first, "ResourceError : Can't find file town\\lost_far.rsm\n");
  for (const auto& [text, thread] : shown) EXPECT_EQ(thread, std::this_thread::get_id()) << text;
}

TEST_F(WorldTest, MissingOrDamagedMapFilesFailWithTheirMessage) {
  mw::MapSet noAttr = m_town, noGround = m_town, missingGround = m_town;
  noAttr.rsw.attrName.clear();
  noGround.rsw.groundName.clear();
  missingGround.rsw.groundName = "nowhere.gnd";
  WriteMap("noattr", noAttr);
  WriteMap("noground", noGround);
  WriteMap("missing", missingGround);
  WriteMap("damaged", m_town);
  const std::string gnd = m_dir.Read("data/damaged.gnd");
  mw::MapSet damaged = m_town;
  damaged.rsw.groundName = "damaged.gnd";
  m_dir.Write("data/damaged.rsw", mw::WriteRsw(damaged.rsw));
  m_dir.Write("data/damaged.gnd", gnd.substr(0, gnd.size() / 3));
  const std::string world =
      "world\xec\x97\x90 NULL\xea\xb0\x92\xec\x9d\xb4 "
      "\xeb\x93\xa4\xec\x96\xb4\xec\x99\x94\xec\x8a\xb5\xeb\x8b\x88\xeb\x8b\xa4";
  const std::string attrUnnamed =
      "attr \xed\x8c\x8c\xec\x9d\xbc\xec\x9d\xb4 rsw \xeb\x82\xb4\xec\x97\x90 "
      "\xec\xa7\x80\xec\xa0\x95\xeb\x90\x98\xec\x96\xb4 \xec\x9e\x88\xec\xa7\x80 "
      "\xec\x95\x8a\xec\x8a\xb5\xeb\x8b\x88\xeb\x8b\xa4";
  const std::string gndUnnamed = "gnd" + attrUnnamed.substr(4);
  const std::string groundNull =
      "ground\xec\x97\x90 NULL\xec\x9d\xb4 "
      "\xeb\x93\xa4\xec\x96\xb4\xec\x99\x94\xec\x8a\xb5\xeb\x8b\x88\xeb\x8b\xa4.";
  // One box a failed load: the file's, where the resource manager or the file's reader showed why; the
  // world's own words where nothing did (the same file's box again, or a fault only the world sees).
  const std::string absent = "ResourceError : Can't find file absent.rsw\n";
  const struct {
    const char* map;
    std::string message;
  } cases[] = {{"absent.rsw", absent},
               {"absent.rsw", world},
               {"noattr.rsw", attrUnnamed},
               {"noground.rsw", gndUnnamed},
               {"missing.rsw", "ResourceError : Can't find file nowhere.gnd\n"},
               {"missing.rsw", groundNull},
               {"damaged.rsw", "ResourceError : Can't find file damaged.gnd\n"}};
  for (const auto& c : cases) {
    StartErrorMsgSession();  // each attempt is a stay of its own
    CWorld w;
    EXPECT_FALSE(w.LoadMap(c.map, {0, 0, 0})) << c.map;
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.message}) << c.map;
    EXPECT_EQ(w.GetGround(), nullptr);
    EXPECT_EQ(w.GetPlayer(), nullptr);
    w.ReleaseMap();
  }
}

// A ground whose cell size is not a number, tiny or vast cannot be placed: positions divided by it, or cells
// multiplied by it, leave every range. The world refuses it as it refuses a damaged ground.
TEST_F(WorldTest, AGroundWhoseCellSizeIsOutOfRangeIsRefused) {
  const std::string groundNull =
      "ground\xec\x97\x90 NULL\xec\x9d\xb4 "
      "\xeb\x93\xa4\xec\x96\xb4\xec\x99\x94\xec\x8a\xb5\xeb\x8b\x88\xeb\x8b\xa4.";
  const struct {
    float cellSize;
    bool loads;
  } cases[] = {{10.0f, true},     {1.0f, true},    {100.0f, true},
               {1.0e-30f, false}, {0.5f, false},   {100.5f, false},
               {1.0e30f, false},  {-10.0f, false}, {std::numeric_limits<float>::quiet_NaN(), false}};
  for (const auto& c : cases) {
    mw::MapSet map = FlatMap("cells", 8, 255, 0);
    map.gnd.cellSize = c.cellSize;
    WriteMap("cells", map);
    CWorld world;
    EXPECT_EQ(world.LoadMap("cells.rsw", {0, 0, 0}), c.loads) << c.cellSize;
    const std::vector<std::string> shown = Boxes();
    if (c.loads) {
      EXPECT_TRUE(shown.empty()) << c.cellSize;
      EXPECT_FLOAT_EQ(world.GetGround()->GetCellSize(), c.cellSize);
    } else {
      // One box: the ground file's the first time, the world's once that file has had its box.
      ASSERT_EQ(shown.size(), 1u) << c.cellSize;
      EXPECT_TRUE(shown[0] == groundNull || shown[0] == "ResourceError : Can't find file cells.gnd\n")
          << c.cellSize << ": " << shown[0];
    }
    world.ReleaseMap();
    CResMgr::GetInstance().UnloadAll();
  }
}

// The heights of the altitude and ground files become the positions of what stands on the map and of the
// ground's corners: each is held within the map's reach as it is read, NaN and the infinities as 0.
TEST_F(WorldTest, HeightsOfTheAltitudeAndGroundFilesAreHeldOnTheMap) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float stored, held;
  } cases[] = {{-12.5f, -12.5f}, {nan, 0.0f},          {inf, 0.0f},
               {-inf, 0.0f},     {1.0e30f, 250000.0f}, {-1.0e30f, -250000.0f}};
  mw::MapSet map = FlatMap("heights", 8, 255, 0);
  for (size_t k = 0; k < std::size(cases); ++k) {
    // Altitude cell (2k + 1, 1) and ground cell (k, 0).
    for (float& h : map.gat.cells[2 * k + 1 + static_cast<size_t>(map.gat.width)].h) h = cases[k].stored;
    for (float& h : map.gnd.cells[k].h) h = cases[k].stored;
  }
  WriteMap("heights", map);
  CWorld world;
  ASSERT_TRUE(world.LoadMap("heights.rsw", {0, 0, 0}));
  SetScene(&world, nullptr);
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].stored);
    auto* actor = new CGameActor;
    world.AddActor(actor);
    int32_t record[27] = {
        static_cast<int32_t>(5000 + k), 1002, 0, static_cast<int32_t>(2 * k + 1), 1, 0, 150};
    actor->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(record), 0, 0);
    EXPECT_FLOAT_EQ(actor->m_pos.y, cases[k].held);
    float lo = 0, hi = 0;
    world.GetGround()->GetCellHeightRange(static_cast<int>(k), 0, &lo, &hi);
    EXPECT_FLOAT_EQ(lo, cases[k].held);
    EXPECT_FLOAT_EQ(hi, cases[k].held);
  }
  SetScene(nullptr, nullptr);
  world.ReleaseMap();
}

// A map's sound source of any size and volume plays: its rectangle is held within the map's reach (a height
// of INT_MIN over a width of -1 no longer traps as their ratio is taken), its volume factor to what the sound
// system turns into a whole volume, NaN as the factor 1.
TEST_F(WorldTest, SoundSourcesOfAnySizeAndVolumePlayWithinRange) {
  m_dir.Write("data/wav/brook.wav", wavfixture::MakePcmWav(1, 22050, 2205, 8000));
  SoundConfig config;
  config.soundMode = 1;
  config.loopbackOutput = true;
  ASSERT_TRUE(InitSoundWith(config));
  const uint32_t savedMode = g_registry.soundMode;
  g_registry.soundMode = config.soundMode;  // as configured
  const struct {
    int32_t width, height;
    float volume;
    int played;
  } cases[] = {{-1, INT32_MIN, 1.0f, 100},
               {3, 3, 1.0e30f, 127},
               {3, 3, std::numeric_limits<float>::quiet_NaN(), 100},
               {INT32_MAX, 3, 0.5f, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.volume);
    mw::MapSet map = FlatMap("brook", 8, 255, 0);
    mw::RswObject brook;
    brook.type = 3;
    brook.sound.waveName = "brook.wav";
    // Half a unit either way of the player at the origin: the rectangle's nearest point is a unit and a half
    // away, well within its range.
    brook.sound.position[0] = brook.sound.position[2] = -0.5f;
    brook.sound.width = c.width;
    brook.sound.height = c.height;
    brook.sound.volume = c.volume;
    map.rsw.objects = {brook};
    WriteMap("brook", map);
    CWorld world;
    ASSERT_TRUE(world.LoadMap("brook.rsw", {0, 0, 0}));
    SetScene(&world, nullptr);
    StopAllSounds();
    world.Process();
    const std::vector<SoundVoiceInfo> voices = GetPlayingVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].volume, c.played);
    SetScene(nullptr, nullptr);
    world.ReleaseMap();
    CResMgr::GetInstance().UnloadAll();
  }
  g_registry.soundMode = savedMode;
  ShutdownSound();
}

TEST_F(WorldTest, RayPickingFindsTheLeavesUnderAModel) {
  Spread({30});
  CWorld world;
  ASSERT_TRUE(world.LoadMap("spread.rsw", {0, 0, 0}));
  ASSERT_EQ(world.GetModelCount(), 1u);
  C3dModelInstance* model = world.GetModel(0);
  // A ray straight down onto the model meets a leaf that holds it.
  CRayPicker picker;
  picker.Pick({{30.5f, -500, 0.5f}, {0.0001f, 1, 0.0001f}, 1000}, world.GetModelTree());
  bool found = false;
  for (const CModelTree* leaf : picker.GetLeaves())
    for (const C3dModelInstance* m : leaf->GetInstances()) found |= m == model;
  EXPECT_TRUE(found);
  // A ray beside the map meets nothing.
  picker.Pick({{5000, -500, 5000}, {0.0001f, 1, 0.0001f}, 1000}, world.GetModelTree());
  EXPECT_TRUE(picker.GetLeaves().empty());
  world.ReleaseMap();
}

TEST_F(WorldTest, AModelWhoseAnimationLastsAlmostForeverKeepsCyclingPastTheLargestTime) {
  // A model file whose animation is as long as a time can be, placed at the fastest speed a map gives.
  modelwriter::Rsm rsm;
  rsm.animLength = INT32_MAX;
  rsm.textures = {"town\\wall.bmp"};
  rsm.mainNode = "quad";
  rsm.nodes = {modelwriter::MakeQuadNode("quad", "", 4.0f, 0)};
  m_dir.Write("data/model/town/longspin.rsm", modelwriter::WriteRsm(rsm));
  mw::MapSet map = FlatMap("longspin", 20, 255, 0);
  map.rsw.objects.push_back(PlacedModel("spinner", "town\\longspin.rsm", 0, 0, 0));
  map.rsw.objects.back().model.animSpeed = 100.0f;
  WriteMap("longspin", map);
  CWorld world;
  ASSERT_TRUE(world.LoadMap("longspin.rsw", {0, 0, 0}));
  ASSERT_EQ(world.GetModelCount(), 1u);
  C3dModelInstance* model = world.GetModel(0);
  // Each frame moves a hundred times the speed, a third of the map's (3333); past the length the time
  // wraps around and goes on.
  constexpr int64_t kStep = 3333, kFrames = 700000;
  for (int64_t frame = 0; frame < kFrames; ++frame) model->AdvanceAnimation();
  EXPECT_EQ(model->m_animTime, kFrames * kStep % INT32_MAX);
  world.ReleaseMap();
}

TEST_F(WorldTest, APlacedModelIsDrawnWithTheOpacityItsFileGives) {
  // Files from version 1.4 on store the opacity; older ones are opaque whatever the writer meant.
  const struct {
    const char* name;
    uint8_t minor, alpha, expected;
  } cases[] = {{"glass", 5, 128, 128}, {"ghost", 4, 0, 0}, {"solid", 5, 255, 255}, {"old", 3, 77, 255}};
  mw::MapSet map = FlatMap("opacity", 40, 255, 0);
  for (const auto& c : cases) {
    modelwriter::Rsm rsm;
    rsm.minor = c.minor;
    rsm.alpha = c.alpha;
    rsm.textures = {"town\\wall.bmp"};
    rsm.mainNode = "quad";
    rsm.nodes = {modelwriter::MakeQuadNode("quad", "", 4.0f, 0)};
    m_dir.Write(std::string("data/model/town/") + c.name + ".rsm", modelwriter::WriteRsm(rsm));
    map.rsw.objects.push_back(PlacedModel(c.name, std::string("town\\") + c.name + ".rsm", 0, 0, 0));
  }
  WriteMap("opacity", map);
  CWorld world;
  ASSERT_TRUE(world.LoadMap("opacity.rsw", {0, 0, 0}));
  ASSERT_EQ(world.GetModelCount(), std::size(cases));
  // The placed models keep no names: compare the opacities as a set.
  std::multiset<int> drawn, expected;
  for (size_t k = 0; k < world.GetModelCount(); ++k) drawn.insert(world.GetModel(k)->m_alpha);
  for (const auto& c : cases) expected.insert(c.expected);
  EXPECT_EQ(drawn, expected);
  world.ReleaseMap();
}

TEST(RayPickerBox, AxisParallelRaysCountSeventyPercentOfTheHalfWidth) {
  CRayPicker picker;
  CModelTree root;
  // Pick sets the ray; an empty root meets nothing but keeps it.
  const struct {
    float x;
    bool hits;
  } cases[] = {{0.0f, true}, {6.9f, true}, {7.1f, false}, {-7.1f, false}, {-6.9f, true}};
  for (const auto& c : cases) {
    picker.Pick({{c.x, -100, 0}, {0, 1, 0}, 1000}, root);
    EXPECT_EQ(picker.HitsBox({-10, -10, -10}, {10, 10, 10}), c.hits) << c.x;
  }
  // Behind the origin: missed.
  picker.Pick({{0, 100, 0}, {0, 1, 0}, 1000}, root);
  EXPECT_FALSE(picker.HitsBox({-10, -10, -10}, {10, 10, 10}));
}

TEST_F(WorldTest, ModelsStraddlingCentreLinesSitInSeveralLeaves) {
  Spread({0});
  CWorld world;
  ASSERT_TRUE(world.LoadMap("spread.rsw", {0, 0, 0}));
  size_t leaves = 0;
  std::vector<const CModelTree*> stack{&world.GetModelTree()};
  while (!stack.empty()) {
    const CModelTree* node = stack.back();
    stack.pop_back();
    leaves += node->GetInstances().empty() ? 0 : 1;
    for (int k = 0; k < 4; ++k)
      if (node->GetChild(k)) stack.push_back(node->GetChild(k));
  }
  EXPECT_EQ(leaves, 4u);  // the model at the centre touches the four quadrants
  world.ReleaseMap();
}

// The map's sound sources are made whenever the configured sound mode has sound, the effects switch on or
// off (switched on later in the map, they play at once); without sound they are not made.
TEST_F(WorldTest, TheMapsSoundSourcesJoinTheObjectsWhenTheSoundModeHasSound) {
  std::vector<std::string> waves;
  for (const auto& object : m_town.rsw.objects)
    if (object.type == 3) waves.push_back(object.sound.waveName);
  ASSERT_FALSE(waves.empty());
  const auto sources = [](const CWorld& world) {
    std::vector<std::string> names;
    for (const auto& object : world.GetObjects())
      if (const auto* source = dynamic_cast<const CSoundSource*>(object.get()))
        names.push_back(source->m_waveName);
    return names;
  };
  const uint32_t savedMode = g_registry.soundMode;
  struct Case {
    uint32_t soundMode;
    int soundOn;
    bool made;
  } cases[] = {{1, 1, true}, {2, 0, true}, {1, 0, true}, {0, 1, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.soundMode << ", switch " << c.soundOn);
    g_registry.soundMode = c.soundMode;
    g_soundOptions.soundOn = c.soundOn;
    CWorld world;
    ASSERT_TRUE(world.LoadMap("town.rsw", {0, 0, 0}));
    EXPECT_EQ(sources(world), c.made ? waves : std::vector<std::string>{});
    world.ReleaseMap();
  }
  g_registry.soundMode = savedMode;
  g_soundOptions.soundOn = 1;
}

}  // namespace

namespace {

// An actor that leaves the world at its next step when told to.
class LeavingActor : public CGameActor {
 public:
  bool OnProcess() override { return !leave; }
  bool leave = false;
};

TEST(WorldActors, LookupsByIdFollowActorsThatChangeTheirIdsOrLeave) {
  CWorld world;
  LeavingActor* actors[3];
  for (uint32_t i = 0; i < 3; ++i) {
    actors[i] = new LeavingActor;
    actors[i]->m_aid = 100 + i;
    world.AddActor(actors[i]);
  }
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(world.GetActorByAid(100 + i), actors[i]);
  // An actor that takes another id is found under the new one only.
  actors[0]->SetAid(500);
  EXPECT_EQ(world.GetActorByAid(100), nullptr);
  EXPECT_EQ(world.GetActorByAid(500), actors[0]);
  // One filed before it took the id of another: the lookup finds the one that holds the id now.
  actors[1]->SetAid(102);
  actors[2]->SetAid(7);
  EXPECT_EQ(world.GetActorByAid(101), nullptr);
  EXPECT_EQ(world.GetActorByAid(102), actors[1]);
  EXPECT_EQ(world.GetActorByAid(7), actors[2]);
  // Removal and the world's own deletion take them out of the lookups.
  EXPECT_TRUE(world.RemoveActor(500));
  EXPECT_FALSE(world.RemoveActor(500));
  EXPECT_EQ(world.GetActorByAid(500), nullptr);
  actors[1]->leave = true;
  world.Process();
  EXPECT_EQ(world.GetActorByAid(102), nullptr);
  EXPECT_EQ(world.GetActorByAid(7), actors[2]);
  EXPECT_EQ(world.GetActors().size(), 1u);
  world.ClearAll();
  EXPECT_EQ(world.GetActorByAid(7), nullptr);
}

// Several actors under one id (a body fading under its changed id while another dies the same way): each one
// that goes hands the id to one still listed, and none that went is ever found again.
TEST(WorldActors, ActorsSharingAnIdAreFoundUntilTheLastGoes) {
  CWorld world;
  LeavingActor* actors[4];
  for (auto*& actor : actors) {
    actor = new LeavingActor;
    actor->m_aid = 40;
    world.AddActor(actor);
  }
  EXPECT_EQ(world.GetActorByAid(40), actors[0]);
  actors[0]->SetAid(41);  // the first re-identified: the next listed holds 40
  EXPECT_EQ(world.GetActorByAid(40), actors[1]);
  EXPECT_EQ(world.GetActorByAid(41), actors[0]);
  actors[1]->leave = true;
  world.Process();
  EXPECT_EQ(world.GetActorByAid(40), actors[2]);
  world.DeleteObject(actors[2]);  // deleted past the list: it leaves the index as it goes
  EXPECT_EQ(world.GetActorByAid(40), actors[3]);
  EXPECT_EQ(world.GetActors().size(), 2u);
  EXPECT_TRUE(world.RemoveActor(40));
  EXPECT_EQ(world.GetActorByAid(40), nullptr);
  // A newcomer under an id that was freed is found; the one re-identified away from it is not.
  auto* newcomer = new LeavingActor;
  newcomer->m_aid = 40;
  world.AddActor(newcomer);
  EXPECT_EQ(world.GetActorByAid(40), newcomer);
  actors[0]->SetAid(40);
  EXPECT_EQ(world.GetActorByAid(41), nullptr);
  newcomer->SetAid(CGameActor::kNoAid);
  EXPECT_EQ(world.GetActorByAid(40), actors[0]);
  EXPECT_EQ(world.GetActorByAid(CGameActor::kNoAid), nullptr);  // vanished: under no id at all
}

}  // namespace

TEST_F(WorldTest, AModelReachingFarPastTheMapLoadsAndTakesTheFullLightOffTheGround) {
  // A quad at the centre, a child scaled a thousand times and a grandchild scaled a thousand times more
  // whose corners lie at the edge of what a model file may give, at NaN and at infinity: its corners land
  // past any whole cell number.
  const float inf = std::numeric_limits<float>::infinity();
  modelwriter::Rsm rsm;
  rsm.textures = {"town\\wall.bmp"};
  rsm.mainNode = "near";
  modelwriter::RsmNode near = modelwriter::MakeQuadNode("near", "", 4.0f, 0);
  modelwriter::RsmNode mid = modelwriter::MakeQuadNode("mid", "near", 4.0f, 0);
  mid.scale = {1000, 1, 1000};
  modelwriter::RsmNode far = modelwriter::MakeQuadNode("far", "mid", 4.0f, 0);
  far.scale = {1000, 1, 1000};
  far.vertices = {{250000, 0, 250000},
                  {-1e30f, 0, 1e30f},
                  {inf, 0, -inf},
                  {std::numeric_limits<float>::quiet_NaN(), 0, 250000}};
  rsm.nodes = {near, mid, far};
  m_dir.Write("data/model/town/reach.rsm", modelwriter::WriteRsm(rsm));
  mw::MapSet map = FlatMap("reach", 20, 255, 0x200000);
  map.rsw.objects.push_back(PlacedModel("tower", "town\\reach.rsm", 0, 0, 0));
  WriteMap("reach", map);
  CWorld world;
  ASSERT_TRUE(world.LoadMap("reach.rsw", {0, 0, 0}));
  ASSERT_EQ(world.GetModelCount(), 1u);
  const C3dNode& root = *world.GetModel(0)->m_root;
  ASSERT_EQ(root.m_children.size(), 1u);
  ASSERT_EQ(root.m_children[0]->m_children.size(), 1u);
  const C3dNode& outer = *root.m_children[0]->m_children[0];
  // Off the ground every corner takes the full light.
  for (size_t f = 0; f < outer.m_faces.size(); ++f)
    for (int c = 0; c < 9; ++c) EXPECT_EQ(outer.m_tint[f * 9 + c], 255) << f << ' ' << c;
  world.ReleaseMap();
}
