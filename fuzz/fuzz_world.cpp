// Fuzz target: a map set up from a fuzzed world, ground and altitude file with a fuzzed model placed on it
// and an actor of a fuzzed action and sprite file standing on it, stepped and drawn for a few frames with the
// real renderer, its water running and its sound sources playing.
#include "FuzzAllocatorOptions.h"
#include "FuzzBoxes.h"
#include "FuzzDataFolder.h"
#include "FuzzSeed.h"
#include "FuzzStage.h"
#include "MapWriter.h"
#include "ModelWriter.h"
#include "SampleMaps.h"
#include "SpriteWriter.h"
#include "app/WavFixture.h"
#include "gfx/ImageWriters.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/EffectHolder.h"
#include "world/GameActor.h"
#include "world/Ground.h"
#include "world/LocalPlayer.h"
#include "world/PathFinder.h"
#include "world/Scene.h"
#include "world/View.h"
#include "world/World.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace mw = mapwriter;
namespace sw = spritewriter;

// The input: the world, ground, altitude, action, sprite and model file in this order, each ended by the
// separator. A file the input leaves out, or gives empty, is the first seed's. The model is the one the world
// places near the player.
constexpr std::string_view kSeparator = "\xB7QF\xB7";
enum Part { kRsw, kGnd, kGat, kAct, kSpr, kRsm, kPartCount };
constexpr const char* kFileNames[kPartCount] = {
    "fuzz.rsw", "fuzz.gnd", "fuzz.gat", "sprite\\fuzz.act", "sprite\\fuzz.spr", "model\\fuzz\\quad.rsm"};
// The world file's fields that name the ground and the altitude file (from version 1.4).
constexpr size_t kGroundNameAt = 46, kAttrNameAt = 86, kNameField = 40;

constexpr int kSide = 8;  // ground cells along each edge; the altitude grid has twice as many
constexpr int kActorX = 7, kActorY = 8, kPlayerX = 8, kPlayerY = 8;
constexpr uint32_t kActor = 5000, kPlayer = 2000500;

// A small map with something of every kind: lit cells at several heights with walls, water over the low ones,
// blocked and raised altitude cells, a model, a sound source, an effect source, a light and an object of no
// known type.
mw::MapSet SeedMap() {
  mw::MapSet set;
  set.gnd.width = set.gnd.height = kSide;
  set.gnd.textures = {"fuzz\\ground.bmp", "fuzz\\missing.bmp"};
  mw::Lightmap light{};
  for (size_t i = 0; i < light.size(); ++i) light[i] = static_cast<uint8_t>(i * 37);
  set.gnd.lightmaps = {light, mw::Lightmap{}};
  mw::GndSurface top, wall;
  wall.texture = 1;
  wall.lightmap = 1;
  set.gnd.surfaces = {top, wall};
  set.gnd.cells.resize(kSide * kSide);
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) {
      mw::GndCell& c = set.gnd.cells[static_cast<size_t>(i + kSide * j)];
      for (float& h : c.h) h = static_cast<float>((i + j) % 3) * -4.0f;
      c.top = 0;
      c.front = (i + j) % 2 ? 1 : -1;
      c.right = (i * j) % 3 ? 1 : -1;
    }
  set.gat.width = set.gat.height = kSide * 2;
  set.gat.cells.resize(kSide * kSide * 4);
  for (size_t k = 0; k < set.gat.cells.size(); ++k) {
    set.gat.cells[k].type = k % 11 == 0 ? 1 : 0;
    for (float& h : set.gat.cells[k].h) h = static_cast<float>(k % 5) * -2.0f;
  }
  mw::Rsw& w = set.rsw;
  w.groundName = "fuzz.gnd";
  w.attrName = "fuzz.gat";
  w.waterLevel = -2.0f;
  w.waveHeight = 1.5f;
  w.waveSpeed = 7.0f;
  w.wavePitch = 40.0f;
  w.waterAnimSpeed = 2;
  mw::RswObject model;
  model.type = 1;
  model.model.name = "quad";
  model.model.fileName = "fuzz\\quad.rsm";
  model.model.position[0] = 6.0f, model.model.position[1] = -3.0f;
  model.model.rotation[1] = 30.0f;
  mw::RswObject sound;
  sound.type = 3;
  sound.sound.waveName = "fuzz.wav";
  sound.sound.width = 6;
  sound.sound.height = 4;
  sound.sound.range = 40.0f;
  sound.sound.repeatInterval = 0.0f;
  mw::RswObject effect;
  effect.type = 4;
  effect.effect.effectId = 45;
  effect.effect.interval = 2.0f;
  effect.effect.params[0] = 3.0f;
  mw::RswObject light2, unknown;
  light2.type = 2;
  unknown.type = 7;
  w.objects = {model, sound, effect, light2, unknown};
  return set;
}

// The actor's action file: the forty actions of a monster (five kinds in eight directions), two frames each
// of one clip, with a sound event; and its sprite of two palette images and one RGBA image.
std::string SeedAct(uint16_t version) {
  sw::Act act;
  act.version = version;
  act.events = {"atk", "fuzz.wav"};
  for (int a = 0; a < 40; ++a) {
    sw::Action action;
    action.delay = 2.0f + static_cast<float>(a % 3);
    for (int f = 0; f < 2; ++f) {
      sw::Motion m;
      sw::Clip clip;
      clip.index = f;
      clip.kind = a % 7 == 0 ? 1 : 0;
      clip.zoomX = 1.5f;
      clip.width = clip.height = 4;
      clip.angle = a * 9;
      m.clips = {clip};
      m.eventId = f == 1 ? a % 2 : -1;
      m.attachPoints = {{f, -f, 0}};
      action.motions.push_back(m);
    }
    act.actions.push_back(action);
  }
  return sw::WriteAct(act);
}

std::string SeedSpr() {
  sw::Sprite s;
  s.palette = sw::SamplePalette();
  s.palImages = {sw::PalImage{4, 4, std::vector<uint8_t>(16, 3)},
                 sw::PalImage{3, 5, std::vector<uint8_t>(15, 0)}};
  s.rgbaImages = {sw::RgbaImage{2, 2, {0xFF102030, 0x80405060, 0, 0xFFFFFFFF}}};
  return sw::WriteSpr(s);
}

// The placed model: a quad with a child quad, both moving and turning over an animation, a second texture and
// a volume box, in the given version.
std::string SeedRsm(uint8_t minor) {
  modelwriter::Rsm model;
  model.minor = minor;
  model.animLength = 1200;
  model.textures = {"fuzz\\model.bmp", "fuzz\\ground.bmp"};
  model.mainNode = "quad";
  modelwriter::RsmNode root = modelwriter::MakeQuadNode("quad", "", 5.0f, 0);
  root.textures = {0, 1};
  root.faces[1].texture = 1;
  root.posKeys = {{0, 0, 0, 0}, {600, 1, 2, 3}};
  root.rotKeys = {{0, 0, 0, 0, 1}, {900, 0, 0.7071f, 0, 0.7071f}};
  model.mainPosKeys = root.posKeys;
  modelwriter::RsmNode child = modelwriter::MakeQuadNode("leaf", "quad", 2.0f, 0);
  child.position = {1, -2, 0};
  child.scale = {1, 2, 0.5f};
  child.rotKeys = {{0, 0, 0, 0, 1}, {1200, 0.7071f, 0, 0, 0.7071f}};
  model.nodes = {root, child};
  model.boxes = {modelwriter::VolumeBox{{1, 2, 1}, {0, -1, 0}, {0, 30, 0}, 1}};
  return modelwriter::WriteRsm(model);
}

// The seeds: the map in every world, ground and altitude version with actions and models of several versions.
std::vector<std::string> Seeds() {
  mw::MapSet map = SeedMap();
  const uint8_t worldVersions[][2] = {{1, 4}, {1, 5}, {1, 8}, {1, 9}, {2, 0}, {2, 1}};
  const uint16_t actVersions[] = {0x101, 0x200, 0x203, 0x204, 0x205};
  std::vector<std::string> seeds;
  size_t n = 0;
  for (const auto& v : worldVersions) {
    map.rsw.major = v[0];
    map.rsw.minor = v[1];
    map.gnd.minor = n % 2 ? 7 : 8;
    map.gat.minor = static_cast<uint8_t>(n % 3);
    std::string seed;
    for (const std::string& file : {mw::WriteRsw(map.rsw), mw::WriteGnd(map.gnd), mw::WriteGat(map.gat),
                                    SeedAct(actVersions[n % std::size(actVersions)]), SeedSpr(),
                                    SeedRsm(static_cast<uint8_t>(n % 6))}) {
      seed += file;
      seed += kSeparator;
    }
    seeds.push_back(seed);
    ++n;
  }
  return seeds;
}

FuzzDataFolder g_folder;

// The renderer on a hidden window, the sound system on a loopback output, a scripted clock, and the files
// every input shares (the model's texture, the ground texture, the sound).
struct Stage {
  static constexpr int kWidth = 64, kHeight = 48;
  plat::ScriptedClock clock{100000};
  plat::NativeWindow* window = nullptr;
  std::vector<std::string> defaults;  // the first seed's files

  Stage() {
    window = OpenFuzzStage(kWidth, kHeight, 1);
    g_isLightMap = 1;
    g_session.InitTables();
    defaults = SeedFiles(Seeds().front(), kSeparator);
    FuzzDataFolder::Inside inside(g_folder);
    FuzzDataFolder::Write("texture\\fuzz\\model.bmp",
                          imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0x40C040)));
    FuzzDataFolder::Write("texture\\fuzz\\ground.bmp",
                          imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0xC08040)));
    FuzzDataFolder::Write("wav\\fuzz.wav", wavfixture::MakePcmWav(1, 22050, 441, 6000));
    Play(nullptr, 0);  // the seed's files once: the boxes they show are the set-up's
  }

  // The input's files, a world on them with the player and the actor, and a few frames of it.
  void Play(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts = SplitParts(data, size, kSeparator);
    FuzzDataFolder::Inside inside(g_folder);
    for (int k = 0; k < kPartCount; ++k) {
      std::string file(k < static_cast<int>(parts.size()) && !parts[static_cast<size_t>(k)].empty()
                           ? parts[static_cast<size_t>(k)]
                           : std::string_view(defaults[static_cast<size_t>(k)]));
      // The world file names the files written here whatever the input says: a mutated name only ends the
      // set-up at once, and most mutations of those fields would.
      if (k == kRsw && file.size() >= kAttrNameAt + kNameField) {
        file.replace(kGroundNameAt, kNameField, std::string("fuzz.gnd").append(kNameField - 8, '\0'));
        file.replace(kAttrNameAt, kNameField, std::string("fuzz.gat").append(kNameField - 8, '\0'));
      }
      FuzzDataFolder::Write(kFileNames[k], file);
    }
    clock.Set(100000);
    plat::SetClock(&clock);
    std::srand(1);
    g_session.SetServerTime(0);
    g_session.m_isEffectOn = 1;
    g_session.m_accountId = kPlayer;
    {
      CWorld world;
      CView view(&world);
      SetScene(&world, &view);
      if (world.LoadMapAtCell("fuzz.rsw", kPlayerX, kPlayerY)) Run(world, view);
      SetScene(nullptr, nullptr);
      g_pathFinder.SetAttr(nullptr);
      world.ReleaseMap();
    }
    End();
  }

  void Run(CWorld& world, CView& view) {
    g_pathFinder.SetAttr(world.GetAttr());
    CLocalPlayer* player = world.GetPlayer();
    player->m_aid = kPlayer;
    int32_t mine[27] = {static_cast<int32_t>(kPlayer), 0, 0, kPlayerX, kPlayerY, 0, 150};
    player->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(mine), 0, 0);
    auto* actor = new CGameActor;
    world.AddActor(actor);
    int32_t record[27] = {static_cast<int32_t>(kActor), 1002, 0, kActorX, kActorY, 0, 150};
    actor->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(record), 0, 0);
    actor->SetAct("fuzz.act");
    actor->SetSpr("fuzz.spr");
    int32_t move[7] = {
        static_cast<int32_t>(g_session.GetServerTime()), kActorX, kActorY, 8, 8, kActorX - 3, kActorY + 2};
    actor->SendMsg(nullptr, AM_MOVE, reinterpret_cast<intptr_t>(move), 0, 0);
    view.ResetCamera();
    for (int frame = 0; frame < 6; ++frame) {
      clock.Advance(frame == 3 ? 700 : 40);
      if (frame == 4) {
        // An attack on the player: the attack frame times the action's delay sets when it lands.
        const int32_t action[10] = {static_cast<int32_t>(g_session.GetServerTime()),
                                    0,
                                    8,
                                    static_cast<int32_t>(kPlayer),
                                    0,
                                    1,
                                    -1,
                                    -1,
                                    432,
                                    288};
        actor->SendMsg(nullptr, AM_ACTION, reinterpret_cast<intptr_t>(action), 0, 0);
      }
      world.Process();
      if (CGround* ground = world.GetGround()) ground->ProcessWater();
      view.UpdateView();
      if (frame % 3 != 2) continue;
      ++g_renderer->m_frameCounter;
      g_renderer->ClearEx(true);
      view.Render();
      g_renderer->DrawScene();
    }
  }

  void End() { ForgetFuzzInput(clock); }
};

// Made before the first input and never torn down: the device and the globals outlive every input.
Stage* g_stage = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  WriteCorpusSeeds(*argc, *argv, [] { return NumberedSeeds(Seeds()); });
  g_folder.Init(argc, argv);
  g_stage = new Stage;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_stage->Play(data, size);
  return 0;
}
