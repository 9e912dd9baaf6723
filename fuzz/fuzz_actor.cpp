// Fuzz target: actors drawn from a fuzzed action and sprite file. Monsters and dressed characters enter,
// walk, attack, shoot, use skills, carry carts and birds, show emotions and die as a scripted server tells
// them, every frame drawn with the real renderer, and the character-select preview draws the same files.
#include "FuzzAllocatorOptions.h"
#include "FuzzBoxes.h"
#include "FuzzDataFolder.h"
#include "FuzzSeed.h"
#include "FuzzStage.h"
#include "SpriteWriter.h"
#include "TestServer.h"
#include "ZoneChat.h"
#include "ZonePackets.h"
#include "ZoneScene.h"
#include "ZoneSkills.h"
#include "game/GameMode.h"
#include "gfx/Renderer.h"
#include "net/Connection.h"
#include "net/LoginRecords.h"
#include "net/PacketLength.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "res/Res.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/UICharPreview.h"
#include "world/LocalPlayer.h"
#include "world/Pc.h"
#include "world/Scene.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace sw = spritewriter;
namespace reply = testserver::reply;

// The input: two action files, a sprite file and the server's values in this order, each ended by the
// separator. The first action file is every body's, head's, weapon's, projectile's and mark's, the second
// every headgear's (so that a headgear can step through more frames than its head); the sprite is every one
// of them. A file the input leaves out, or gives empty, is the first seed's. The values are packets the
// server adds to its script (see ValuePackets).
constexpr std::string_view kSeparator = "\xB7QF\xB7";
enum Part { kAct, kHeadgearAct, kSpr, kFilePartCount, kValues = kFilePartCount, kPartCount };

constexpr uint32_t kPlayer = 2000500;  // the local player's account id
constexpr uint32_t kArcher = 2000600, kDressed = 2000601;
constexpr int kCellX = 40, kCellY = 40;

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& packet) {
  out.insert(out.end(), packet.begin(), packet.end());
}

// What the server tells: the scene of monsters and characters that enter, walk, fight and leave, a dressed
// character and an archer who attack, skills and statuses, emotions, carts and birds.
std::vector<uint8_t> Script() {
  std::vector<uint8_t> s;
  const auto scene = testserver::ZoneScene(1000, kCellX, kCellY);
  for (size_t step = 0; step < scene.size(); ++step)
    if (step != 4 && step != 5)  // the scene's vanishing actors leave at the end
      for (const auto& packet : scene[step]) Append(s, packet);
  testserver::ZoneActor archer;
  archer.aid = kArcher;
  archer.objectType = 0;
  archer.job = 3;
  archer.weapon = 11;  // a bow: the attack flies
  archer.x = kCellX + 4, archer.y = kCellY + 1;
  archer.action = 1;
  Append(s, reply::ActorEntry(0x01d8, archer));
  testserver::ZoneActor dressed = archer;
  dressed.aid = kDressed;
  dressed.job = 4002;
  dressed.sex = 1;
  dressed.weapon = 2;
  dressed.shield = 1;
  dressed.lowerHeadgear = 1, dressed.upperHeadgear = 2, dressed.middleHeadgear = 3;
  dressed.x = kCellX - 4;
  Append(s, reply::ActorEntry(0x022a, dressed));
  Append(s, reply::ActorMove(kDressed, 1100, kCellX - 4, kCellY + 1, kCellX - 1, kCellY + 2));
  Append(s, reply::ActorAction(kArcher, testserver::kSceneMonsterA, 1200, 500, 300, 12, 1, 0));
  Append(s, reply::ActorActionWide(kDressed, testserver::kSceneMonsterA, 1300, 400, 300, 70000, 3, 8, 5));
  Append(s, reply::ActorActionFixed(testserver::kSceneMonsterA, kPlayer, 1400, 1, 2, 30, 2, 0));
  Append(s, reply::Emotion(kDressed, 3));
  Append(s, reply::ChangeOption(kDressed, 0, 0, 0x08 | 0x10, 0));  // a cart and a falcon
  Append(s, reply::ActorLookChange2(kDressed, 2, 0x00010002));
  for (const auto& packet :
       testserver::ZoneSkillBook::AllPackets(kPlayer, testserver::kSceneMonsterA, kCellX, kCellY, 1500))
    Append(s, packet);
  for (size_t step : {4, 5})
    for (const auto& packet : scene[step]) Append(s, packet);
  Append(s, reply::ActorVanish(kArcher, 1));
  return s;
}

// The input's values as little-endian numbers, zero past their end.
class ValueReader {
 public:
  explicit ValueReader(std::string_view bytes) : m_bytes(bytes) {}
  bool More() const { return m_at < m_bytes.size(); }
  uint32_t U32() { return U16() | static_cast<uint32_t>(U16()) << 16; }
  uint16_t U16() { return static_cast<uint16_t>(U8() | U8() << 8); }
  uint8_t U8() { return m_at < m_bytes.size() ? static_cast<uint8_t>(m_bytes[m_at++]) : 0; }
  // One of the actors on the scene, the player's own included.
  uint32_t Actor() {
    static constexpr uint32_t kActors[] = {kPlayer, kArcher, kDressed, testserver::kSceneMonsterA};
    return kActors[U8() % std::size(kActors)];
  }
  // A cell near the scene's centre, or anywhere for the highest offsets (a position far off the map).
  int Cell() {
    const uint8_t v = U8();
    return v >= 0xF0 ? static_cast<int>(U16()) : kCellX - 8 + v % 17;
  }

 private:
  std::string_view m_bytes;
  size_t m_at = 0;
};

// The packets of the values: records of a kind byte and its numbers, in the order they come. The kinds are
// the actions with their attack motions and action numbers, skill hits, casting (a cast time of 0 too), moves
// and slides to any position.
std::vector<uint8_t> ValuePackets(std::string_view values) {
  constexpr int kMaxRecords = 24;
  std::vector<uint8_t> s;
  ValueReader in(values);
  uint32_t time = 2000;
  for (int n = 0; n < kMaxRecords && in.More(); ++n, time += 100) {
    switch (in.U8() % 6) {
      case 0: {
        const uint32_t source = in.Actor(), target = in.Actor();
        const int32_t motion = static_cast<int32_t>(in.U32()), attacked = static_cast<int32_t>(in.U32());
        const int16_t damage = static_cast<int16_t>(in.U16()), count = static_cast<int16_t>(in.U16());
        Append(s, reply::ActorAction(source, target, time, motion, attacked, damage, count, in.U8()));
        break;
      }
      case 1: {
        const uint32_t source = in.Actor(), target = in.Actor();
        const int32_t motion = static_cast<int32_t>(in.U32()), attacked = static_cast<int32_t>(in.U32());
        const int32_t damage = static_cast<int32_t>(in.U32());
        const int16_t count = static_cast<int16_t>(in.U16());
        Append(s, reply::ActorActionWide(source, target, time, motion, attacked, damage, count, in.U8()));
        break;
      }
      case 2: {
        const uint16_t skill = in.U16();
        const uint32_t source = in.Actor(), target = in.Actor();
        const int32_t motion = static_cast<int32_t>(in.U32()), attacked = static_cast<int32_t>(in.U32());
        const int x = in.Cell(), y = in.Cell();
        const int16_t damage = static_cast<int16_t>(in.U16());
        const uint16_t level = in.U16();
        const int16_t count = static_cast<int16_t>(in.U16());
        Append(s, reply::SkillDamagePos(skill, source, target, time, motion, attacked, x, y, damage, level,
                                        count, in.U8()));
        break;
      }
      case 3: {
        const uint32_t caster = in.Actor(), target = in.U8() % 2 ? in.Actor() : 0;
        const int x = in.Cell(), y = in.Cell();
        const uint16_t skill = in.U16();
        const uint32_t element = in.U8();
        Append(s, reply::SkillCasting(caster, target, x, y, skill, element, in.U32()));
        break;
      }
      case 4: {
        const uint32_t aid = in.Actor();
        const int x0 = in.Cell(), y0 = in.Cell(), x1 = in.Cell(), y1 = in.Cell();
        Append(s, reply::ActorMove(aid, time, x0, y0, x1, y1));
        break;
      }
      default: {
        const uint32_t aid = in.Actor();
        const int x = in.Cell(), y = in.Cell();
        Append(s, reply::ActorSlide(aid, x, y));
        break;
      }
    }
  }
  return s;
}

// A values record of each kind: attacks with long and negative motions, a skill hit that moves its target far
// off, a cast of no time and one of a long time, a move and a slide off the map.
std::string SeedValues() {
  std::string v;
  auto u8 = [&](uint32_t x) { v.push_back(static_cast<char>(x & 0xFF)); };
  auto u16 = [&](uint32_t x) { u8(x), u8(x >> 8); };
  auto u32 = [&](uint32_t x) { u16(x), u16(x >> 16); };
  u8(0), u8(1), u8(3), u32(0x7fffffff), u32(0xffffff00), u16(12), u16(3), u8(8);  // an action: actor 1 on 3
  u8(1), u8(2), u8(0), u32(0), u32(1), u32(900000), u16(2), u8(10);               // a wide one on the player
  u8(2), u16(5), u8(3), u8(1), u32(1500), u32(0), u8(0xF0), u16(2000), u8(4), u16(30), u16(5), u16(1), u8(6);
  u8(3), u8(1), u8(1), u8(2), u8(8), u8(8), u16(14), u8(3), u32(0);    // a cast of no time
  u8(3), u8(3), u8(0), u8(9), u8(9), u16(21), u8(1), u32(0xfffffff0);  // a cast of the longest time
  u8(4), u8(2), u8(0), u8(0), u8(0xFF), u16(0xffff), u8(16), u8(16);   // a move off the map
  u8(5), u8(3), u8(0xF5), u16(0x8000), u8(0xF5), u16(0x7fff);          // a slide far off
  return v;
}

// The seed files: a first action file of every action a body takes (forty-eight directions of six kinds)
// with one frame of one clip, its attack frame marked; the headgears' with two frames to each of those; a
// sprite of two palette images and one RGBA image.
std::string SeedAct(uint16_t version, int frames) {
  sw::Act act;
  act.version = version;
  act.events = {"atk", "fuzz.wav"};
  for (int a = 0; a < 104; ++a) {
    sw::Action action;
    action.delay = 1.0f + static_cast<float>(a % 4);
    for (int f = 0; f < frames; ++f) {
      sw::Motion m;
      sw::Clip clip;
      clip.index = (a + f) % 3 == 2 ? -1 : (a + f) % 2;
      clip.kind = a % 9 == 0 ? 1 : 0;
      clip.zoomX = clip.zoomY = 1.0f + 0.25f * static_cast<float>(f);
      clip.width = clip.height = 4;
      clip.mirror = a % 5 == 0;
      m.clips = {clip};
      m.eventId = f == frames - 1 ? a % 2 : -1;
      m.attachPoints = {{f, -2 * f, 0}};
      action.motions.push_back(m);
    }
    act.actions.push_back(action);
  }
  return sw::WriteAct(act);
}

std::string SeedSpr() {
  sw::Sprite s;
  s.palette = sw::SamplePalette();
  s.palImages = {sw::PalImage{4, 6, std::vector<uint8_t>(24, 3)},
                 sw::PalImage{3, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8}}};
  s.rgbaImages = {sw::RgbaImage{2, 2, {0xFF102030, 0x80405060, 0, 0xFFFFFFFF}}};
  return sw::WriteSpr(s);
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  const uint16_t versions[] = {0x205, 0x204, 0x203, 0x202, 0x101};
  for (size_t n = 0; n < std::size(versions); ++n) {
    std::string seed;
    for (const std::string& file :
         {SeedAct(versions[n], 1), SeedAct(versions[(n + 1) % std::size(versions)], 2), SeedSpr(),
          SeedValues()}) {
      seed += file;
      seed += kSeparator;
    }
    seeds.push_back(seed);
  }
  return seeds;
}

FuzzDataFolder g_folder;

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The program path of a sprite folder's file named as the resource manager is asked for it.
std::string SpritePath(const std::string& name) {
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower.compare(0, 7, "sprite\\") == 0 ? lower : "sprite\\" + lower;
}

// The renderer on a hidden window, the sound system on a loopback output, a game mode whose world has no map
// (every cell counts as on it), a camera on it, the script, and the names of the files the script's actors
// and the preview ask for.
struct Stage {
  static constexpr int kWidth = 96, kHeight = 72;
  plat::ScriptedClock clock{100000};
  plat::NativeWindow* window = nullptr;
  CGameMode mode;
  CView* view = nullptr;
  UIWindow preview;
  CharSlotView slot;
  std::vector<uint8_t> script = Script();
  std::vector<std::string> defaults;  // the first seed's files
  std::set<std::string> names[kFilePartCount];

  Stage() {
    window = OpenFuzzStage(kWidth, kHeight, 2);
    g_session.InitTables();
    InitPacketLengthTable();
    mode.SetWorld(std::make_unique<CWorld>());
    view = new CView(mode.GetWorld());
    CGameMode::InstallActorFactory(true);
    preview.Create(120, 120);
    CharacterInfo record;
    record.job = 4002;
    record.hairStyle = 5;
    record.hairColor = 2;
    record.bodyColor = 1;
    record.headgear1 = 1;
    record.headgear2 = 290;
    record.headgear3 = 288;
    slot.Fill(record, 1, true);
    slot.x = 60, slot.y = 100;
    slot.action = 16;
    defaults = SeedFiles(Seeds().front(), kSeparator);
    // The names come from playing the script: first without any file, then with the seed's files under the
    // names found so far (an actor may ask for more once its first files are there).
    FuzzDataFolder::Inside inside(g_folder);
    for (int round = 0; round < 3; ++round) {
      TheFuzzBoxes().BeginSetUp();  // the boxes of the seed's files are the set-up's
      Write({});
      Play();
      Learn();
      End();
    }
    std::fprintf(stderr,
                 "INFO: the input's files stand for %zu action, %zu headgear action and %zu sprite files\n",
                 names[kAct].size(), names[kHeadgearAct].size(), names[kSpr].size());
  }

  // The files of the input (or the seed's) under every name found, and the script with the input's values.
  void Write(const std::vector<std::string_view>& parts) {
    const std::string_view values = parts.size() > kValues && !parts[kValues].empty()
                                        ? parts[kValues]
                                        : std::string_view(defaults[kValues]);
    script = Script();
    Append(script, ValuePackets(values));
    for (int k = 0; k < kFilePartCount; ++k) {
      const std::string_view file =
          k < static_cast<int>(parts.size()) && !parts[static_cast<size_t>(k)].empty()
              ? parts[static_cast<size_t>(k)]
              : std::string_view(defaults[static_cast<size_t>(k)]);
      for (const std::string& name : names[k]) FuzzDataFolder::Write(name, file);
    }
  }

  // The action and sprite names asked for but missing, the headgears' apart.
  void Learn() {
    std::set<std::string> headgears;
    auto headgearsOf = [&](const CPc& pc) {
      const PcLayerNames acts = pc.GetLayerActNames();
      for (int layer = kPcHeadgearLow; layer <= kPcHeadgearMid; ++layer)
        if (!acts[static_cast<size_t>(layer)].empty())
          headgears.insert(SpritePath(acts[static_cast<size_t>(layer)]));
    };
    for (const CGameActor* actor : mode.GetWorld()->GetActors())
      if (const auto* pc = dynamic_cast<const CPc*>(actor)) headgearsOf(*pc);
    if (const CLocalPlayer* player = mode.GetWorld()->GetPlayer()) headgearsOf(*player);
    for (int layer = 2; layer < 5; ++layer)
      for (const std::string& name : {slot.act[layer], slot.extraAct[layer]})
        if (!name.empty()) headgears.insert(SpritePath(name));
    for (const std::string& name : CResMgr::GetInstance().GetMissingReported()) {
      if (EndsWith(name, ".spr")) {
        names[kSpr].insert(SpritePath(name));
      } else if (EndsWith(name, ".act")) {
        const std::string path = SpritePath(name);
        names[headgears.count(path) ? kHeadgearAct : kAct].insert(path);
      }
    }
  }

  // The state every run starts from: the player alone in the world, nothing queued, the session's stay
  // values as at the start.
  void Begin() {
    CConnection* conn = CConnection::GetInstance();
    conn->Disconnect();
    conn->ClearQueues();
    clock.Set(100000);
    plat::SetClock(&clock);
    std::srand(1);
    g_session.SetServerTime(0);
    g_session.m_isEffectOn = 1;
    g_session.m_accountId = kPlayer;
    CWorld* world = mode.GetWorld();
    world->CreatePlayer();
    world->GetPlayer()->m_aid = kPlayer;
    SetScene(world, view);
    view->ResetCamera();
  }

  // The script, then a few seconds of the world drawn now and then, and the preview at a few times.
  void Play() {
    Begin();
    CConnection* conn = CConnection::GetInstance();
    conn->InjectReceived(script.data(), script.size());
    mode.ProcessPackets();
    CWorld* world = mode.GetWorld();
    int frame = 0;
    for (uint32_t step : {16u, 16u, 40u, 100u, 300u, 600u, 1000u, 2500u}) {
      clock.Advance(step);
      world->Process();
      view->UpdateView();
      if (frame++ % 2 == 0) continue;
      ++g_renderer->m_frameCounter;
      g_renderer->ClearEx(true);
      view->Render();
      g_renderer->DrawScene();
    }
    for (uint32_t elapsed : {0u, 130u, 1000000u}) {
      preview.ClearSurface(0);
      DrawCharPreview(preview, slot, elapsed, elapsed % 7);
    }
  }

  // Everything a run made goes when it ends: what it left behind would be growth of the state kept between
  // inputs, which the fuzzer's per-input leak check looks for.
  void End() {
    g_windowMgr.Reset();
    mode.ClearWorld();
    mode.m_seenUnits.clear();
    mode.m_chatRoomOwners.clear();
    mode.ClearLoopingSounds();
    g_session.m_accountNames.clear();
    g_session.m_skillDelays.clear();
    g_session.ClearCharacterLists();
    g_session.InitWhenServerMove();
    CConnection* conn = CConnection::GetInstance();
    conn->Disconnect();
    conn->ClearQueues();
    SetScene(nullptr, nullptr);
    ForgetFuzzInput(clock);
  }

  void Run(const uint8_t* data, size_t size) {
    FuzzDataFolder::Inside inside(g_folder);
    Write(SplitParts(data, size, kSeparator));
    Play();
    End();
  }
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
  g_stage->Run(data, size);
  return 0;
}
