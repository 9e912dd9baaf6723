// Attacks and skills seen on actors: the attacker's pose, the delayed hit records and the damage display.
#include "app/ErrorMsg.h"
#include "app/ServerCaps.h"
#include "app/Sound.h"
#include "effect/Effect.h"
#include "platform/Clock.h"
#include "res/ActRes.h"
#include "session/Session.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/GameActor.h"
#include "world/HitDelay.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/SkillUnit.h"
#include "world/World.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Carries a strike from its action record to the numbers on screen. DoAction poses the attacker
// and sends its target one AM_QUEUE_HIT message for every hit, each with its own due time;
// QueueHit stores a copy on the target. ProcessHitQueue, run every frame, sends each due record
// back to the actor under its display id, and ShowHit turns it into sound, effects, digits, a hurt
// pose and, after the last one, a waiting death. Digits belong to the world's object list; the
// actor keeps plain pointers to them, which must be dropped before they are deleted.
int CGameActor::HitCount(int32_t value) { return value >= 1 && value <= 36 ? value : 1; }

namespace {

// A healing hit's number: the HP recovery's green, rising in the style of the other heal numbers.
constexpr uint32_t kHealNumberColor = 0xff00ff00u;
constexpr int kHealNumberKind = 114;

// A sum of two damages from the server, held at the ends of the shown range instead of wrapping.
int32_t DamageSum(int32_t a, int32_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

}  // namespace

int CGameActor::LateAttackDelay(int job, bool skill) {
  // Tested before skill, so these two jobs wait 192 ms in both cases; the delays below count for
  // plain attacks alone.
  if (job == 1016 || job == 1420) return 192;
  if (skill) return 0;
  if (job == 1285 || job == 1830) return 912;
  if (job == 1286 || job == 1829 || job == 1287) return 408;
  return 0;
}

CGameObject* CGameActor::FindTarget(uint32_t aid, float* x, float* z) const {
  CWorld* world = GetSceneWorld();
  CGameObject* target = nullptr;
  if (world) {
    if (aid == g_session.m_accountId && world->GetPlayer())
      target = world->GetPlayer();
    else if (CGameActor* actor = world->GetActorByAid(aid))
      target = actor;
    else
      target = world->GetSkillUnitById(aid);
  }
  if (auto* render = dynamic_cast<CRenderObject*>(target)) {
    *x = render->m_pos.x;
    *z = render->m_pos.z;
    return target;
  }
  // Nobody there: the point mirrored through the attacker from the player.
  float px = m_pos.x, pz = m_pos.z;
  // An actor at x 10 with the player at 4 gets 16, a point on its far side. Without a player, px
  // and pz stay its own position and the point is where it stands.
  if (world && world->GetPlayer()) px = world->GetPlayer()->m_pos.x, pz = world->GetPlayer()->m_pos.z;
  *x = 2 * m_pos.x - px;
  *z = 2 * m_pos.z - pz;
  return nullptr;
}

// In the record, r[0] and r[1] are the damages of the first and second hand, r[2] the action type,
// r[3] the target's id, r[5] the hit count, r[6] and r[7] the push-back cell, r[8] the attack
// motion and r[9] the hurt factor times 288.
void CGameActor::DoAction(const int32_t* r) {
  m_targetAid = static_cast<uint32_t>(r[3]);
  float tx, tz;
  CGameObject* target = FindTarget(m_targetAid, &tx, &tz);
  const int type = r[2];
  const int count = (type == 8 || type == 9) ? HitCount(r[5]) : 1;
  // HitCount returns at least 1, so the division is defined. It rounds toward zero: 100 over 3
  // hits shows 33 each and a last total of 99.
  const int each = r[0] / count;
  switch (type) {
    case 1:
      SetState(kPickUp);
      return;
    case 2:
      SetState(kSit);
      return;
    case 3:
      SetState(kStand);
      return;
    case 0:
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
      break;
    default:
      DebugTrace("Unknown Action Type == %d", type);
      return;
  }
  if (m_oneShotFlag) {
    if (CEffect* effect = LaunchEffect(131, 0, 0, 0, 0)) effect->SendMsg(this, AM_ATTACH_OWNER, 0, 0, 0);
    m_oneShotFlag = 0;
  }
  SetAttackMotion(r[8]);
  if (target != this) SetState(kAttack);
  FaceTo(tx, tz);
  // Taken after the pose is set: HitDelayMs reads the attack frame and motion speed, and SetAction
  // puts m_attackFrame back to -1.
  const uint32_t delay =
      static_cast<uint32_t>(HitDelayMs(m_attackFrame, m_motionSpeed)) + LateAttackDelay(m_job, false);
  const int display = (type == 4 || type == 9) ? AM_HIT_ENDURE
                      : type == 10             ? AM_HIT_CRITICAL
                      : type == 11             ? AM_HIT_LUCKY
                                               : AM_HIT;
  if (!target) return;
  const uint32_t now = plat::TimeMs();
  HitRecord hit;
  hit.displayId = display;
  hit.damage = each;
  hit.dueTime = now + delay;
  hit.attacker = m_aid;
  hit.slideX = r[6];
  hit.slideY = r[7];
  hit.effect1 = type == 10 ? 1 : -1;
  hit.effect2 = target == this ? -2 : (m_job >= 4046 && m_job <= 4048) ? 434 : 0;
  hit.value = 1;
  hit.hurtFactor = r[9] / 288.0f;
  // The sends below reuse this one stack record, whose address holds only during the call.
  // QueueHit stores a copy, so changing the damage or due time between sends leaves the hits
  // already queued alone.
  const uintptr_t record = reinterpret_cast<uintptr_t>(&hit);
  target->SendMsg(this, AM_QUEUE_HIT, static_cast<intptr_t>(record), count == 1 ? 0 : each, 0);
  const uint32_t first = hit.dueTime;
  int total = each;
  if (r[1] != 0 && (m_job < 1000 || m_job > 4000)) {
    // Two weapons: the extra hits of the first hand come quickly, the second hand after them.
    for (int i = 1; i < count; ++i) {
      total += each;
      hit.dueTime = first + 100 * static_cast<uint32_t>(i);
      target->SendMsg(this, AM_QUEUE_HIT, static_cast<intptr_t>(record), total, 0);
    }
    hit.damage = r[1];
    hit.dueTime = first + 350;
    target->SendMsg(this, AM_QUEUE_HIT, static_cast<intptr_t>(record),
                    count == 1 ? 0 : DamageSum(total, r[1]), 0);
  } else {
    for (int i = 1; i < count; ++i) {
      // For 300 damage in 3 hits, the totals sent are 100, 200 and 300, due 0, 200 and 400 ms
      // after the first.
      total += each;
      hit.dueTime = first + 200 * static_cast<uint32_t>(i);
      target->SendMsg(this, AM_QUEUE_HIT, static_cast<intptr_t>(record), total, 0);
    }
  }
}

void CGameActor::QueueHit(int msg, const HitRecord& record, int total) {
  HitRecord copy = record;
  // With a total of 0 the hit keeps the display id it came with; otherwise value carries the sum
  // so far and the id changes to a style that shows it.
  if (total != 0) {
    copy.value = total;
    copy.displayId = msg == AM_QUEUE_HIT           ? AM_HIT_TOTAL
                     : msg == AM_QUEUE_HIT_BLUEMSG ? AM_HIT_BLUEMSG
                                                   : AM_HIT_BLUEMSG2;
  }
  // The queue is walked every frame: a full one drops the new hit (the queue may be being walked now, so
  // nothing already in it is moved).
  if (m_hitQueue.size() >= ServerCap(kMaxQueuedHits)) {
    DebugTrace("actor %u: hit of %d dropped, %zu hits wait already", m_aid, copy.damage, m_hitQueue.size());
    return;
  }
  m_hitQueue.push_back(copy);
}

void CGameActor::ProcessHitQueue() {
  if (m_hitQueue.empty()) return;  // most actors most frames: no clock read
  const uint32_t now = plat::TimeMs();
  // By index: showing a hit may queue more at the end.
  for (size_t i = 0; i < m_hitQueue.size();) {
    // The signed difference keeps the test right across a clock wrap. Hits are stored by arrival,
    // not due time, so a later one may be ready while this one waits.
    if (static_cast<int32_t>(now - m_hitQueue[i].dueTime) < 0) {
      ++i;
      continue;
    }
    // Shown while still queued: a death waiting for the queue counts this record.
    const HitRecord hit = m_hitQueue[i];
    // The message carries the address of the local copy, because a hit queued meanwhile may move
    // the vector's storage.
    SendMsg(this, hit.displayId, static_cast<intptr_t>(reinterpret_cast<uintptr_t>(&hit)), 0, 0);
    // QueueHit only appends, so index i still names this record after the message; i is not
    // advanced because erase moves the next record into its place.
    m_hitQueue.erase(m_hitQueue.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void CGameActor::ShowHit(int msg, const HitRecord& r) {
  if (msg == AM_SKILL_HIT || msg == AM_SKILL_HIT6)
    m_flashColor = r.effect2 == 198 ? 0xff042ba4u : r.effect2 == 184 ? 0xff505050u : 0xffff0000u;
  if (r.slideX == -1 || r.slideY == -1) {
    m_slideX = m_pos.x;
    m_slideZ = m_pos.z;
  } else {
    const CWorld* world = GetSceneWorld();
    CellGrid::Of(world ? world->GetAttr() : nullptr).CellToWorld(r.slideX, r.slideY, &m_slideX, &m_slideZ);
  }
  const CWorld* world = GetSceneWorld();
  CGameActor* attacker = nullptr;
  if (world)
    attacker = r.attacker == g_session.m_accountId && world->GetPlayer() ? world->GetPlayer()
                                                                         : world->GetActorByAid(r.attacker);
  const int attackerJob = attacker ? attacker->m_job : m_job;
  const int weapon = attacker ? attacker->GetWeapon() : -1;
  int damage = msg == AM_HIT_LUCKY ? 0 : r.damage;
  bool healing = false;
  // kNoDamage is -29999 and would otherwise pass for a heal of 29999. It goes on as an ordinary
  // hit, and ShowNumber drops its number.
  if (damage < 0 && damage != kNoDamage) {
    // The most negative value has no positive counterpart: it shows as the largest heal.
    damage = damage == INT32_MIN ? INT32_MAX : -damage;
    healing = true;
  }
  if (damage == 0) {
    if (msg == AM_HIT_LUCKY) {
      SendMsg(this, AM_LUCKY_MARK, 0, 0, 0);
    } else if (attacker) {
      // A miss: red over a monster's strike; the player's guard or a white miss otherwise.
      if (attackerJob < 45 || attackerJob > 3999)
        attacker->SendMsg(this, AM_MSG_SPRITE, 0xffff0000u, 0, 0);
      else if (IsPlayer() && (PlayerHasStatus(19) || PlayerHasStatus(104)))
        SendMsg(this, AM_GUARD_SHIELD, 0, 0, 0);
      else
        attacker->SendMsg(this, AM_MSG_SPRITE, 0xffffffffu, 0, 0);
    }
  } else {
    m_flashTime = plat::TimeMs();
    if (r.effect2 == -2) {
      m_isFlashing = 0;
    } else {
      m_isFlashing = 1;
      const char* wave = nullptr;
      // Declared outside the branch because wave may point into it until PlayHere has run.
      char name[32];
      if (msg == AM_SKILL_HIT || msg == AM_SKILL_HIT6) {
        std::snprintf(name, sizeof name, "_enemy_hit_normal%d.wav", std::rand() % 4 + 1);
        wave = name;
      } else if (IsPcJob(m_job)) {
        wave = g_session.GetPlayerHitSound(m_job);
      } else {
        int kind = weapon;
        if (attackerJob == 12 || attackerJob == 4013 || attackerJob == 4035) kind &= 0xffff;
        if (kind >= 1001) kind = CSession::GetWeaponKind(kind);
        wave = g_session.GetWeaponHitSound(kind);
      }
      if (wave) PlayHere(wave);
      if (CEffect* effect = LaunchEffect(r.effect1, 0, 0, 0, 0))
        effect->SendMsg(this, AM_EFFECT_PRESET, 1, 0, 0);
      if (r.effect2 == 122) {
        m_roty += 90;
        if (m_roty > 360) m_roty -= 360;
      } else if (CEffect* effect = LaunchEffect(r.effect2, 0, 0, 0, 0)) {
        effect->SendMsg(this, AM_EFFECT_PRESET, 1, 0, 0);
        // These two fly back at the attacker.
        if ((r.effect2 == 216 || r.effect2 == 217) && attacker)
          effect->SendMsg(this, AM_SET_VECTOR,
                          static_cast<intptr_t>(reinterpret_cast<uintptr_t>(&attacker->m_pos)), 0, 0);
      }
    }
  }
  if (healing) {
    // Green, in the floating style every other heal number uses.
    ShowNumber(damage, kHealNumberColor, kHealNumberKind);
  } else {
    const int job = m_job;
    if (msg == AM_HIT_CRITICAL) {
      ShowNumber(damage, 0xffffff00u, 16);
      SendMsg(this, AM_CRITICAL_MARK, 0, 0, 0);
    } else if (job < 45 || job > 3999) {
      // This test precedes the total styles, so a target with such a job shows each hit's own
      // damage in red and no running total.
      ShowNumber(damage, 0xffff0000u, 14);
    } else if (msg == AM_HIT_BLUEMSG) {
      ShowNumber(r.value, 0xffffffffu, 22);
      SendMsg(this, AM_BLUEMSG, 0, 0, 0);
    } else if (msg == AM_HIT_BLUEMSG2) {
      ShowNumber(r.value, 0xffffffffu, 22);
    } else if (msg == AM_HIT_TOTAL) {
      ShowNumber(damage, 0xffffffffu, 21);
      ShowNumber(r.value, 0xffffff00u, 22);
    } else {
      ShowNumber(damage, 0xffffffffu, 14);
    }
    // The dead, a hit shown as AM_HIT_ENDURE and a player character in the attack state take no
    // hurt pose; a heal never gets here.
    if (m_stateId != kDead && msg != AM_HIT_ENDURE && !(IsPcJob(job) && m_stateId == kAttack)) {
      SetState(kHurt);
      // Above 1 the factor goes to m_finishLoops. Otherwise it scales a player character's current
      // motion speed but replaces that of other actors: 0.5 on speed 4 gives 2 for the former and
      // 0.5 for the latter, before the kMinFrameSteps floor. A product of 0 leaves the speed
      // alone.
      if (r.hurtFactor > 1)
        m_finishLoops = r.hurtFactor;
      else if (r.hurtFactor * (IsPcJob(job) ? m_motionSpeed : 1.0f) > 0)
        m_motionSpeed = std::max(IsPcJob(job) ? r.hurtFactor * m_motionSpeed : r.hurtFactor, kMinFrameSteps);
    }
  }
  // ProcessHitQueue erases a record only after showing it, so a size of 1 there means this was the
  // last and the waiting death may come.
  if (m_dieAfterQueue && m_hitQueue.size() < 2) SendMsg(this, AM_DEAD, 0, 0, 0);
}

void CGameActor::ShowNumber(int number, uint32_t color, int kind) {
  if (number == kNoDamage || !g_actorFactory.digit) return;
  CWorld* world = GetSceneWorld();
  if (!world) return;
  // Guild wars and battlegrounds show no numbers, but to accounts that may see them.
  const MapTypeFlags& flags = world->m_mapTypeFlags;
  if ((flags.flag[1] || flags.flag[2]) && !g_session.IsSpecialAccount(7)) return;
  number = std::clamp(number, 0, 999999);
  const int digits = number >= 100000  ? 6
                     : number >= 10000 ? 5
                     : number >= 1000  ? 4
                     : number >= 100   ? 3
                     : number >= 10    ? 2
                                       : 1;
  if (kind == 22) RemoveNumbers();
  for (int i = 0; i < digits; ++i, number /= 10) {
    CRenderObject* digit = g_actorFactory.digit();
    if (!digit) return;
    digit->m_color = color;
    digit->SendMsg(this, AM_SET_KIND, static_cast<intptr_t>(m_aid), kind, 0);
    // Digits are made from the right, 8 apart and centred on 0: for 123 the 3 gets 8, the 2 gets 0
    // and the 1 gets -8.
    digit->SendMsg(this, AM_SET_DIGIT, static_cast<intptr_t>(reinterpret_cast<uintptr_t>(&m_pos)),
                   number % 10, 4 * (digits - 1) - 8 * i);
    digit->SendMsg(this, AM_ATTACH_OWNER, 0, 0, 0);
    if (kind == 22) digit->m_zoom = 0.5f;
    world->AddObject(digit);
    // Listed so that the destructor can tell the digit its owner is gone; m_numberKinds lets
    // RemoveNumbers find it by kind.
    m_attached.push_back(digit);
    m_numberKinds.push_back({digit, kind});
  }
}

void CGameActor::RemoveNumbers() {
  CWorld* world = GetSceneWorld();
  for (auto it = m_numberKinds.begin(); it != m_numberKinds.end();) {
    if (it->second != 22) {
      ++it;
      continue;
    }
    CGameObject* digit = it->first;
    it = m_numberKinds.erase(it);
    for (CGameObject*& slot : m_markSlots)
      if (slot == digit) slot = nullptr;
    // The pointers the actor holds are dropped before DeleteObject, or the destructor would
    // message a deleted digit.
    m_attached.remove(digit);
    digit->SendMsg(this, AM_EFFECT_STOP, 0, 0, 0);
    if (world) world->DeleteObject(digit);
  }
}

void CGameActor::LaunchAttackProjectile(uint32_t target, float delay) {
  static constexpr int kProjectileJobs[] = {1016, 1189, 1253, 1258, 1276, 1282, 1285, 1410, 1412, 1420, 1453,
                                            1455, 1473, 1495, 1498, 1500, 1531, 1550, 1555, 1688, 1865, 2021};
  static constexpr int kSpriteJobs[] = {1020, 1068, 1704, 1709, 1781, 1884, 1886, 1988};
  // The effective job is matched, so a variant from ApplyMountBits is looked up as itself. A job
  // in neither group launches nothing, and the delay goes only to projectiles.
  const int job = GetEffectiveJob();
  const bool projectile =
      std::find(std::begin(kProjectileJobs), std::end(kProjectileJobs), job) != std::end(kProjectileJobs) ||
      (job >= 1664 && job <= 1667) || (job >= 6017 && job <= 6026);
  if (projectile) {
    if (g_actorFactory.projectile) g_actorFactory.projectile(*this, target, delay, job);
    return;
  }
  if (std::find(std::begin(kSpriteJobs), std::end(kSpriteJobs), job) != std::end(kSpriteJobs) ||
      (job >= 1957 && job <= 1961))
    if (g_actorFactory.attackSprite) g_actorFactory.attackSprite(*this, target, job);
}
