// Actions and damage: attacks with their hits, pick-ups, sitting and standing, refused attacks, action
// failures, resurrection, placing on a cell and the pair lock; the pet's and monsters' lines on attacks.
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "net/PacketLength.h"
#include "net/PacketReader.h"
#include "platform/Rand.h"
#include "res/3dAttr.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/GameWndServices.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

namespace {

// A damage of this value means the packet carries no action.
constexpr int32_t kNoAction = -30000;
// Motion times the actor takes when the packet gives none, and the fixed ones of the fixed-motion action.
constexpr int32_t kDefaultMotionMs = 1440;
constexpr int32_t kFixedAttackMotionMs = 432, kFixedAttackedMotionMs = 288;
// Action types that are no attack: pick-up, sit, stand.
bool IsPoseAction(int type) { return type == 1 || type == 2 || type == 3; }
// The pet's talk event when its owner attacks, and its chance in a hundred.
constexpr int kPetOwnerAttacks = 1;
constexpr int kPetTalkChance = 25;
constexpr uint32_t kMonsterLineColor = 0xfafafa;
constexpr uint32_t kFailureColor = 0xffff64;
// The pair lock's pose and tint.
constexpr int kLockAction = 96, kLockFrame = 4;
// Long enough that the pose holds until the unlock branch of Zc_ActorPairLock replaces it with one
// of duration 1.
constexpr uint32_t kLockedMs = 99999999;
constexpr int kLockTint = 64;

}  // namespace

// Reads both layouts of the action packet, packs the values into one record and hands it to the
// acting actor as AM_ACTION. A pet's or monster's line may come first when the target differs from
// the actor's current one.
void CGameMode::Zc_ActorAction(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const bool wide = GetPacketId(packet) == PACKET_ZC_ACTOR_ACTION_WIDE;
  const uint32_t source = in.U32(2), target = in.U32(6), time = in.U32(10);
  int32_t attackMotion = in.I32(14), attackedMotion = in.I32(18);
  // The wide layout has a 32-bit damage, which moves count, type and damage2 two bytes on. The
  // narrow one must be sign-extended: 0x8AD0 has to become -30000, or the test against kNoAction
  // would miss it.
  const int32_t damage = wide ? in.I32(22) : static_cast<int16_t>(in.U16(22));
  const int32_t count = static_cast<int16_t>(in.U16(wide ? 26 : 24));
  const int32_t type = in.U8(wide ? 28 : 26);
  const int32_t damage2 = wide ? in.I32(29) : static_cast<int16_t>(in.U16(27));
  if (!in.Ok() || damage == kNoAction || !m_world) return;
  if (attackMotion == 0) attackMotion = kDefaultMotionMs;
  // Types 0 and 4 keep an attacked motion of zero; the other types get the default.
  if (attackedMotion == 0 && type != 0 && type != 4) attackedMotion = kDefaultMotionMs;
  // The order of the ten values is a contract with the AM_ACTION receiver and must match the
  // record in Zc_ActorActionFixed. The two -1 slots are where that method puts its extra fields.
  const int32_t record[10] = {damage,
                              damage2,
                              type,
                              static_cast<int32_t>(target),
                              static_cast<int32_t>(time),
                              count,
                              -1,
                              -1,
                              attackMotion,
                              attackedMotion};
  // Points to a local array, so it is valid only until this method returns.
  const intptr_t value1 = reinterpret_cast<intptr_t>(record);
  CGameActor* actor = nullptr;
  if (source == g_session.m_accountId) {
    actor = m_world->GetPlayer();
    if (!actor) return;
    const bool petHere =
        g_session.m_petId != 0 && m_world->GetActorByAid(static_cast<uint32_t>(g_session.m_petId)) != nullptr;
    // The pet reacts when the player attacks something other than the current target. The random
    // draw stands last, so it is made only if the other conditions hold.
    if (target != actor->m_targetAid && !IsPoseAction(type) && petHere &&
        plat::Rand() % 100 < kPetTalkChance) {
      const int32_t hungerGrade = CSession::GetPetGrade(g_session.m_petHunger);
      // The same message goes out twice, first with the talk id and then with the emotion. The
      // talk is chosen by the hunger grade, the emotion by the raw hunger and intimacy.
      SendMsg(MM_REQ_01A9, g_session.GetPetTalkId(g_session.m_petJob, kPetOwnerAttacks, hungerGrade), 0, 0);
      SendMsg(MM_REQ_01A9,
              g_session.GetPetEmotion(g_session.m_petHunger, g_session.m_petIntimacy, kPetOwnerAttacks), 0,
              0);
    }
  } else {
    actor = m_world->GetActorByAid(source);
    if (!actor) return;
    if (target != actor->m_targetAid) {
      // Picking up, sitting and standing are passed on at once, so they bring no monster line.
      if (IsPoseAction(type)) {
        actor->SendMsg(nullptr, AM_ACTION, value1, 0, 0);
        return;
      }
      // The buffer starts empty, so if no text is written into it, nothing is said.
      char line[256] = {};
      g_session.GetMonsterTalk(actor->GetEffectiveJob(), 0, 0, line, sizeof line, source);
      if (line[0]) {
        actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<intptr_t>(line), 0, 0);
        // Either session flag keeps the line out of the chat window; the actor still gets AM_SAY.
        if (!g_session.m_isNoTalkMsg && !g_session.m_isNoTalkMsg2) AddChatLine(line, kMonsterLineColor);
      }
    }
  }
  actor->SendMsg(nullptr, AM_ACTION, value1, 0, 0);
}

// This layout carries no motion times and no second damage, so the record takes the fixed times
// and 0. Its two extra fields fill slots 6 and 7, and no pet or monster line is spoken.
void CGameMode::Zc_ActorActionFixed(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t source = in.U32(2), target = in.U32(6), time = in.U32(10);
  const int32_t extraA = static_cast<int16_t>(in.U16(14)), extraB = static_cast<int16_t>(in.U16(16));
  const int32_t damage = static_cast<int16_t>(in.U16(18));
  const int32_t count = static_cast<int16_t>(in.U16(20));
  const int32_t type = in.U8(22);
  if (!in.Ok() || damage == kNoAction) return;
  const int32_t record[10] = {
      damage, 0,      type,   static_cast<int32_t>(target), static_cast<int32_t>(time),
      count,  extraA, extraB, kFixedAttackMotionMs,         kFixedAttackedMotionMs};
  if (CGameActor* actor = FindActor(source))
    actor->SendMsg(nullptr, AM_ACTION, reinterpret_cast<intptr_t>(record), 0, 0);
}

// The server refused an attack as too far away and sends both positions. Range and cells are set
// before the attack is armed again, so that the new approach starts from the server's values.
void CGameMode::Zc_AttackFailureForDistance(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t target = in.U32(2);
  const int targetX = static_cast<int16_t>(in.U16(6)), targetY = static_cast<int16_t>(in.U16(8));
  const int ownX = static_cast<int16_t>(in.U16(10)), ownY = static_cast<int16_t>(in.U16(12));
  const int range = static_cast<int16_t>(in.U16(14));
  if (!in.Ok()) return;
  g_session.m_attackRange = range;
  // A target that is not found is skipped; the player is still placed and the attack still armed.
  if (CGameActor* actor = FindActor(target)) actor->SendMsg(nullptr, AM_SETCELL, targetX, targetY, 0);
  if (CGameActor* player = m_world ? m_world->GetPlayer() : nullptr) {
    player->SendMsg(nullptr, AM_SETCELL, ownX, ownY, 0);
    // The attack is armed again, so that the player walks into range.
    player->SendMsg(nullptr, AM_PROCEED_ATTACK2, static_cast<intptr_t>(target), 0, 0);
  }
}

void CGameMode::Zc_AttackRange(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int range = static_cast<int16_t>(in.U16(2));
  if (!in.Ok()) return;
  g_session.m_attackRange = range;
}

void CGameMode::Zc_ActionFailure(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int code = in.U16(2);
  if (!in.Ok()) return;
  // Codes above 3 show nothing.
  switch (code) {
    case 0:
      ShowChatLine(MsgStr(242), 0x0000ff, true);
      return;
    case 1:
      ShowChatLine(MsgStr(243), kFailureColor, true);
      return;
    case 2:
      ShowChatLine(MsgStr(244), kFailureColor, true);
      return;
    case 3: {
      // Which ammunition was equipped, by the player's sprite job; gunslingers' jobs show no line.
      const int job = g_session.GetSpriteJob();
      // 245 is the default line and the tests below replace it: job 4013 ends with 1040, job 24
      // with 1175. Job 25 leaves before anything is shown.
      int msg = 245;
      if (job == 12 || job == 4035 || job == 4013) msg = 1040;
      if (job == 24) msg = 1175;
      if (job == 25) return;
      ShowChatLine(MsgStr(msg), kFailureColor);
      return;
    }
    default:
      return;
  }
}

// Wakes the actor of this id. For the player's own id it also undoes the two flags OnPlayerDeath
// sets; with m_isPlayerDead cleared, the next death counts as a new one and the pet may speak
// again.
void CGameMode::Zc_Resurrection(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  if (!in.Ok() || !m_world) return;
  if (CGameActor* actor = m_world->GetActorByAid(aid)) actor->SendMsg(nullptr, AM_RESURRECTION, 0, 0, 0);
  if (aid != g_session.m_accountId) return;
  // The player is addressed through GetPlayer as well, so the message does not depend on the
  // lookup by id.
  if (CGameActor* player = m_world->GetPlayer()) player->SendMsg(nullptr, AM_RESURRECTION, 0, 0, 0);
  m_npcBusy1 = 0;
  m_isPlayerDead = 0;
}

// Places the actor by writing its fields directly, where Zc_AttackFailureForDistance sends
// AM_SETCELL.
void CGameMode::Zc_ActorSetCell(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int x = static_cast<int16_t>(in.U16(6)), y = static_cast<int16_t>(in.U16(8));
  if (!in.Ok()) return;
  CGameActor* actor = FindActor(aid);
  if (!actor) return;
  CellToWorld(x, y, &actor->m_pos.x, &actor->m_pos.z);
  const C3dAttr* attr = m_world->GetAttr();
  // The height is looked up from the new x and z, so it must follow CellToWorld. Without
  // attributes the actor stands at height 0.
  actor->m_pos.y = attr ? attr->GetHeight(actor->m_pos.x, actor->m_pos.z) : 0.0f;
  // The cell is stored along with the world position so that the two agree.
  actor->m_cellX = x;
  actor->m_cellY = y;
}

// A lock needs both actors and does nothing if one is absent. An unlock treats each on its own, so
// one that has gone does not leave the other frozen.
void CGameMode::Zc_ActorPairLock(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t firstId = in.U32(2), secondId = in.U32(6);
  const uint32_t lock = in.U32(10);
  if (!in.Ok()) return;
  CGameActor* first = FindActor(firstId);
  CGameActor* second = FindActor(secondId);
  if (lock != 0) {
    if (!first || !second) return;
    // Only the first actor is put into the lock pose; the second is frozen in the motion it has.
    // Both are darkened.
    first->SetForceAnimation(kLockAction, kLockFrame, kLockFrame, kLockAction, kLockFrame, 1, kLockedMs, 0);
    first->m_isMotionFrozen = 1;
    first->SetArgb(-1, kLockTint, kLockTint, kLockTint);
    second->m_isMotionFrozen = 1;
    second->SetArgb(-1, kLockTint, kLockTint, kLockTint);
    return;
  }
  if (first) {
    // The same pose with a duration of 1 replaces the long one, so that it runs out at once after
    // the freeze is lifted.
    first->SetForceAnimation(kLockAction, kLockFrame, kLockFrame, kLockAction, kLockFrame, 1, 1, 0);
    first->m_isMotionFrozen = 0;
    first->SetArgb(-1, 255, 255, 255);
  }
  if (second) {
    second->m_isMotionFrozen = 0;
    // 255 in each colour channel takes the dark tint away again.
    second->SetArgb(-1, 255, 255, 255);
  }
}
