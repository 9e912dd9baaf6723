// The zone server's scripted commands: each plays packets of the zone's loop, entries, actor changes,
// actions and notices to the client, around the sample character.
#include "ZoneCommands.h"

#include "TestServer.h"
#include "ZoneGround.h"
#include "ZoneNames.h"
#include "ZonePackets.h"
#include "ZoneScene.h"
#include "ZoneSkills.h"
#include "ZoneSocial.h"
#include "platform/Assert.h"
#include "platform/Clock.h"

#include <charconv>
#include <sstream>

namespace testserver {

namespace {

using Packets = std::vector<std::vector<uint8_t>>;

// The entry layouts the "entries" command plays, one actor each.
constexpr uint16_t kEntryLayouts[] = {0x0078, 0x0079, 0x007c, 0x007b, 0x01d8, 0x01d9, 0x01da,
                                      0x022a, 0x022b, 0x022c, 0x02ee, 0x02ed, 0x02ec};
constexpr size_t kEntryCount = std::size(kEntryLayouts);
constexpr uint32_t Aid(size_t k) { return kCommandActorBase + static_cast<uint32_t>(k); }

bool ToInt(const std::string& word, int& out) {
  const char* first = word.data();
  const char* last = first + word.size();
  auto [end, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && end == last && first != last;
}

void Play(TestServer& zone, const Packets& packets) {
  for (const auto& p : packets) zone.Script(p);
}

std::string Visitor(TestServer& zone, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  zone.StartVisitor();
  return "the visitor walks through the town";
}

std::string Disconnect(TestServer& zone, const std::vector<std::string>& args) {
  int code = 0;
  if (args.size() != 1 || !ToInt(args[0], code) || code < 0 || code > 255) return {};
  zone.Script(reply::DisconnectNotice(static_cast<uint8_t>(code)));
  return "forced disconnect " + args[0];
}

// An actor of the entry layout k near the character: monsters in the first layouts, player characters in
// the later ones (whose records only player characters take).
ZoneActor EntryActor(size_t k, int px, int py) {
  const uint16_t id = kEntryLayouts[k];
  const bool first = id == 0x0078 || id == 0x0079 || id == 0x007c || id == 0x007b;
  ZoneActor a;
  a.aid = Aid(k);
  a.job = static_cast<uint16_t>(first ? 1002 : k % 2);
  a.sex = static_cast<uint8_t>(k % 2);
  a.head = static_cast<int16_t>(k % 2 ? 5 : 8);
  a.hairColor = static_cast<int16_t>(k % 4);
  a.weapon = first ? 0 : 2;
  a.objectType = first ? 5 : 0;
  a.level = static_cast<int16_t>(10 + k);
  a.x = px - 6 + static_cast<int>(k), a.y = py + 4 + static_cast<int>(k % 3);
  return a;
}

std::string Entries(TestServer& zone, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  const auto [px, py] = zone.ZonePlayerCell();
  for (const auto& packet : EntriesAround(px, py, plat::TimeMs())) zone.Script(packet);
  for (size_t k = 0; k < kEntryCount; ++k) zone.Names().SetActor(Aid(k), {"Entry " + std::to_string(k)});
  return "13 actors entered in every layout";
}

std::string Changes(TestServer& zone, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  const auto [px, py] = zone.ZonePlayerCell();
  const ZoneActor pc = EntryActor(4, px, py);
  Play(zone, {reply::ActorDirection(pc.aid, 1, 4), reply::ActorSlide(Aid(5), px + 2, py + 6),
              reply::ActorLookChange(pc.aid, 1, 6), reply::ActorLookChange2(Aid(7), 2, 0x00010002),
              reply::ActorLookChange(Aid(8), 6, 3), reply::ActorLookChange2(Aid(9), 7, 2),
              reply::ActorName(Aid(0), "Blob"),
              reply::ActorNameFull(pc.aid, {"Stranger", "Crew", "Guild", "Chief"}),
              reply::CharName(150009, "Friend"), reply::ResolvedName(pc.aid, "stranger"),
              reply::ActorVanish(Aid(10), 0), reply::ActorVanish(Aid(1), 1), reply::ActorVanish(Aid(11), 2),
              reply::ActorVanish(Aid(12), 3)});
  return "actors turned, slid, changed their looks, got names and vanished";
}

std::string Actions(TestServer& zone, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  const auto [px, py] = zone.ZonePlayerCell();
  const uint32_t now = plat::TimeMs();
  Play(zone,
       {reply::ActorAction(Aid(4), Aid(0), now, 400, 300, 25, 1, 0),
        reply::ActorActionWide(Aid(5), Aid(0), now + 200, 0, 0, 120000, 2, 8),
        reply::ActorActionFixed(Aid(6), Aid(2), now + 400, 0, 0, 15, 1, 0),
        reply::ActorAction(Aid(7), 0, now, 0, 0, 0, 0, 2),
        reply::ActorAction(Aid(7), 0, now + 800, 0, 0, 0, 0, 3),
        reply::AttackFailureForDistance(Aid(0), px - 6, py + 4, px, py, 1), reply::AttackRange(1),
        reply::ActionFailure(0), reply::ActionFailure(1), reply::ActionFailure(2), reply::ActionFailure(3),
        reply::Resurrection(Aid(1)), reply::ActorSetCell(Aid(8), px + 3, py + 3),
        reply::ActorPairLock(Aid(8), Aid(9), 1), reply::ActorPairLock(Aid(8), Aid(9), 0)});
  return "actors attacked, sat, stood, were placed and locked; actions failed";
}

std::string Notices(TestServer& zone, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  Play(zone, {reply::UserCount(42), reply::DisconnectCharacterAck(0), reply::DisconnectCharacterAck(1),
              reply::SkillNotice(21), reply::AdoptionNotice(1), reply::Ignored01cc()});
  return "player count, answers and notices";
}

std::string NoEncryption(TestServer& zone, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  zone.Script(reply::NoEncryption());
  return "encryption notice";
}

std::string Clock(TestServer& zone, const std::vector<std::string>& args) {
  int mode = 0, value = 0;
  if (args.size() != 2 || !ToInt(args[0], mode) || mode < 0 || mode > 255 || !ToInt(args[1], value) ||
      value < 0)
    return {};
  zone.Script(reply::Clock(static_cast<uint8_t>(mode), static_cast<uint32_t>(value)));
  return "clock " + args[0] + " " + args[1];
}

std::string Loop(TestServer& zone, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  const auto [px, py] = zone.ZonePlayerCell();
  Packets packets;
  for (uint16_t id : {0x0075, 0x0076, 0x0077, 0x007a, 0x0083, 0x0084, 0x0187})
    packets.push_back(reply::Skipped(id));
  packets.push_back(reply::WarpLockRelease());
  packets.push_back(reply::ActorMove(Aid(6), plat::TimeMs(), px, py + 4, px - 3, py + 8));
  Play(zone, packets);
  return "skipped packets, the warp lock's release and a walk";
}

std::string Tick(TestServer& zone, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  zone.Script(reply::ServerTick(plat::TimeMs()));
  return "server tick";
}

std::string Reenter(TestServer& zone, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  const auto [px, py] = zone.ZonePlayerCell();
  zone.Script(reply::ZoneAccepted2(plat::TimeMs(), px, py, 0, 1));
  return "entry accepted again";
}

bool MapArgs(const std::vector<std::string>& args, int& x, int& y) {
  return args.size() == 3 && !args[0].empty() && args[0].size() <= 12 && ToInt(args[1], x) &&
         ToInt(args[2], y);
}

std::string MapMove(TestServer& zone, const std::vector<std::string>& args) {
  int x = 0, y = 0;
  if (!MapArgs(args, x, y)) return {};
  zone.MoveCharacter(args[0] + ".gat", x, y);
  return "map move to " + args[0];
}

std::string ServerMove(TestServer& zone, const std::vector<std::string>& args) {
  int x = 0, y = 0;
  if (!MapArgs(args, x, y)) return {};
  static const uint8_t kLoopback[4] = {127, 0, 0, 1};
  zone.MoveCharacterToServer(args[0] + ".gat", x, y, kLoopback, zone.Port());
  return "server move to " + args[0];
}

std::string Restart(TestServer& zone, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  zone.Script(reply::Code8(0x00b3, 1));
  return "back to character selection";
}

std::string Skills(TestServer& zone, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  const auto [px, py] = zone.ZonePlayerCell();
  const Packets packets =
      ZoneSkillBook::AllPackets(kSampleAccountId, kResidentMonster, px, py, plat::TimeMs());
  Play(zone, packets);
  return "skills: " + std::to_string(packets.size()) + " packets";
}

std::string Social(TestServer& zone, const std::vector<std::string>& args) {
  if (args.size() != 1) return {};
  const Packets packets =
      ZoneSocialDesk::Command(args[0], kSampleAccountId, zone.Names().Actor(kSampleAccountId).name);
  if (packets.empty()) return {};
  Play(zone, packets);
  return "social " + args[0] + ": " + std::to_string(packets.size()) + " packets";
}

// PvP on the character's map, as a server turns it on: the ranking PvP map kind, then the character's rank.
std::string Pvp(TestServer& zone, const std::vector<std::string>& args) {
  int rank = 1, players = 3;
  if (args.size() > 2 || (!args.empty() && (!ToInt(args[0], rank) || rank < 1)) ||
      (args.size() == 2 && (!ToInt(args[1], players) || players < 1)))
    return {};
  zone.Script(reply::MapKind(0x0199, 1));
  zone.Script(reply::PvpRank(kSampleAccountId, static_cast<uint32_t>(rank), static_cast<uint32_t>(players)));
  return "pvp on: rank " + std::to_string(rank) + " of " + std::to_string(players);
}

// The effect notice on the character for each id of a range, one after another, each shown a while before
// the next (the control channel waits meanwhile).
std::string Effects(TestServer& zone, const std::vector<std::string>& args) {
  constexpr int kMaxEffectId = 60000, kMaxCount = 1000, kMaxPauseMs = 5000, kDefaultPauseMs = 400;
  int first = 0, last = 0, pause = kDefaultPauseMs;
  if (args.size() < 2 || args.size() > 3 || !ToInt(args[0], first) || !ToInt(args[1], last) || first < 0 ||
      last < first || last > kMaxEffectId || last - first >= kMaxCount)
    return {};
  if (args.size() == 3 && (!ToInt(args[2], pause) || pause < 0 || pause > kMaxPauseMs)) return {};
  for (int id = first; id <= last; ++id) {
    zone.Script(reply::ActorEffect(kSampleAccountId, id));
    plat::SleepMs(static_cast<uint32_t>(pause));
  }
  return "effects " + args[0] + " to " + args[1] + ": " + std::to_string(last - first + 1) +
         " notices on the character";
}

}  // namespace

std::vector<std::vector<uint8_t>> EntriesAround(int px, int py, uint32_t time) {
  Packets packets;
  for (size_t k = 0; k < kEntryCount; ++k) {
    const ZoneActor a = EntryActor(k, px, py);
    packets.push_back(reply::ActorEntry(kEntryLayouts[k], a, time, a.x, a.y + 3));
  }
  return packets;
}

const std::vector<ZoneCommand>& ZoneCommands() {
  static const std::vector<ZoneCommand> commands = {
      // A second player walks through the town, sits and stands, fights the resident monster.
      {"visitor", "", Visitor},
      // The zone server disconnects the client with a reason code.
      {"disconnect", "CODE", Disconnect},
      // Actors enter beside the character in every entry layout.
      {"entries", "", Entries},
      // The entries' actors turn, slide, change looks, get names and vanish with each reason.
      {"changes", "", Changes},
      // The entries' actors act; the character's attack and actions fail.
      {"actions", "", Actions},
      // The player count, the character-disconnect answers and coded notices.
      {"notices", "", Notices},
      // The notice that the server does not encrypt (a system box).
      {"noencryption", "", NoEncryption},
      // The on-screen clock in a mode with a value.
      {"clock", "MODE VALUE", Clock},
      // Packets the client's loop consumes, the warp lock's release and an actor's walk.
      {"loop", "", Loop},
      // A server tick.
      {"tick", "", Tick},
      // The entry accepted again (the map starts anew).
      {"reenter", "", Reenter},
      // The character moves to a map (name without extension) at a cell on this server...
      {"mapmove", "MAP X Y", MapMove},
      // ...or on another zone server (this one again, at its own port).
      {"servermove", "MAP X Y", ServerMove},
      // Back to character selection.
      {"restart", "", Restart},
      // Every skill, skill-use, status-change and actor-effect packet once, around the character with the
      // town's monster as the other actor.
      {"skills", "", Skills},
      // The second player's party, guild and friend dealings: "party-invite", "guild-invite", "ally-request",
      // "friend-request" (each opens its request box), "party-moves" (the member walks, is hurt and talks),
      // "social" (every other party, guild, friend, PvP and ranking packet once).
      {"social", "party-invite|guild-invite|ally-request|friend-request|party-moves|social", Social},
      // The effect notice on the character for each effect id from FIRST to LAST, PAUSE_MS (400) apart.
      {"effects", "FIRST LAST [PAUSE_MS]", Effects},
      // PvP turned on on the character's map, with the character's rank (1) of the players (3): first place
      // brings the time attack's banner and clock.
      {"pvp", "[RANK [PLAYERS]]", Pvp},
  };
  QEL_ASSERT(commands.size() == kZoneCommandCount, "kZoneCommandCount counts the rows of the table");
  return commands;
}

void SplitCommandLine(const std::string& line, std::string& name, std::vector<std::string>& args) {
  std::istringstream in(line);
  name.clear();
  in >> name;
  args.clear();
  for (std::string word; in >> word;) args.push_back(word);
}

std::string RunZoneCommandAt(size_t row, TestServer& zone, const std::vector<std::string>& args) {
  return row < ZoneCommands().size() ? ZoneCommands()[row].run(zone, args) : std::string();
}

std::string RunZoneCommand(TestServer& zone, const std::string& line) {
  std::string name;
  std::vector<std::string> args;
  SplitCommandLine(line, name, args);
  for (const ZoneCommand& c : ZoneCommands()) {
    if (name != c.name) continue;
    std::string result = c.run(zone, args);
    if (result.empty()) return "FAILED bad arguments: " + line + " (usage: " + c.name + " " + c.usage + ")";
    return result;
  }
  return "FAILED unknown command: " + line;
}

}  // namespace testserver
