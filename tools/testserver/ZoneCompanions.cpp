// The zone side's writers of the companion, quest and server-window packets, and the sample's records.
#include "ZoneCompanions.h"

#include "TestServer.h"
#include "ZonePlayer.h"
#include "ZoneResidents.h"
#include "ZoneScene.h"
#include "ZoneSkills.h"

namespace testserver {

namespace reply {

namespace {

// Writes the monster part that QuestDetails and QuestAdd share: a count, then exactly three slots
// of id, hunted number and name. The slot number stays at three however many monsters the quest
// has, so the part keeps one size and the next quest in a list starts where the reader expects it.
void Monsters(Wire& w, const QuestEntry& q) {
  // A count of zero or more is sent as it stands, even when it differs from the list; a negative
  // one means the list's own size.
  w.U16(
      static_cast<uint16_t>(q.monsterCount >= 0 ? q.monsterCount : static_cast<int16_t>(q.monsters.size())));
  for (size_t i = 0; i < 3; ++i) {
    // The bound check comes before the index, so a short or empty list is never read past its end;
    // a default record fills the slot instead. With two monsters, slots 0 and 1 are real and slot
    // 2 is the filler.
    const QuestMonster m = i < q.monsters.size() ? q.monsters[i] : QuestMonster{};
    w.U32(static_cast<uint32_t>(m.id)).U16(static_cast<uint16_t>(m.hunted)).Text(m.name, 24);
  }
}

// The one layout behind the marriage and adoption requests, which differ only in their packet id.
std::vector<uint8_t> Request(uint16_t id, uint32_t first, uint32_t second, const std::string& name) {
  return Wire().U16(id).U32(first).U32(second).Text(name, 24).Bytes();
}

}  // namespace

std::vector<uint8_t> QuestList(const std::vector<QuestEntry>& quests) {
  Wire w;
  // The zero holds the place of the length, which PatchLength fills in once the entries are
  // written. Two quests give 2 + 2 + 4 bytes of head and 5 bytes each, 18 in all.
  w.U16(0x02b1).U16(0).U32(static_cast<uint32_t>(quests.size()));
  for (const QuestEntry& q : quests) w.U32(static_cast<uint32_t>(q.id)).U8(q.active);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> QuestDetails(const std::vector<QuestEntry>& quests) {
  Wire w;
  w.U16(0x02b2).U16(0).U32(static_cast<uint32_t>(quests.size()));
  for (const QuestEntry& q : quests) {
    w.U32(static_cast<uint32_t>(q.id)).U32(q.start).U32(q.end);
    Monsters(w, q);
  }
  return w.PatchLength().Bytes();
}

// Carries in one packet what QuestList and QuestDetails split between them: the active flag as
// well as the times and monsters. It describes a single quest, so it has neither a length nor a
// quest count.
std::vector<uint8_t> QuestAdd(const QuestEntry& q) {
  Wire w;
  w.U16(0x02b3).U32(static_cast<uint32_t>(q.id)).U8(q.active).U32(q.start).U32(q.end);
  Monsters(w, q);
  return w.Bytes();
}

std::vector<uint8_t> QuestRemove(int32_t id) {
  return Wire().U16(0x02b4).U32(static_cast<uint32_t>(id)).Bytes();
}

std::vector<uint8_t> QuestHuntCounts(int32_t quest, int32_t monster, int16_t hunted) {
  Wire w;
  // The last value is the number of entries that follow; this writer sends one at a time, so it
  // stays 1.
  w.U16(0x02b5).U16(0).U16(1);
  w.U32(static_cast<uint32_t>(quest)).U32(static_cast<uint32_t>(monster)).U16(static_cast<uint16_t>(hunted));
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> QuestActive(int32_t id, uint8_t active) {
  return Wire().U16(0x02b7).U32(static_cast<uint32_t>(id)).U8(active).Bytes();
}

// The caller picks the packet id, since the pet's answer (0x01a3) and the homun's (0x022f) share
// this layout.
std::vector<uint8_t> FeedResult(uint16_t id, uint8_t result, uint16_t food) {
  return Wire().U16(id).U8(result).U16(food).Bytes();
}

std::vector<uint8_t> ActorTalkNumber(uint32_t aid, int32_t value) {
  return Wire().U16(0x01aa).U32(aid).U32(static_cast<uint32_t>(value)).Bytes();
}

std::vector<uint8_t> PetInfo(const std::string& name, int16_t level, int16_t hunger, int16_t intimacy,
                             uint16_t accessory, int16_t job, uint8_t nameChanged) {
  Wire w;
  // The wire order differs from the parameter order: nameChanged is the last argument but goes out
  // right after the name, before the level.
  w.U16(0x01a2).Text(name, 24).U8(nameChanged).U16(static_cast<uint16_t>(level));
  w.U16(static_cast<uint16_t>(hunger)).U16(static_cast<uint16_t>(intimacy)).U16(accessory);
  return w.U16(static_cast<uint16_t>(job)).Bytes();
}

std::vector<uint8_t> PetChange(uint8_t kind, uint32_t aid, int32_t value) {
  return Wire().U16(0x01a4).U8(kind).U32(aid).U32(static_cast<uint32_t>(value)).Bytes();
}

std::vector<uint8_t> PetEggList(const std::vector<uint16_t>& indexes) {
  Wire w;
  // An empty list is still a valid packet of four bytes, the id and the length.
  w.U16(0x01a6).U16(0);
  for (uint16_t i : indexes) w.U16(i);
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> HomunStatus(int16_t kind, int32_t value) {
  return Wire().U16(0x07db).U16(static_cast<uint16_t>(kind)).U32(static_cast<uint32_t>(value)).Bytes();
}

std::vector<uint8_t> MercInfo(const MercRecord& m) {
  Wire w;
  w.U16(0x029b).U32(m.aid);
  // Every element of the record's array is written and no count precedes them, so the array's size
  // is part of the packet's layout.
  for (int16_t s : m.status) w.U16(static_cast<uint16_t>(s));
  w.Text(m.name, 24).U16(static_cast<uint16_t>(m.level));
  w.U32(static_cast<uint32_t>(m.hp)).U32(static_cast<uint32_t>(m.maxHp));
  w.U32(static_cast<uint32_t>(m.sp)).U32(static_cast<uint32_t>(m.maxSp));
  w.U32(m.expiry).U16(static_cast<uint16_t>(m.loyalty));
  w.U32(static_cast<uint32_t>(m.summons))
      .U32(static_cast<uint32_t>(m.kills))
      .U16(static_cast<uint16_t>(m.further));
  return w.Bytes();
}

std::vector<uint8_t> MercStatus(uint16_t kind, int32_t value) {
  return Wire().U16(0x02a2).U16(kind).U32(static_cast<uint32_t>(value)).Bytes();
}

std::vector<uint8_t> MonsterInfo(const MonsterInfoRecord& m) {
  Wire w;
  w.U16(0x018c).U16(static_cast<uint16_t>(m.job)).U16(static_cast<uint16_t>(m.level));
  w.U16(static_cast<uint16_t>(m.size)).U32(m.hp).U16(static_cast<uint16_t>(m.def));
  w.U16(static_cast<uint16_t>(m.race))
      .U16(static_cast<uint16_t>(m.mdef))
      .U16(static_cast<uint16_t>(m.element));
  for (uint8_t v : m.against) w.U8(v);
  return w.Bytes();
}

std::vector<uint8_t> TypedConfirm(uint8_t type) { return Wire().U16(0x0253).U8(type).Bytes(); }

std::vector<uint8_t> MarriageProposal(uint32_t first, uint32_t second, const std::string& name) {
  return Request(0x01e2, first, second, name);
}

std::vector<uint8_t> AdoptionRequest(uint32_t first, uint32_t second, const std::string& name) {
  return Request(0x01f6, first, second, name);
}

std::vector<uint8_t> BookOpen(uint32_t book, uint32_t page) {
  return Wire().U16(0x0294).U32(book).U32(page).Bytes();
}

// The first of the two values is always zero; the setting itself travels in the second.
std::vector<uint8_t> EquipOpenSetting(uint32_t value) { return Wire().U16(0x02d9).U32(0).U32(value).Bytes(); }

std::vector<uint8_t> EquipOpenSetting2(uint8_t value) { return Wire().U16(0x02da).U8(value).Bytes(); }

}  // namespace reply

std::vector<QuestEntry> SampleQuests() {
  QuestEntry a;
  a.id = kSampleQuestA;
  a.active = 1;
  a.end = 1893456000;  // a deadline far ahead
  a.monsters = {{1002, 3, "Meadow Blob"}, {1004, 0, "Reed Hopper"}};
  QuestEntry b;
  b.id = kSampleQuestB;
  b.active = 0;
  b.monsters = {{1002, 1, "Meadow Blob"}};
  return {a, b};
}

MonsterInfoRecord SampleMonsterInfo() {
  MonsterInfoRecord m;
  m.job = static_cast<int16_t>(kResidentMonsterJob);
  m.level = 3, m.size = 0, m.hp = 55, m.def = 2, m.race = 3, m.mdef = 5, m.element = 21;
  const uint8_t against[9] = {100, 100, 90, 100, 125, 100, 100, 100, 100};
  for (int i = 0; i < 9; ++i) m.against[i] = against[i];
  return m;
}

MercRecord SampleMerc() {
  MercRecord m;
  m.aid = kSampleMerc;
  // Gives the slots 10 to 17, all different, so that a swapped or shifted field shows up at the
  // client.
  for (int i = 0; i < 8; ++i) m.status[i] = static_cast<int16_t>(10 + i);
  m.name = "Tallis";
  m.level = 12, m.hp = 300, m.maxHp = 420, m.sp = 40, m.maxSp = 60;
  m.expiry = 1893456000, m.loyalty = 120, m.summons = 4, m.kills = 37;
  return m;
}

namespace {

// The talk number of the sample pet's line "Yum!" (the talk table's pet of class 1011, fed, hunger word 2).
constexpr int32_t kPetGreeting = 50000 + 1102;
// The value both feeding answers report. It is fixed, not added to an earlier value, so feeding
// twice gives 90 both times.
constexpr int16_t kFedFullness = 90;

// The target stays 0 for requests that record none, such as the renames.
ZoneEvent Event(const std::string& request, uint32_t target = 0) {
  ZoneEvent e;
  e.kind = ZoneEvent::Kind::Companion;
  e.request = request;
  e.target = target;
  return e;
}

}  // namespace

// Records a known request in the events and returns the packets to send back, in order. An empty
// result can mean a request that was only recorded or an id not handled here; only the latter
// leaves the events untouched. No state is kept between calls, and the cell matters to hatching
// alone.
std::vector<std::vector<uint8_t>> AnswerCompanionRequest(const ClientPacket& p, int px, int py,
                                                         std::vector<ZoneEvent>& events) {
  switch (p.id) {
    case 0x01a7: {
      // Offsets count from the packet's start, so 2 is the first byte after the id. The egg's
      // index is recorded but not compared with the offered one: whichever index arrives, the same
      // pet hatches.
      events.push_back(Event("hatch", p.U16(2)));
      ZoneActor pet;
      pet.aid = kSamplePet;
      pet.job = static_cast<uint16_t>(kSamplePetJob);
      pet.objectType = 5;
      pet.dir = 4;
      pet.x = px + 1, pet.y = py + 1;
      // The entry goes first because the later packets refer to the pet by its actor id.
      return {reply::ActorStandEntry(pet), reply::PetChange(0, kSamplePet, 0),
              reply::PetInfo("Pip", 3, 50, 250, 0, static_cast<int16_t>(kSamplePetJob)),
              reply::ActorTalkNumber(kSamplePet, kPetGreeting)};
    }
    case 0x01a1:
      // Command 1 is feeding; another value, say 3, is recorded as "pet-command" with target 3 and
      // gets no answer.
      events.push_back(Event(p.U8(2) == 1 ? "pet-feed" : "pet-command", p.U8(2)));
      if (p.U8(2) != 1) return {};
      return {reply::FeedResult(0x01a3, 1, 537), reply::PetChange(2, kSamplePet, kFedFullness)};
    case 0x022d:
      // The command byte sits at offset 4 here, not at 2 as in the pet's request.
      events.push_back(Event(p.U8(4) == 1 ? "homun-feed" : "homun-command", p.U8(4)));
      if (p.U8(4) != 1) return {};
      return {reply::FeedResult(0x022f, 1, kSampleHomunFoodId),
              reply::HomunChange(2, kResidentHomun, kFedFullness)};
    case 0x029f:
      events.push_back(Event("merc-command", p.U8(2)));
      return {};
    case 0x019f:
      // The capture slot machine's try on a monster: always caught.
      events.push_back(Event("capture", p.U32(2)));
      return {reply::CaptureResult(1)};
    case 0x01a5:
    case 0x0231:
      // Only the fact of the renaming is recorded, not the new name.
      events.push_back(Event(p.id == 0x01a5 ? "pet-rename" : "homun-rename"));
      return {};
    default:
      return {};
  }
}

std::vector<std::vector<uint8_t>> PetEggOffer() { return {reply::PetEggList({kSampleEggIndex})}; }

std::vector<std::vector<uint8_t>> CaptureOffer() { return {reply::IdOnly(0x019e, 2)}; }

std::vector<std::vector<uint8_t>> MonsterReport() { return {reply::MonsterInfo(SampleMonsterInfo())}; }

// Both packets are built from the same quests, so the ids in the details match those the list has
// just announced.
std::vector<std::vector<uint8_t>> SampleQuestLog() {
  const std::vector<QuestEntry> quests = SampleQuests();
  return {reply::QuestList(quests), reply::QuestDetails(quests)};
}

// Plays each packet writer above at least once. The order of the quest packets matters: the log
// comes first, then changes to quests it already holds. Quest A's count for monster 1002 goes from
// 3 to 4, quest B turns active, and quest 7103 is added before it is removed.
std::vector<std::vector<uint8_t>> CompanionSamples() {
  const std::vector<QuestEntry> quests = SampleQuests();
  return {
      reply::QuestList(quests),
      reply::QuestDetails(quests),
      reply::QuestAdd([] {
        // Built in place because only the id and one monster are set; the other fields keep their
        // defaults.
        QuestEntry q;
        q.id = 7103;
        q.monsters = {{1002, 0, "Meadow Blob"}};
        return q;
      }()),
      reply::QuestHuntCounts(kSampleQuestA, 1002, 4),
      reply::QuestActive(kSampleQuestB, 1),
      reply::QuestRemove(7103),
      reply::PetInfo("Pip", 5, 60, 300, 0, static_cast<int16_t>(kSamplePetJob)),
      reply::PetChange(0, kSamplePet, 0),
      reply::PetChange(1, kSamplePet, 320),
      reply::PetChange(2, kSamplePet, 55),
      reply::PetEggList({kSampleEggIndex}),
      reply::FeedResult(0x01a3, 1, 537),
      reply::FeedResult(0x022f, 1, kSampleHomunFoodId),
      reply::ActorTalkNumber(kSamplePet, 50000),
      reply::HomunStatus(5, 130),
      reply::MercInfo(SampleMerc()),
      reply::MercStatus(5, 280),
      reply::MonsterInfo(SampleMonsterInfo()),
      reply::TypedConfirm(10),
      reply::MarriageProposal(150001, 150002, "Corwen"),
      reply::AdoptionRequest(150001, 150002, "Corwen"),
      reply::BookOpen(kSampleBook, 1),
      reply::EquipOpenSetting(1),
      reply::EquipOpenSetting2(0),
  };
}

}  // namespace testserver
