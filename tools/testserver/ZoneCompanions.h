// The zone side's writers of the companion, quest and server-window packets: pets, homunculi, mercenaries,
// feeding answers, pet talk, the quest log, monster information, questions, books and the equipment switch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

struct QuestMonster {
  int32_t id = 0;
  int16_t hunted = 0;
  std::string name;
};

struct QuestEntry {
  int32_t id = 0;
  uint8_t active = 1;
  uint32_t start = 0, end = 0;
  int16_t monsterCount = -1;  // -1: the number of monsters given
  std::vector<QuestMonster> monsters;
};

struct MercRecord {
  uint32_t aid = 0;
  int16_t status[8] = {};
  std::string name;
  int16_t level = 1;
  int32_t hp = 0, maxHp = 0, sp = 0, maxSp = 0;
  uint32_t expiry = 0;
  int16_t loyalty = 0;
  int32_t summons = 0, kills = 0;
  int16_t further = 0;
};

struct MonsterInfoRecord {
  int16_t job = 0, level = 0, size = 0;
  uint32_t hp = 0;
  int16_t def = 0, race = 0, mdef = 0, element = 0;
  uint8_t against[9] = {};
};

namespace reply {
std::vector<uint8_t> QuestList(const std::vector<QuestEntry>& quests);                 // 0x02b1
std::vector<uint8_t> QuestDetails(const std::vector<QuestEntry>& quests);              // 0x02b2
std::vector<uint8_t> QuestAdd(const QuestEntry& quest);                                // 0x02b3
std::vector<uint8_t> QuestRemove(int32_t id);                                          // 0x02b4
std::vector<uint8_t> QuestHuntCounts(int32_t quest, int32_t monster, int16_t hunted);  // 0x02b5, one entry
std::vector<uint8_t> QuestActive(int32_t id, uint8_t active);                          // 0x02b7
std::vector<uint8_t> FeedResult(uint16_t id, uint8_t result, uint16_t food);           // 0x01a3 or 0x022f
std::vector<uint8_t> ActorTalkNumber(uint32_t aid, int32_t value);                     // 0x01aa
std::vector<uint8_t> PetInfo(const std::string& name, int16_t level, int16_t hunger, int16_t intimacy,
                             uint16_t accessory, int16_t job, uint8_t nameChanged = 0);           // 0x01a2
std::vector<uint8_t> PetChange(uint8_t kind, uint32_t aid, int32_t value);                        // 0x01a4
std::vector<uint8_t> PetEggList(const std::vector<uint16_t>& indexes);                            // 0x01a6
std::vector<uint8_t> HomunStatus(int16_t kind, int32_t value);                                    // 0x07db
std::vector<uint8_t> MercInfo(const MercRecord& m);                                               // 0x029b
std::vector<uint8_t> MercStatus(uint16_t kind, int32_t value);                                    // 0x02a2
std::vector<uint8_t> MonsterInfo(const MonsterInfoRecord& m);                                     // 0x018c
std::vector<uint8_t> TypedConfirm(uint8_t type);                                                  // 0x0253
std::vector<uint8_t> MarriageProposal(uint32_t first, uint32_t second, const std::string& name);  // 0x01e2
std::vector<uint8_t> AdoptionRequest(uint32_t first, uint32_t second, const std::string& name);   // 0x01f6
std::vector<uint8_t> BookOpen(uint32_t book, uint32_t page);                                      // 0x0294
std::vector<uint8_t> EquipOpenSetting(uint32_t value);                                            // 0x02d9
std::vector<uint8_t> EquipOpenSetting2(uint8_t value);                                            // 0x02da
}  // namespace reply

// The sample's companions and quests.
constexpr int32_t kSampleQuestA = 7101, kSampleQuestB = 7102;
constexpr uint32_t kSampleMerc = 120006, kSamplePet = 120007;
constexpr int kSampleMercJob = 6017, kSamplePetJob = 1002;
constexpr uint16_t kSampleEggItemId = 9001, kSampleEggIndex = 112, kSampleHomunFoodId = 537;
constexpr uint32_t kSampleBook = 1;
std::vector<QuestEntry> SampleQuests();
MonsterInfoRecord SampleMonsterInfo();
MercRecord SampleMerc();

struct ClientPacket;
struct ZoneEvent;

// The answers to the player's companion requests, the player standing on (px, py): a hatched egg brings the
// pet out beside him (it greets), a fed pet or homunculus gets its result and its new fullness, a pet or
// mercenary command and a rename are taken, a capture try is answered caught. Each request is added to the
// events ("hatch 30", "homun-feed", ...); other requests give nothing.
std::vector<std::vector<uint8_t>> AnswerCompanionRequest(const ClientPacket& p, int px, int py,
                                                         std::vector<ZoneEvent>& events);
// The "pet-egg" command: the egg list with the sample egg's inventory index.
std::vector<std::vector<uint8_t>> PetEggOffer();
// The "capture" command: the player's next click on a monster tries to capture it.
std::vector<std::vector<uint8_t>> CaptureOffer();
// The "quests" command: the sample quest log, its list and its details.
// The "monster-info" command: the sample monster's report, which opens the monster info window.
std::vector<std::vector<uint8_t>> MonsterReport();
std::vector<std::vector<uint8_t>> SampleQuestLog();

// One packet of every id above, with sample values: the test server's "play companions" and the seeds of
// tests that feed every id.
std::vector<std::vector<uint8_t>> CompanionSamples();

}  // namespace testserver
