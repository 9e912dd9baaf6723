// What the fuzz targets that play zone packets share: the handled ids, the seeds made of the test server's
// writers' packets, and the repair that turns any input into a stream of packets the loop cuts as meant.
#pragma once

#include "TestServer.h"
#include "ZoneCompanions.h"
#include "ZoneDealer.h"
#include "ZoneGround.h"
#include "ZoneItems.h"
#include "ZoneMail.h"
#include "ZonePackets.h"
#include "ZoneResidents.h"
#include "ZoneScene.h"
#include "ZoneSkills.h"
#include "ZoneSocial.h"
#include "ZoneVisitor.h"
#include "game/GameMode.h"
#include "net/Connection.h"
#include "net/PacketLength.h"
#include "platform/LittleEndian.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fuzzzone {

namespace reply = testserver::reply;

constexpr uint32_t kPlayer = 2000500;  // the local player's account id
constexpr int kCellX = 40, kCellY = 40;
constexpr uint32_t kUnit = 7001;  // a skill unit the set-up leaves standing

inline void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& packet) {
  out.insert(out.end(), packet.begin(), packet.end());
}

// Every id the game mode's dispatch table hands to a handler, in table order.
inline const std::vector<uint16_t>& HandledIds() {
  static const std::vector<uint16_t> ids = [] {
    std::vector<uint16_t> out;
#define FUZZ_HANDLED(n, h, l) out.push_back(PACKET_##n);
#define FUZZ_OTHER(n)
    QEL_ZONE_PACKETS(FUZZ_HANDLED, FUZZ_HANDLED, FUZZ_OTHER, FUZZ_OTHER)
#undef FUZZ_HANDLED
#undef FUZZ_OTHER
    return out;
  }();
  return ids;
}

// The test server writers' well-formed packets: every entry layout, action, notice, skill, item, status,
// companion, party, guild, friend and mail packet they write, and the ones that end the stay. Seeds are cut
// from these by id.
inline std::vector<uint8_t> WriterPackets() {
  std::vector<uint8_t> s;
  const uint8_t ip[4] = {127, 0, 0, 1};
  Append(s, reply::ServerTick(2000));
  Append(s, reply::MapKind(0x0199, 3));
  Append(s, reply::MapKind(0x01d6, 19));
  Append(s, testserver::Wire().U16(0x02de).U16(3).U16(12).Bytes());
  Append(s, reply::HomunInfo("Bup", 120, 150, 1, 600));
  Append(s, reply::ActorName(testserver::kSceneMonsterA, "Alice"));
  Append(s, reply::ActorNameFull(testserver::kSceneSwordsman, {"Alice", "Crew", "Guild", "Chief"}));
  Append(s, reply::CharName(150001, "Bob"));
  Append(s, reply::MarkedId(testserver::kSceneNovice, 1));
  Append(s, reply::ActorMove(testserver::kSceneMonsterA, 1300, kCellX + 3, kCellY, kCellX + 1, kCellY));
  Append(s, reply::ActorAction(testserver::kSceneMonsterA, testserver::kSceneMonsterB, 1600, 400, 300, 25, 1,
                               0));
  Append(s, reply::ActorSlide(testserver::kSceneSwordsman, kCellX, kCellY + 1));
  Append(s, reply::ActorLookChange(testserver::kSceneNovice, 1, 3));
  Append(s, reply::ChangeOption(testserver::kSceneSwordsman, 0, 0, 0x20));
  Append(s, reply::ActorChat(testserver::kSceneWalker, "hello"));
  Append(s, reply::OwnChat("me : hi"));
  Append(s, reply::ChatroomEntry(testserver::kSceneSwordsman, 9, 20, 1, 1, "room"));
  Append(s, reply::ChatroomDestroy(9));
  Append(s, reply::VendingSignShow(testserver::kSceneNovice, "shop"));
  Append(s, reply::VendingSignHide(testserver::kSceneNovice));
  Append(s, reply::ProgressBar(3));
  Append(s, reply::ProgressCancel());
  for (const auto& step : testserver::GroundScene(kCellX, kCellY))
    for (const auto& packet : step) Append(s, packet);
  // Every entry layout, for a newcomer and for a known actor; turns, looks, names, actions and notices.
  testserver::ZoneActor pc;
  pc.aid = testserver::kSceneNovice + 50;
  pc.job = 4002;
  pc.x = kCellX + 2, pc.y = kCellY + 2;
  pc.stateFlags = 0xffff;
  pc.guildId = 9;
  for (uint16_t id : {0x0078, 0x0079, 0x007c, 0x01d8, 0x01d9, 0x022a, 0x022b, 0x02ee, 0x02ed, 0x007b, 0x01da,
                      0x022c, 0x02ec}) {
    Append(s, reply::ActorEntry(id, pc, 1500, kCellX + 5, kCellY + 2));
    ++pc.aid;
    Append(s, reply::ActorEntry(id, pc, 1500, kCellX - 5, kCellY));
  }
  Append(s, reply::ActorDirection(testserver::kSceneSwordsman, 1, 3));
  Append(s, reply::ActorLookChange2(testserver::kSceneSwordsman, 2, 0x00010002));
  Append(s, reply::ActorLookChange2(kPlayer, 0, 4005));
  Append(s, reply::ResolvedName(2000001, "carol"));
  Append(s, reply::ActorActionWide(testserver::kSceneMonsterA, kPlayer, 1700, 0, 0, 70000, 3, 8, 5));
  Append(s, reply::ActorActionFixed(testserver::kSceneSwordsman, testserver::kSceneMonsterA, 1800, 1, 2, 30,
                                    2, 0));
  Append(s,
         reply::AttackFailureForDistance(testserver::kSceneMonsterA, kCellX + 3, kCellY, kCellX, kCellY, 2));
  Append(s, reply::ActionFailure(3));
  Append(s, reply::ActorPairLock(testserver::kSceneSwordsman, kPlayer, 1));
  Append(s, reply::ActorPairLock(testserver::kSceneSwordsman, kPlayer, 0));
  Append(s, reply::ActorSetCell(testserver::kSceneNovice, kCellX + 1, kCellY + 1));
  // Every skill, skill-use, status-change and actor-effect packet, with a skill list longer than its entries.
  for (const auto& packet :
       testserver::ZoneSkillBook::AllPackets(kPlayer, testserver::kSceneMonsterA, kCellX, kCellY, 1900))
    Append(s, packet);
  Append(s, reply::SkillList(0x010f, testserver::SampleSkills(), 11));
  Append(s, testserver::SampleShortcuts());
  Append(s, reply::UserCount(4321));
  Append(s, reply::SkillNotice(21));
  Append(s, reply::AdoptionNotice(1));
  Append(s, reply::Clock(1, 30));
  Append(s, reply::WarpLockRelease());
  // The character's items and numbers in every list layout, every item and status packet in both later
  // layouts, and a level gained.
  testserver::ZoneInventory inventory;
  for (int layout = 0; layout < 3; ++layout)
    for (const auto& packet : inventory.EntryPackets(layout)) Append(s, packet);
  for (auto layout : {testserver::ListLayout::Value, testserver::ListLayout::Color})
    for (const auto& packet : inventory.AllPackets(layout, kPlayer)) Append(s, packet);
  for (const auto& packet : inventory.LevelUp()) Append(s, packet);
  // The quest log, the companions, their feeding and talk, and the windows the server opens; the party,
  // the guild, the friends and the rankings; the mail and the auctions.
  for (const auto& packet : testserver::CompanionSamples()) Append(s, packet);
  // Titles for three positions, more than the titles' list holds under the fuzz targets' lowered caps.
  Append(s, reply::GuildPositionTitles(
                {{0, 0x11, 0, 10, "Keeper"}, {1, 0x01, 1, 5, "Lamplighter"}, {2, 0, 2, 0, "Wick"}}));
  for (const auto& packet : testserver::SampleSocialPackets(kPlayer, "Hero")) Append(s, packet);
  for (const auto& packet : testserver::ZoneMailbox::AllPackets(kPlayer, 2100)) Append(s, packet);
  Append(s, reply::ActorVanish(testserver::kSceneMonsterB, 1));
  Append(s, reply::ActorVanish(testserver::kSceneWalker, 0));
  Append(s, reply::ActorVanish(testserver::kSceneMonsterA, 3));
  Append(s, reply::ActorVanish(kPlayer, 1));
  Append(s, reply::MapMove("sample_port.gat", 5, 6));
  Append(s, reply::MapMove("sample_cave.gat", 7, 8));
  Append(s, reply::Code8(0x00b3, 0));
  Append(s, reply::Code16(0x018b, 1));
  Append(s, reply::ServerMove("sample_mill.gat", 1, 2, ip, 1));
  Append(s, reply::DisconnectNotice(2));
  return s;
}

// The ids the synthetic packets' id fields name in turn: actors of the set-up, the player and the skill unit.
constexpr uint32_t kTargets[] = {testserver::kSceneMonsterA, testserver::kSceneSwordsman, kPlayer,
                                 testserver::kSceneNovice,   testserver::kSceneWalker,    kUnit};

// A packet of the id at its table length (variable ones 40 bytes): the id field at 2 names a target, the
// other bytes follow a fixed pattern. The seed of an id no writer writes yet.
inline std::vector<uint8_t> SyntheticPacket(uint16_t id, size_t n) {
  const int table = g_packetLengths.Get(id);
  const bool variable = table == PacketLengthTable::kVariableLength;
  const size_t length = variable ? 40 : static_cast<size_t>(std::max(table, 2));
  std::vector<uint8_t> p(length);
  for (size_t i = 0; i < length; ++i) p[i] = static_cast<uint8_t>(i * 29 + id);
  p[0] = static_cast<uint8_t>(id), p[1] = static_cast<uint8_t>(id >> 8);
  if (variable) p[2] = static_cast<uint8_t>(length), p[3] = 0;
  const size_t idAt = variable ? 4 : 2;
  const uint32_t target = kTargets[n % std::size(kTargets)];
  if (length >= idAt + 4) std::memcpy(&p[idAt], &target, 4);
  return p;
}

// Calls each(id, packet, length) for every one of the writers' packets, cut as the loop cuts them.
template <class Each>
void ForEachWriterPacket(Each each) {
  InitPacketLengthTable();
  const std::vector<uint8_t> written = WriterPackets();
  CConnection cutter;
  cutter.InjectReceived(written.data(), written.size());
  std::vector<uint8_t> packet(CGameMode::kPacketBuffer);
  size_t length = 0;
  while (cutter.GetPacket(packet.data(), packet.size(), &length))
    each(GetPacketId(packet.data()), packet.data(), length);
}

// For every handled id of the dispatch table, the writers' packets of that id (a few at most), else a
// synthetic one. An id added to the table gets its seed without a change here.
inline std::map<uint16_t, std::vector<uint8_t>> SeedsById() {
  std::map<uint16_t, std::vector<uint8_t>> seeds;
  std::map<uint16_t, int> counts;
  ForEachWriterPacket([&](uint16_t id, const uint8_t* packet, size_t length) {
    if (++counts[id] <= 3) seeds[id].insert(seeds[id].end(), packet, packet + length);
  });
  size_t n = 0;
  for (uint16_t id : HandledIds()) {
    if (!seeds.count(id)) seeds[id] = SyntheticPacket(id, n);
    ++n;
  }
  return seeds;
}

// The seeds by id, named by their packet id.
inline std::vector<std::pair<std::string, std::string>> NamedSeedsById() {
  std::vector<std::pair<std::string, std::string>> named;
  for (const auto& [id, bytes] : SeedsById()) {
    char name[32];
    std::snprintf(name, sizeof name, "seed-%04x", id);
    named.emplace_back(name, std::string(bytes.begin(), bytes.end()));
  }
  return named;
}

// The input read as a stream of zone packets, repaired so that the loop cuts every one as the input means
// it: an id without a row of the table becomes a handled one, a fixed-length packet takes its table
// length (padded with zeros at the end of the input), a variable one the length its header gives within
// what is left. Every server move points at a closed loopback port, so that fuzzing never reaches the
// network. A well-formed stream (a seed) comes out as it went in. Appends to out; the start of each packet
// goes to starts when given.
inline void InputPackets(const uint8_t* data, size_t size, std::vector<uint8_t>& out,
                         std::vector<size_t>* starts = nullptr) {
  const std::vector<uint16_t>& handled = HandledIds();
  size_t at = 0;
  while (at + 2 <= size) {
    uint16_t id = plat::ReadLe16(data + at);
    if (!GetZonePacketName(id)) id = handled[id % handled.size()];
    at += 2;
    const int table = g_packetLengths.CutLength(id);
    size_t length = 0;
    if (table == PacketLengthTable::kVariableLength) {
      const size_t wanted = at + 2 <= size ? plat::ReadLe16(data + at) : 4;
      at = std::min(at + 2, size);
      length = std::clamp<size_t>(wanted, 4, std::min(size - at + 4, CGameMode::kPacketBuffer));
    } else {
      length = static_cast<size_t>(table);
    }
    const size_t start = out.size();
    if (starts) starts->push_back(start);
    out.resize(start + length);
    uint8_t* p = &out[start];
    p[0] = static_cast<uint8_t>(id), p[1] = static_cast<uint8_t>(id >> 8);
    size_t head = 2;
    if (table == PacketLengthTable::kVariableLength)
      p[2] = static_cast<uint8_t>(length), p[3] = static_cast<uint8_t>(length >> 8), head = 4;
    const size_t take = std::min(length - head, size - at);
    std::memcpy(p + head, data + at, take);
    at += take;
    if (id == 0x0092 && length >= 28) {
      const uint8_t local[6] = {127, 0, 0, 1, 1, 0};
      std::memcpy(p + 22, local, sizeof local);
    }
  }
}

// Fresh ids. The growth check plays an input's packets again with every id they name moved to one the stay
// has not seen, so that a list keyed by the server's ids meets new keys at each such play, as it would over
// a stay of hours. The ids a packet names are found from the test server's writers, without a table of the
// packets' layouts: the ids those writers give the actors, members, units, ground items, quests and rooms
// of their scenes, wherever a packet holds one (the seeds name them, and so do most inputs grown from
// them); and whatever an input holds in a field where a writer's packet of the same id holds one of them
// (an id the fuzzer changed). Every 4-byte field of the packets that holds an id so found moves by the same
// step, so that the packets that name one actor go on naming one (new) actor. The player's own id stays.

// How far the ids move at each play with fresh ids: clear of every id the seeds give, for the plays a
// check makes.
constexpr uint32_t kIdStep = 0x4000;
// Outside the fields that hold an id, smaller values are counts, kinds and flags more often than ids: only
// the seeds' ids move there. In such a field any id but 0 (none) moves, however small the input made it.

// The ids the writers and the set-ups give their actors, members, units, ground items, quests and rooms.
inline const std::set<uint32_t>& SeedIds() {
  namespace ts = testserver;
  static const std::set<uint32_t> ids = [] {
    std::set<uint32_t> s = {ts::kSceneMonsterA,
                            ts::kSceneMonsterB,
                            ts::kSceneWalker,
                            ts::kSceneSwordsman,
                            ts::kSceneNovice,
                            ts::kSceneVisitor,
                            ts::kSceneItem,
                            ts::kSceneDrop,
                            ts::kSceneFireWall,
                            ts::kSceneTrap,
                            ts::kSceneGroundText,
                            ts::kSceneTrapOwner,
                            ts::kResidentNpc,
                            ts::kResidentMonster,
                            ts::kResidentModel,
                            ts::kResidentHomun,
                            ts::kResidentGroundItem,
                            ts::kSampleMerc,
                            ts::kSamplePet,
                            ts::kSampleAccountId,
                            ts::kDealInnkeeper,
                            ts::kDealVendor,
                            ts::kDealRoomOwner,
                            ts::kDealRoom,
                            ts::ZoneSocialDesk::kMateChar,
                            kUnit,
                            kUnit + 1,
                            8001,
                            8002,
                            150002,
                            150102,
                            static_cast<uint32_t>(ts::kSampleQuestA),
                            static_cast<uint32_t>(ts::kSampleQuestB),
                            static_cast<uint32_t>(ts::kSampleQuestB) + 1};
    // The writers' units, one after another from the first; their entry layouts' characters, one after
    // another past the novice.
    for (uint32_t n = 0; n < 16; ++n) s.insert(ts::ZoneSkillBook::kFirstUnit + n);
    for (uint32_t n = 50; n < 80; ++n) s.insert(ts::kSceneNovice + n);
    s.erase(kPlayer);
    return s;
  }();
  return ids;
}

// The header of a packet of the id: its id, and its length when it gives one.
inline size_t PacketHeader(uint16_t id) {
  return g_packetLengths.CutLength(id) == PacketLengthTable::kVariableLength ? 4 : 2;
}

// By packet id, the offsets at which a writer's packet of that id holds one of the seeds' ids.
inline const std::map<uint16_t, std::vector<size_t>>& IdFields() {
  static const std::map<uint16_t, std::vector<size_t>> fields = [] {
    std::map<uint16_t, std::set<size_t>> found;
    ForEachWriterPacket([&](uint16_t id, const uint8_t* packet, size_t length) {
      for (size_t at = PacketHeader(id); at + 4 <= length; ++at)
        if (SeedIds().count(plat::ReadLe32(packet + at))) found[id].insert(at);
    });
    std::map<uint16_t, std::vector<size_t>> out;
    for (const auto& [id, offsets] : found) out[id].assign(offsets.begin(), offsets.end());
    return out;
  }();
  return fields;
}

// Moves every id the packets of a stream name by shift steps (starts: the start of each packet, then the
// stream's end).
inline void MoveIds(std::vector<uint8_t>& stream, const std::vector<size_t>& starts, int shift) {
  static const std::vector<size_t> none;
  const uint32_t step = static_cast<uint32_t>(shift) * kIdStep;
  for (size_t n = 0; n + 1 < starts.size(); ++n) {
    uint8_t* p = stream.data() + starts[n];
    const size_t length = starts[n + 1] - starts[n];
    const uint16_t packetId = plat::ReadLe16(p);
    const auto learnt = IdFields().find(packetId);
    const std::vector<size_t>& fields = learnt == IdFields().end() ? none : learnt->second;
    for (size_t at = PacketHeader(packetId); at + 4 <= length;) {
      const uint32_t id = plat::ReadLe32(p + at);
      const bool field = std::binary_search(fields.begin(), fields.end(), at);
      if (!(field && id != 0 && id != kPlayer) && !SeedIds().count(id)) {
        ++at;
        continue;
      }
      const uint32_t moved = id + step;
      for (int i = 0; i < 4; ++i) p[at + static_cast<size_t>(i)] = static_cast<uint8_t>(moved >> (8 * i));
      at += 4;
    }
  }
}

}  // namespace fuzzzone
