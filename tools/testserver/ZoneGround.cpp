// The zone side's packets of ground items, skill units and ground text, chat over actors, chat-room and shop
// titles and the progress bar, and the scene steps that use them.
#include "ZoneGround.h"

#include "TestServer.h"

namespace testserver {
namespace reply {

// Standing and dropped items carry the same fields in 17 bytes, but the tail is ordered
// differently, so the id and the branch below must be chosen by the same flag.
std::vector<uint8_t> GroundItemEntry(uint32_t objectId, uint16_t itemId, bool identified, int x, int y,
                                     int16_t count, uint8_t subX, uint8_t subY, bool dropped) {
  Wire w;
  w.U16(dropped ? 0x009e : 0x009d).U32(objectId).U16(itemId).U8(identified ? 1 : 0);
  w.U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y));
  // A dropped item has its sub-cell position before the count, a standing one after it. With count
  // 3 and position 8, 8 the tail is 8, 8, 3, 0 when dropped and 3, 0, 8, 8 when standing.
  if (dropped)
    w.U8(subX).U8(subY).U16(static_cast<uint16_t>(count));
  else
    w.U16(static_cast<uint16_t>(count)).U8(subX).U8(subY);
  return w.Bytes();
}

std::vector<uint8_t> GroundItemVanish(uint32_t objectId) { return Wire().U16(0x00a1).U32(objectId).Bytes(); }

namespace {
// The 14 bytes that both unit packets have after their id, kept together so the two cannot drift
// apart. The last byte is a constant zero.
void UnitFields(Wire& w, uint32_t unitId, uint32_t creator, int x, int y, uint8_t kind) {
  w.U32(unitId).U32(creator).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).U8(kind).U8(0);
}
}  // namespace

std::vector<uint8_t> SkillUnitEntry(uint32_t unitId, uint32_t creator, int x, int y, uint8_t kind) {
  Wire w;
  w.U16(0x011f);
  UnitFields(w, unitId, creator, x, y, kind);
  return w.Bytes();
}

std::vector<uint8_t> SkillUnitMessageEntry(uint32_t unitId, uint32_t creator, int x, int y, uint8_t kind,
                                           bool hasMessage, const std::string& text) {
  Wire w;
  w.U16(0x01c9);
  UnitFields(w, unitId, creator, x, y, kind);
  // The text field is written at its full width of 80 even when hasMessage is false, so the packet
  // keeps one size of 97 bytes: 2 + 14 + 1 + 80.
  w.U8(hasMessage ? 1 : 0).Text(text, 80);
  return w.Bytes();
}

std::vector<uint8_t> SkillUnitVanish(uint32_t unitId) { return Wire().U16(0x0120).U32(unitId).Bytes(); }
std::vector<uint8_t> TrapTrigger(uint32_t unitId) { return Wire().U16(0x01ac).U32(unitId).Bytes(); }

std::vector<uint8_t> ActorChat(uint32_t aid, const std::string& text) {
  // The width is one more than the text's size, which leaves room for a closing zero; "Hi" takes 3
  // bytes and the packet 11.
  return Wire().U16(0x008d).U16(0).U32(aid).Text(text, text.size() + 1).PatchLength().Bytes();
}

std::vector<uint8_t> OwnChat(const std::string& text) {
  return Wire().U16(0x008e).U16(0).Text(text, text.size() + 1).PatchLength().Bytes();
}

std::vector<uint8_t> ChatroomEntry(uint32_t owner, uint32_t roomId, int16_t limit, int16_t count,
                                   uint8_t isPublic, const std::string& title) {
  Wire w;
  w.U16(0x00d7).U16(0).U32(owner).U32(roomId).U16(static_cast<uint16_t>(limit));
  // The title goes out without a closing zero, so its end follows from the packet length alone: 17
  // bytes of fixed fields and a title of 12 characters make 29. ChatroomChange in the room packets
  // reuses these bytes and follows any change made here.
  w.U16(static_cast<uint16_t>(count)).U8(isPublic).Text(title, title.size());
  return w.PatchLength().Bytes();
}

std::vector<uint8_t> ChatroomDestroy(uint32_t roomId) { return Wire().U16(0x00d8).U32(roomId).Bytes(); }

std::vector<uint8_t> VendingSignShow(uint32_t vendor, const std::string& title) {
  return Wire().U16(0x0131).U32(vendor).Text(title, 80).Bytes();
}

std::vector<uint8_t> VendingSignHide(uint32_t vendor) { return Wire().U16(0x0132).U32(vendor).Bytes(); }
std::vector<uint8_t> ProgressBar(uint32_t seconds) { return Wire().U16(0x02f0).U32(0).U32(seconds).Bytes(); }
std::vector<uint8_t> ProgressCancel() { return Wire().U16(0x02f2).Bytes(); }

}  // namespace reply

std::vector<std::vector<std::vector<uint8_t>>> GroundScene(int px, int py) {
  // The outer vector holds the steps in playing order, the next one the packets of a step. Cells
  // reach from two below the player to four above, and coordinates are sent as unsigned words, so
  // px and py should be at least 2 or a cell wraps round to near 65535.
  std::vector<std::vector<std::vector<uint8_t>>> steps;
  steps.push_back(
      {reply::GroundItemEntry(kSceneItem, 501, true, px + 1, py + 1, 3, 8, 8, false),
       reply::GroundItemEntry(kSceneDrop, 909, true, px - 1, py + 1, 1, 4, 12, true),
       reply::SkillUnitEntry(kSceneFireWall, kSceneTrapOwner, px + 2, py - 2, 127),
       reply::SkillUnitEntry(kSceneTrap, kSceneTrapOwner, px - 2, py - 2, 144),
       reply::SkillUnitEntry(kSceneTrap, kSceneTrapOwner, px - 2, py - 2, 144),
       reply::SkillUnitMessageEntry(kSceneGroundText, kSceneTrapOwner, px, py + 4, 176, true, "Hi")});
  steps.push_back({reply::TrapTrigger(kSceneTrap)});
  // Takes away each id the first step put down, so the scene leaves nothing behind and can be
  // played again with the same ids. An object added to the first step needs its vanish packet
  // here.
  steps.push_back({reply::GroundItemVanish(kSceneItem), reply::GroundItemVanish(kSceneDrop),
                   reply::SkillUnitVanish(kSceneFireWall), reply::SkillUnitVanish(kSceneTrap),
                   reply::SkillUnitVanish(kSceneGroundText)});
  return steps;
}

}  // namespace testserver
