// The zone side's writers of the packets that move, dress, fight and tell actors and the player: every
// entry layout, turns, looks, names, actions and their failures, and the server's notices.
#include "ZonePackets.h"

#include "TestServer.h"

#include <cstring>

namespace testserver {
namespace reply {

namespace {

// The server's own table of the entry layouts: each field's offset (-1 absent) and, for the fields whose
// width changes between layouts, whether it is 32 bits wide.
struct EntryOffsets {
  // The key ActorEntry searches by, also written as the packet's first two bytes; each row needs
  // its own id.
  uint16_t id;
  // Size of the whole packet. Each offset plus its field's width must stay within it, because Put
  // does not check the end of the buffer.
  size_t length;
  // Chooses what goes in at pos: a packed walk between two cells when true, a cell with a
  // direction when false.
  bool move;
  int objectType, aid, speed, body, health, option;
  bool optionWide;
  int job, head, weapon;
  // A row with this set has no shield offset of its own, since the shield travels inside the
  // weapon field.
  bool weaponWide;
  int acc1, time, shield, acc2, acc3, hairColor, clothesColor, headDir, guild, emblem, manner, flags;
  bool flagsWide;
  // Of these, pos must be present in every row: it is copied without the test for -1 that Put
  // makes.
  int action, sex, pos, xSize, ySize, stand, level, font;
};

// clang-format off
constexpr EntryOffsets kLayouts[] = {
  // id     len  move   ot aid sp bo he op  wide  job hd wp wide   a1  tm  sh  a2  a3  hc  cc  hd2 gd  em  mn  fl  wide   ac  sx  pos xs  ys  st  lv  ft
  {0x0078, 55, false,  2,  3, 7, 9, 11, 13, false, 15, 17, 19, false, 21, -1, 23, 25, 27, 29, 31, 33, 35, 39, 41, 43, false, 45, 46, 47, 50, 51, 52, 53, -1},
  {0x0079, 53, false, -1,  2, 6, 8, 10, 12, false, 14, 16, 18, false, 20, -1, 22, 24, 26, 28, 30, 32, 34, 38, 40, 42, false, 44, 45, 46, 49, 50, -1, 51, -1},
  {0x007c, 42, false,  2,  3, 7, 9, 11, 13, false, 21, 15, 17, false, 19, -1, 23, 25, 27, 29, 31, 33, -1, -1, -1, -1, false, 35, 36, 37, 40, 41, -1, -1, -1},
  {0x01d8, 54, false, -1,  2, 6, 8, 10, 12, false, 14, 16, 18, true,  22, -1, -1, 24, 26, 28, 30, 32, 34, 38, 40, 42, false, 44, 45, 46, 49, 50, 51, 52, -1},
  {0x01d9, 53, false, -1,  2, 6, 8, 10, 12, false, 14, 16, 18, true,  22, -1, -1, 24, 26, 28, 30, 32, 34, 38, 40, 42, false, 44, 45, 46, 49, 50, -1, 51, -1},
  {0x022a, 58, false, -1,  2, 6, 8, 10, 12, true,  16, 18, 20, true,  24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, true,  48, 49, 50, 53, 54, 55, 56, -1},
  {0x022b, 57, false, -1,  2, 6, 8, 10, 12, true,  16, 18, 20, true,  24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, true,  48, 49, 50, 53, 54, -1, 55, -1},
  {0x02ee, 60, false, -1,  2, 6, 8, 10, 12, true,  16, 18, 20, true,  24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, true,  48, 49, 50, 53, 54, 55, 56, 58},
  {0x02ed, 59, false, -1,  2, 6, 8, 10, 12, true,  16, 18, 20, true,  24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, true,  48, 49, 50, 53, 54, -1, 55, 57},
  {0x007b, 60, true,  -1,  2, 6, 8, 10, 12, false, 14, 16, 18, false, 20, 22, 26, 28, 30, 32, 34, 36, 38, 42, 44, 46, false, 48, 49, 50, -1, -1, -1, 58, -1},
  {0x01da, 60, true,  -1,  2, 6, 8, 10, 12, false, 14, 16, 18, true,  22, 24, -1, 28, 30, 32, 34, 36, 38, 42, 44, 46, false, 48, 49, 50, -1, -1, -1, 58, -1},
  {0x022c, 65, true,   2,  3, 7, 9, 11, 13, true,  17, 19, 21, true,  25, 27, -1, 31, 33, 35, 37, 39, 41, 45, 47, 49, true,  53, 54, 55, -1, -1, -1, 63, -1},
  {0x02ec, 67, true,   2,  3, 7, 9, 11, 13, true,  17, 19, 21, true,  25, 27, -1, 31, 33, 35, 37, 39, 41, 45, 47, 49, true,  53, 54, 55, -1, -1, -1, 63, 65},
};
// clang-format on

void Put(std::vector<uint8_t>& p, int at, uint32_t v, int bytes) {
  // Skipping absent fields here lets ActorEntry write every field in one straight run, whatever
  // the layout.
  if (at < 0) return;
  // Writes the lowest byte first: 0x0078 in two bytes becomes 78 00. Bits above the given width
  // are dropped.
  for (int i = 0; i < bytes; ++i) p[static_cast<size_t>(at + i)] = static_cast<uint8_t>(v >> (8 * i));
}
// Takes a signed value so that negative fields keep their bit pattern: -1 is written as FF FF.
void Put16(std::vector<uint8_t>& p, int at, int32_t v) { Put(p, at, static_cast<uint32_t>(v), 2); }

}  // namespace

// Finds the layout row for the id, makes a zeroed buffer of its length and writes the actor's
// fields at the row's offsets. A new layout therefore needs only a new table row, as long as it
// has no new fields or widths.
std::vector<uint8_t> ActorEntry(uint16_t id, const ZoneActor& a, uint32_t time, int x1, int y1) {
  const EntryOffsets* l = nullptr;
  for (const EntryOffsets& layout : kLayouts)
    if (layout.id == id) l = &layout;
  // An empty result tells the caller that the id has no layout; nothing is written for it.
  if (!l) return {};
  // Bytes that no field of the layout covers stay zero.
  std::vector<uint8_t> p(l->length, 0);
  Put16(p, 0, id);
  Put(p, l->objectType, a.objectType, 1);
  Put(p, l->aid, a.aid, 4);
  Put16(p, l->speed, a.speed);
  Put16(p, l->body, a.bodyState);
  Put16(p, l->health, a.healthState);
  // A nonzero optionWide wins over option. The cast to 16 bits keeps the upper half zero, so an
  // option of 0x8000 fills a wide field as 00 80 00 00. A narrow field takes only the low half:
  // 0x00010002 is sent as 2.
  const uint32_t option = a.optionWide ? a.optionWide : static_cast<uint16_t>(a.option);
  Put(p, l->option, option, l->optionWide ? 4 : 2);
  Put16(p, l->job, a.job);
  Put16(p, l->head, a.head);
  // The wide weapon field carries the shield in its high half.
  const uint32_t weapon = static_cast<uint16_t>(a.weapon) |
                          (l->weaponWide ? static_cast<uint32_t>(static_cast<uint16_t>(a.shield)) << 16 : 0u);
  // Weapon 0x04B1 with shield 0x0835 becomes 0x083504B1 in a wide field, bytes B1 04 35 08. Both
  // halves are cut to 16 bits first, so a negative weapon cannot spill into the shield.
  Put(p, l->weapon, weapon, l->weaponWide ? 4 : 2);
  Put16(p, l->acc1, a.lowerHeadgear);
  // Only the move layouts have this offset, so the time argument has no effect on the others.
  Put(p, l->time, time, 4);
  // Present exactly in the rows with a narrow weapon field, so each layout carries the shield
  // once.
  Put16(p, l->shield, a.shield);
  Put16(p, l->acc2, a.upperHeadgear);
  Put16(p, l->acc3, a.middleHeadgear);
  Put16(p, l->hairColor, a.hairColor);
  Put16(p, l->clothesColor, a.clothesColor);
  Put16(p, l->headDir, a.headDir);
  Put(p, l->guild, a.guildId, 4);
  Put16(p, l->emblem, a.emblem);
  Put16(p, l->manner, a.manner);
  // In a two-byte field the upper half of stateFlags is lost.
  Put(p, l->flags, a.stateFlags, l->flagsWide ? 4 : 2);
  Put(p, l->action, a.action, 1);
  Put(p, l->sex, a.sex, 1);
  // A move entry goes from the actor's cell to (x1, y1) and leaves out a.dir; the other layouts
  // use a.dir and ignore x1 and y1.
  const std::vector<uint8_t> pos = l->move ? PackMove(a.x, a.y, x1, y1) : PackPos(a.x, a.y, a.dir);
  // The packed bytes must fit the gap before the next field. In 0x0078 that is three bytes, 47 to
  // 49, with xSize at 50.
  std::memcpy(&p[static_cast<size_t>(l->pos)], pos.data(), pos.size());
  Put(p, l->xSize, a.xSize, 1);
  Put(p, l->ySize, a.ySize, 1);
  Put(p, l->stand, a.stand, 1);
  Put16(p, l->level, a.level);
  // Only 0x02ee, 0x02ed and 0x02ec have a font. In 0x02ee it lies at 58 and ends the packet at 60.
  Put16(p, l->font, a.font);
  return p;
}

std::vector<uint8_t> Skipped(uint16_t id) {
  switch (id) {
    case 0x0075:
      // The length word counts the entire packet: 2 for the id, 2 for itself and 4 zero bytes make
      // 8.
      return Wire().U16(id).U16(8).Zeros(4).Bytes();
    case 0x0076:
      return IdOnly(id, 9);
    case 0x0077:
      return IdOnly(id, 5);
    case 0x007a:
      return IdOnly(id, 58);
    case 0x0187:
      return IdOnly(id, 6);
    // 0x0083 and 0x0084 end up here as two-byte packets, and so does any id not listed above.
    default:
      return IdOnly(id, 2);
  }
}

std::vector<uint8_t> WarpLockRelease() { return IdOnly(0x0093, 2); }

std::vector<uint8_t> ActorDirection(uint32_t aid, int16_t head, uint8_t body) {
  return Wire().U16(0x009c).U32(aid).U16(static_cast<uint16_t>(head)).U8(body).Bytes();
}

std::vector<uint8_t> ActorLookChange2(uint32_t aid, uint8_t type, uint32_t value) {
  return Wire().U16(0x01d7).U32(aid).U8(type).U32(value).Bytes();
}

std::vector<uint8_t> ResolvedName(uint32_t id, const std::string& name) {
  return Wire().U16(0x01e0).U32(id).Text(name, 24).Bytes();
}

// The 32-bit damage starts at offset 22, followed by count at 26, type at 28 and damage2 at 29,
// for 33 bytes in all. Signed values are cast without changing their bits.
std::vector<uint8_t> ActorActionWide(uint32_t source, uint32_t target, uint32_t time, int32_t attackMotion,
                                     int32_t attackedMotion, int32_t damage, int16_t count, uint8_t type,
                                     int32_t damage2) {
  Wire w;
  w.U16(0x02e1).U32(source).U32(target).U32(time).U32(static_cast<uint32_t>(attackMotion));
  w.U32(static_cast<uint32_t>(attackedMotion)).U32(static_cast<uint32_t>(damage));
  w.U16(static_cast<uint16_t>(count)).U8(type).U32(static_cast<uint32_t>(damage2));
  return w.Bytes();
}

// Motions and damage differ from the wide form: two 16-bit extras at 14 and 16, then a 16-bit
// damage at 18. There is no second damage, and the packet ends after type at 23 bytes.
std::vector<uint8_t> ActorActionFixed(uint32_t source, uint32_t target, uint32_t time, int16_t extraA,
                                      int16_t extraB, int16_t damage, int16_t count, uint8_t type) {
  Wire w;
  w.U16(0x008b).U32(source).U32(target).U32(time).U16(static_cast<uint16_t>(extraA));
  w.U16(static_cast<uint16_t>(extraB)).U16(static_cast<uint16_t>(damage)).U16(static_cast<uint16_t>(count));
  return w.U8(type).Bytes();
}

// The target's cell goes before the player's own. All four coordinates are plain ints, so swapped
// arguments would still compile. Each is cut to 16 bits, giving 2 + 4 + 5 * 2 = 16 bytes.
std::vector<uint8_t> AttackFailureForDistance(uint32_t target, int targetX, int targetY, int ownX, int ownY,
                                              int16_t range) {
  Wire w;
  w.U16(0x0139).U32(target).U16(static_cast<uint16_t>(targetX)).U16(static_cast<uint16_t>(targetY));
  w.U16(static_cast<uint16_t>(ownX)).U16(static_cast<uint16_t>(ownY)).U16(static_cast<uint16_t>(range));
  return w.Bytes();
}

std::vector<uint8_t> AttackRange(int16_t range) { return Code16(0x013a, static_cast<uint16_t>(range)); }
std::vector<uint8_t> ActionFailure(uint16_t code) { return Code16(0x013b, code); }
// The word after the account id is always zero, which brings the packet to 8 bytes.
std::vector<uint8_t> Resurrection(uint32_t aid) { return Wire().U16(0x0148).U32(aid).U16(0).Bytes(); }

std::vector<uint8_t> ActorSetCell(uint32_t aid, int x, int y) {
  // Coordinates go as two plain 16-bit words, not in the packed form the actor entries use.
  return Wire().U16(0x01ff).U32(aid).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).Bytes();
}

std::vector<uint8_t> ActorPairLock(uint32_t first, uint32_t second, uint32_t lock) {
  // Both ids come before the lock value, each 32 bits wide, for 14 bytes in all.
  return Wire().U16(0x01d1).U32(first).U32(second).U32(lock).Bytes();
}

std::vector<uint8_t> DisconnectNotice(uint8_t code) { return Code8(0x0081, code); }
std::vector<uint8_t> UserCount(uint32_t count) { return Wire().U16(0x00c2).U32(count).Bytes(); }
std::vector<uint8_t> DisconnectCharacterAck(uint8_t result) { return Code8(0x00cd, result); }
std::vector<uint8_t> SkillNotice(uint32_t code) { return Wire().U16(0x0215).U32(code).Bytes(); }
std::vector<uint8_t> AdoptionNotice(uint32_t code) { return Wire().U16(0x0216).U32(code).Bytes(); }
std::vector<uint8_t> NoEncryption() { return IdOnly(0x01c7, 2); }
std::vector<uint8_t> Clock(uint8_t mode, uint32_t value) {
  // The one-byte mode comes first, so the value starts at the odd offset 3 and the packet has 7
  // bytes.
  return Wire().U16(0x01b1).U8(mode).U32(value).Bytes();
}
std::vector<uint8_t> Ignored01cc() { return IdOnly(0x01cc, 9); }

}  // namespace reply
}  // namespace testserver
