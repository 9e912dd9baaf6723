// Player characters: the entry messages that place and dress them, their poses, the gauge over them and
// the messages that refresh their look.
#include "app/ErrorMsg.h"
#include "app/Sound.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIGauge.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/HitDelay.h"
#include "world/Pc.h"
#include "world/PcLook.h"
#include "world/Scene.h"
#include "world/View.h"

#include <cstdlib>

using namespace pclook;

namespace {

// The gauge over a character: a ratio bar that keeps its own two values.
class UIPcGauge : public UIRatioBar {
 public:
  // The bar is handed the addresses of the object's own two fields once, so SetValues only has to
  // write the fields.
  UIPcGauge() { SetValuePointers(&m_current, &m_maximum); }
  void SetValues(int current, int maximum) {
    m_current = current;
    m_maximum = maximum;
  }

 private:
  int32_t m_current = 0, m_maximum = 0;
};

constexpr int kGaugeWidth = 60, kGaugeHeight = 5;

// The state an entry record's state word asks for.
int EntryState(int word) {
  // Words outside 1 and 2 fall back to standing, which is also what PcEntry uses after tracing an
  // unknown word.
  switch (word) {
    case 1:
      return CGameActor::kDead;
    case 2:
      return CGameActor::kSit;
    default:
      return CGameActor::kStand;
  }
}

}  // namespace

// Serves new characters and refreshes alike. With newEntry false the record's id and move speed
// are ignored, and the effect and party mark are skipped. The caller must pass a non-null record
// of at least 27 words, since r[26] is read.
void CPc::PcEntry(const int32_t* r, bool newEntry, bool ex, int style) {
  if (newEntry) {
    SetAid(static_cast<uint32_t>(r[0]));
    m_moveSpeed = r[6];
  }
  PlaceOnCell(r[3], r[4]);
  // Turns the record's direction by half a circle and converts it to degrees; the masks keep it
  // within 0 to 7. Direction 6 gives (6 + 4) & 7 = 2, so 90 degrees.
  m_roty = static_cast<float>((((r[5] & 7) + 4) & 7) * 45);
  m_xSize = r[7];
  m_ySize = r[8];
  m_cellX = r[3];
  m_cellY = r[4];
  m_headDir = r[22];
  m_kindValue = r[9];
  const int job = ApplyMountBits(r[1], r[15]);
  if (ex)
    SetAppearanceEx(job, r[2], r[9], r[10], r[11], r[18], r[19], r[17], r[20], r[21], r[15]);
  else
    SetAppearance(job, r[2], r[9], r[10], r[11], r[18], r[19], r[17], r[20], r[21]);
  SetBodyState(r[13], r[15], r[14], false);
  m_extraValue = r[16];
  SetGuild(r[23], r[24]);
  SetStatusValues(r[25], r[26]);
  if (newEntry && (r[12] < 0 || r[12] > 2)) DebugTrace("UNKNOWN PCSTATE");
  // Must follow the writes to m_roty, m_headDir and m_extraValue: SetState derives the action from
  // the first, the frame from the second and may choose the looping stance from the third.
  SetState(EntryState(r[12]));
  if (!newEntry) return;
  if (style == 2 && !(m_option & 0x40)) LaunchEffect(344, 0, 0, 0, 0);
  ShowPartyMark(m_aid);
}

// The move record has its own layout: word 3 is the path start time and speed sits at word 10, so
// indexes must not be copied from PcEntry. Id and speed are taken on every call.
void CPc::PcMoveEntry(const int32_t* r, bool fromSubCell, bool ex) {
  SetAid(static_cast<uint32_t>(r[0]));
  m_moveSpeed = r[10];
  m_pathStartTime = static_cast<uint32_t>(r[3]);
  m_headDir = 0;
  const int job = ApplyMountBits(r[1], r[16]);
  if (ex)
    SetAppearanceEx(job, r[2], r[11], r[12], r[13], r[19], r[20], r[18], r[21], r[22], r[16]);
  else
    SetAppearance(job, r[2], r[11], r[12], r[13], r[19], r[20], r[18], r[21], r[22]);
  SetBodyState(r[14], r[16], r[15], false);
  m_extraValue = r[17];
  SetGuild(r[24], r[25]);
  SetStatusValues(r[26], r[27]);
  WalkFromEntry(r, fromSubCell);
  ShowPartyMark(m_aid);
}

void CPc::RefreshLook() {
  SetJobAppearance(GetEffectiveJob());
  UpdateImfName();
  const int weapon = GetWeapon();
  // Values 1 to 30 are weapon kinds and go straight to a kind's sprite; zero and larger values go
  // to SetWeapon, which can resolve item ids.
  if (weapon >= 1 && weapon <= 30)
    SetWeaponKind(weapon);
  else
    SetWeapon(weapon);
  SetShield(m_shield);
  UpdateHeadPalette();
  UpdateBodyPalette();
}

// Creates the gauge on the first call and reuses it until AM_HIDDEN drops it. The cast relies on
// m_hpGauge being filled only here, with a UIPcGauge.
void CPc::ShowHpGauge(int current, int maximum) {
  auto* gauge = static_cast<UIPcGauge*>(m_hpGauge);
  if (!gauge) {
    gauge = new UIPcGauge;
    gauge->Create(kGaugeWidth, kGaugeHeight);
    g_windowMgr.AddWindowToBack(gauge);
    m_hpGauge = gauge;
  }
  gauge->SetValues(current, maximum);
  gauge->Invalidate();
  const int height = g_windowMgr.GetScreenHeight();
  // Centres the bar by moving it 30 pixels left. The drop scales with the screen: a height of 600
  // gives 600 * 12 / 480 = 15 pixels.
  gauge->Move(m_screenX - kGaugeWidth / 2, m_screenY + height * 12 / 480);
}

// Runs on each OnProcess pass so the gauge follows the character. Here the drop is also scaled by
// m_pixelRatio: height 960 at ratio 0.5 gives 24 * 0.5 = 12 pixels.
void CPc::PlaceHpGauge() {
  if (!m_hpGauge) return;
  const int height = g_windowMgr.GetScreenHeight();
  m_hpGauge->Move(m_screenX - kGaugeWidth / 2,
                  m_screenY + static_cast<int>(static_cast<float>(height * 12 / 480) * m_pixelRatio));
}

void CPc::PlayPendingSound() {
  if (!m_hasPendingSound) return;
  if (m_pendingSound[0]) PlayHere(m_pendingSound);
  // Cleared even when the name is empty, so a request is used up after one pass.
  m_hasPendingSound = 0;
}

// The meaning of p1 depends on the message: a record pointer for entries, a plain number for
// others, so record may be dereferenced only in the entry cases. Returning 1 keeps the message
// from the base class, even for a null record.
int CPc::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  const int32_t* record = reinterpret_cast<const int32_t*>(p1);
  switch (msg) {
    case AM_STANDENTRY:
    case AM_STANDENTRY2:
      if (record) PcEntry(record, false, msg == AM_STANDENTRY2, 0);
      return 1;
    case AM_NEWENTRY:
    case AM_NEWENTRY2:
      if (record) PcEntry(record, true, msg == AM_NEWENTRY2, static_cast<int>(p2));
      return 1;
    case AM_MOVEENTRY:
    case AM_MOVEENTRY2:
      if (record) PcMoveEntry(record, false, msg == AM_MOVEENTRY2);
      return 1;
    case AM_MOVEENTRY_SUBCELL:
    case AM_MOVEENTRY_SUBCELL2:
      if (record) PcMoveEntry(record, true, msg == AM_MOVEENTRY_SUBCELL2);
      return 1;
    case AM_HP_GAUGE:
      ShowHpGauge(static_cast<int>(p1), static_cast<int>(p2));
      return 1;
    case AM_HIDDEN:
      if (m_hpGauge) g_windowMgr.PostDelete(m_hpGauge);
      // Cleared at once so PlaceHpGauge cannot reach the window after its posted deletion; the
      // next AM_HP_GAUGE builds a new one.
      m_hpGauge = nullptr;
      return 1;
    case AM_77:
      return 1;
    case AM_HEADDIR:
      // The head direction is a frame index only in the standing and sitting poses; in other
      // states the message goes on to the base class.
      if (m_stateId != kStand && m_stateId != kSit) break;
      m_curMotion = static_cast<int>(p1);
      return 1;
    case AM_MOUNT_ON:
    case AM_MOUNT_OFF:
    case AM_REFRESH_LOOK:
      RefreshLook();
      return 1;
    case AM_PC_114:
      m_pvpRank = static_cast<int32_t>(p2);
      m_pvpPlayers = static_cast<int32_t>(p1);
      return 1;
    default:
      break;
  }
  return CGameActor::SendMsg(sender, msg, p1, p2, p3);
}

bool CPc::OnProcess() {
  UpdateTimedVisuals();
  ProcessHitQueue();
  UpdateBalloons();
  PlaceHpGauge();
  const uint32_t now = plat::TimeMs();
  // The unsigned difference stays right when the clock wraps.
  if (m_isFlashing && now - m_flashTime >= 100) {
    m_flashColor = kNoFlash;
    m_isFlashing = 0;
  }
  if (m_color != 0xffffffffu) AddColor(8, 8, 8, 8);
  // The result is held back until the sounds have run, so a sound requested during this state step
  // still plays in the same pass, even the last one.
  const bool alive = ProcessState();
  PlayMotionSounds();
  PlayPendingSound();
  return alive;
}

bool CPc::ProcessState() {
  const uint32_t now = plat::TimeMs();
  if (!UpdateFade()) return false;
  switch (m_stateId) {
    case kAttack:
    case kAttack2:
      if (AdvanceMotion()) SetState(kStand);
      return true;
    case kDead:
      // Cleared on every pass so that a forced animation or freeze cannot hold up the death
      // motion.
      m_isForceFrame = m_isForceSeq = 0;
      m_isMotionFrozen = 0;
      ProcessMotion();
      return true;
    case kSit:
      ProcessMotion();
      return true;
    case kCastFace:
      ProcessMotion();
      // Turns to the target again during the first 24 ms unit of every 34, about every 816 ms: at
      // 820 ms, 820 / 24 = 34 and 34 % 34 = 0.
      if (m_targetAid && ((now - m_motionStartTime) / 24) % 34 == 0) FaceActor(m_targetAid);
      return true;
    default:
      return CGameActor::ProcessState();
  }
}

void CPc::SetCastPose() {
  const int job = GetEffectiveJob();
  // These jobs split by m_sex: with 1 they take the forced animation below, otherwise the plain
  // action 32. The m_sex test must therefore come before the branch that accepts lady alone.
  const bool lady = IsIn(job, {15, 4016, 4038});
  if (IsIn(job, {14, 19, 20})) {
    SetAction(32, 0, kMotionOnce);
  } else if (IsIn(job, {4015, 4020, 4021}) || (lady && m_sex == 1)) {
    SetAction(96, 0, kMotionOnce);
    SetForceStep(4);
    SetForceAnimation(96, 0, 0, 96, 0, 1, 400, 1);
  } else if (lady || IsIn(job, {4037, 4042, 4043, 4046, 4047, 4048})) {
    SetAction(32, 0, kMotionOnce);
  } else if (job == 24) {
    SetAction(32, 0, kMotionOnce);
    SetForceStep(4);
    SetForceAnimation(96, 0, 3, 96, 3, 1, 1000, 1);
  } else if (job == 25) {
    SetAction(96, 0, kMotionOnce);
    SetForceStep(4);
    SetForceAnimation(96, 2, 5, 96, 5, 1, 1000, 1);
  } else {
    SetAction(96, 0, kMotionOnce);
  }
  m_attackFrame = 6;
}

// Death is final here: once in kDead, further requests are ignored, as they are while m_stuck is
// set or for state -1. The homunculus motion request is cleared even then.
void CPc::SetState(int state) {
  g_session.m_homunMotionRequest = 0;
  if (m_stateId == kDead || m_stuck || state == -1) return;
  if (m_stateId == kHurt) {
    // Leaving kHurt early must not strand the character midway, so it is put at the slide's stored
    // x and z.
    m_pos.x = m_slideX;
    m_pos.z = m_slideZ;
  }
  const int previous = m_stateId;
  switch (state) {
    case kStand:
      CGameActor::SetState(kStand);
      if (GetEffectiveJob() == 4047 && IsPlayer())
        if (CView* view = GetSceneView())
          if (view->m_distance > 400) view->m_distance = 400;
      // Set after the base call so that the head direction is what remains as the frame.
      m_curMotion = m_headDir;
      if (previous == kHurt || previous == kAttack || previous == kCastFace || m_extraValue != 0)
        SetAction(32, 0, kMotionLoop);
      if (g_actorFactory.itemUseOver) g_actorFactory.itemUseOver();
      break;
    case kWalk:
      m_oneShotFlag = 0;
      if (m_bodyState != 1 && m_bodyState != 2) m_isMotionFrozen = 0;
      m_headDir = 0;
      CGameActor::SetState(kWalk);
      break;
    case kAttack:
    case kAttack3: {
      m_oneShotFlag = 0;
      if (m_bodyState != 1 && m_bodyState != 2) m_isMotionFrozen = 0;
      const int job = GetEffectiveJob();
      const bool second = CSession::IsSecondAttackMotion(job, m_sex, m_weapon);
      bool useSecond = second;
      // For these jobs a plain attack picks the second motion on 0 to 6 out of 0 to 9, about seven
      // times in ten.
      if (state == kAttack && InRange(job, 4046, 4048)) useSecond = std::rand() % 10 <= 6;
      CGameActor::SetState(useSecond ? kAttack3 : kAttack);
      m_attackFrame = CSession::GetAttackMotionFrames(job, m_sex, m_weapon, second ? 1 : 0);
      // Values above 31 are weapon words that must be turned into a kind; smaller ones already are
      // kinds.
      const int kind = m_weapon > 31 ? CSession::GetWeaponKind(m_weapon) : m_weapon;
      const bool arrow = state == kAttack ? kind == 11 : (m_weapon == 13 || m_weapon == 14);
      if (arrow) {
        if (g_actorFactory.projectile)
          g_actorFactory.projectile(*this, m_targetAid, HitDelaySteps(m_attackFrame, m_motionSpeed), 0);
        // Added after the launch, so the projectile's own delay uses the shorter count. At motion
        // speed 2 the hit moves back by 4 frames.
        m_attackFrame += 8.0f / m_motionSpeed;
      }
      break;
    }
    case kSit:
      OnStand();
      SetAction(16, 0, kMotionOnce);
      // Marking the motion finished keeps the pose still, with the frame chosen by the head
      // direction.
      m_isMotionFinished = 1;
      m_curMotion = m_headDir;
      break;
    case kAttack2:
      if (previous == kSit) return;
      SetCastPose();
      break;
    case kCastFace:
      OnStand();
      SetAction(96, 0, kMotionOnce);
      m_isMotionFinished = 1;
      break;
    default:
      // The base class handles the remaining states entirely; returning here skips the shared
      // ending below.
      CGameActor::SetState(state);
      return;
  }
  // Must come after the switch, because the cases may change m_baseAction.
  m_curAction = CGameActor::GetDirection(m_roty) + m_baseAction;
  // Only standing and sitting are remembered, so an attack or walk in between does not overwrite
  // the last resting pose.
  if (previous == kStand || previous == kSit) m_prevStateId = previous;
  m_stateId = state;
  m_motionStartTime = plat::TimeMs();
}
