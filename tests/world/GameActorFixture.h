// The actor tests' world: a monster action file, a factory that records what it makes, and a scripted clock.
#pragma once

#include "SpriteWriter.h"
#include "effect/Effect.h"
#include "res/Res.h"
#include "session/Session.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/EffectHolder.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/PathFinder.h"
#include "world/Scene.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gameactortest {

namespace sw = spritewriter;

// Sixteen actions of four frames at delay 1 (24 ms each); frame 2 of every
// action is the "atk" frame.
inline std::string MakeMobAct() {
  sw::Act act;
  act.events = {"atk"};
  // Actions lie in groups of eight, so a base action of 80 starts group 10 and 96 starts group 12.
  for (int a = 0; a < 16 * 8; ++a) {
    sw::Action action;
    action.delay = 1.0f;
    for (int f = 0; f < 4; ++f) {
      sw::Motion m;
      m.clips.push_back({});
      // An event id is an index into act.events, where 0 is "atk".
      if (f == 2) m.eventId = 0;
      action.motions.push_back(m);
    }
    act.actions.push_back(action);
  }
  return sw::WriteAct(act);
}

// What the factory made for an actor, and every message the made object got.
struct Made {
  int kind;
  std::vector<int> messages;
  // Three values for each message, so message i owns entries 3i to 3i + 2.
  std::vector<intptr_t> values;
};
inline std::vector<Made>* g_made = nullptr;

class FakeMark : public CRenderObject {
 public:
  // The index is taken before the push, so it is that of the new record. An index stays right when
  // the vector grows and moves its records, where a pointer would not.
  explicit FakeMark(int kind) : m_index(g_made->size()) { g_made->push_back({kind, {}, {}}); }
  bool OnProcess() override { return true; }
  int SendMsg(CGameObject*, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override {
    (*g_made)[m_index].messages.push_back(msg);
    (*g_made)[m_index].values.insert((*g_made)[m_index].values.end(), {p1, p2, p3});
    return 1;
  }
  size_t m_index;
};

inline CGameObject* MakeMark(CGameActor&, int kind) {
  auto* mark = new FakeMark(kind);
  GetSceneWorld()->AddObject(mark);
  return mark;
}
// The 1000 keeps emotions apart from marks in the one list: emotion 3 is recorded as kind 1003.
// Digits use -1.
inline CGameObject* MakeEmotion(CGameActor& owner, int emotion) { return MakeMark(owner, 1000 + emotion); }
inline CRenderObject* MakeDigit() { return new FakeMark(-1); }

class GameActorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sprite paths are relative to the working directory, so this must come before the first
    // SetAct.
    m_chdir = std::make_unique<ScopedChdir>(m_dir.Path());
    m_dir.Write("data/sprite/test/mob.act", MakeMobAct());
    SetScene(&m_world, nullptr);
    g_pathFinder.SetGrid(100, 100, std::vector<uint8_t>(100 * 100, 1));
    g_session.SetServerTime(50000);
    g_isEffectOn = 1;
    g_made = &m_made;
    g_actorFactory.mark = MakeMark;
    g_actorFactory.emotion = MakeEmotion;
    g_actorFactory.digit = MakeDigit;
  }
  void TearDown() override {
    // The objects go while g_made is still set, since a mark that gets a message on the way out
    // records it through that pointer.
    m_world.ClearAll();
    SetScene(nullptr, nullptr);
    g_pathFinder.SetGrid(0, 0, {});
    g_actorFactory = {};
    g_made = nullptr;
    CResMgr::GetInstance().UnloadAll();
    m_chdir.reset();
  }

  // A monster of job standing on a cell.
  CGameActor* Spawn(uint32_t aid, int job, int x, int y, int speed = 100) {
    auto* actor = new CGameActor;
    actor->SetAct("test\\mob.act");
    m_world.AddActor(actor);
    // The actor learns its id, job, cell and speed only from this record; the entries after the
    // seventh are zero.
    int32_t record[27] = {static_cast<int32_t>(aid), job, 0, x, y, 0, speed};
    actor->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(record), 0, 0);
    return actor;
  }
  // Logic ticks of 16 ms.
  void Run(int ms) {
    // A time that is not a multiple of 16 is rounded up: 400 ms is 25 ticks, and 20 ms is 2.
    for (int t = 0; t < ms; t += 16) {
      m_clock.Advance(16);
      m_world.Process();
    }
  }
  static int CellX(const CGameActor& a) {
    int x, y;
    CellGrid{}.WorldToCell(a.m_pos.x, a.m_pos.z, &x, &y);
    return x;
  }

 public:
  int CountKind(int kind) const {
    int n = 0;
    for (const Made& m : m_made) n += m.kind == kind;
    return n;
  }

 protected:
  TempDir m_dir;
  std::unique_ptr<ScopedChdir> m_chdir;
  plat::ScriptedClock m_clock{100000};
  // Declared after the clock it installs, so it is destroyed before that clock.
  qeltest::ScopedClock m_scopedClock{m_clock};
  CWorld m_world;
  // Destroyed before m_world, being declared after it, which is another reason why TearDown
  // empties the world first.
  std::vector<Made> m_made;
};

}  // namespace gameactortest
