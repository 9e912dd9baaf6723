// The zone side's actor packets and the scripted scene of actors that enter, walk, fight and leave.
#include "ZoneScene.h"

#include "TestServer.h"
#include "ZoneGround.h"

namespace testserver {
namespace reply {

std::vector<uint8_t> PackPos(int x, int y, int dir) {
  // Packs two 10-bit coordinates and a 4-bit direction into 24 bits, so x and y must lie in 0 to
  // 1023; higher bits are lost. Cell 43,40 with direction 4 becomes 0a c2 84.
  return {static_cast<uint8_t>(x >> 2), static_cast<uint8_t>(((x & 3) << 6) | ((y >> 4) & 0x3f)),
          static_cast<uint8_t>(((y & 0x0f) << 4) | (dir & 0x0f))};
}

std::vector<uint8_t> PackMove(int x0, int y0, int x1, int y1, int subX, int subY) {
  // Four 10-bit coordinates fill five bytes, and the two 4-bit sub-cell values fill the sixth. A
  // walk from 40,40 to 43,40 starts with 0a 02 80 ac 28. The fifth byte holds the low eight bits
  // of y1, whose top two close the fourth.
  return {static_cast<uint8_t>(x0 >> 2),
          static_cast<uint8_t>(((x0 & 3) << 6) | ((y0 >> 4) & 0x3f)),
          static_cast<uint8_t>(((y0 & 0x0f) << 4) | ((x1 >> 6) & 0x0f)),
          static_cast<uint8_t>(((x1 & 0x3f) << 2) | ((y1 >> 8) & 3)),
          static_cast<uint8_t>(y1),
          static_cast<uint8_t>(((subX & 0x0f) << 4) | (subY & 0x0f))};
}

namespace {

// The fields both stand layouts share after the account id; `stand` adds the stand state.
void EntryBody(Wire& w, const ZoneActor& a, bool stand) {
  w.U16(a.speed).U16(a.bodyState).U16(a.healthState).U16(a.option).U16(a.job).U16(a.head);
  w.U16(a.weapon).U16(a.lowerHeadgear).U16(a.shield).U16(a.upperHeadgear).U16(a.middleHeadgear);
  w.U16(a.hairColor).U16(a.clothesColor).U16(a.headDir);
  w.U32(0).U16(0).U16(0).U16(0);  // guild, emblem, manner, state flags
  w.U8(a.action).U8(a.sex).Raw(PackPos(a.x, a.y, a.dir)).U8(5).U8(5);
  // This byte is the only difference inside the body. A wrong flag would shift the level behind it
  // and change the packet's length.
  if (stand) w.U8(0);
  w.U16(1);  // level
}

}  // namespace

std::vector<uint8_t> ActorStandEntry(const ZoneActor& a) {
  Wire w;
  // The object type is sent here but not by ActorSpawnEntry. Together with the stand state, that
  // makes this packet 55 bytes long and the other 53.
  w.U16(0x0078).U8(a.objectType).U32(a.aid);
  EntryBody(w, a, true);
  return w.Bytes();
}

std::vector<uint8_t> ActorSpawnEntry(const ZoneActor& a) {
  Wire w;
  w.U16(0x0079).U32(a.aid);
  EntryBody(w, a, false);
  return w.Bytes();
}

std::vector<uint8_t> ActorMoveEntry(const ZoneActor& a, uint32_t time, int x1, int y1) {
  Wire w;
  // Written out instead of using EntryBody, because the time stands in the middle of the looks,
  // between the lower headgear and the shield. The walk from a.x, a.y to x1, y1 takes the place of
  // the cell, so a.dir isn't sent.
  w.U16(0x007b).U32(a.aid).U16(a.speed).U16(a.bodyState).U16(a.healthState).U16(a.option).U16(a.job);
  w.U16(a.head).U16(a.weapon).U16(a.lowerHeadgear).U32(time).U16(a.shield).U16(a.upperHeadgear);
  w.U16(a.middleHeadgear).U16(a.hairColor).U16(a.clothesColor).U16(a.headDir);
  w.U32(0).U16(0).U16(0).U16(0).U8(a.action).U8(a.sex).Raw(PackMove(a.x, a.y, x1, y1)).U16(0).U16(1);
  return w.Bytes();
}

std::vector<uint8_t> ActorMove(uint32_t aid, uint32_t time, int x0, int y0, int x1, int y1) {
  // Carries no looks, only the id and the walk, so it suits an actor that an entry packet has
  // already introduced.
  return Wire().U16(0x0086).U32(aid).Raw(PackMove(x0, y0, x1, y1)).U32(time).Bytes();
}

std::vector<uint8_t> ActorAction(uint32_t source, uint32_t target, uint32_t time, int32_t attackMotion,
                                 int32_t attackedMotion, int16_t damage, int16_t count, uint8_t type,
                                 int16_t damage2) {
  Wire w;
  // The motion times are 32 bits wide and the damage and count 16; the casts keep the bit pattern
  // of negative values.
  w.U16(0x008a).U32(source).U32(target).U32(time).U32(static_cast<uint32_t>(attackMotion));
  w.U32(static_cast<uint32_t>(attackedMotion)).U16(static_cast<uint16_t>(damage));
  w.U16(static_cast<uint16_t>(count)).U8(type).U16(static_cast<uint16_t>(damage2));
  return w.Bytes();
}

std::vector<uint8_t> ActorVanish(uint32_t aid, uint8_t reason) {
  return Wire().U16(0x0080).U32(aid).U8(reason).Bytes();
}

std::vector<uint8_t> ActorSlide(uint32_t aid, int x, int y) {
  return Wire().U16(0x0088).U32(aid).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(y)).Bytes();
}

std::vector<uint8_t> ActorLookChange(uint32_t aid, uint8_t type, uint8_t value) {
  return Wire().U16(0x00c3).U32(aid).U8(type).U8(value).Bytes();
}

std::vector<uint8_t> ChangeOption(uint32_t aid, int16_t body, int16_t health, int16_t option, uint8_t flag) {
  return Wire()
      .U16(0x0119)
      .U32(aid)
      .U16(static_cast<uint16_t>(body))
      .U16(static_cast<uint16_t>(health))
      .U16(static_cast<uint16_t>(option))
      .U8(flag)
      .Bytes();
}

std::vector<uint8_t> ActorDelay(uint32_t aid, int32_t delayMs) {
  return Wire().U16(0x01d2).U32(aid).U32(static_cast<uint32_t>(delayMs)).Bytes();
}

}  // namespace reply

std::vector<std::vector<uint8_t>> Townsfolk(int px, int py) {
  ZoneActor s;
  s.aid = kSceneSwordsman;
  s.objectType = 0;
  s.job = 1;
  s.sex = 1;
  s.head = 5;
  s.hairColor = 2;
  s.weapon = 2;  // a sword
  s.shield = 1;
  s.lowerHeadgear = 1, s.upperHeadgear = 2, s.middleHeadgear = 3;
  s.action = 1;  // ready
  s.speed = 150;
  s.x = px - 2;
  s.y = py + 3;
  // Copies the swordsman, so whatever isn't set again below is shared: the headgear, the speed and
  // the row py + 3.
  ZoneActor n = s;
  n.aid = kSceneNovice;
  n.job = 0;
  n.sex = 0;
  n.head = 8;
  n.hairColor = 4;
  n.clothesColor = 2;
  n.weapon = 1;  // a dagger, shown only when she attacks
  n.shield = 0;
  n.action = 0;
  n.x = px + 2;
  // One actor goes out in each layout, so equipment and colours are covered by both the stand and
  // the spawn packet.
  return {reply::ActorStandEntry(s), reply::ActorSpawnEntry(n)};
}

std::vector<std::vector<std::vector<uint8_t>>> ZoneScene(uint32_t time, int px, int py) {
  ZoneActor a;
  a.aid = kSceneMonsterA;
  a.x = px + 3;
  a.y = py;
  a.dir = 2;
  // Both copies keep a's direction and its default fields; only the id, job and cell are set anew.
  ZoneActor b = a;
  b.aid = kSceneMonsterB;
  b.job = 1063;
  b.x = px - 3;
  ZoneActor w = a;
  w.aid = kSceneWalker;
  w.job = 1113;
  w.x = px;
  w.y = py + 5;
  // Each element is one step, a list of packets that belong together. The times inside them are
  // fixed here, 300 ms apart from the first move to the last attack.
  std::vector<std::vector<std::vector<uint8_t>>> steps;
  // The first step brings in an actor by each entry layout: standing, spawning and already
  // walking.
  steps.push_back(
      {reply::ActorStandEntry(a), reply::ActorSpawnEntry(b), reply::ActorMoveEntry(w, time, px, py + 2)});
  for (auto& packet : Townsfolk(px, py)) steps[0].push_back(std::move(packet));
  // The monster walks from px + 3 to px + 1, next to the centre cell. Its a.x isn't updated, since
  // the later steps name it by id only.
  steps.push_back(
      {reply::ActorMove(a.aid, time + 300, a.x, a.y, px + 1, py), reply::ActorChat(w.aid, "Hello there")});
  steps.push_back({reply::ActorAction(a.aid, b.aid, time + 600, 400, 300, 25, 1, 0)});
  // The second attack differs in count and type as well as damage: 90 with count 3 and type 8,
  // after 25 with count 1 and type 0.
  steps.push_back({reply::ActorAction(a.aid, b.aid, time + 900, 400, 300, 90, 3, 8)});
  // Has to follow both attacks, which name this actor as their target.
  steps.push_back({reply::ActorVanish(b.aid, 1)});
  // With the step before, three different vanish reasons are sent: 1, 0 and 3. The townsfolk
  // aren't removed by these steps.
  steps.push_back({reply::ActorVanish(w.aid, 0), reply::ActorVanish(a.aid, 3)});
  // The ground scene comes last, after the three monsters have gone; its steps are moved out of
  // the temporary list, not copied.
  for (auto& step : GroundScene(px, py)) steps.push_back(std::move(step));
  return steps;
}

}  // namespace testserver
