// The actor message switch: entries, moves, marks, body states and the small messages every actor takes.
#include "app/Sound.h"
#include "effect/Effect.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/GameActor.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>

namespace {

// Receives the messages sent to an actor and turns them into placement, walks, marks, balloons and
// state changes. SendMsg tries the two mark tables first, then its switch, and hands what is left
// to CEffectHolder. Entries and moves arrive as arrays of 32-bit integers whose layout differs by
// message. Walks share one pattern: set m_pathStartTime, call StartPath, and on success store the
// destination cell and enter kWalk. Marks are held in m_attached, and those that must be unique or
// removable also in m_markSlots; AM_DETACH clears both.
const CellGrid SceneGrid() {
  const CWorld* world = GetSceneWorld();
  return CellGrid::Of(world ? world->GetAttr() : nullptr);
}

// The kept marks: on message, off message, kind, slot.
struct KeptMark {
  int on, off, kind, slot;
};
// The first row that matches wins. The row with -1 has no on message; it gives the ice slot a
// second way to be cleared.
constexpr KeptMark kKeptMarks[] = {
    {AM_MARK2_ON, AM_MARK2_OFF, 2, CGameActor::kSlotMark2},
    {AM_FREEZE_ON, AM_FREEZE_OFF, 3, CGameActor::kSlotIce},
    {-1, AM_FREEZE_OFF2, 3, CGameActor::kSlotIce},
    {AM_CURSE_ON, AM_CURSE_OFF, 6, CGameActor::kSlotCurse},
    {AM_STUN_ON, AM_STUN_OFF, 8, CGameActor::kSlotStun},
    {AM_SILENCE_ON, AM_SILENCE_OFF, 9, CGameActor::kSlotMark9},
    {AM_HEALTH20_ON, AM_HEALTH20_OFF, 10, CGameActor::kSlotMark10},
    {AM_MARK11_ON, AM_MARK11_OFF, 11, CGameActor::kSlotMark11},
    {AM_COMPANION_MARK_ON, AM_COMPANION_MARK_OFF, 31, CGameActor::kSlotCompanion},
};

// Unkept marks: message and kind.
constexpr int kUnkeptMarks[][2] = {
    {AM_ICE_BREAK, 4}, {AM_SMOKE, 5}, {AM_CRITICAL_MARK, 12}, {AM_LUCKY_MARK, 13}, {AM_BLUEMSG, 22},
};

// Picks the mark kind of a cart from the option value and the job. Option 128 gives 26 for job
// 4033 and 16 for job 4012.
int CartKind(int option, int job) {
  const bool merchant = job == 4028 || job == 4033 || job == 4041;
  switch (option) {
    case 8:
      return job == 23 ? 21 : job == 4045 ? 30 : merchant ? 25 : 1;
    case 128:
      return merchant ? 26 : 16;
    case 256:
      return merchant ? 27 : 17;
    case 512:
      return merchant ? 28 : 18;
    case 1024:
      return merchant ? 29 : 19;
    default:
      return 1;
  }
}

}  // namespace

// A filled slot makes this a no-op, so repeated on messages never stack marks. A negative slot
// means the mark is not remembered: each call adds another, and MarkOff cannot reach it.
void CGameActor::MarkOn(int kind, int slot) {
  if (slot >= 0 && m_markSlots[slot]) return;
  // Without a factory, or when it makes nothing, the slot stays empty. Callers that go on to use
  // the mark must check the slot.
  if (!g_actorFactory.mark) return;
  CGameObject* mark = g_actorFactory.mark(*this, kind);
  if (!mark) return;
  m_attached.push_back(mark);
  mark->SendMsg(this, AM_ATTACH_OWNER, 0, 0, 0);
  if (slot >= 0) m_markSlots[slot] = mark;
}

void CGameActor::MarkOff(int slot) {
  CGameObject* mark = m_markSlots[slot];
  if (!mark) return;
  // The slot is emptied before the message, so whatever the mark does in reply already finds it
  // free. The entry in m_attached is left for AM_DETACH to drop.
  m_markSlots[slot] = nullptr;
  mark->SendMsg(this, AM_REMOVE_SELF, 0, 0, 0);
}

void CGameActor::Entry(const int32_t* r, bool isNew, int style) {
  // A known actor keeps its id, job and speed. For a new one the job is set before SetBodyState
  // runs, because the cart, bird and smoke choices there read m_job.
  if (isNew) {
    SetAid(static_cast<uint32_t>(r[0]));
    const int job = ApplyMountBits(r[1], r[15]);
    m_job = BaseOfMountedJob(job);
    SetJobAndSex(job, r[2], 0);
  }
  PlaceOnCell(r[3], r[4]);
  // Eight directions of 45 degrees, turned by 180 and wrapped below 360: direction 3 gives 315, 4
  // gives 0 and 7 gives 135.
  m_roty = static_cast<float>((r[5] & 7) * 45 + 180);
  if (m_roty >= 360) m_roty -= 360;
  m_xSize = r[7];
  m_ySize = r[8];
  m_cellX = r[3];
  m_cellY = r[4];
  if (isNew && r[6] > 0) m_moveSpeed = r[6];
  // The value 100 is what UpdatePickBox and PickBias look for to give jobs 1001 to 3999 their own
  // pick kind and depth.
  m_kindValue = r[20] == 7 ? 100 : r[9];
  // The record holds body state, health bits, option bits, while the method takes the option
  // second, hence the crossed indexes. MoveEntry and AM_STATECHANGE cross them in the same way.
  SetBodyState(r[13], r[15], r[14], false);
  SetState(kStand);
  if (!isNew) {
    SetGuild(r[23], r[24]);
    return;
  }
  m_extraValue = r[16];
  // A guild flag carries its guild id in two 16-bit halves; a set top bit makes no guild.
  if (m_job == 722)
    SetGuild(static_cast<int32_t>((static_cast<uint32_t>(r[18]) & 0xffff) << 16 |
                                  (static_cast<uint32_t>(r[19]) & 0xffff)),
             r[17]);
  SetExtraValues(r[25], r[26]);
  // White at alpha 0x44, about a quarter opaque.
  if (style == 1) m_color = 0x44ffffffu;
  // 0x40 is option bit 6, which hides the actor, so no effect gives its place away.
  if (style == 2 && !(m_option & 0x40)) LaunchEffect(344, 0, 0, 0, 0);
}

// The fields do not sit where Entry has them: the option bits are r[16] here and r[15] there. The
// walk comes last because it needs the start time and speed set above.
void CGameActor::MoveEntry(const int32_t* r, bool fromSubCell, bool setAid) {
  if (setAid) SetAid(static_cast<uint32_t>(r[0]));
  if (r[10] > 0) m_moveSpeed = r[10];
  m_pathStartTime = static_cast<uint32_t>(r[3]);
  const int job = ApplyMountBits(r[1], r[16]);
  m_job = BaseOfMountedJob(job);
  m_kindValue = r[21] == 7 ? 100 : r[11];
  SetJobAndSex(job, r[2], fromSubCell ? 0 : 1);
  SetBodyState(r[14], r[16], r[15], false);
  m_extraValue = r[17];
  SetGuild(r[24], r[25]);
  SetExtraValues(r[26], r[27]);
  WalkFromEntry(r, fromSubCell);
}

void CGameActor::WalkFromEntry(const int32_t* r, bool fromSubCell) {
  if (fromSubCell) {
    const CellGrid grid = SceneGrid();
    grid.CellToWorld(r[4], r[5], &m_pos.x, &m_pos.z);
    // The sub-cell runs in sixteenths with 8 as the middle, so 12 moves the actor a quarter cell
    // forward and 0 half a cell back. Without a sub-cell start the actor keeps its present
    // position.
    m_pos.x += grid.cellSize * (r[6] - 8) / 16.0f;
    m_pos.z += grid.cellSize * (r[7] - 8) / 16.0f;
    m_pos.y = GroundHeight(m_pos.x, m_pos.z);
  }
  // On failure an actor just placed has to stand, while one that was already in view keeps the
  // state it had.
  if (!StartPath(r[4], r[5], r[6], r[7], r[8], r[9], m_moveSpeed)) {
    if (fromSubCell) SetState(kStand);
    return;
  }
  // From here on the cell fields hold the end of the walk, not the place where the actor is now.
  m_cellX = r[8];
  m_cellY = r[9];
  SetState(kWalk);
  m_pathStep = 0;
}

void CGameActor::Slide(int x, int y, int msPerCell) {
  m_pathStartTime = g_session.GetServerTime();
  int cx, cy, sx, sy;
  // The path starts from the actor's present world position, turned into cell and sub-cell, so a
  // slide that interrupts a walk does not jump.
  SceneGrid().WorldToCellSub(m_pos.x, m_pos.z, &cx, &cy, &sx, &sy);
  // A zero msPerCell selects a built-in speed, 55 when m_poseAfterWalk is set and 2 otherwise.
  const int speed = msPerCell ? msPerCell : m_poseAfterWalk ? 55 : 2;
  if (!StartPath(cx, cy, sx, sy, x, y, speed)) {
    SetState(kStand);
    return;
  }
  m_cellX = x;
  m_cellY = y;
  SetState(kWalk);
  m_pathStep = 0;
  // A given speed freezes the motion and lets the facing change; the built-in speeds keep the
  // facing as it was.
  if (msPerCell) {
    m_keepFacing = 0;
    m_isMotionFrozen = 1;
  } else {
    m_keepFacing = 1;
  }
}

void CGameActor::Die() {
  // This must run before the id changes below, since it compares m_aid with the session's
  // companion ids.
  ForgetDeadCompanion();
  const int job = m_job;
  // The body fades under another id, so the same creature can appear again at once.
  if ((job >= 1001 && job <= 2060) || m_objectType == 9 || (job >= 6001 && job <= 6047))
    SetAid(100000 - m_aid);
  // Hits still in the queue are shown before a creature falls. AM_ATTACK_POSE sends AM_DEAD once
  // fewer than two are left; player jobs do not wait.
  if (m_hitQueue.empty() || IsPcJob(job))
    SetState(kDead);
  else
    m_dieAfterQueue = 1;
}

int CGameActor::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  // This is only a view of p1. For messages that pass a plain number it is not an address and must
  // not be read.
  const int32_t* record = reinterpret_cast<const int32_t*>(p1);
  for (const KeptMark& mark : kKeptMarks) {
    if (msg == mark.on) {
      MarkOn(mark.kind, mark.slot);
      return 1;
    }
    if (msg == mark.off) {
      MarkOff(mark.slot);
      return 1;
    }
  }
  for (const auto& mark : kUnkeptMarks) {
    if (msg == mark[0]) {
      MarkOn(mark[1], -1);
      return 1;
    }
  }
  switch (msg) {
    case AM_MOVE: {
      if (!record) return 0;
      m_pathStartTime = static_cast<uint32_t>(record[0]);
      // If no path can be made the actor stands, so it does not go on with an earlier walk under
      // the new start time.
      if (!StartPath(record[1], record[2], record[3], record[4], record[5], record[6], m_moveSpeed)) {
        SetState(kStand);
        return 1;
      }
      m_cellX = record[5];
      m_cellY = record[6];
      SetState(kWalk);
      m_pathStep = 0;
      return 1;
    }
    case AM_STANDENTRY:
      if (record) Entry(record, false, 0);
      return 1;
    case AM_NEWENTRY:
      if (record) Entry(record, true, static_cast<int>(p2));
      return 1;
    case AM_MOVEENTRY:
    case AM_MOVEENTRY2:
      if (record) MoveEntry(record, false, false);
      return 1;
    case AM_MOVEENTRY_SUBCELL:
    case AM_MOVEENTRY_SUBCELL2:
      if (record) MoveEntry(record, true, true);
      return 1;
    case AM_SAY:
      ShowChatBalloon(reinterpret_cast<const char*>(p1), static_cast<int>(p2));
      return 1;
    case AM_ROOM_TITLE:
    case AM_ROOM_TITLE_OFF:
    case AM_SHOP_TITLE:
    case AM_SHOP_TITLE_OFF:
      return BalloonMsg(msg, p1, p2);
    case AM_ACTION:
      if (record) DoAction(record);
      return 1;
    case AM_SKILL_ACTION:
      if (record) DoSkillAction(record);
      return 1;
    case AM_GROUND_SKILL:
      if (record) DoGroundSkill(record);
      return 1;
    case AM_DEAD:
      // The test keeps a repeated message from starting the death again. Unlike AM_DIE, this
      // neither changes the id nor waits for queued hits.
      if (m_stateId != kDead) SetState(kDead);
      return 1;
    case AM_SLIDE:
      Slide(static_cast<int>(p1), static_cast<int>(p2), static_cast<int>(p3));
      return 1;
    case AM_ITEM_EFFECT:
      LaunchEffect(7, 0, 0, 0, 0);
      return 1;
    case AM_EMOTION:
      // Emotion 34 stays until its off message, so a second one is ignored while the slot is
      // filled. Other emotions are added each time.
      if (p1 == 34 && m_markSlots[kSlotEmotion34]) return 1;
      if (g_actorFactory.emotion) {
        if (CGameObject* emotion = g_actorFactory.emotion(*this, static_cast<int>(p1))) {
          m_attached.push_back(emotion);
          m_emotionStartTime = plat::TimeMs();
          emotion->SendMsg(this, AM_ATTACH_OWNER, 0, 0, 0);
          if (p1 == 34) m_markSlots[kSlotEmotion34] = emotion;
        }
      }
      return 1;
    case AM_EMOTION34_OFF:
      if (CGameObject* emotion = m_markSlots[kSlotEmotion34]) {
        // Both references are dropped before the object is deleted, so neither is left pointing at
        // it.
        m_markSlots[kSlotEmotion34] = nullptr;
        m_attached.remove(emotion);
        if (CWorld* world = GetSceneWorld()) world->DeleteObject(emotion);
      }
      return 1;
    case AM_HIT:
    case AM_HIT_ENDURE:
    case AM_HIT_CRITICAL:
    case AM_HIT_LUCKY:
    case AM_SKILL_HIT:
    case AM_SKILL_HIT6:
    case AM_HIT_TOTAL:
    case AM_HIT_BLUEMSG:
    case AM_HIT_BLUEMSG2:
      if (p1) ShowHit(msg, *reinterpret_cast<const HitRecord*>(p1));
      return 1;
    case AM_QUEUE_HIT:
    case AM_QUEUE_HIT_BLUEMSG:
    case AM_QUEUE_HIT_BLUEMSG2:
      if (p1) QueueHit(msg, *reinterpret_cast<const HitRecord*>(p1), static_cast<int>(p2));
      return 1;
    case AM_DIE:
      Die();
      return 1;
    case AM_MVP_EFFECT:
      if (CEffect* effect = LaunchEffect(68, 0, 0, 0, 0)) effect->SendMsg(this, AM_ATTACH_OWNER, 0, 0, 0);
      return 1;
    case AM_STATECHANGE:
      if (record) {
        SetBodyState(record[0], record[2], record[1], true);
        m_extraValue = record[3];
      }
      return 1;
    case AM_DETACH:
      // The sender is the child that is leaving. Every place that may hold its pointer is cleared,
      // or a later MarkOff would send a message to a dead object.
      m_attached.remove(sender);
      m_numberKinds.remove_if([sender](const auto& entry) { return entry.first == sender; });
      for (CGameObject*& slot : m_markSlots)
        if (slot == sender) slot = nullptr;
      return 1;
    case AM_CART_ON:
      // Mask 6 is option bits 1 and 2: a hidden actor gets no cart, and SetBodyState asks again
      // when it reappears.
      if (m_markSlots[kSlotCart] || (m_option & 6)) return 1;
      MarkOn(CartKind(m_option, m_job), kSlotCart);
      return 1;
    case AM_CART_OFF:
    case AM_CART_OFF2:
      MarkOff(kSlotCart);
      return 1;
    case AM_FALCON_ON: {
      if (m_markSlots[kSlotBird]) return 1;
      const int job = m_job;
      const int kind = job == 4012   ? 23
                       : job == 4034 ? 24
                       : job == 4050 ? 32
                       : job == 4051 ? 33
                       : job == 4052 ? 34
                                     : 14;
      MarkOn(kind, kSlotBird);
      // MarkOn may have made nothing, so the slot is tested before the speed is set.
      if (m_markSlots[kSlotBird]) {
        if (auto* bird = dynamic_cast<CRenderObject*>(m_markSlots[kSlotBird])) bird->m_motionSpeed = 6.0f;
      }
      return 1;
    }
    case AM_FALCON_OFF:
      MarkOff(kSlotBird);
      return 1;
    case AM_AZUR_ON:
      if (m_markSlots[kSlotCart] || !(m_job == 4056 || m_job == 4062 || m_job == 4084 || m_job == 4085))
        return 1;
      MarkOn(35, kSlotCart);
      return 1;
    case AM_SLEEP_ON:
      MarkOn(7, kSlotSleep);
      SetState(kSleep);
      return 1;
    case AM_SLEEP_OFF:
      MarkOff(kSlotSleep);
      // Waking returns to the stored previous state, so an actor that was not standing is not
      // forced to stand.
      SetState(m_prevStateId);
      return 1;
    case AM_SETCELL: {
      m_cellX = static_cast<int>(p1);
      m_cellY = static_cast<int>(p2);
      // Only x and z are set; the height keeps its old value.
      SceneGrid().CellToWorld(m_cellX, m_cellY, &m_pos.x, &m_pos.z);
      return 1;
    }
    case AM_SETTARGET:
      m_targetAid = static_cast<uint32_t>(p1);
      return 1;
    case AM_CASTBAR:
    case AM_CASTBAR_END:
      return BalloonMsg(msg, p1, p2);
    case AM_NUMBER:
      ShowNumber(static_cast<int>(p1), static_cast<uint32_t>(p2), static_cast<int>(p3));
      return 1;
    case AM_MSG_SPRITE:
      if (g_session.m_bMakeMissEffect && g_actorFactory.messageSprite)
        g_actorFactory.messageSprite(*this, static_cast<uint32_t>(p1));
      return 1;
    case AM_RESURRECTION:
      m_stateId = kStand;
      m_isLying = 0;
      // Lets UpdatePickBox insert this actor's pick box again, so it can be pointed at.
      m_trackScreenBox = 1;
      if (g_actorFactory.itemUseOver) g_actorFactory.itemUseOver();
      SetState(kStand);
      return 1;
    case AM_VANISH:
      Vanish();
      return 1;
    case AM_ATTACK_POSE:
      SetState(kAttack);
      m_attackFrame = static_cast<float>(GetAttackFrame());
      OnStand();
      m_motionStartTime = plat::TimeMs();
      // These fields are written after SetState and OnStand so that the pose chosen here is the
      // one that remains.
      m_curMotion = 4;
      m_motionSpeed = 1.0f;
      m_curAction = m_baseAction + CGameActor::GetDirection(m_roty);
      if (m_dieAfterQueue && m_hitQueue.size() < 2) SendMsg(this, AM_DEAD, 0, 0, 0);
      return 1;
    case AM_GUARD_SHIELD:
      LaunchEffect(336, 0, 0, 0, 0);
      return 1;
    case AM_FORCE_COLOR:
      m_isForcedColor = 1;
      // Zero means nothing is saved yet. A second forced colour therefore does not replace the
      // saved original with the first forced one.
      if (m_savedColor == 0) m_savedColor = m_color;
      // Packed as alpha, red, green, blue, each cut to eight bits: 255, 128, 0 gives 0xffff8000.
      m_forcedColor = 0xff000000u | (static_cast<uint32_t>(p1 & 0xff) << 16) |
                      (static_cast<uint32_t>(p2 & 0xff) << 8) | static_cast<uint32_t>(p3 & 0xff);
      m_color = m_forcedColor;
      return 1;
    case AM_FORCE_COLOR_OFF:
      m_savedColor = 0;
      m_isForcedColor = 0;
      return 1;
    case AM_BODYSTATE7_ON:
      LaunchEffect(790, 0, 0, 0, 0);
      return 1;
    case AM_BODYSTATE7_OFF:
      SendMsg(this, AM_EFFECT_STOP_ID, 790, 0, 0);
      return 1;
    case AM_STATUS:
      ShowStatus(static_cast<int>(p1), static_cast<int>(p2), static_cast<int>(p3));
      return 1;
    case AM_AURA:
      ShowAura();
      return 1;
    default:
      // Messages such as AM_EFFECT_STOP_ID, which SetBodyState and RemoveOneEffect send to the
      // actor itself, have no case above and are passed on here.
      return CEffectHolder::SendMsg(sender, msg, p1, p2, p3);
  }
}
