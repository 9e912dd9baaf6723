// Fuzz target: zone packets from a hostile server played into a stay on the sample town with the player's
// windows open (basic information, status, skill tree, quests, party and friends, guild, the homunculus,
// the mercenary and the pet), a frame of the game's own frame step after each packet with world time
// running between them, every few of them and the last drawn: the values the packets store reach the
// windows' and the world's drawing, and the timers and hit queues they fill come due. The growth check
// plays the packets again. The sample client starts as the program starts, and the fuzzer runs inside its
// stay: every input is a stretch of one long stay, begun anew at the start cell. A move to another map goes
// on in that map's stay; the input's first bytes give the client settings (FuzzSettings.h), and every modal
// box of the game counts as a box shown.
#include "FuzzAllocatorOptions.h"
#include "FuzzBoxes.h"
#include "FuzzDataFolder.h"
#include "FuzzGameBox.h"
#include "FuzzGrowth.h"
#include "FuzzSampleData.h"
#include "FuzzSeed.h"
#include "FuzzSettings.h"
#include "FuzzStage.h"
#include "FuzzZoneStream.h"
#include "TestServer.h"
#include "ZoneChat.h"
#include "ZoneCompanions.h"
#include "ZoneItems.h"
#include "ZoneMail.h"
#include "ZoneResidents.h"
#include "ZoneScene.h"
#include "ZoneSkills.h"
#include "ZoneSocial.h"
#include "ZoneWarps.h"
#include "app/FrameTimer.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/MsgStr.h"
#include "app/Sound.h"
#include "game/GameMode.h"
#include "gfx/3dDevice.h"
#include "gfx/3dMatrix.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Keys.h"
#include "platform/Window.h"
#include "res/3dGrannyAnimBank.h"
#include "res/Res.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UIBasicInfoWnd.h"
#include "world/View.h"
#include "world/World.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                   int (*callback)(const uint8_t* data, size_t size));

namespace {

using fuzzzone::Append;
using fuzzzone::kCellX;
using fuzzzone::kCellY;
using fuzzzone::kPlayer;
namespace reply = testserver::reply;
namespace ts = testserver;

constexpr const char* kMap = "sample_town";
constexpr int kStartX = ts::kSampleStartX, kStartY = ts::kSampleStartY;
constexpr uint32_t kMate = 2000101, kMateChar = 150101, kGuild = 77;

// The guild window's pages, each a window of its own id from WID_GUILD_INFO on.
constexpr int kGuildPages = 7;

// The windows every input plays in front of: those that draw the numbers, lists and gauges the packets fill.
constexpr int kOpenWindows[] = {WID_BASIC_INFO,     WID_STATUS,     WID_SKILL_LIST,     WID_QUEST,
                                WID_SHORT_CUT,      WID_GUILD_TABS, WID_MESSENGER_TABS, WID_HOMUN_INFO,
                                WID_MERCENARY_INFO, WID_PET_INFO};

// World time before the frame after each packet, in turn: a frame, a short wait, an attack's length and a
// long wait, so that motions, hits, timers and balloons come due within a few packets. The frame after the
// last packet comes after a wait longer than a timer or a hit may hold.
constexpr uint32_t kStepsMs[] = {16, 120, 700, 3000};
constexpr uint32_t kLastStepMs = 30000;
// Every this many packets a frame is drawn, and after the last: the frames between step the game without
// drawing it. A drawn frame costs some seventy undrawn ones, most of it in the windows drawing what the
// packets changed and in the software GL driver; a frame drawn later draws what the ones before left.
constexpr size_t kDrawEvery = 8;

// What every input starts from, the state a server sends when a stay begins: the character's items,
// numbers and skills, the quest log, a party, a guild with its members, positions, notice and relations,
// a friend, a homunculus, a mercenary and a pet, and actors of the scene around the player.
std::vector<uint8_t> SetUpPackets() {
  std::vector<uint8_t> s;
  ts::ZoneInventory inventory;
  for (const auto& packet : inventory.EntryPackets(2)) Append(s, packet);
  Append(s, reply::SkillList(0x010f, ts::SampleSkills()));
  Append(s, ts::SampleShortcuts());
  for (const auto& packet : ts::SampleQuestLog()) Append(s, packet);
  const ts::PartyMember self{kPlayer, "Hero", "sample_town.gat", 0, 0};
  const ts::PartyMember mate{kMate, "Brisa", "sample_town.gat", 1, 0};
  Append(s, reply::PartyMemberList("Wayfarers", {self, mate}));
  Append(s, reply::PartyMemberHp(kMate, 80, 100));
  Append(s, reply::PartyMemberPos(kMate, kCellX + 2, kCellY));
  reply::GuildSummary g;
  g.guildId = kGuild;
  g.members = 2;
  g.level = 3;
  g.averageLevel = 12;
  g.name = "Lanterns";
  g.master = "Brisa";
  g.territory = "Harbor";
  const std::vector<ts::GuildPosition> positions = {{0, 0x11, 0, 10, "Keeper"}, {1, 0x01, 1, 5, "Wick"}};
  const ts::GuildMember mateMember{kMate, kMateChar, 2, 1, 1, 4, 30, 700, 1, 0, "founder", "Brisa"};
  const ts::GuildMember selfMember{kPlayer, 150001, 1, 0, 1, 0, 10, 300, 1, 1, "newcomer", "Hero"};
  Append(s, reply::MyGuildInfo(kGuild, 1, 0x11, 0));
  Append(s, reply::GuildInfo(g, true));
  Append(s, reply::GuildPositionTitles(positions));
  Append(s, reply::GuildPositionList(positions));
  Append(s, reply::GuildMemberList({mateMember, selfMember}));
  Append(s, reply::GuildNotice("Welcome", "Meet at the harbor"));
  Append(s, reply::GuildRelationList({{0, 78, "Tidewardens"}, {1, 79, "Ashen Hand"}}));
  Append(s, reply::GuildSkillList(1, {{10000, 1, 1}, {10001, 0, 1}}));
  Append(s, reply::GuildBanList({{"Rook", "rook01", "pranks"}}));
  Append(s, reply::FriendList({{kMate, kMateChar, "Brisa"}}));
  const auto scene = ts::ZoneScene(1000, kCellX, kCellY);
  for (const auto& packet : scene.front()) Append(s, packet);
  // The companions stand beside the player as actors first: their windows take their classes from them.
  ts::ZoneActor companion;
  companion.x = kStartX + 2, companion.y = kStartY - 1;
  for (const auto& [aid, job] : {std::pair<uint32_t, int>{ts::kResidentHomun, ts::kResidentHomunJob},
                                 {ts::kSampleMerc, ts::kSampleMercJob},
                                 {ts::kSamplePet, ts::kSamplePetJob}}) {
    companion.aid = aid;
    companion.job = static_cast<uint16_t>(job);
    Append(s, reply::ActorStandEntry(companion));
    ++companion.x;
  }
  Append(s, reply::HomunChange(0, ts::kResidentHomun, 0));
  Append(s, reply::HomunInfo("Bup", 120, 150, 1, 600));
  Append(s, reply::MercInfo(ts::SampleMerc()));
  Append(s, reply::PetChange(0, ts::kSamplePet, 0));
  Append(s, reply::PetInfo("Pip", 5, 60, 300, 0, static_cast<int16_t>(ts::kSamplePetJob)));
  return s;
}

// Seeds of packets the open windows and the world draw, several to a seed so that one packet changes what
// another drew: the gauges' values in every order, experience, weight and money, the stat block, skills and
// their delays, quests, party members, guild pages, friends, the companions' numbers, chat lines, hits that
// wait in their queues, casts and ground skills that stand for a while, statuses and an actor's delay.
std::vector<std::pair<std::string, std::string>> Seeds() {
  std::vector<std::vector<uint8_t>> groups;
  auto group = [&](std::initializer_list<std::vector<uint8_t>> packets) {
    std::vector<uint8_t> s;
    for (const auto& p : packets) Append(s, p);
    groups.push_back(s);
  };
  const uint32_t monster = ts::kSceneMonsterA, other = ts::kSceneSwordsman;
  // Status variables: 5 HP, 6 max HP, 7 SP, 8 max SP, 24 weight, 25 max weight, 0 walk speed; experience
  // and money 1, 2, 20, 22, 23.
  group({reply::StatusValue(6, 150), reply::StatusValue(5, 20), reply::StatusValue(8, 40),
         reply::StatusValue(7, 5)});
  group({reply::StatusValue(5, 300), reply::StatusValue(6, 1), reply::StatusValue(7, -7),
         reply::StatusValue(8, 0)});
  group({reply::StatusValue(25, 24000), reply::StatusValue(24, 23000), reply::ExpMoneyValue(20, 99999),
         reply::StatusValue(0, 150)});
  group({reply::ExpMoneyValue(1, 150), reply::ExpMoneyValue(22, 200), reply::ExpMoneyValue(2, 90),
         reply::ExpMoneyValue(23, 100)});
  group({reply::StatusBlock(ts::ZoneStats{}), reply::StatWithBonus(13, 9, 4), reply::StatusRaiseCost(13, 3),
         reply::Recovery(5, 40)});
  group({reply::SkillList(0x010f, ts::SampleSkills()), ts::SampleShortcuts(), reply::SkillDelay(19, 4000),
         reply::SkillDelayList({{19, 2000}, {29, 9000}})});
  group({reply::PartyMemberHp(kMate, 5, 100), reply::PartyMemberPos(kMate, kCellX + 5, kCellY + 5),
         reply::PartyMemberLeft(kMate, "Brisa", 0)});
  group({reply::GuildMemberOnline(kMate, kMateChar, 0), reply::GuildMemberPos(kMate, kCellX - 2, kCellY),
         reply::GuildNotice("Notice", "Harbor at dusk"), reply::GuildRelationAdded({0, 80, "Quiet Oars"})});
  group({reply::FriendState(kMate, kMateChar, 1), reply::FriendAddResult(0, {2000102, 150102, "Corwen"})});
  group({reply::HomunStatus(5, 130), reply::HomunStatus(6, 150),
         reply::HomunChange(1, ts::kResidentHomun, 250), reply::MercStatus(5, 280),
         reply::MercStatus(6, 300)});
  group({reply::PetChange(1, ts::kSamplePet, 320), reply::PetChange(2, ts::kSamplePet, 55),
         reply::ActorTalkNumber(ts::kSamplePet, 50000)});
  group({reply::QuestHuntCounts(ts::kSampleQuestA, 1002, 4), reply::QuestActive(ts::kSampleQuestB, 0),
         reply::QuestRemove(ts::kSampleQuestA)});
  group({reply::ActorChat(other, "Swordsman : well met"), reply::OwnChat("Hero : hello"),
         reply::Broadcast("the harbor closes at dusk"), reply::ColorBroadcast(0x00ffcc, 16, "tide rising")});
  group({reply::ActorAction(monster, kPlayer, 1600, 400, 300, 25, 6, 8),
         reply::ActorAction(kPlayer, monster, 1700, 400, 300, 12, 1, 0), reply::StatusValue(5, 95)});
  group({reply::SkillCasting(monster, kPlayer, kCellX, kCellY, 14, 3, 2500),
         reply::SkillCasting(other, 0, kCellX + 1, kCellY + 1, 21, 1, 1500), reply::CastingCancel(monster)});
  group({reply::SkillUnitEntry(7101, other, kCellX + 1, kCellY - 1, 127),
         reply::GroundSkill(21, other, 3, kCellX - 1, kCellY, 1900)});
  group({reply::StatusChangeTimed(37, kPlayer, 1, 5000, 3), reply::StatusChange(12, monster, 1),
         reply::ActorDelay(monster, 1200)});
  // A notice box, then the other sample map and back: the stays after a map move.
  group({reply::MakableItemList({}), reply::MapMove(std::string(ts::kSampleField) + ".gat", 30, 34),
         reply::StatusValue(5, 40), reply::MapMove(std::string(kMap) + ".gat", kStartX, kStartY)});
  std::vector<std::pair<std::string, std::string>> named;
  for (size_t n = 0; n < groups.size(); ++n)
    named.emplace_back("seed-window-" + std::to_string(n), std::string(groups[n].begin(), groups[n].end()));
  return named;
}

FuzzDataFolder g_folder;

// A modal box of the game waits for the player: drawn for a frame, then answered by Enter (its default
// choice), failing that by Escape, failing that closed. Each counts as a box shown for the input.
void AnswerGameBox() {
  static GameBoxWatch watch;
  switch (watch.Frame()) {
    case 0:
      if (CMode* mode = g_modeMgr.GetCurMode()) mode->OnUpdate();
      return;
    case 1:
      g_windowMgr.OnKeyDown(plat::VK_RETURN, 0, 1);
      break;
    case 2:
      g_windowMgr.OnKeyDown(plat::VK_ESCAPE, 0, 1);
      break;
    default:
      g_windowMgr.SetModalResult(ID_CANCEL);
      break;
  }
  watch.AfterAnswer();
}

// The stay's clock: scripted, and a sleep of the program lasts at least a frame, as a sleep between two
// frames does on a screen that waits for its refresh: the fade before a map move (a jump to the start cell
// ends many inputs) draws a frame a refresh, not one a millisecond, which took a third of the time.
class FrameClock final : public plat::Clock {
 public:
  static constexpr uint32_t kFrameMs = 16;
  uint32_t NowMs() override { return m_clock.NowMs(); }
  void SleepMs(uint32_t ms) override { m_clock.Advance(std::max(ms, kFrameMs)); }
  std::time_t NowSeconds() override { return m_clock.NowSeconds(); }
  void Advance(uint32_t ms) { m_clock.Advance(ms); }
  void Set(uint32_t ms) { m_clock.Set(ms); }

 private:
  plat::ScriptedClock m_clock{100000};
};

// The sample client as the program starts it, on a hidden window and a scripted clock, without network
// and without input; then the stay on the sample town, in which the fuzzer runs.
struct Stage {
  static constexpr int kWidth = 640, kHeight = 480;
  static constexpr int kDeviceWidth = 64, kDeviceHeight = 48;
  FrameClock clock;
  plat::ScriptedEvents events;
  plat::ScriptedWindow shell;
  CLanguage language;
  plat::NativeWindow* window = nullptr;
  CGameMode* mode = nullptr;  // the mode manager's, while the stay runs
  std::vector<uint8_t> setUp = SetUpPackets();
  std::vector<uint8_t> stream;  // kept, so that their room is reused
  std::vector<size_t> starts;

  void Start() {
    WriteSampleData();
    plat::SetClock(&clock);
    plat::SetEventSource(&events);
    StartSampleClient();
    g_hwnd = &shell;
    g_language = &language;
    g_isActive = 1;
    g_windowWidth = kWidth, g_windowHeight = kHeight;
    // The game lays out and draws a screen of 640 x 480, but the device's frame is its top left corner
    // only: every window still draws its surface and every draw call is made, while the software
    // rasterizer of the headless display, which took nine tenths of the time, fills a hundredth of the
    // pixels.
    window = OpenFuzzStage(kDeviceWidth, kDeviceHeight, 1);
    g_renderer->SetSize(kWidth, kHeight);
    g_mouse.SetScreenSize(kWidth, kHeight);
    g_mouse.SetPos(kWidth / 2, kHeight / 2 + 40);  // over the world, near the player
    g_windowMgr.SetScreenSize(kWidth, kHeight);
    g_windowMgr.LoadWndInfo();
    g_windowMgr.LoadChatOptions();
    g_windowMgr.m_modalFrame = AnswerGameBox;
    g_animBank.Init();
    g_animBank.SetJobNames([](int32_t job) { return g_session.GetJobDisplayName(job); });
    SetGameModeQuery([] { return g_modeMgr.GetGameMode() != nullptr; });
    g_skinMgr.ListSkins();
    InitTrigTables();
    SetFrameRate(60);
    // One world step a frame, whatever time passed: the world's timers go by the clock all the same, and
    // a long wait costs a frame, not a thousand steps.
    g_frameSkip = 0;
    InitPacketLengthTable();
    g_session.m_accountId = kPlayer;
    CSession::SetText(g_session.m_charName, "Hero");
    std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", kMap);
    g_session.SetStartPos(kStartX, kStartY, 0);
  }

  // One input: the player's windows, the set-up packets and the windows a player checks opened, then the
  // input's packets, a frame after each, every kDrawEvery-th of them drawn and the last; then the replays of
  // the growth check, while the stay runs.
  void Play(const uint8_t* data, size_t size) {
    UseQuietBoxes();
    g_quit = 0;
    clock.Set(100000);
    g_session.SetServerTime(1000);
    const size_t settings = fuzzsettings::Apply(data, size);
    data += settings, size -= settings;
    // Each window is opened when it is not open: making an open window again shuts the buttons and notices
    // beside it, and the messenger's id makes its window anew.
    if (!IsOpen(WID_BASIC_INFO)) g_windowMgr.MakeWindow(WID_BASIC_INFO);  // with it the kept windows
    CConnection* conn = CConnection::GetInstance();
    conn->InjectReceived(setUp.data(), setUp.size());
    mode->ProcessPackets();
    for (int id : kOpenWindows)
      if (!IsOpen(id)) g_windowMgr.MakeWindow(id);
    g_windowMgr.ToggleWindow(WID_SHORT_CUT, 1);
    // The basic window at its full size, with its gauges: a double click on its title bar unfolds it (once:
    // the size it closes with is the size it opens with).
    if (UIWindow* basic = g_windowMgr.FindWindow(WID_BASIC_INFO))
      if (basic->GetHeight() != UIBasicInfoWnd::kFullHeight) basic->OnLBtnDblClk(8, 4);
    Packets(data, size, fuzzgrowth::Ids::kSame, 0);
    const size_t packets = starts.size() - 1;
    for (size_t n = 0; n < packets; ++n) {
      conn->InjectReceived(stream.data() + starts[n], starts[n + 1] - starts[n]);
      const bool last = n + 1 == packets;
      Frame(last ? kLastStepMs : kStepsMs[n % std::size(kStepsMs)], last || n % kDrawEvery == kDrawEvery - 1);
      // A packet that ends the stay (a return to the login, a move to another map, the program's end) is the
      // last the stay gets: the program leaves it after this frame, and what the server sends later reaches
      // the next map's stay, another mode, or none.
      if (Ended() && !NextStay()) break;
    }
    if (packets == 0) Frame(kLastStepMs, true);
    // The input's packets again, each time all of them, then a frame and the time after the last packet,
    // undrawn: the windows take what they take and the world's timers and hits come due.
    if (!Ended()) {
      fuzzgrowth::CheckReplays(*mode, [&](fuzzgrowth::Ids ids, int shift) {
        // What the stay kept went with it; after a move to another map the packets play again in that map's
        // stay, as a server would send them again there.
        if (Ended() && !NextStay()) return;
        Packets(data, size, ids, shift);
        conn->InjectReceived(stream.data(), stream.size());
        Frame(kStepsMs[0], false);
        Frame(kLastStepMs, false);
      });
    }
    End();
  }

  bool Ended() const { return !mode->IsLooping() || g_quit; }

  // After a move to another map the program begins the next stay on it, in a mode the mode manager makes
  // and begins anew: here the stay's mode is ended and begun again on that map, as the manager ends and
  // begins a mode, and the packets after the move play in it. False when there is no next stay (a return to
  // the login, the program's end) or its map does not load.
  bool NextStay() {
    if (g_quit || g_modeMgr.GetNextModeType() != 1 || !g_modeMgr.GetNextWorldName()[0]) return false;
    const std::string next = g_modeMgr.GetNextWorldName();
    Begin(next);
    return !Ended();
  }

  // The mode ended and begun on the map, as the mode manager does (the data folder is entered already).
  void Begin(const std::string& map) {
    mode->OnExit();
    mode->CGameMode::OnInit(map.c_str());
  }

  // Whether the window of an id is open; for the ids that make another's, that window's.
  static bool IsOpen(int id) {
    if (id == WID_MESSENGER_TABS) return g_windowMgr.FindWindow(WID_MESSENGER_GROUP) != nullptr;
    if (id == WID_GUILD_TABS) {
      for (int page = WID_GUILD_INFO; page < WID_GUILD_INFO + kGuildPages; ++page)
        if (g_windowMgr.FindWindow(page)) return true;
      return false;
    }
    return g_windowMgr.FindWindow(id) != nullptr;
  }

  // The input's packets into the stream, with fresh ids when asked.
  void Packets(const uint8_t* data, size_t size, fuzzgrowth::Ids ids, int shift) {
    stream.clear();
    starts.clear();
    fuzzzone::InputPackets(data, size, stream, &starts);
    starts.push_back(stream.size());
    if (ids == fuzzgrowth::Ids::kFresh) fuzzzone::MoveIds(stream, starts, shift);
  }

  // A frame of the game's own frame step after the time given; undrawn, it is the frame of the program
  // in full screen while another window is in front: the same steps, nothing drawn.
  void Frame(uint32_t stepMs, bool drawn) {
    clock.Advance(stepMs);
    const int active = g_isActive;
    const bool fullScreen = g_3dDevice.m_isFullScreen;
    if (!drawn) g_isActive = 0, g_3dDevice.m_isFullScreen = true;
    mode->OnUpdate();
    g_isActive = active, g_3dDevice.m_isFullScreen = fullScreen;
  }

  // The kinds of the windows open: the id of each window the manager keeps under its id, the class and the
  // id of the others (balloons, gauges, boxes).
  static std::multiset<std::pair<int, std::string>> WindowKinds() {
    std::multiset<std::pair<int, std::string>> kinds;
    for (const UIWindow* w : g_windowMgr.GetWindows()) {
      const int id = w->GetId();
      const bool kept = id >= 0 && id < kWindowIdCount && g_windowMgr.FindWindow(id) == w;
      kinds.emplace(id, kept ? std::string() : typeid(*w).name());
    }
    return kinds;
  }

  // What the input made goes when it ends: the world is emptied and filled again with the player at the
  // start cell, as a jump to it does, and the windows the player keeps open stay open. An input that ended
  // the stay, or left windows open that a stay's start does not have (those of the first input, which ends
  // with nothing made by its packets), ends with the jump itself, which makes the windows anew (the player's
  // kept ones at the next input). What it left behind would be growth of the state kept between inputs,
  // which the fuzzer's per-input leak check looks for. The lists the stay and the session keep stay: every
  // input is a stretch of one long stay, in which they must stay bounded.
  void End() {
    fuzzgrowth::CheckBounded(*mode);  // before anything goes
    CConnection* conn = CConnection::GetInstance();
    conn->Disconnect();
    conn->ClearQueues();
    g_session.m_accountId = kPlayer;
    std::snprintf(g_session.m_curMap, sizeof g_session.m_curMap, "%s", kMap);
    g_session.SetStartPos(kStartX, kStartY, 0);
    // Back on the town when the input's packets moved the player to another map (or to one that did not
    // load); the jump below puts the player at the start cell.
    const std::string town = std::string(kMap) + ".rsw";
    if (mode->GetWorldName() != town || !mode->GetWorld() || !mode->GetWorld()->GetAttr()) Begin(town);
    CWorld* world = mode->GetWorld();
    mode->ClearWorld();          // the actors' balloons with them
    mode->m_actorCells.clear();  // and their cells, as at a map change
    mode->ExpireNoticeBalloon(true);
    // The windows the input's packets opened close as the program closes them (by their ids), and the
    // windows closed go.
    if (rest == Rest::kKnown)
      for (const auto& [id, kind] : WindowKinds())
        if (kind.empty() && !restingWindows.count({id, kind})) g_windowMgr.DeleteWindow(id);
    g_windowMgr.ProcessInput();
    bool jump = Ended();
    switch (rest) {
      case Rest::kUnknown:  // nothing played yet
        jump = true;
        rest = Rest::kNext;
        break;
      case Rest::kNext:  // the stay's first input, an empty one
        restingWindows = WindowKinds();
        rest = Rest::kKnown;
        break;
      case Rest::kKnown:
        jump = jump || WindowKinds() != restingWindows;
        break;
    }
    if (jump) {
      const auto jump = reply::MapMove(std::string(kMap) + ".gat", kStartX, kStartY);
      mode->DispatchPacket(jump.data(), jump.size());
    } else {
      world->CreatePlayer();
      world->LoadSceneObjects();
      mode->MakeGroundCursor();
      if (CView* view = mode->GetView()) {
        view->SetLookAt(world->GetPlayer()->m_pos);
        view->SetFollowPosition(world->GetPlayer()->m_pos);
      }
    }
    mode->ClearLoopingSounds();
    g_session.ResetCharacterState();
    g_session.ClearCharacterLists();
    g_session.InitWhenServerMove();
    g_guildInfo.Reset();
    conn->ClearQueues();  // the jump's ready and keep-alive requests
    // The sounds the input played stop; the files it loaded stay loaded, but a file found missing is looked
    // for again and reported anew.
    StopAllSounds();
    int16_t mixed[2 * 256];
    RenderSound(mixed, 256);
    CResMgr::GetInstance().ForgetReported();
    UseQuietBoxes();
  }

  // The windows of a stay at an input's end, once the world is emptied: those of an input whose packets
  // made none, played first (the stay's first end makes them).
  enum class Rest { kUnknown, kNext, kKnown } rest = Rest::kUnknown;
  std::multiset<std::pair<int, std::string>> restingWindows;
};

Stage* g_stage = nullptr;  // never torn down: the device and the globals outlive every input
int g_argc = 0;
char** g_argv = nullptr;

// The game mode of the stay, run by the mode manager as the program runs it: its Run is the fuzzer's, whose
// every input plays in it. The fuzzer ends the process when it is done: the stay then ends as the mode
// manager ends it, before the program's own objects go.
class FuzzGameMode : public CGameMode {
 public:
  void OnInit(const char* worldName) override {
    FuzzDataFolder::Inside inside(g_folder);
    CGameMode::OnInit(worldName);
  }
  int Run() override {
    {
      FuzzDataFolder::Inside inside(g_folder);
      if (!GetWorld() || !GetWorld()->GetAttr()) {
        std::fprintf(stderr, "the sample town did not load\n");
        std::abort();
      }
      g_stage->mode = this;
      g_stage->End();  // every input starts as the ones after it
      g_stage->Play(nullptr, 0);
    }
    std::atexit([] {
      if (CMode* mode = g_modeMgr.GetCurMode()) mode->OnExit();
      g_modeMgr.Reset();
      // The music a map change started streams on its own thread: it ends before the sound library goes.
      ShutdownSound();
    });
    return LLVMFuzzerRunDriver(&g_argc, &g_argv, [](const uint8_t* data, size_t size) {
      FuzzDataFolder::Inside inside(g_folder);
      g_stage->Play(data, size);
      return 0;
    });
  }
};

// The fuzzer's arguments, with its input schedule chosen unless the command line chooses one: the entropic
// schedule updates a record for every feature an input reaches, and with the tens of thousands this target's
// inputs reach it took half the time.
void ChooseSchedule(int argc, char** argv) {
  static std::vector<char*> args(argv, argv + argc);
  static char plain[] = "-entropic=0";
  bool chosen = false;
  for (int i = 1; i < argc; ++i) chosen = chosen || std::strncmp(argv[i], "-entropic=", 10) == 0;
  if (!chosen) args.insert(args.begin() + 1, plain);
  args.push_back(nullptr);
  g_argc = static_cast<int>(args.size()) - 1, g_argv = args.data();
}

}  // namespace

int main(int argc, char** argv) {
  fuzzgrowth::LowerServerCaps();
  WriteCorpusSeeds(argc, argv, [] {
    // Besides: the player's own death, which each service type tells in its own way.
    auto seeds = fuzzsettings::WithSampleSettings(Seeds);
    fuzzsettings::AddForEveryService(seeds, "seed-player-death", reply::ActorVanish(kPlayer, 1));
    return seeds;
  });
  g_folder.Init(&argc, &argv);
  ChooseSchedule(argc, argv);
  g_stage = new Stage;
  {
    FuzzDataFolder::Inside inside(g_folder);
    g_stage->Start();
  }
  g_modeMgr.SetModeFactory([](int) -> std::unique_ptr<CMode> { return std::make_unique<FuzzGameMode>(); });
  g_modeMgr.Run(1, (std::string(kMap) + ".rsw").c_str());
  return 0;
}
