// The zone side's writers of the packets that move, dress, fight and tell actors and the player: every
// entry layout, turns, looks, names, actions and their failures, and the server's notices.
#pragma once

#include "ZoneScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

namespace reply {
// An actor entry in any of the thirteen layouts (0x0078, 0x0079, 0x007c, 0x01d8, 0x01d9, 0x022a, 0x022b,
// 0x02ee, 0x02ed stand, spawn and faded; 0x007b, 0x01da, 0x022c, 0x02ec move entries, walking from the
// actor's cell at time to (x1, y1)). Empty for any other id.
std::vector<uint8_t> ActorEntry(uint16_t id, const ZoneActor& a, uint32_t time = 0, int x1 = 0, int y1 = 0);
// The ids the loop consumes without reading (0x0075 with its length, 0x0076, 0x0077, 0x007a, 0x0083, 0x0084,
// 0x0187), zero-filled.
std::vector<uint8_t> Skipped(uint16_t id);
std::vector<uint8_t> WarpLockRelease();                                             // 0x0093
std::vector<uint8_t> ActorDirection(uint32_t aid, int16_t head, uint8_t body);      // 0x009c
std::vector<uint8_t> ActorLookChange2(uint32_t aid, uint8_t type, uint32_t value);  // 0x01d7
std::vector<uint8_t> ResolvedName(uint32_t id, const std::string& name);            // 0x01e0
// 0x02e1: the action with 32-bit damages.
std::vector<uint8_t> ActorActionWide(uint32_t source, uint32_t target, uint32_t time, int32_t attackMotion,
                                     int32_t attackedMotion, int32_t damage, int16_t count, uint8_t type,
                                     int32_t damage2 = 0);
// 0x008b: the action of fixed motions with its two extra words.
std::vector<uint8_t> ActorActionFixed(uint32_t source, uint32_t target, uint32_t time, int16_t extraA,
                                      int16_t extraB, int16_t damage, int16_t count, uint8_t type);
std::vector<uint8_t> AttackFailureForDistance(uint32_t target, int targetX, int targetY, int ownX, int ownY,
                                              int16_t range);                        // 0x0139
std::vector<uint8_t> AttackRange(int16_t range);                                     // 0x013a
std::vector<uint8_t> ActionFailure(uint16_t code);                                   // 0x013b
std::vector<uint8_t> Resurrection(uint32_t aid);                                     // 0x0148
std::vector<uint8_t> ActorSetCell(uint32_t aid, int x, int y);                       // 0x01ff
std::vector<uint8_t> ActorPairLock(uint32_t first, uint32_t second, uint32_t lock);  // 0x01d1
std::vector<uint8_t> DisconnectNotice(uint8_t code);                                 // 0x0081
std::vector<uint8_t> UserCount(uint32_t count);                                      // 0x00c2
std::vector<uint8_t> DisconnectCharacterAck(uint8_t result);                         // 0x00cd
std::vector<uint8_t> SkillNotice(uint32_t code);                                     // 0x0215
std::vector<uint8_t> AdoptionNotice(uint32_t code);                                  // 0x0216
std::vector<uint8_t> NoEncryption();                                                 // 0x01c7
std::vector<uint8_t> Clock(uint8_t mode, uint32_t value);                            // 0x01b1
std::vector<uint8_t> Ignored01cc();                                                  // 0x01cc
}  // namespace reply

}  // namespace testserver
