// Monster projectiles and attack sprites: choosing their sprites, their flight and their single play.
#include "world/Projectile.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "res/ActRes.h"
#include "world/ActorMsgIds.h"

#include <cstdio>

namespace {

// Flies a projectile from a start point to an actor or a fixed point, and plays an attack sprite
// once over an actor. Both count time in 24 ms units from a stamp taken when they are set up, and
// wait out m_delay first. Setup chooses the projectile's sprite and stores its aim; the first
// OnProcess past the delay launches it, fixing its step, and later passes place it by elapsed
// time. The attack sprite gets everything from one message and derives its frame from the time.
// Each OnProcess returns false once the run is over.
constexpr float kMsPerUnit = 24.0f;
// Units of flight at the normal speed.
constexpr float kFlightUnits = 8.0f;
// Closer targets are reached faster, in the same number of frames per distance.
constexpr float kShortFlight = 40.0f;

// Both ends of the range are included, so a single job repeats its number.
struct JobSprite {
  int first, last;
  const char* stem;
};

const JobSprite kProjectiles[] = {
    {1410, 1410, "VUTIM_UMID_BULLET"},    {1550, 1550, "VUTIM_UMID_BULLET"},
    {1412, 1412, "IGERDIV_BULLET"},       {1531, 1531, "IGERDIV_BULLET"},
    {1495, 1495, "KUDAZ_TILFUFO_BULLET"}, {1498, 1498, "TETUDA_TILFUFO_BULLET"},
    {1500, 1500, "EVANUGOM_BULLET"},      {1555, 1555, "EVANUGOM_BULLET"},
    {1664, 1664, "KOPUM_BULLET"},         {1665, 1665, "KOPUM_BULLET_1"},
    {1666, 1666, "KOPUM_BULLET_2"},       {1667, 1667, "KOPUM_BULLET_3"},
    {1688, 1688, "KAVI_NOZOD_BULLET"},    {2021, 2021, "KAVI_NOZOD_BULLET"},
    {1865, 1865, "ULLOPO_MEVINI_BULLET"},
};
const char kDefaultProjectile[] = "eveb_kurifi_arrow";

const JobSprite kAttackSprites[] = {
    {1068, 1068, "hydra_atk"},        {1704, 1704, "kad_debof_ef"},     {1709, 1709, "kad_debof_ef"},
    {1781, 1781, "zerilon_bullet"},   {1884, 1884, "TOKOG_BULLET"},     {1886, 1886, "TOKOG_BULLET"},
    {1957, 1961, "MONIPUNAL_BULLET"}, {1988, 1988, "UMOBUVUVE_BULLET"},
};
const char kDefaultAttackSprite[] = "mandragora_atk";
// The hydra's attack plays at this delay whatever its action says.
constexpr int kHydraJob = 1068;
constexpr float kHydraDelay = 2.0f;

template <size_t N>
const char* Lookup(const JobSprite (&table)[N], int job, const char* fallback) {
  // The first matching row wins: job 1959 falls in 1957 to 1961, while a job in no row gets the
  // fallback.
  for (const JobSprite& e : table)
    if (job >= e.first && job <= e.last) return e.stem;
  return fallback;
}

// Sets "몬스터\<stem>.spr" and ".act" on the object.
void UseMonsterSprite(CRenderObject& o, const char* stem) {
  char path[128];
  std::snprintf(path, sizeof path, "%s\\%s.spr", plat::Cp949("몬스터"), stem);
  o.SetSpr(path);
  std::snprintf(path, sizeof path, "%s\\%s.act", plat::Cp949("몬스터"), stem);
  o.SetAct(path);
}

// Subtracting as unsigned before the conversion keeps the result right across a clock wrap; 240 ms
// gives 10 units.
float UnitsSince(uint32_t start) { return static_cast<float>(plat::TimeMs() - start) / kMsPerUnit; }

// Up is towards smaller y, so raising subtracts.
vector3d Raised(const vector3d& p, float h) { return {p.x, p.y - h, p.z}; }

}  // namespace

const char* ProjectileSpriteName(int job) { return Lookup(kProjectiles, job, kDefaultProjectile); }
const char* AttackSpriteName(int job) { return Lookup(kAttackSprites, job, kDefaultAttackSprite); }

void CProjectile::Setup(CGameObject*, int msg, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
  if (msg != AM_SET_VECTOR && msg != AM_SET_DIGIT) return;
  const auto* start = reinterpret_cast<const vector3d*>(p1);
  if (!start) return;
  // The point form carries no job and uses the default sprite.
  UseMonsterSprite(*this,
                   msg == AM_SET_VECTOR ? ProjectileSpriteName(static_cast<int>(p4)) : kDefaultProjectile);
  m_flightFactor = 1.0f;
  m_pos = m_startPos = Raised(*start, 10);
  m_isVisible = 0;  // also: not yet launched
  if (msg == AM_SET_VECTOR) {
    m_targetAid = static_cast<uint32_t>(p2);
    // Only a fallback: Launch looks the actor up again and uses this position if that fails.
    GetActorPos(m_targetAid, m_targetPos);
  } else {
    m_targetAid = 0;
    if (const auto* target = reinterpret_cast<const vector3d*>(p2)) m_targetPos = Raised(*target, 10);
  }
  m_motionStartTime = plat::TimeMs();
  // A null pointer leaves m_delay as it was.
  if (const auto* delay = reinterpret_cast<const float*>(p3)) m_delay = *delay;
}

// Aims at where the actor stands when the delay ends, not at setup. The step is then fixed, so the
// projectile does not follow a target that moves later.
void CProjectile::Launch() {
  m_isVisible = 1;
  vector3d aim = m_targetPos;
  if (m_targetAid) {
    vector3d actor;
    if (GetActorPos(m_targetAid, actor)) aim = actor;
  }
  aim = Raised(aim, 10);
  m_step = {(aim.x - m_pos.x) / kFlightUnits, (aim.y - m_pos.y) / kFlightUnits,
            (aim.z - m_pos.z) / kFlightUnits};
  const float d = GetDistance3D(aim.x, aim.y, aim.z);
  // A target 20 away gives a factor of 2, so the step doubles and the flight takes 4 units instead
  // of 8. The test for d > 0 avoids dividing by zero when start and aim coincide.
  if (d < kShortFlight && d > 0) {
    m_flightFactor = kShortFlight / d;
    m_step = {m_step.x * m_flightFactor, m_step.y * m_flightFactor, m_step.z * m_flightFactor};
  }
  FaceTo(aim.x, aim.z);
}

bool CProjectile::OnProcess() {
  const float t = UnitsSince(m_motionStartTime);
  if (t < m_delay) return true;
  if (!m_isVisible) Launch();
  m_curAction = m_baseAction;
  // Frames advance per pass, not by time, from the ninth pass after launch, and stop on the last
  // one.
  if (++m_frameTick > 8 && m_act && m_curMotion < m_act->GetMotionCount(m_curAction) - 1) ++m_curMotion;
  m_sprAngle = GetRelativeAngle(m_roty);
  const float flown = t - m_delay;
  // Computed from the start instead of added up, so the path does not depend on the frame rate.
  m_pos = {m_startPos.x + flown * m_step.x, m_startPos.y + flown * m_step.y, m_startPos.z + flown * m_step.z};
  return flown <= kFlightUnits / m_flightFactor;
}

CAttackSprite::CAttackSprite() { UseMonsterSprite(*this, kDefaultAttackSprite); }

int CAttackSprite::SendMsg(CGameObject*, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  if (msg != AM_SET_VECTOR) return 0;
  const int job = static_cast<int>(p3);
  UseMonsterSprite(*this, AttackSpriteName(job));
  GetActorPos(static_cast<uint32_t>(p1), m_pos);
  m_isVisible = 1;
  m_motionStartTime = plat::TimeMs();
  m_baseAction = m_curAction = 0;
  m_curMotion = 0;
  m_isMotionFinished = 0;
  // The delay is in 24 ms units per frame; without an action resource 4 is used.
  m_motionSpeed = job == kHydraJob ? kHydraDelay : (m_act ? m_act->GetDelay(0) : 4.0f);
  // The lower bound also keeps OnProcess from dividing by zero.
  if (m_motionSpeed < 1.0f) m_motionSpeed = 1.0f;
  if (const auto* delay = reinterpret_cast<const float*>(p2)) m_delay = *delay;
  return 0;
}

bool CAttackSprite::OnProcess() {
  const float t = UnitsSince(m_motionStartTime);
  if (t < m_delay) {
    m_isVisible = 0;
    return true;
  }
  m_isVisible = 1;
  if (m_isMotionFinished) return false;
  const int count = m_act ? m_act->GetMotionCount(m_curAction) : 1;
  // At a delay of 4 with 5 frames, 10 units after the start q is 2.5, so frame 2 shows; the play
  // ends at 20 units.
  const float q = (t - m_delay) / m_motionSpeed;
  m_curMotion = static_cast<int>(q) % count;
  if (q / static_cast<float>(count) >= 1.0f) {
    // The remainder has wrapped to the start by now, so the last frame is set explicitly.
    m_curMotion = count - 1;
    m_isMotionFinished = 1;
    return false;
  }
  return true;
}
