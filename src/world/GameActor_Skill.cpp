// Skills seen on actors: the caster's pose and effects, the delayed hit records it sends, and the effects and
// sounds of skills aimed at a cell.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "app/Sound.h"
#include "effect/Effect.h"
#include "platform/Clock.h"
#include "res/ActRes.h"
#include "session/NameTables.h"
#include "session/Session.h"
#include "session/SkillInfo.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/ActorSkillEffects.h"
#include "world/Cells.h"
#include "world/GameActor.h"
#include "world/HitDelay.h"
#include "world/Scene.h"
#include "world/World.h"

namespace {

// Turns a skill record r into what is seen and heard: DoSkillAction handles a skill aimed at an
// actor, DoGroundSkill one aimed at a cell. The first poses the caster, derives from m_attackFrame
// and m_motionSpeed when the blow lands, and queues HitRecords on the target, so that a hit shows
// later than the cast. SetState has to run before that delay is computed, because entering an
// attack state refreshes m_attackFrame. ShowSkillPose then adds forced poses and extra effects for
// a few skills. Addresses of locals travel as message arguments through Ptr and are good only
// until the function holding them returns.
intptr_t Ptr(const void* p) { return static_cast<intptr_t>(reinterpret_cast<uintptr_t>(p)); }

// A sound heard at the listener itself.
void PlayAtListener(const char* utf8Name) { PlayWave(Cp949Text(utf8Name), 0, 0, 0, 250, 40, 1.0f); }

void ShakeView() {
  if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(MM_VIEW_EFFECT_ENABLE, 0, 0, 0);
}

// The effect the target shows first when a skill's hit lands (the action type may turn critical).
int FirstHitEffect(int skill, int each, int& type, int& secondEffect) {
  // Starting value for the tests below, which may overwrite it, so their order counts. Skill 2022
  // first gets -1 here as an id of 493 or more, then is put back to 0; skill 467 goes from -1 to
  // 549.
  int effect = (skill >= 411 && skill <= 472) || skill >= 493 ? -1 : 0;
  if (skill >= 137) {
    if (skill == 654 || skill == 397 || (skill >= 184 && skill <= 189) || skill == 347) effect = -1;
    if (skill == 467 || skill == 468) effect = 549;
    if (skill == 2022) effect = 0;
    // Changes the caller's type too: 10 then selects AM_HIT_CRITICAL and fails the test for
    // further hits at the end of DoSkillAction.
    if (skill == 170) type = 10;
    if (skill == 190) effect = 180;
  } else if (skill == 136) {
    effect = 0;
  } else {
    switch (skill) {
      case 7:
      case 17:
      case 19:
        effect = 49;
        break;
      case 14:
      case 15:
        effect = 51;
        break;
      case 20:
        effect = 52;
        break;
      case 54:
        // Only a hit with damage gets 152, and it drops the second effect; with zero damage both
        // stay as they were.
        if (each != 0) {
          effect = 152;
          secondEffect = -1;
        }
        break;
      case 56:
      case 57:
      case 58:
      case 59:
      case 129:
        effect = -1;
        break;
      case 90:
      case 91:
        effect = 147;
        break;
      default:
        break;
    }
  }
  return effect;
}

bool IsBlueMessageSkill(int skill) {
  return skill == 413 || skill == 415 || skill == 417 || skill == 419 || skill == 421;
}

}  // namespace

void CGameActor::DoSkillAction(const int32_t* r) {
  const int skill = r[0];
  int type = r[2];
  // Only types 8 and 9 carry several hits. The count divides r[1] below, so it must not be zero.
  const int count = (type == 8 || type == 9) ? HitCount(r[6]) : 1;
  const int level = skill == 56 ? count : r[5];
  // Integer division drops the remainder: r[1] = 100 over 3 hits gives 33 each, and the running
  // totals are 33, 66 and 99.
  const int each = r[1] / count;
  // Stored before SetState, which turns the actor towards m_targetAid on entering an attack state.
  m_targetAid = static_cast<uint32_t>(r[3]);
  float tx, tz;
  CGameObject* target = FindTarget(m_targetAid, &tx, &tz);
  auto* targetActor = dynamic_cast<CGameActor*>(target);
  // The height is the target's own when it is an actor, otherwise the caster's.
  const vector3d targetPos{tx, targetActor ? targetActor->m_pos.y : m_pos.y, tz};
  if (targetActor && targetActor != this) {
    // The falcon and the cart's companion fly to the target of their owner's skill.
    CGameObject* mark = (skill == 129 || skill == 381)     ? m_markSlots[kSlotBird]
                        : (skill == 2243 || skill == 2244) ? m_markSlots[kSlotCart]
                                                           : nullptr;
    if (mark) mark->SendMsg(this, AM_MARK_GOTO, Ptr(&targetPos), 0, 0);
  }
  // Lets 4, 5, 6, 8 and 9 through. A rejected type has by now already changed m_targetAid and sent
  // the mark on its way.
  if (type < 4 || type > 9 || type == 7) {
    DebugTrace("Unknown Action Type == %d", type);
    return;
  }
  const uint32_t now = plat::TimeMs();
  HitRecord hit;
  hit.attacker = m_aid;
  hit.slideX = r[7];
  hit.slideY = r[8];
  hit.value = level;
  hit.hurtFactor = static_cast<float>(r[10]) / 288.0f;
  hit.damage = each;
  // Type 5 only queues the hit and leaves the caster's pose, facing and effects alone, so the
  // delay uses the m_attackFrame left by an earlier attack. The five skills excluded here take the
  // full path below.
  if (type == 5 && target && skill != 47 && skill != 11 && skill != 413 && skill != 273 && skill != 2284) {
    hit.displayId = AM_SKILL_HIT;
    hit.dueTime = now + static_cast<uint32_t>(HitDelayMs(m_attackFrame, m_motionSpeed));
    target->SendMsg(this, AM_QUEUE_HIT, Ptr(&hit), 0, 0);
    return;
  }
  // These defaults stand if GetSkillUseInfo leaves them untouched.
  int castEffect = -1, state = kAttack;
  CSession::GetSkillUseInfo(skill, castEffect, state);
  SetAttackMotion(r[9]);
  // These skills keep the current state; for all but 143, ShowSkillPose forces a pose instead.
  if (skill != 143 && skill != 263 && skill != 271 && skill != 272 && skill != 273 && skill != 371)
    SetState(state);
  if (SkillShowsHitEffect(skill) && level != -2)
    if (CEffect* effect = LaunchEffect(castEffect, 0, 0, 0, 0))
      effect->SendMsg(this, AM_EFFECT_PRESET, count, 0, 0);
  CActorSkillEffects caster(this), aimed(targetActor);
  CSession::PlaySkillEffects(skill, count, &caster, targetActor ? &aimed : nullptr);
  if (target && target != this) FaceTo(tx, tz);
  // Has to follow SetAttackMotion and SetState, so that the frame of the new swing is used.
  const uint32_t delay = static_cast<uint32_t>(HitDelayMs(m_attackFrame, m_motionSpeed)) +
                         static_cast<uint32_t>(LateAttackDelay(m_job, true));
  if (target) {
    if (CEffect* effect = LaunchEffect(g_session.GetSkillShotEffect(skill), 0, 0, 0, 0)) {
      effect->SendMsg(this, AM_EFFECT_PRESET, count, 0, 0);
      effect->SendMsg(this, AM_SET_VECTOR, Ptr(&targetPos), 0, 0);
    }
    hit.effect2 = g_session.GetSkillHitEffect(skill);
    // Levels 2 to 5 have effects of their own: level 2 gives 187 and level 5 gives 190, while
    // other levels keep 186.
    if (hit.effect2 == 186 && level >= 2 && level <= 5) hit.effect2 = 185 + level;
    // Must come after effect2 is filled in, since skill 54 may reset it, and before displayId,
    // since type may change here.
    hit.effect1 = FirstHitEffect(skill, each, type, hit.effect2);
    hit.displayId = (type == 4 || type == 9) ? AM_HIT_ENDURE
                    : type == 6              ? AM_SKILL_HIT6
                    : type == 10             ? AM_HIT_CRITICAL
                                             : AM_SKILL_HIT;
    hit.dueTime = now + delay + (skill == 77 ? 500 : 0);
    if (skill == 273 || skill == 371) {
      target->SendMsg(this, AM_QUEUE_HIT, Ptr(&hit), each, 0);
    } else if (skill == 413 || skill == 419 || skill == 421) {
      target->SendMsg(this, AM_QUEUE_HIT_BLUEMSG, Ptr(&hit), each, 0);
    } else if (skill == 415 || skill == 417) {
      // The extra 300 goes on a copy, so the loop below still counts from the time in hit.
      HitRecord later = hit;
      later.dueTime += 300;
      target->SendMsg(this, AM_QUEUE_HIT_BLUEMSG, Ptr(&later), each, 0);
    } else {
      // The argument after the record is the total so far; a single hit passes 0.
      target->SendMsg(this, AM_QUEUE_HIT, Ptr(&hit), count == 1 ? 0 : each, 0);
    }
  }
  ShowSkillPose(skill, target, targetPos);
  if (!target || !(type == 6 || type == 8 || type == 9)) return;
  // The further hits of a multi-hit skill, each with the running total.
  const int queueMsg = IsBlueMessageSkill(skill) ? AM_QUEUE_HIT_BLUEMSG2 : AM_QUEUE_HIT;
  const bool posePerHit = skill == 136 || skill == 2022 || skill == 372 || skill == 394;
  // The first hit is already queued, so the total starts with it and the loop starts at 1.
  int total = each;
  for (int i = 1; i < count; ++i) {
    total += each;
    // Times add up: the further hits fall 200, 400, 600 after the first one's time, or 280, 560,
    // 840 for skill 56.
    hit.dueTime += 200 + (skill == 56 ? 80 : 0);
    hit.effect2 = -1;
    if (skill == 136 || skill == 2022) {
      // effect1 carries over from hit to hit, so the change made at i == 7, the eighth hit, also
      // holds for those after it.
      if (i == 7) hit.effect1 = 1;
    }
    if (posePerHit) {
      // The caster strikes again for every hit.
      HitRecord pose = hit;
      pose.displayId = AM_ATTACK_POSE;
      if (skill == 136 || skill == 2022) pose.effect2 = 122;
      SendMsg(this, AM_QUEUE_HIT, Ptr(&pose), 0, 0);
    }
    if (skill == 272) hit.effect2 = 122;
    target->SendMsg(this, queueMsg, Ptr(&hit), total, 0);
  }
}

void CGameActor::ShowSkillPose(int skill, CGameObject* target, const vector3d& targetPos) {
  // A null target, or one that is no CEffectHolder, gives null here, and onTarget then does
  // nothing.
  auto* targetHolder = dynamic_cast<CEffectHolder*>(target);
  auto onTarget = [&](int effect) {
    if (targetHolder) targetHolder->LaunchEffect(effect, 0, 0, 0, 0);
  };
  // A reported combo delay holds the pose; -1 (none reported) ends it at once.
  const auto comboDelay = static_cast<uint32_t>(g_session.GetActorValue(m_aid));
  switch (skill) {
    case 263:
      SetForceStep(4);
      SetForceAnimation(88, 0, 7, 88, 7, 1, comboDelay, 0);
      break;
    case 266:
    case 267:
      SetForceStep(10);
      SetForceAnimation(96, 3, 4, 96, 4, 1, 1100, 0);
      break;
    case 271:
      SetForceStep(4);
      SetForceAnimation(88, 0, 7, 88, 7, 1, 3500, 0);
      // Makes SetState keep this pose when a walk begins; ProcessState shows the closing pose on
      // arrival and clears the flag.
      m_poseAfterWalk = 1;
      break;
    case 272:
      SetForceAnimation(96, 5, 5, 96, 5, 1, comboDelay, 0);
      onTarget(262);
      LaunchEffect(263, 0, 0, 0, 0);
      onTarget(273);
      break;
    case 273:
      SetForceStep(6);
      SetForceAnimation(96, 1, 2, 96, 2, 1, comboDelay, 0);
      ShakeView();
      PlayAtListener("effect\\mon_룡초한그.wav");
      LaunchEffect(263, 0, 0, 0, 0);
      LaunchEffect(330, 0, 0, 0, 0);
      break;
    case 370:
      SetForceAnimation(96, 3, 4, 96, 4, 1, 1, 0);
      ShakeView();
      PlayAtListener("effect\\피럽사뮤독.wav");
      onTarget(376);
      break;
    case 371:
      SetForceStep(6);
      SetForceAnimation(96, 4, 4, 96, 4, 1, comboDelay, 0);
      ShakeView();
      LaunchEffect(377, 0, 0, 0, 0);
      LaunchEffect(263, 0, 0, 0, 0);
      break;
    case 372:
      LaunchEffect(263, 0, 0, 0, 0);
      if (CEffect* effect = LaunchEffect(512, 0, 0, 0, 0))
        effect->SendMsg(this, AM_SET_VECTOR, Ptr(&targetPos), 0, 0);
      break;
    default:
      break;
  }
}

void CGameActor::DoGroundSkill(const int32_t* r) {
  const int skill = r[0];
  int castEffect = -1, state = kAttack;
  CSession::GetSkillUseInfo(skill, castEffect, state);
  const CWorld* world = GetSceneWorld();
  float x, z;
  CellGrid::Of(world ? world->GetAttr() : nullptr).CellToWorld(r[2], r[3], &x, &z);
  const float y = GroundHeight(x, z);
  const vector3d cell{x, y, z};
  // Drops the target of an earlier skill, so that SetState does not turn the actor to it and away
  // from the cell.
  m_targetAid = 0;
  // Skill 83 skips SetState and goes straight to the last frame of action 88: with 5 motions that
  // is frame 4, and with no motions or no action file it is 0.
  if (skill == 83) {
    SetAction(88, 0, kMotionOnce);
    m_curMotion = m_act ? std::max(0, m_act->GetMotionCount(88) - 1) : 0;
  } else {
    FaceTo(x, z);
    SetState(state);
  }
  auto ground = [&](int effect) {
    if (g_actorFactory.groundEffect) g_actorFactory.groundEffect(x, y, z, effect);
  };
  // The skills that leave an effect on the ground for its lifetime.
  static constexpr int kGround[][2] = {{21, 30},   {25, 141},  {69, 91},   {694, 91},  {70, 83},   {79, 113},
                                       {83, 92},   {85, 90},   {87, 74},   {91, 142},  {92, 95},   {110, 102},
                                       {111, 98},  {459, 98},  {115, 69},  {130, 119}, {140, 124}, {285, 225},
                                       {286, 236}, {287, 237}, {288, 238}, {483, 223}};
  // Runs apart from the switch below, so a skill can have both: 130 leaves effect 119 and also
  // sends the bird to the cell.
  for (const auto& row : kGround)
    if (row[0] == skill) ground(row[1]);
  switch (skill) {
    case 89:
      // The guild-war maps of the main service show the storm in their own colours.
      ground(g_serviceType == 0 && OnGuildWarMap() ? 708 : 89);
      break;
    case 130:
      if (CGameObject* bird = m_markSlots[kSlotBird]) bird->SendMsg(this, AM_MARK_GOTO, Ptr(&cell), 0, 0);
      break;
    case 264:
      if (IsPcJob(m_job)) {
        if (CEffect* effect = LaunchEffect(166, 0, 0, 0, 0))
          effect->SendMsg(this, AM_EFFECT_PRESET, 65535, 243, 100);
      }
      SendMsg(this, AM_SLIDE, r[2], r[3], 15);
      // Set after SetState and the slide message, so that frame 7 of action 80 is the pose held
      // while m_isMotionFrozen is on.
      SetAction(80, 0, kMotionOnce);
      m_curAction = m_baseAction + CGameActor::GetDirection(m_roty);
      m_curMotion = 7;
      m_isMotionFrozen = 1;
      break;
    case 478:
      PlayWave("nungilan_attack.wav", 0, -150, 0, 250, 40, 1.0f);
      // r[4] picks among three effects: up to 5 gives 497, 6 to 9 gives 498, and 10 or more gives
      // 499.
      ground(r[4] < 6 ? 497 : r[4] > 9 ? 499 : 498);
      break;
    case 483:
      PlayAtListener("effect\\EF_FireWall.wav");
      break;
    case 484:
      PlayAtListener("effect\\feleku_tapafagerp.wav");
      break;
    case 491:
      LaunchEffect(58, 0, 0, 0, 0);
      break;
    case 521:
      PlayAtListener("effect\\그라운드.wav");
      break;
    case 538:
      PlayAtListener("effect\\증춍.wav");
      break;
    case 2260:
      if (CEffect* effect = LaunchEffect(791, 0, 0, 0, 0))
        effect->SendMsg(this, AM_SET_VECTOR, Ptr(&cell), 0, 0);
      break;
    default:
      break;
  }
}
