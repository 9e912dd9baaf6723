// The test server's control channel: commands the smoke driver gives the running servers, one line each.
#include "ControlCommands.h"

#include "TestServer.h"
#include "ZoneCommands.h"
#include "ZoneCompanions.h"
#include "platform/Clock.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

namespace testserver {
namespace {

// Expectations wait this long by default for the client's request to arrive (generous: a loaded
// machine runs the sanitized client slowly).
constexpr int kDefaultWaitSeconds = 60;

bool ToInt(const std::string& word, int& out) {
  const char* first = word.data();
  const char* last = first + word.size();
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && end == last && first != last;
}

// The optional last argument: seconds to wait.
bool WaitSeconds(const std::vector<std::string>& args, size_t at, int& seconds) {
  seconds = kDefaultWaitSeconds;
  if (args.size() == at) return true;
  return args.size() == at + 1 && ToInt(args[at], seconds) && seconds > 0;
}

// Waits until the zone has an event of the kind past the cursor for which match holds; moves the cursor
// past it. Events of the kind that do not match are passed over (and named in the failure). A failed
// expectation consumes nothing: the next one still sees what this one passed over, so one missing request
// fails one check.
template <typename Match>
std::string Expect(Deployment& servers, ZoneEvent::Kind kind, size_t& cursor, int seconds, const char* what,
                   Match match) {
  const uint32_t start = plat::TimeMs();
  const size_t from = cursor;
  std::string passed;
  for (;;) {
    const std::vector<ZoneEvent> events = servers.zone.ZoneEvents();
    for (; cursor < events.size(); ++cursor) {
      const ZoneEvent& e = events[cursor];
      if (e.kind != kind) continue;
      if (match(e)) {
        ++cursor;
        return "expect " + std::string(what) + ": ok (" + e.Line() + ")";
      }
      passed += " [" + e.Line() + "]";
    }
    if (plat::TimeMs() - start >= static_cast<uint32_t>(seconds) * 1000u) {
      cursor = from;
      return "FAILED expect " + std::string(what) + ": none within " + std::to_string(seconds) + " s" +
             (passed.empty() ? "" : "; passed over:" + passed);
    }
    plat::SleepMs(20);
  }
}

std::string ExpectWalk(Deployment& servers, ControlState& state, const std::vector<std::string>& args) {
  int seconds = 0;
  if (!WaitSeconds(args, 0, seconds)) return {};
  return Expect(servers, ZoneEvent::Kind::Walk, state.walksChecked, seconds, "walk",
                [](const ZoneEvent& e) { return e.fromX != e.toX || e.fromY != e.toY; });
}

std::string ExpectAttack(Deployment& servers, ControlState& state, const std::vector<std::string>& args) {
  int target = 0, seconds = 0;
  if (args.empty() || !ToInt(args[0], target) || !WaitSeconds(args, 1, seconds)) return {};
  return Expect(servers, ZoneEvent::Kind::Attack, state.attacksChecked, seconds, "attack",
                [target](const ZoneEvent& e) { return e.target == static_cast<uint32_t>(target); });
}

std::string ExpectPickUp(Deployment& servers, ControlState& state, const std::vector<std::string>& args) {
  int object = 0, seconds = 0;
  if (args.empty() || !ToInt(args[0], object) || !WaitSeconds(args, 1, seconds)) return {};
  return Expect(
      servers, ZoneEvent::Kind::PickUp, state.pickUpsChecked, seconds, "pickup",
      [object](const ZoneEvent& e) { return e.granted && e.target == static_cast<uint32_t>(object); });
}

// A line of chat or a whisper the zone answered whose text holds the word.
std::string ExpectChat(Deployment& servers, ControlState& state, const std::vector<std::string>& args) {
  int seconds = 0;
  if (args.empty() || !WaitSeconds(args, 1, seconds)) return {};
  const std::string word = args[0];
  return Expect(servers, ZoneEvent::Kind::Chat, state.chatsChecked, seconds, "chat",
                [&word](const ZoneEvent& e) { return e.text.find(word) != std::string::npos; });
}

std::string ExpectWhisper(Deployment& servers, ControlState& state, const std::vector<std::string>& args) {
  int seconds = 0;
  if (args.empty() || !WaitSeconds(args, 1, seconds)) return {};
  const std::string word = args[0];
  return Expect(servers, ZoneEvent::Kind::Whisper, state.whispersChecked, seconds, "whisper",
                [&word](const ZoneEvent& e) { return e.granted && e.text.find(word) != std::string::npos; });
}

std::string Greet(Deployment& servers, ControlState&, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  servers.zone.StartGreeting();
  return "greeting started";
}

std::string ExpectItem(Deployment& servers, ControlState& state, const std::vector<std::string>& args) {
  static const char* const kRequests[] = {"use", "wear", "takeoff", "drop", "raise"};
  int target = 0, seconds = 0;
  if (args.size() < 2 ||
      std::find(std::begin(kRequests), std::end(kRequests), args[0]) == std::end(kRequests) ||
      !ToInt(args[1], target) || !WaitSeconds(args, 2, seconds))
    return {};
  const std::string what = "item " + args[0];
  return Expect(servers, ZoneEvent::Kind::Item, state.itemsChecked, seconds, what.c_str(),
                [&](const ZoneEvent& e) {
                  return e.granted && e.request == args[0] && e.target == static_cast<uint32_t>(target);
                });
}

std::string ExpectDeal(Deployment& servers, ControlState& state, const std::vector<std::string>& args) {
  static const char* const kRequests[] = {"buy", "sell", "store", "take", "close", "money"};
  int seconds = 0, amount = 0;
  if (args.empty() || std::find(std::begin(kRequests), std::end(kRequests), args[0]) == std::end(kRequests))
    return {};
  // The money offered to a trade names its amount.
  const bool money = args[0] == "money";
  if ((money && (args.size() < 2 || !ToInt(args[1], amount) || amount < 0)) ||
      !WaitSeconds(args, money ? 2 : 1, seconds))
    return {};
  const std::string what = "deal " + args[0] + (money ? " " + args[1] : "");
  return Expect(servers, ZoneEvent::Kind::Deal, state.dealsChecked, seconds, what.c_str(),
                [&](const ZoneEvent& e) {
                  return e.request == args[0] && (!money || e.target == static_cast<uint32_t>(amount));
                });
}

// A party, guild or friend request of the player that the zone met, by its word ("party-join",
// "friend-accept", "guild-page 1", ...).
std::string ExpectSocial(Deployment& servers, ControlState& state, const std::vector<std::string>& args) {
  int seconds = 0;
  if (args.empty()) return {};
  std::string word = args[0];
  size_t next = 1;
  // A word with a number ("guild-page 1", "guild-member 2000101") takes the number too.
  if (args.size() >= 2 && (word == "guild-page" || word == "guild-member")) word += " " + args[next++];
  if (!WaitSeconds(args, next, seconds)) return {};
  const std::string what = "social " + word;
  return Expect(servers, ZoneEvent::Kind::Social, state.socialChecked, seconds, what.c_str(),
                [&](const ZoneEvent& e) { return e.request == word; });
}

// A mail, auction or item-service request the zone answered, by its word ("mail-list", "auction-search").
std::string ExpectMail(Deployment& servers, ControlState& state, const std::vector<std::string>& args) {
  int seconds = 0;
  if (args.empty() || !WaitSeconds(args, 1, seconds)) return {};
  const std::string what = "request " + args[0];
  return Expect(servers, ZoneEvent::Kind::Deal, state.dealsChecked, seconds, what.c_str(),
                [&](const ZoneEvent& e) { return e.request == args[0]; });
}

// The zone opens the mailbox (the client asks for its list) and a new mail arrives.
std::string Mail(Deployment& servers, ControlState&, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  servers.zone.Script(reply::WindowOrder(0x0260, 0));
  servers.zone.Script(reply::MailArrived(502, "A gift for you", "Town Swordsman"));
  return "mailbox opened, new mail";
}

// The zone opens the auction window (the client searches at once and is answered with the sample auctions).
std::string Auction(Deployment& servers, ControlState&, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  servers.zone.Script(reply::WindowOrder(0x025f, 0));
  return "auction opened";
}

// The smith offers the sample sword (inventory index 102) for refining.
std::string Refine(Deployment& servers, ControlState&, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  servers.zone.Script(reply::ServiceItemList(0x0221, {{102, 1101}}));
  return "refine list sent";
}

// Every packet of the mail, auction, item-service, notice, billing, map-property, battlefield and memorial
// dungeon families once; the mail and auction windows are opened and closed again by the zone's orders.
std::string PlayMail(Deployment& servers, ControlState&, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  const auto packets = ZoneMailbox::AllPackets(kSampleAccountId, plat::TimeMs());
  for (const auto& p : packets) servers.zone.Script(p);
  return "mail and notices: " + std::to_string(packets.size()) + " packets";
}

std::string LevelUp(Deployment& servers, ControlState&, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  servers.zone.LevelUp();
  return "level up sent";
}

std::string PlayItems(Deployment& servers, ControlState&, const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "value" && args[0] != "color")) return {};
  servers.zone.PlayItemPackets(args[0] == "value" ? ListLayout::Value : ListLayout::Color);
  return "item packets sent in the " + args[0] + " layout";
}

std::string ExpectSkill(Deployment& servers, ControlState& state, const std::vector<std::string>& args) {
  int skill = 0, seconds = 0;
  if (args.empty() || !ToInt(args[0], skill) || !WaitSeconds(args, 1, seconds)) return {};
  return Expect(servers, ZoneEvent::Kind::Skill, state.skillsChecked, seconds, "skill",
                [skill](const ZoneEvent& e) { return e.granted && e.skill == skill; });
}

std::string PlaceItem(Deployment& servers, ControlState&, const std::vector<std::string>& args) {
  int object = 0, item = 0, dx = 0, dy = 0;
  if (args.size() != 4 || !ToInt(args[0], object) || object <= 0 || !ToInt(args[1], item) || item <= 0 ||
      item > 0xFFFF || !ToInt(args[2], dx) || !ToInt(args[3], dy))
    return {};
  const auto [px, py] = servers.zone.ZonePlayerCell();
  ZoneGroundItem ground;
  ground.objectId = static_cast<uint32_t>(object);
  ground.itemId = static_cast<uint16_t>(item);
  ground.x = px + dx, ground.y = py + dy;
  servers.zone.PlaceGroundItem(ground);
  return "item " + std::to_string(object) + " placed at " + std::to_string(ground.x) + "," +
         std::to_string(ground.y);
}

std::string Play(Deployment& servers, ControlState&, const std::vector<std::string>& args) {
  if (args.empty()) return {};
  std::string error;
  size_t packets = 0;
  if (!servers.zone.PlayDeal(args, &error, &packets)) return "FAILED play " + args[0] + ": " + error;
  return "played " + args[0] + ": " + std::to_string(packets) + (packets == 1 ? " packet" : " packets");
}

// A companion request the zone took: "hatch", "pet-feed", "homun-feed", "pet-command", "homun-command",
// "merc-command", "pet-rename" or "homun-rename".
std::string ExpectCompanion(Deployment& servers, ControlState& state, const std::vector<std::string>& args) {
  int seconds = 0;
  if (args.empty() || !WaitSeconds(args, 1, seconds)) return {};
  const std::string what = "companion " + args[0];
  return Expect(servers, ZoneEvent::Kind::Companion, state.companionsChecked, seconds, what.c_str(),
                [&](const ZoneEvent& e) { return e.request == args[0]; });
}

// The zone's packets of the companion, quest and server-window families: "pet-egg" offers the sample egg,
// "quests" sends the sample quest log, "monster-info" the sample monster's report, "capture" starts a
// monster capture (the next monster clicked), "all" plays one packet of every id.
std::string Companions(Deployment& servers, ControlState&, const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "pet-egg" && args[0] != "quests" && args[0] != "monster-info" &&
                           args[0] != "all" && args[0] != "capture"))
    return {};
  const auto packets = args[0] == "all"            ? CompanionSamples()
                       : args[0] == "quests"       ? SampleQuestLog()
                       : args[0] == "monster-info" ? MonsterReport()
                       : args[0] == "capture"      ? CaptureOffer()
                                                   : PetEggOffer();
  for (const auto& p : packets) servers.zone.Script(p);
  return "companions " + args[0] + ": " + std::to_string(packets.size()) + " packets";
}

std::string ResetZone(Deployment& servers, ControlState&, const std::vector<std::string>& args) {
  if (!args.empty()) return {};
  servers.zone.ResetAtNextRequest();
  return "the zone resets its connection at the client's next chat line";
}

// The zone dropped its client at an armed reset (one more time than the last check saw).
std::string ExpectReset(Deployment& servers, ControlState& state, const std::vector<std::string>& args) {
  int seconds = 0;
  if (!WaitSeconds(args, 0, seconds)) return {};
  const uint32_t start = plat::TimeMs();
  while (servers.zone.ResetsDone() <= state.resetsChecked) {
    if (plat::TimeMs() - start >= static_cast<uint32_t>(seconds) * 1000u)
      return "FAILED expect reset: none within " + std::to_string(seconds) + " s";
    plat::SleepMs(20);
  }
  ++state.resetsChecked;
  return "expect reset: ok";
}

std::string Sync(Deployment&, ControlState&, const std::vector<std::string>& args) {
  return args.empty() ? "sync" : "";
}

// A zone command as a control command: the row of the zone's table runs on the deployment's zone server.
template <size_t Row>
std::string ZoneRow(Deployment& servers, ControlState&, const std::vector<std::string>& args) {
  return RunZoneCommandAt(Row, servers.zone, args);
}

template <size_t... Rows>
void AddZoneRows(std::vector<ControlCommand>& commands, std::index_sequence<Rows...>) {
  (commands.push_back({ZoneCommands()[Rows].name, ZoneCommands()[Rows].usage, ZoneRow<Rows>}), ...);
}

}  // namespace

const std::vector<ControlCommand>& ControlCommands() {
  static const std::vector<ControlCommand> commands = [] {
    std::vector<ControlCommand> rows = {
        // The next walk the zone answered moved the character (old cell != new cell).
        {"expect-walk", "[SECONDS]", ExpectWalk},
        // The zone answered an attack on the actor.
        {"expect-attack", "ACTOR [SECONDS]", ExpectAttack},
        // The zone gave the item lying at the object id to a pick-up.
        {"expect-pickup", "OBJECT [SECONDS]", ExpectPickUp},
        // The zone echoed a public chat line whose text holds the word.
        {"expect-chat", "WORD [SECONDS]", ExpectChat},
        // The zone delivered a whisper (to a townsperson) whose partner or text holds the word.
        {"expect-whisper", "WORD [SECONDS]", ExpectWhisper},
        // The town's second player greets again: a public line, a broadcast, a whisper and an emotion.
        {"greet", "", Greet},
        // The zone granted the item request (use, wear, takeoff, drop of the inventory INDEX; raise of the
        // status variable).
        {"expect-item", "use|wear|takeoff|drop|raise INDEX [SECONDS]", ExpectItem},
        // The zone took the shop or storage request (a purchase, a sale, an item stored or taken out, the
        // storage closed).
        {"expect-deal", "buy|sell|store|take|close|money AMOUNT [SECONDS]", ExpectDeal},
        // The character gains a base and a job level (with status and skill points).
        {"levelup", "", LevelUp},
        // A party, guild or friend request of the player, answered by the zone.
        {"expect-social", "WORD [SECONDS]", ExpectSocial},
        // Every status, inventory and later item-list packet once, the later lists in the layout.
        {"play-items", "value|color", PlayItems},
        // The zone answered a use of the skill (known to the sample character).
        {"expect-skill", "SKILL [SECONDS]", ExpectSkill},
        // An item (OBJECT id, ITEM id) lies on the cell DX, DY from the character's cell on the zone side.
        {"item", "OBJECT ITEM DX DY", PlaceItem},
        // The zone sends one packet of the NPC, shop, trade, storage, cart, vending or chat-room families by
        // its word and values, or a small scene of them ("trade-offer"); tools/testserver/ZoneDealer.cpp.
        {"play", "WORD [VALUES...]", Play},
        // The zone answered a mail, auction or item-service request (tools/testserver/ZoneMail.cpp).
        {"expect-mail", "WORD [SECONDS]", ExpectMail},
        // The zone opens the mailbox with its two sample mails and a new mail arrives.
        {"mail", "", Mail},
        // The zone opens the auction window.
        {"auction", "", Auction},
        // The smith offers the sample sword for refining.
        {"refine", "", Refine},
        // Every packet of the mail, auction, item-service, notice and map-property families once.
        {"play-mail", "", PlayMail},
        // The zone took a companion request (tools/testserver/ZoneCompanions.cpp).
        {"expect-companion", "REQUEST [SECONDS]", ExpectCompanion},
        // The companion, quest and server-window packets: the egg list, a capture, or one packet of every id.
        {"companions", "pet-egg|quests|monster-info|capture|all", Companions},
        // The zone drops the client with a reset, without a packet, when the client next sends a chat line.
        {"reset-zone", "", ResetZone},
        // The zone dropped its client at the armed reset.
        {"expect-reset", "[SECONDS]", ExpectReset},
        // Answers "sync" once every command before it is done (the driver's last line).
        {"sync", "", Sync},
    };
    // Then the zone server's packet commands (ZoneCommands.cpp).
    AddZoneRows(rows, std::make_index_sequence<kZoneCommandCount>());
    return rows;
  }();
  return commands;
}

std::string RunControlLine(Deployment& servers, ControlState& state, const std::string& line) {
  std::string name;
  std::vector<std::string> args;
  SplitCommandLine(line, name, args);
  for (const ControlCommand& c : ControlCommands()) {
    if (name != c.name) continue;
    std::string result = c.run(servers, state, args);
    if (result.empty()) return "FAILED bad arguments: " + line + " (usage: " + c.name + " " + c.usage + ")";
    return result;
  }
  return "FAILED unknown command: " + line;
}

namespace {

// Expectations, and the sync that answers once they are done, wait for what the client does; every other
// command acts at once.
bool WaitsForTheClient(const std::string& line) {
  std::string name;
  std::vector<std::string> args;
  SplitCommandLine(line, name, args);
  return name.rfind("expect-", 0) == 0 || name == "sync";
}

}  // namespace

void ServeControlLines(Deployment& servers, std::istream& in,
                       const std::function<void(const std::string&)>& out) {
  std::mutex outLock;
  auto print = [&](const std::string& text) {
    std::lock_guard<std::mutex> hold(outLock);
    out(text);
  };
  // The driver hands a command over and lets the client go on at once. An expectation may wait a while for
  // the client's request, so the waiting lines run in their order on a thread of their own: a command that
  // prepares the client's next step (a reset armed for its next chat line, a window or an item sent) acts
  // when it is read, not after an earlier expectation has found what it waits for, when the client has
  // already taken that step.
  std::mutex queueLock;
  std::condition_variable queued;
  std::deque<std::string> waiting;
  bool ended = false;
  ControlState state;
  std::thread expectations([&] {
    for (;;) {
      std::string line;
      {
        std::unique_lock<std::mutex> hold(queueLock);
        queued.wait(hold, [&] { return ended || !waiting.empty(); });
        if (waiting.empty()) return;
        line = std::move(waiting.front());
        waiting.pop_front();
      }
      print(RunControlLine(servers, state, line));
    }
  });
  ControlState unused;  // the commands that act at once keep nothing between lines
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    print("control> " + line);
    if (!WaitsForTheClient(line)) {
      print(RunControlLine(servers, unused, line));
      continue;
    }
    std::lock_guard<std::mutex> hold(queueLock);
    waiting.push_back(line);
    queued.notify_one();
  }
  {
    std::lock_guard<std::mutex> hold(queueLock);
    ended = true;
    queued.notify_one();
  }
  expectations.join();
}

void ServeControl(Deployment& servers, const std::string& path) {
  std::ifstream in(path);
  if (!in.is_open()) {
    std::printf("testserver: FAILED cannot open the control channel %s\n", path.c_str());
    std::fflush(stdout);
    return;
  }
  ServeControlLines(servers, in, [](const std::string& text) {
    std::printf("testserver: %s\n", text.c_str());
    std::fflush(stdout);
  });
}

}  // namespace testserver
