// The catalogue's test fixture: launch one effect id on an actor with a fixed seed and record what its
// routine does in its first frames (primitives by kind, sounds with their frames and places, when it ends).
#pragma once

#include "../EffectFixture.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct EffectRun {
  std::map<int, int> spawnedByKind;                 // primitive kind -> how many were spawned
  std::vector<std::pair<int, std::string>> sounds;  // effect frame, file name as asked for
  std::vector<EffectSoundPlace> soundPlaces;        // where each of sounds played, in the same order
  std::vector<CEffectPrimitive*> primitives;        // every primitive seen, in spawn order (may be gone)
  int endedAfterStep = -1;                          // the step (1, 2, ...) that ended the effect; -1: lives

  int Spawned(int kind) const {
    auto it = spawnedByKind.find(kind);
    return it == spawnedByKind.end() ? 0 : it->second;
  }
  int SpawnedTotal() const {
    int n = 0;
    for (const auto& [kind, count] : spawnedByKind) n += count;
    return n;
  }
  bool Sounded(const std::string& name, int frame) const {
    for (const auto& [f, n] : sounds)
      if (f == frame && n == name) return true;
    return false;
  }
};

// One id's first steps: what it has spawned by kind after them, its one sound (utf-8 file name; null: none)
// on its frame, and the step that ended it (-1: it still lives).
struct CatalogueIdCase {
  int id;
  int steps;
  std::map<int, int> kinds;
  const char* sound;
  int soundFrame;
  int endedAfter = -1;
};

class CatalogueTest : public EffectLogicTest {
 protected:
  void SetUp() override {
    EffectLogicTest::SetUp();
    SetEffectSoundProbe(&Probe);
  }
  void TearDown() override {
    SetEffectSoundProbe(nullptr);
    s_run = nullptr;
    s_effect = nullptr;
    s_fixture = nullptr;
    EffectLogicTest::TearDown();
  }

  // Launches effectId on owner (a new actor at the scene's centre when null) and runs `steps` world steps,
  // one logic tick each. The effect may end earlier; the primitives it left run on.
  EffectRun Run(int effectId, int steps, CGameActor* owner = nullptr, const vector3d& param = {0, 0, 0}) {
    EffectRun run;
    if (!owner) owner = AddOwner();
    CEffect* effect = owner->LaunchEffect(effectId, param.x, param.y, param.z, 0);
    m_effect = effect;
    if (!effect) return run;
    const Watched<CEffect> watched = Watch(effect);
    s_run = &run;
    s_effect = effect;
    s_fixture = this;
    s_watched = watched;
    // What a step spawned counts once the step is over, while the effect lives and the primitive is still
    // in its list. The spawns are followed one by one from the moment they are made: a primitive that ends
    // gives its block back and the next one may take the same address, even within one step.
    SetPrimitiveSpawnProbe(&CountSpawn);
    for (int step = 1; step <= steps; ++step) {
      s_spawned.clear();
      Step();
      if (!Alive(watched)) {
        run.endedAfterStep = step;
        m_effect = nullptr;
        break;
      }
      for (const Watched<CEffectPrimitive>& p : s_spawned) {
        const bool listed = std::find(effect->m_primList.begin(), effect->m_primList.end(), p.get()) !=
                            effect->m_primList.end();
        if (m_watcher.Gone(p) || !listed) continue;
        ++run.spawnedByKind[p->m_primId];
        run.primitives.push_back(p);
      }
    }
    SetPrimitiveSpawnProbe(nullptr);
    s_spawned.clear();
    s_run = nullptr;
    s_effect = nullptr;
    s_fixture = nullptr;
    return run;
  }

  // Whether effect is the one under way in Run (not a newcomer in the block of one that ended).
  static bool IsRunning(const CEffect& effect) {
    return s_run && &effect == s_effect && !s_fixture->m_watcher.Gone(s_watched);
  }
  static void CountSpawn(const CEffect& effect, CEffectPrimitive& prim) {
    if (IsRunning(effect)) s_spawned.push_back(s_fixture->Watch(&prim));
  }
  static inline std::vector<Watched<CEffectPrimitive>> s_spawned;  // this step's spawns, in order

  // Runs a case alone (ending its effect afterwards, so that the next case starts alone) and checks what it
  // spawned, when it ended, and its one sound or silence. param goes to the launch.
  void ExpectCase(const CatalogueIdCase& c, const vector3d& param = {0, 0, 0}) {
    const EffectRun run = Run(c.id, c.steps, nullptr, param);
    if (m_effect) m_effect->m_duration = 0;
    Step();
    EXPECT_EQ(run.spawnedByKind, c.kinds) << c.id;
    EXPECT_EQ(run.endedAfterStep, c.endedAfter) << c.id;
    if (c.sound) {
      ASSERT_EQ(run.sounds.size(), 1u) << c.id;
      EXPECT_TRUE(run.Sounded(plat::Cp949(c.sound), c.soundFrame)) << c.id;
    } else {
      EXPECT_TRUE(run.sounds.empty()) << c.id;
    }
  }

  CEffect* m_effect = nullptr;  // the last launched effect while it lives

 private:
  static void Probe(const CEffect& effect, const char* name, const EffectSoundPlace& place) {
    if (!IsRunning(effect)) return;
    s_run->sounds.emplace_back(effect.m_frame, name ? name : "");
    s_run->soundPlaces.push_back(place);
  }
  static inline EffectRun* s_run = nullptr;
  static inline const CEffect* s_effect = nullptr;
  static inline CatalogueTest* s_fixture = nullptr;
  static inline Watched<CEffect> s_watched;
};
