// The sample zone's residents: an NPC, a skeletal-model monster that fights its round, and the player's
// homunculus that its AI script moves.
#include "ZoneResidents.h"

#include "TestServer.h"
#include "ZonePlayer.h"
#include "ZoneScene.h"

#include <cstdlib>

namespace testserver {

namespace {

// Five steps make one round, so a round takes 12.5 seconds, and the monster is back on its first
// column after two rounds.
constexpr uint32_t kRoundStepMs = 2500;

}  // namespace

namespace reply {

std::vector<uint8_t> HomunChange(uint8_t kind, uint32_t aid, int32_t value) {
  // The signed value travels as its 32-bit pattern; the cast keeps negative values intact.
  return Wire().U16(0x0230).U8(kind).U8(0).U32(aid).U32(static_cast<uint32_t>(value)).Bytes();
}

std::vector<uint8_t> HomunInfo(const char* name, int16_t hp, int16_t maxHp, int16_t attackRange,
                               int16_t attackDelay) {
  Wire w;
  w.U16(0x022e).Text(name, 24).U8(0).U16(1).U16(80).U16(250).U16(0);  // level, hunger, intimacy, accessory
  for (int i = 0; i < 7; ++i) w.U16(10);
  w.U16(static_cast<uint16_t>(attackDelay));
  w.U16(static_cast<uint16_t>(hp)).U16(static_cast<uint16_t>(maxHp)).U16(10).U16(10);
  w.U32(0).U32(100).U16(0).U16(static_cast<uint16_t>(attackRange));
  return w.Bytes();
}

}  // namespace reply

ZoneResidents::Packets ZoneResidents::Enter(uint32_t serverTime) {
  // Entering resets all the state, so loading the map again puts the residents back on their
  // starting cells and restarts the round.
  m_present = true;
  m_ownerX = kSampleStartX, m_ownerY = kSampleStartY;
  m_homunX = m_ownerX + 2, m_homunY = m_ownerY - 1;
  m_modelX = m_ownerX + 5, m_modelY = m_ownerY + 4;
  m_step = 0;
  m_nextStep = serverTime + kRoundStepMs;
  ZoneActor npc;
  npc.aid = kResidentNpc;
  npc.job = kResidentNpcJob;
  npc.objectType = 6;
  npc.dir = 4;  // facing the way the camera looks from, like every resident
  npc.x = m_ownerX - 3, npc.y = m_ownerY + 3;
  // Each actor copies an earlier one and changes what differs. The model and the homunculus copy
  // the monster and so share its object type 5, while direction 4 comes down from the NPC.
  ZoneActor monster = npc;
  monster.aid = kResidentMonster;
  monster.job = kResidentMonsterJob;
  monster.objectType = 5;
  monster.x = m_ownerX - 5, monster.y = m_ownerY - 4;
  ZoneActor model = monster;
  model.aid = kResidentModel;
  model.job = kResidentModelJob;
  model.x = m_modelX, model.y = m_modelY;
  ZoneActor homun = monster;
  homun.aid = kResidentHomun;
  homun.job = kResidentHomunJob;
  homun.x = m_homunX, homun.y = m_homunY;
  return {reply::ActorStandEntry(npc),
          reply::ActorStandEntry(monster),
          reply::ActorStandEntry(model),
          reply::ActorStandEntry(homun),
          reply::HomunChange(0, kResidentHomun, 0),
          reply::HomunInfo("Bup", 120, 150, 1, 600)};
}

ZoneGroundItem ZoneResidents::GroundItem(int px, int py) {
  ZoneGroundItem item;
  item.objectId = kResidentGroundItem;
  item.itemId = kResidentGroundItemId;
  item.x = px - 2, item.y = py - 1;
  item.count = 3;
  return item;
}

std::vector<uint8_t> ZoneResidents::MoveHomun(uint32_t serverTime, int x, int y) {
  // Built before the cell is updated, because the packet needs the cell the walk starts from.
  std::vector<uint8_t> move = reply::ActorMove(kResidentHomun, serverTime, m_homunX, m_homunY, x, y);
  m_homunX = x, m_homunY = y;
  return move;
}

ZoneResidents::Packets ZoneResidents::Answer(const ClientPacket& p, uint32_t serverTime) {
  switch (p.id) {
    case 0x007d:
      return Enter(serverTime);
    case 0x00a7: {
      // The player walks there: the homunculus's owner will stand on that cell.
      const uint32_t b0 = p.U8(5), b1 = p.U8(6), b2 = p.U8(7);
      // Only the owner's cell is noted here, for the follow order 0x0234; ZonePlayer answers the
      // walk itself.
      m_ownerX = static_cast<int>((b0 << 2) | (b1 >> 6));
      m_ownerY = static_cast<int>(((b1 & 0x3f) << 4) | (b2 >> 4));
      return {};
    }
    case 0x0234:
      if (!m_present || p.U32(2) != kResidentHomun) return {};
      // Counts steps along both axes. From its starting cell at +2,-1 the homunculus is 3 away, so
      // a follow order moves it to +1,+1; at distance 2, a repeated order is then left unanswered.
      if (std::abs(m_homunX - m_ownerX) + std::abs(m_homunY - m_ownerY) <= 2) return {};
      return {MoveHomun(serverTime, m_ownerX + 1, m_ownerY + 1)};
    case 0x0232: {
      if (!m_present || p.U32(2) != kResidentHomun) return {};
      const uint32_t b0 = p.U8(6), b1 = p.U8(7), b2 = p.U8(8);
      return {MoveHomun(serverTime, static_cast<int>((b0 << 2) | (b1 >> 6)),
                        static_cast<int>(((b1 & 0x3f) << 4) | (b2 >> 4)))};
    }
    default:
      return {};
  }
}

ZoneResidents::Packets ZoneResidents::Tick(uint32_t serverTime) {
  // The signed difference keeps the order right when the 32-bit clock wraps: at time 0xFFFFFFF0
  // with the next step due at 100, it is -116, so the step still waits.
  if (!m_present || static_cast<int32_t>(serverTime - m_nextStep) < 0) return {};
  // Counted from now and not from the time that was due, so a late tick runs one step and doesn't
  // catch up on missed ones.
  m_nextStep = serverTime + kRoundStepMs;
  // The increment happens before the cases run. The walk of the first round therefore sees m_step
  // = 1 and goes 3 cells left, and that of the second sees 6 and goes back.
  switch (m_step++ % 5) {
    case 0: {
      // A few cells to one side and back again on the next round.
      const int x = m_modelX + (m_step % 10 < 5 ? -3 : 3);
      auto move = reply::ActorMove(kResidentModel, serverTime, m_modelX, m_modelY, x, m_modelY);
      m_modelX = x;
      return {move};
    }
    case 1:
      return {reply::ActorAction(kResidentModel, kResidentHomun, serverTime, 600, 300, 8, 1, 0)};
    case 2:
      return {reply::ActorAction(kResidentHomun, kResidentModel, serverTime, 400, 300, 15, 1, 0)};
    case 3:
      // The death is scripted: no hit points are kept, and the 15 damage of the step before
      // doesn't decide it.
      return {reply::ActorVanish(kResidentModel, 1)};
    default: {
      // The monster returns on the cell it last walked to, which the next round's walk starts
      // from.
      ZoneActor model;
      model.aid = kResidentModel;
      model.job = kResidentModelJob;
      model.objectType = 5;
      model.x = m_modelX, model.y = m_modelY;
      return {reply::ActorSpawnEntry(model)};
    }
  }
}

}  // namespace testserver
