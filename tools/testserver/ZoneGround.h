// The zone side's packets of ground items, skill units and ground text, chat over actors, chat-room and shop
// titles and the progress bar, and the scene steps that use them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

namespace reply {
// 0x009d (standing) or 0x009e (just dropped, falls).
std::vector<uint8_t> GroundItemEntry(uint32_t objectId, uint16_t itemId, bool identified, int x, int y,
                                     int16_t count, uint8_t subX, uint8_t subY, bool dropped);
std::vector<uint8_t> GroundItemVanish(uint32_t objectId);                                            // 0x00a1
std::vector<uint8_t> SkillUnitEntry(uint32_t unitId, uint32_t creator, int x, int y, uint8_t kind);  // 0x011f
// 0x01c9: with a text the unit is written ground text.
std::vector<uint8_t> SkillUnitMessageEntry(uint32_t unitId, uint32_t creator, int x, int y, uint8_t kind,
                                           bool hasMessage, const std::string& text);
std::vector<uint8_t> SkillUnitVanish(uint32_t unitId);                  // 0x0120
std::vector<uint8_t> TrapTrigger(uint32_t unitId);                      // 0x01ac
std::vector<uint8_t> ActorChat(uint32_t aid, const std::string& text);  // 0x008d
std::vector<uint8_t> OwnChat(const std::string& text);                  // 0x008e
std::vector<uint8_t> ChatroomEntry(uint32_t owner, uint32_t roomId, int16_t limit, int16_t count,
                                   uint8_t isPublic,
                                   const std::string& title);                     // 0x00d7
std::vector<uint8_t> ChatroomDestroy(uint32_t roomId);                            // 0x00d8
std::vector<uint8_t> VendingSignShow(uint32_t vendor, const std::string& title);  // 0x0131
std::vector<uint8_t> VendingSignHide(uint32_t vendor);                            // 0x0132
std::vector<uint8_t> ProgressBar(uint32_t seconds);                               // 0x02f0
std::vector<uint8_t> ProgressCancel();                                            // 0x02f2
}  // namespace reply

// Ids of the ground scene's objects.
constexpr uint32_t kSceneItem = 120001;
constexpr uint32_t kSceneDrop = 120002;
constexpr uint32_t kSceneFireWall = 130001;
constexpr uint32_t kSceneTrap = 130002;
constexpr uint32_t kSceneGroundText = 130003;
constexpr uint32_t kSceneTrapOwner = 150001;  // a stranger: its trap starts hidden

// Steps around a player at cell (px, py): an item lies and another drops, a fire wall, a stranger's trap and
// a ground text appear; then the trap is set off, and last the items and units go.
std::vector<std::vector<std::vector<uint8_t>>> GroundScene(int px, int py);

}  // namespace testserver
