// A second player of the sample town: it appears, walks through the town, sits and stands, fights the
// resident monster until it falls, and walks back.
#include "ZoneVisitor.h"

#include "TestServer.h"
#include "ZonePackets.h"
#include "ZoneResidents.h"
#include "ZoneScene.h"

namespace testserver {

namespace {

// Action types of the action packets.
constexpr uint8_t kHit = 0, kSit = 2, kStand = 3, kMultiHit = 8;

ZoneActor Visitor(int x, int y) {
  ZoneActor v;
  v.aid = kSceneVisitor;
  v.job = 1;
  v.sex = 1;
  v.head = 3;
  v.hairColor = 1;
  v.weapon = 2;  // a sword
  v.shield = 1;
  v.upperHeadgear = 2;
  v.objectType = 0;
  v.speed = 150;
  v.level = 42;
  v.x = x, v.y = y, v.dir = 2;
  return v;
}

ZoneActor Monster() {
  ZoneActor m;
  m.aid = kResidentMonster;
  m.job = kResidentMonsterJob;
  m.objectType = 5;
  m.x = kSampleStartX - 5, m.y = kSampleStartY - 4;
  return m;
}

}  // namespace

void ZoneVisitor::Start(uint32_t now) {
  m_running = true;
  m_step = 0;
  m_nextStep = now;
}

ZoneVisitor::Packets ZoneVisitor::Tick(uint32_t now) {
  Packets out;
  while (m_running && static_cast<int32_t>(now - m_nextStep) >= 0) {
    for (auto& packet : Step(m_step++, now)) out.push_back(std::move(packet));
    m_nextStep += kStepMs;
  }
  return out;
}

ZoneVisitor::Packets ZoneVisitor::Step(int step, uint32_t now) {
  const ZoneActor monster = Monster();
  auto walk = [&](int x, int y) {
    auto move = reply::ActorMove(kSceneVisitor, now, m_x, m_y, x, y);
    m_x = x, m_y = y;
    return move;
  };
  switch (step) {
    case 0:
      // Appears east of the square, in the spawning layout of the later records.
      m_x = kSampleStartX + 6, m_y = kSampleStartY - 7;
      return {reply::ActorEntry(0x022b, Visitor(m_x, m_y))};
    case 1:
      return {walk(kSampleStartX + 1, kSampleStartY - 7)};
    case 2:
      return {walk(monster.x + 2, monster.y + 1)};
    case 3:
      return {reply::ActorAction(kSceneVisitor, 0, now, 0, 0, 0, 0, kSit)};
    case 4:
      return {reply::ActorActionWide(kSceneVisitor, 0, now, 0, 0, 0, 0, kStand)};
    case 5:
      return {reply::ActorDirection(kSceneVisitor, 0, 6),
              reply::ActorActionWide(kSceneVisitor, monster.aid, now, 400, 300, 45, 1, kHit),
              reply::ActorAction(monster.aid, kSceneVisitor, now + 300, 500, 300, 6, 1, kHit)};
    case 6:
      return {reply::ActorAction(kSceneVisitor, monster.aid, now, 400, 300, 90, 3, kMultiHit)};
    case 7:
      return {reply::ActorVanish(monster.aid, 1)};
    case 8:
      return {reply::ActorSpawnEntry(monster)};
    case 9:
      return {walk(kSampleStartX + 6, kSampleStartY - 7)};
    default:
      m_running = false;
      return {};
  }
}

}  // namespace testserver
