// Effect holder: launching effects, the effect messages, and the launch queue other threads post to.
#include "world/EffectHolder.h"

#include "app/CrashReport.h"
#include "app/ErrorMsg.h"
#include "app/ServerCaps.h"
#include "effect/Effect.h"
#include "gfx/3dMatrix.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <mutex>
#include <vector>

int32_t& g_isEffectOn = g_session.m_isEffectOn;

namespace {

// The id the effect tables give where a case has no effect.
constexpr int kNoEffect = -1;

// Launched even with effects switched off.
constexpr int kAlwaysShown[] = {35,  36,  60,  114, 137, 138, 154, 155, 159, 160, 164, 295, 296, 334,
                                338, 357, 371, 419, 424, 426, 445, 446, 449, 475, 476, 477, 478, 479,
                                480, 481, 482, 483, 484, 542, 544, 548, 549, 582, 655, 656, 718};
// Shown only on player characters.
constexpr int kPcOnlyEffect = 166;
// The status icon column draws the player's whole status list at the screen's edge, whoever holds it: it is
// the local player's alone (a column on each of a crowd of actors would draw the list once an actor), and a
// new launch on the player takes the place of the one it shows.
constexpr int kStatusIconColumn = 164;

struct PostedLaunch {
  int id;
  float x, y, z, angle;
};

// The launch queue: worker threads append under the lock; the main thread
// swaps the whole queue out under the lock and launches outside it.
std::mutex g_postLock;
std::vector<PostedLaunch> g_posted;

}  // namespace

bool IsAlwaysShownEffect(int id) {
  return std::find(std::begin(kAlwaysShown), std::end(kAlwaysShown), id) != std::end(kAlwaysShown);
}

CEffectHolder::~CEffectHolder() { StopAllEffects(); }

CEffect* CEffectHolder::LaunchEffect(int id, float x, float y, float z, float angle) {
  if (id == kNoEffect) return nullptr;  // the tables' "no effect here"
  if (id < 0 || id > kMaxEffectId) {
    DebugTrace("effect %d refused: ids run from 0 to %d\n", id, kMaxEffectId);
    return nullptr;
  }
  if (!IsAlwaysShownEffect(id) && !g_isEffectOn) return nullptr;
  RecordLaunchedEffect(id);  // the crash report's last launched effects
  if (id == kPcOnlyEffect && !m_isPc) return nullptr;
  CWorld* world = GetSceneWorld();
  if (!world) return nullptr;
  if (id == kStatusIconColumn) {
    if (!IsWorldPlayer(*world)) {
      DebugTrace("effect %d refused: it is the local player's own\n", id);
      return nullptr;
    }
    StopFirstWithId(id);
  }
  if (!MakeRoomFor(id)) return nullptr;
  const int a = static_cast<int>(angle);
  const float cs = GetCos(a), sn = GetSin(a);
  auto effect = new CEffect;
  effect->Init(this, id, cs * x - sn * z, y, cs * z + sn * x);
  world->AddObject(effect);
  m_effectList.push_back(effect);
  return effect;
}

bool CEffectHolder::IsWorldPlayer(const CWorld& world) const {
  return static_cast<const CEffectHolder*>(world.GetPlayer()) == this;
}

bool CEffectHolder::MakeRoomFor(int id) {
  // A full world keeps what it shows when the newcomer would be the first to go.
  if (CEffect::GetHeldCount() >= ServerCap(kMaxWorldEffects) && CEffect::WouldDropFirst(id, this)) {
    DebugTrace("effect %d refused: the world holds its most effects and this one would go first\n", id);
    return false;
  }
  if (m_effectList.size() >= ServerCap(kMaxEffects)) DropOneFor(id);
  if (CEffect::GetHeldCount() >= ServerCap(kMaxWorldEffects)) {
    CEffect* first = CEffect::GetFirstToDrop();
    assert(first && first->GetOwner() && "a held effect has its holder");
    first->GetOwner()->StopEffect(first);
  }
  return true;
}

void CEffectHolder::DropOneFor(int id) {
  // A flood of one id takes the places of its own copies, and what the holder showed before stays; another
  // id takes the place of what drops first (see CEffect::DropsBefore).
  CEffect* drop = nullptr;
  for (CEffect* e : m_effectList) {
    if (!e) continue;
    if (e->GetEffectId() == id) {
      drop = e;
      break;
    }
    if (!drop || CEffect::DropsBefore(*e, *drop)) drop = e;
  }
  if (drop)
    StopEffect(drop);
  else
    m_effectList.remove(nullptr);
}

void CEffectHolder::LaunchPairEffect() {
  LaunchEffect(861, 0, 0, 0, 0);
  LaunchEffect(853, 0, 0, 0, 0);
}

void CEffectHolder::PostLaunchEffect(int id, float x, float y, float z, float angle) {
  std::lock_guard lock(g_postLock);
  g_posted.push_back({id, x, y, z, angle});
}

void RunPostedLaunches(CEffectHolder* holder) {
  std::vector<PostedLaunch> batch;
  {
    std::lock_guard lock(g_postLock);
    if (g_posted.empty()) return;
    batch.swap(g_posted);
  }
  if (!holder) return;
  for (const PostedLaunch& p : batch) holder->LaunchEffect(p.id, p.x, p.y, p.z, p.angle);
}

bool CEffectHolder::HasEffect(int id) const {
  return std::any_of(m_effectList.begin(), m_effectList.end(),
                     [id](const CEffect* e) { return e && e->GetEffectId() == id; });
}

bool CEffectHolder::OwnsEffect(const CEffect* effect) const {
  return std::find(m_effectList.begin(), m_effectList.end(), effect) != m_effectList.end();
}

void CEffectHolder::StopAllEffects() {
  std::list<CEffect*> list;
  list.swap(m_effectList);
  for (CEffect* e : list)
    if (e) e->SendMsg(this, AM_EFFECT_STOP, 0, 0, 0);
  m_loopEffectA = m_loopEffectB = nullptr;
}

void CEffectHolder::StopEffect(CEffect* effect) {
  if (!effect) return;
  if (auto it = std::find(m_effectList.begin(), m_effectList.end(), effect); it != m_effectList.end())
    m_effectList.erase(it);
  // A loop slot must not keep an effect that is gone: its next start would write to it.
  if (m_loopEffectA == effect) m_loopEffectA = nullptr;
  if (m_loopEffectB == effect) m_loopEffectB = nullptr;
  effect->SendMsg(this, AM_EFFECT_STOP, 0, 0, 0);
}

void CEffectHolder::StopLoopSlot(CEffect*& slot) {
  if (!slot) return;
  if (OwnsEffect(slot)) StopEffect(slot);
  slot = nullptr;
}

void CEffectHolder::StopFirstWithId(int id) {
  for (auto it = m_effectList.begin(); it != m_effectList.end();) {
    if (!*it) {
      it = m_effectList.erase(it);
      continue;
    }
    if ((*it)->GetEffectId() == id) {
      StopEffect(*it);
      return;
    }
    ++it;
  }
}

int CEffectHolder::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t) {
  switch (msg) {
    case AM_EFFECT_DONE: {
      auto* effect = static_cast<CEffect*>(sender);
      // The slots forget an ending effect whether or not the list still holds it.
      if (effect && m_loopEffectA == effect) m_loopEffectA = nullptr;
      if (effect && m_loopEffectB == effect) m_loopEffectB = nullptr;
      auto it = std::find(m_effectList.begin(), m_effectList.end(), effect);
      if (it != m_effectList.end()) m_effectList.erase(it);
      break;
    }
    case AM_LOOP_EFFECT_A_STOP:
      StopLoopSlot(m_loopEffectA);
      break;
    case AM_LOOP_EFFECT_A_START: {
      const int id = static_cast<int>(p1);
      if (!m_loopEffectA) m_loopEffectA = LaunchEffect(id, 0, 0, 0, 0);
      if (m_loopEffectA && id > 0) {
        SendMsg(this, AM_EFFECT_STOP_ID, id, 0, 0);
        m_loopEffectA = LaunchEffect(id, 0, 0, 0, 0);
      }
      if (m_loopEffectA) m_loopEffectA->SendMsg(this, AM_PERSIST_PARAM, p2, 0, 0);
      break;
    }
    case AM_LOOP_EFFECT_B_START:
      if (!m_loopEffectB) m_loopEffectB = LaunchEffect(static_cast<int>(p1), 0, 0, 0, 0);
      if (m_loopEffectB) m_loopEffectB->SendMsg(this, AM_PERSIST_PARAM, p2, 0, 0);
      break;
    case AM_LOOP_EFFECT_B_STOP:
      StopLoopSlot(m_loopEffectB);
      break;
    case AM_EFFECT_STOP_ID:
      StopFirstWithId(static_cast<int>(p1));
      break;
    case AM_EFFECT_QUERY: {
      auto* id = reinterpret_cast<int*>(p1);
      if (!id) break;
      for (auto it = m_effectList.begin(); it != m_effectList.end();) {
        if (!*it) {
          it = m_effectList.erase(it);
          continue;
        }
        if ((*it)->GetEffectId() == *id) {
          *id = -1;
          break;
        }
        ++it;
      }
      break;
    }
    default:
      break;
  }
  return 0;
}
