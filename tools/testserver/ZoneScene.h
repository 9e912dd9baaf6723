// The zone side's actor packets and the scripted scene of actors that enter, walk, fight and leave.
#pragma once

#include <cstdint>
#include <vector>

namespace testserver {

// One actor as the entry packets describe it.
struct ZoneActor {
  uint32_t aid = 0;
  uint16_t job = 1002;
  int16_t speed = 200;
  int16_t bodyState = 0, healthState = 0, option = 0;
  int16_t head = 0;
  uint8_t objectType = 5;
  uint8_t sex = 0;
  int x = 0, y = 0, dir = 0;
  // A player character's look: weapon kind, headgears, shield kind, colours and head turn; a non-zero
  // action stands it in the ready pose.
  int16_t weapon = 0, lowerHeadgear = 0, upperHeadgear = 0, middleHeadgear = 0, shield = 0;
  int16_t hairColor = 0, clothesColor = 0, headDir = 0;
  uint8_t action = 0;
  // The fields the later layouts widen or add: option bits and state flags of 32 bits, the guild and its
  // emblem, manners, the stand state (0 standing, 1 dead, 2 sitting), size, level and balloon font.
  uint32_t optionWide = 0, stateFlags = 0, guildId = 0;
  int16_t emblem = 0, manner = 0;
  uint8_t stand = 0, xSize = 5, ySize = 5;
  int16_t level = 1, font = 0;
};

namespace reply {
// 3-byte cell and direction, 6-byte move, as the protocol packs them.
std::vector<uint8_t> PackPos(int x, int y, int dir);
std::vector<uint8_t> PackMove(int x0, int y0, int x1, int y1, int subX = 8, int subY = 8);
std::vector<uint8_t> ActorStandEntry(const ZoneActor& a);                                     // 0x0078
std::vector<uint8_t> ActorSpawnEntry(const ZoneActor& a);                                     // 0x0079
std::vector<uint8_t> ActorMoveEntry(const ZoneActor& a, uint32_t time, int x1, int y1);       // 0x007b
std::vector<uint8_t> ActorMove(uint32_t aid, uint32_t time, int x0, int y0, int x1, int y1);  // 0x0086
// 0x008a: damage, hit count and type as the packet carries them.
std::vector<uint8_t> ActorAction(uint32_t source, uint32_t target, uint32_t time, int32_t attackMotion,
                                 int32_t attackedMotion, int16_t damage, int16_t count, uint8_t type,
                                 int16_t damage2 = 0);
std::vector<uint8_t> ActorVanish(uint32_t aid, uint8_t reason);                   // 0x0080
std::vector<uint8_t> ActorSlide(uint32_t aid, int x, int y);                      // 0x0088
std::vector<uint8_t> ActorLookChange(uint32_t aid, uint8_t type, uint8_t value);  // 0x00c3
std::vector<uint8_t> ChangeOption(uint32_t aid, int16_t body, int16_t health, int16_t option,
                                  uint8_t flag = 0);             // 0x0119
std::vector<uint8_t> ActorDelay(uint32_t aid, int32_t delayMs);  // 0x01d2
}  // namespace reply

// The scripted scene around a player at cell (px, py): two monsters stand,
// one walks in and the townsfolk enter, they walk, one attacks another which takes damage and dies,
// and the rest leave (the walker says a line on the way); then the ground scene's steps follow. Each step is
// the packets of one moment, `time` the server clock at the first; steps are meant to go out about 300 ms
// apart.
std::vector<std::vector<std::vector<uint8_t>>> ZoneScene(uint32_t time, int px, int py);

// Two dressed player characters of the town near (px, py): a swordsman standing ready and a novice
// spawning; they enter with the scene and stay.
std::vector<std::vector<uint8_t>> Townsfolk(int px, int py);

// Ids of the scene's actors.
constexpr uint32_t kSceneMonsterA = 110001;
constexpr uint32_t kSceneMonsterB = 110002;
constexpr uint32_t kSceneWalker = 110003;
constexpr uint32_t kSceneSwordsman = 2000101;
// The swordsman's level, as his trades and his guild's member list tell it.
constexpr uint16_t kSceneSwordsmanLevel = 30;
constexpr uint32_t kSceneNovice = 2000102;

}  // namespace testserver
