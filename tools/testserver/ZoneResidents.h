// The sample zone's residents: an NPC, a skeletal-model monster that fights its round, and the player's
// homunculus that its AI script moves.
#pragma once

#include <cstdint>
#include <vector>

namespace testserver {

struct ClientPacket;
struct ZoneGroundItem;

constexpr uint32_t kResidentNpc = 120001;
constexpr uint32_t kResidentMonster = 120002;
constexpr uint32_t kResidentModel = 120003;
constexpr uint32_t kResidentHomun = 120004;
// The item lying near the entry cell for the player to pick up.
constexpr uint32_t kResidentGroundItem = 120005;
constexpr uint16_t kResidentGroundItemId = 501;
constexpr int kResidentNpcJob = 53, kResidentMonsterJob = 1002, kResidentModelJob = 1288,
              kResidentHomunJob = 6001;

namespace reply {
std::vector<uint8_t> HomunChange(uint8_t kind, uint32_t aid, int32_t value);  // 0x0230
std::vector<uint8_t> HomunInfo(const char* name, int16_t hp, int16_t maxHp, int16_t attackRange,
                               int16_t attackDelay);  // 0x022e
}  // namespace reply

class ZoneResidents {
 public:
  using Packets = std::vector<std::vector<uint8_t>>;

  // The answers to one client request: the residents when the map is loaded,
  // the homunculus's walks for its script's move orders; the player's walk
  // requests are only noted.
  Packets Answer(const ClientPacket& p, uint32_t serverTime);
  // The skeletal monster's round, one step every few seconds once the
  // residents are there: walk, attack the homunculus, take a hit, die, return.
  Packets Tick(uint32_t serverTime);
  // The player left the zone: no more steps until the residents enter again.
  void Leave() { m_present = false; }
  // The item that lies beside the player's entry cell (px, py) when the residents come.
  static ZoneGroundItem GroundItem(int px, int py);

 private:
  Packets Enter(uint32_t serverTime);
  std::vector<uint8_t> MoveHomun(uint32_t serverTime, int x, int y);

  bool m_present = false;
  int m_ownerX = 0, m_ownerY = 0;
  int m_homunX = 0, m_homunY = 0;
  int m_modelX = 0, m_modelY = 0;
  int m_step = 0;
  uint32_t m_nextStep = 0;
};

}  // namespace testserver
