// Object clicks and hover locks: what the mouse does over the picked object and over a hover-locked actor.
#include "app/Mouse.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "res/3dAttr.h"
#include "session/MailAuction.h"
#include "session/Session.h"
#include "session/SkillInfo.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/PickTree.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWeightLimitPercent = 90;
constexpr int kWeightFreeSkill = 10000;
constexpr uint32_t kRefusalColor = 0x0000ff;

// Cursor kinds.
enum : int {
  kCursorNone = 0,
  kCursorNpc = 1,
  kCursorAttack = 5,
  kCursorPortal = 7,
  kCursorItem = 9,
  kCursorNoTarget = 10,
  kCursorTarget = 11,
};

bool IsPressed(int state) { return state == CMouse::kPressed || state == CMouse::kDoubleClick; }

bool IsHomunculusJob(int job) { return job >= 6001 && job <= 6016; }
bool IsMercenaryJob(int job) { return job >= 6017 && job <= 6047; }
bool IsMonsterJob(int job) { return job >= 1001 && job <= 3999; }

// Traps any click may aim a skill at: job - 141 in this set.
bool IsOpenTrap(int job) {
  const int t = job - 141;
  return t == 0 || t == 2 || t == 11 || t == 77 || t == 81 || t == 89;
}

// Traps that may be attacked; on guild-war maps more of them.
bool IsAttackableTrap(int job, bool guildWar) {
  if (IsOpenTrap(job)) return true;
  if (!guildWar) return false;
  const int t = job - 141;
  return t == 3 || t == 4 || (t >= 6 && t <= 10) || t == 12 || (t >= 49 && t <= 53) || t == 62 ||
         (t >= 69 && t <= 77);
}

// The buttons, keys and pending skill as one click sees them.
struct ClickKeys {
  int primary, secondary, mods;
  bool shift, actorSkill, playerSkill;
};

ClickKeys ReadKeys(int primary, int secondary, int skillMode, int skillId) {
  const int mods = g_windowMgr.GetModifiers();
  const bool actorSkill = skillMode == 2 || skillMode == 4;
  return {
      primary, secondary, mods, (mods & kModShift) != 0, actorSkill, actorSkill && g_skillTargetsPlayer != 0};
}

// The local player's guild (0 without one or without a player).
int32_t PlayerGuild(const CWorld* world) {
  const CLocalPlayer* player = world ? world->GetPlayer() : nullptr;
  return player ? player->m_guildId : 0;
}

// An actor of the local player's own guild.
bool IsOwnGuild(const CGameActor* actor, const CWorld* world) {
  return actor && actor->m_guildId != 0 && actor->m_guildId == PlayerGuild(world);
}

// The map type's versus rules, from its row of the map property table: players outside the party, or
// (without the party rule) outside the guild, may be attacked.
bool PartyRule() { return g_session.GetMapInfoColumn(kMapPartyRule) != 0; }
bool GuildRule() { return g_session.GetMapInfoColumn(kMapGuildRule) != 0; }

// Guild wars and the guild rule spare the own guild's monsters (its guardians).
bool SparesOwnGuild(const CGameActor* actor, const CWorld* world, bool guildWar) {
  return (GuildRule() || guildWar) && IsOwnGuild(actor, world);
}

}  // namespace

bool CGameMode::VersusForcesAttack(int hostility, uint32_t aid) const {
  const CGameActor* actor = FindActor(aid);
  const bool otherGuild = (actor ? actor->m_guildId : 0) != PlayerGuild(m_world.get());
  const bool partyMember = g_session.IsPartyMemberAid(aid);
  // The map type's own rules: anyone outside the party, or (without the party rule) outside the guild.
  if (PartyRule()) {
    if (!partyMember) return true;
  } else if (GuildRule() && otherGuild) {
    return true;
  }
  // On a guild war every other guild is the enemy; elsewhere the hostility
  // mark and the PvP switches make anyone outside the party one.
  if (IsGuildWarMap()) return otherGuild;
  return (hostility || IsPvpMap() || g_mapRules.attackAllPlayers) && !partyMember;
}

namespace {

// The weight rule without its notice: 90 percent or more refuses attacks and skills but one.
bool Overweight(int pendingSkillId) {
  if (pendingSkillId == kWeightFreeSkill) return false;
  const int64_t maxWeight = std::max(1, g_session.m_maxWeight);
  return static_cast<int64_t>(g_session.m_weight) * 100 / maxWeight >= kWeightLimitPercent;
}

}  // namespace

bool CGameMode::WeightRefuses() const {
  if (!Overweight(m_skillSelectId)) return false;
  const_cast<CGameMode*>(this)->ChatNotice(MsgStr(307), kRefusalColor, true);
  return true;
}

void CGameMode::AttackClick(uint32_t aid, bool lockMonster) {
  SendMsg(MM_SET_TARGET, 1, 0, 0);
  m_lastAttackedAid = aid;
  if (lockMonster) m_lockedMonsterAid = aid;
  m_releasedSinceAttack = 0;
  const bool continuous =
      ((g_windowMgr.GetModifiers() & kModCtrl) || g_session.m_isNoCtrl) && !IsGuildWarMap();
  m_isContinuousAttack = continuous ? 1 : 0;
  if (WeightRefuses()) return;
  if (m_skillSelectMode == 2 || m_skillSelectMode == 4) {
    // A skill click with Ctrl keeps the engagement going, but the skill
    // itself is what the player asked for: no attack order replaces it.
    SendPlayerMsg(AM_PROCEEDSKILL, aid, m_skillSelectId, m_skillSelectRange);
    SendPlayerMsg(AM_SET_SKILL_LEVEL, m_skillSelectLevel, 0, 0);
    return;
  }
  SendPlayerMsg(AM_PROCEED_ATTACK, aid, continuous ? 0 : 1, 0);
}

int CGameMode::ObjectClicks(int r, const PickBox* pick) {
  if (m_skillSelectMode == 1) return r;
  const int primary = PrimaryState();
  const bool moved = g_mouse.GetX() != m_prevMouseX || g_mouse.GetY() != m_prevMouseY;
  if (m_isEngaged) {
    SetCursor(kCursorAttack);
    if (m_isContinuousAttack) {
      if (IsPressed(primary)) {
        SendMsg(MM_SET_TARGET, 0, 0, 0);
      } else {
        SetCursor(kCursorNone);
        r = 0;
      }
    } else {
      if (primary == CMouse::kHeld) return 1;
      if (!pick && !m_lockedMonsterAid && !m_lockedPlayerAid) m_isEngaged = 0;
    }
  }
  if (!m_isEngaged && !pick) {
    if (!m_isContinuousAttack && !IsPressed(primary) && moved) m_lockedMonsterAid = m_lockedPlayerAid = 0;
    return r;
  }
  if (m_isContinuousAttack) return pick ? PickedObject(r, *pick) : r;
  if (m_lockedMonsterAid) {
    if (pick && pick->kind == 3) {
      SetCursor(kCursorNone);
      return r;
    }
    if (pick && pick->kind == 4) return PickedObject(r, *pick);
    return MonsterLock(r, pick);
  }
  if (m_lockedPlayerAid) return PlayerLock(r, pick);
  if (pick && r == 0) {
    SelectActor(pick->id);
    return PickedObject(r, *pick);
  }
  return r;
}

int CGameMode::PickedObject(int r, const PickBox& pick) {
  const bool own = pick.id == g_session.m_accountId;
  if (own && m_skillSelectMode != 4) return r;
  const auto [primary, secondary, mods, shift, actorSkill, playerSkill] =
      ReadKeys(PrimaryState(), SecondaryState(), m_skillSelectMode, m_skillSelectId);
  const bool pressed = IsPressed(primary), anyPress = pressed || IsPressed(secondary);
  const bool versus = IsPvpMap() || IsGuildWarMap() || g_mapRules.attackAllPlayers;
  const int job = pick.job;

  if (pick.kind == 1) {
    SetCursor(kCursorItem);
    if (pressed && m_skillSelectMode == 0) SendPlayerMsg(AM_PROCEED_PICKUP, pick.id, 0, 0);
    return 1;
  }
  if (pick.kind == 2) {
    SetCursor(m_skillSelectMode == 5                   ? kCursorNoTarget
              : IsAttackableTrap(job, IsGuildWarMap()) ? kCursorAttack
                                                       : kCursorNone);
    const bool trapSkill =
        IsOpenTrap(job) ? !(m_skillSelectId >= 215 && m_skillSelectId <= 218) : m_skillSelectMode == 5;
    if (anyPress && trapSkill) {
      const int32_t record[4] = {0, m_skillSelectId, m_skillSelectRange, m_skillSelectLevel};
      SendPlayerMsg(AM_PROCEED_UNITSKILL, pick.id, reinterpret_cast<intptr_t>(record), 0);
    }
    return 1;
  }
  if (pick.kind == 3) {
    SetCursor(kCursorNone);
    return 0;
  }
  const CGameActor* actor = FindActor(pick.id);
  const bool dead = actor && actor->m_stateId == CGameActor::kDead;
  if (IsHomunculusJob(job) || IsMercenaryJob(job)) {
    const bool mine =
        static_cast<int32_t>(pick.id) == (IsHomunculusJob(job) ? g_session.m_homunId : g_session.m_mercId);
    bool attack;
    if (IsHomunculusJob(job))
      attack = (versus && !mine) || (m_skillSelectMode && m_skillSelectId == 231);
    else
      attack = (shift != playerSkill) || (versus && !mine);
    if (attack && !dead) {
      SetCursor(actorSkill ? kCursorTarget : kCursorAttack);
      (IsHomunculusJob(job) ? m_lockedMonsterAid : m_lockedPlayerAid) = pick.id;
    } else {
      SetCursor(actorSkill && !dead ? kCursorNoTarget : kCursorNone);
    }
    if (!anyPress) return attack ? 1 : 0;
    // The click decides again: the hostility mark counts, the own mercenary only with a mode-4 skill.
    if (IsMercenaryJob(job)) attack = (attack || pick.extra != 0) && (!mine || m_skillSelectMode == 4);
    if (!attack || dead || WeightRefuses()) return 0;
    if (actorSkill) {
      SendPlayerMsg(AM_PROCEEDSKILL, pick.id, m_skillSelectId, m_skillSelectRange);
      SendPlayerMsg(AM_SET_SKILL_LEVEL, m_skillSelectLevel, 0, 0);
    } else {
      SendPlayerMsg(AM_PROCEED_ATTACK, pick.id, 1, 0);
    }
    // An attack click ends the frame's clicking, so it is not also a walk.
    return 1;
  }
  if (job == 45) {
    SetCursor(kCursorPortal);
    return 2;
  }
  if (job >= 46 && job <= 999) {
    SetCursor(kCursorNpc);
    const int state = GetPlayerStateId();
    if (anyPress && (state == CGameActor::kStand || state == CGameActor::kSit) && actor) {
      const C3dAttr* attr = m_world->GetAttr();
      const float size = static_cast<float>(attr->GetCellSize());
      const int x =
          static_cast<int>(std::floor(actor->m_pos.x / size + static_cast<float>(attr->m_width / 2)));
      const int y =
          static_cast<int>(std::floor(actor->m_pos.z / size + static_cast<float>(attr->m_height / 2)));
      SendPlayerMsg(AM_LOOK_AT_CELL, x, y, 0);
      PacketWriter p = MakeRequest(0x0090);
      p.U32(2, pick.id);
      p.U8(6, 1);
      SendRequest(p);
    }
    return 1;
  }
  if (CGameActor::IsPcJob(job)) {
    bool attack = shift != playerSkill;
    if (VersusForcesAttack(pick.extra, pick.id)) attack = true;
    if (g_session.m_isNoShift) attack = true;
    if (attack && !dead) {
      SetCursor(m_skillSelectMode ? kCursorTarget : kCursorAttack);
      m_lockedPlayerAid = pick.id;
    } else {
      SetCursor(m_skillSelectMode && !dead ? kCursorNoTarget : kCursorNone);
      if (primary == CMouse::kUp && !m_isEngaged && !m_lockedMonsterAid) m_lockedPlayerAid = pick.id;
    }
    // In the frame the cursor first reaches the player only the narrower test decides.
    const bool firstFrame = m_prevPickedId != static_cast<int>(pick.id);
    const bool clickAttack = firstFrame ? (shift != playerSkill) || pick.extra ||
                                              GetMapTypeFlags().IsFirstPvp() || g_mapRules.attackAllPlayers
                                        : attack;
    if (pressed && clickAttack && !dead) {
      // A pending mercenary skill aims at the local player itself.
      if (m_skillSelectId >= 8200 && m_skillSelectId <= 8240 &&
          CompanionSkillOnActor(g_session.m_accountId, true))
        return 1;
      AttackClick(pick.id, false);
      return 1;
    }
    return attack ? 1 : 0;
  }
  if (IsMonsterJob(job)) {
    bool attack = !shift || playerSkill;
    if (g_session.m_isNoShift) attack = true;
    // Guild wars and the guild rule spare the own guild's monsters (its guardians), whatever /ns says.
    if (SparesOwnGuild(actor, m_world.get(), IsGuildWarMap())) attack = false;
    if (m_releasedSinceAttack)
      SetCursor(attack ? (m_skillSelectMode ? kCursorTarget : kCursorAttack)
                       : (m_skillSelectMode ? kCursorNoTarget : kCursorNone));
    if (primary == CMouse::kUp && !m_isEngaged) m_lockedMonsterAid = pick.id;
    if (pressed && (mods & kModAlt) && CompanionOrderOnActor(pick.id)) return 1;
    if (pressed && CompanionSkillOnActor(pick.id, attack)) return 1;
    if (pressed && attack && !(mods & kModAlt)) AttackClick(pick.id, true);
    return 1;
  }
  return r;
}

int CGameMode::MonsterLock(int r, const PickBox* pick) {
  const uint32_t aid = m_lockedMonsterAid;
  const CGameActor* actor = FindActor(aid);
  if (!actor) {
    m_lockedMonsterAid = 0;
    return r;
  }
  const auto [primary, secondary, mods, shift, actorSkill, playerSkill] =
      ReadKeys(PrimaryState(), SecondaryState(), m_skillSelectMode, m_skillSelectId);
  bool attack = playerSkill ? shift : !shift;
  if (actorSkill) {
    SetCursor(kCursorTarget);
  } else if (actor->m_kindValue == 100) {
    SetCursor(kCursorNone);
  } else if (SparesOwnGuild(actor, m_world.get(), IsGuildWarMap())) {
    attack = false;
    SetCursor(kCursorNone);
  } else {
    SetCursor(kCursorAttack);
  }
  if (g_session.m_isNoShift) attack = true;
  bool clicked = false;
  if (IsPressed(primary) && (mods & kModAlt) && CompanionOrderOnActor(aid)) return 1;
  if (IsPressed(primary) && CompanionSkillOnActor(aid, attack)) return 1;
  if (IsPressed(primary) && attack && !(mods & kModAlt)) {
    AttackClick(aid, true);
    clicked = true;
  }
  const bool moved = g_mouse.GetX() != m_prevMouseX || g_mouse.GetY() != m_prevMouseY;
  if (!clicked && !m_isContinuousAttack &&
      (primary == CMouse::kReleased || (moved && primary == CMouse::kUp)))
    m_lockedMonsterAid = 0;
  // The locked monster's name stays shown for as long as the mouse rests on it.
  SelectActor(aid);
  if (actor->m_stateId == CGameActor::kDead) m_lockedMonsterAid = 0;
  (void)pick;
  return 1;
}

int CGameMode::PlayerLock(int r, const PickBox* pick) {
  const uint32_t aid = m_lockedPlayerAid;
  const CGameActor* actor = FindActor(aid);
  if (!actor) {
    m_lockedPlayerAid = 0;
    return r;
  }
  const auto [primary, secondary, mods, shift, actorSkill, playerSkill] =
      ReadKeys(PrimaryState(), SecondaryState(), m_skillSelectMode, m_skillSelectId);
  const bool dead = actor->m_stateId == CGameActor::kDead;
  bool attack = shift != playerSkill;
  // The map rules count only while some box is under the cursor, with its mark.
  if (pick && VersusForcesAttack(pick->extra, aid)) attack = true;
  if (g_session.m_isNoShift) attack = true;
  if (attack && !dead) {
    SetCursor(actorSkill ? kCursorTarget : kCursorAttack);
    r = 1;
  } else {
    SetCursor(actorSkill && !dead ? kCursorNoTarget : kCursorNone);
  }
  if (IsPressed(primary) && (mods & kModAlt) && (attack || IsGuildWarMap()) && !dead && !actorSkill &&
      CompanionOrderOnActor(aid))
    return 1;
  if (IsPressed(primary) && CompanionSkillOnActor(aid, attack)) return 1;
  const bool attacked = IsPressed(primary) && attack && !dead && !(mods & kModAlt);
  if (attacked) AttackClick(aid, false);
  if (IsPressed(primary) && shift) {
    // Shift also follows the player; an attack click of this press has already refused the weight aloud.
    if (attacked ? Overweight(m_skillSelectId) : WeightRefuses()) return r;
    SendMsg(MM_SET_TARGET, 1, 0, 0);
    g_follow.aid = aid;
    g_follow.startPress = 1;
    m_releasedSinceAttack = 0;
  }
  if (g_mouse.GetX() != m_prevMouseX || g_mouse.GetY() != m_prevMouseY) m_lockedPlayerAid = 0;
  SelectActor(aid);
  return r;
}

void CGameMode::UseSkillOnAid(uint32_t aid) {
  if (m_npcBusy1 || IsWorldClickBlocked()) return;
  if (m_skillSelectMode != 2 && m_skillSelectMode != 4) return;
  if (aid == g_session.m_accountId && m_skillSelectMode != 4) return;
  if (WeightRefuses()) return;
  SendPlayerMsg(AM_PROCEEDSKILL, aid, m_skillSelectId, m_skillSelectRange);
  SendPlayerMsg(AM_SET_SKILL_LEVEL, m_skillSelectLevel, 0, 0);
}
