// Actors: the creatures of the map that the zone handlers add and find by account id.
#include "world/GameActor.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "platform/Clock.h"
#include "res/3dAttr.h"
#include "res/ActRes.h"
#include "res/Res.h"
#include "session/Session.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Mounted and dressed variants: base job, option bit, variant; the first match wins.
struct MountRow {
  int job, bit, variant;
};
constexpr MountRow kMountRows[] = {
    {7, 5, 13},       {14, 5, 21},      {4008, 5, 4014},  {4015, 5, 4022},  {4030, 5, 4036},
    {4037, 5, 4044},  {4047, 15, 4048}, {4054, 19, 4080}, {4060, 19, 4081}, {4054, 23, 4088},
    {4060, 23, 4089}, {4054, 24, 4090}, {4060, 24, 4091}, {4054, 25, 4092}, {4060, 25, 4093},
    {4054, 26, 4094}, {4060, 26, 4095}, {4056, 21, 4084}, {4062, 21, 4085}, {4058, 22, 4086},
    {4064, 22, 4087},
};
// The option bits of any row: an actor without one (nearly every one) skips the search.
constexpr int kMountBits = [] {
  // The mask is folded from the rows at compile time, so the quick test in ApplyMountBits cannot
  // miss the bit of a new row.
  int bits = 0;
  for (const MountRow& row : kMountRows) bits |= 1 << row.bit;
  return bits;
}();

}  // namespace

CGameActor::CGameActor() {
  const uint32_t now = plat::TimeMs();
  // Room for the hits a fight queues at once, so that the action packets do not allocate.
  m_hitQueue.reserve(kReservedHits);
  m_isVisible = 1;
  m_trackScreenBox = 1;
  m_isShadowOn = 1;
  m_lastProcessTime = now;
  m_lastServerTime = g_session.GetServerTime();
  m_castEndTime = now - 5000;
  m_castStartTime = now - 10000;
}

CGameActor::~CGameActor() {
  // Deleted while listed (its object ended or was deleted directly): the world forgets it and its id first.
  if (m_listedIn) m_listedIn->ForgetActor(this);
  // Attached objects outlive their owner in the world list for a tick; they
  // must not reach back.
  for (CGameObject* object : m_attached) object->SendMsg(this, AM_OWNER_GONE, 0, 0, 0);
  m_attached.clear();
  ReleaseBalloons();
}

// The new id is stored before IndexActor runs, which receives just the actor; m_filedAid still
// names the id it was filed under. An unlisted actor needs no filing yet.
void CGameActor::SetAid(uint32_t aid) {
  m_aid = aid;
  if (m_listedIn) m_listedIn->IndexActor(this);
}

void CGameActor::ShowPartyMark(uint32_t aid) {
  const CWorld* world = GetSceneWorld();
  if (!world || !world->m_mapTypeFlags.IsPvp() || g_session.GetPartyMemberByAid(aid).m_aid == 0) return;
  if (!HasEffect(kPartyMarkEffect)) LaunchEffect(kPartyMarkEffect, 0, 0, 0, 0);
}

bool CGameActor::IsPlayer() const {
  const CWorld* world = GetSceneWorld();
  return world && world->GetPlayer() == this;
}

// Row order decides when several bits are set: job 4054 with bits 19 and 23 gives 4080, because
// that row stands before the one for 4088. A job without a matching row comes back unchanged.
int CGameActor::ApplyMountBits(int job, int option) {
  if (!(option & kMountBits)) return job;
  for (const MountRow& row : kMountRows)
    if (row.job == job && (option >> row.bit) & 1) return row.variant;
  return job;
}

// Each variant stands in one row only, so the way back needs no option bits: 4088 gives 4054.
int CGameActor::BaseOfMountedJob(int job) {
  for (const MountRow& row : kMountRows)
    if (row.variant == job) return row.job;
  return job;
}

void CGameActor::SetJob(int job) {
  // The base job is stored so that m_option alone decides the variant: BaseOfMountedJob turns 4080
  // into 4054, and GetEffectiveJob gives 4080 again while bit 19 is set.
  m_job = BaseOfMountedJob(CSession::HoldJob(job));
  SetJobAppearance(GetEffectiveJob());
}

int CGameActor::GetDirection(float angle) const {
  // Standing and walking creatures turn to the nearest of eight directions;
  // the rest keep the truncated sector their actions were drawn for.
  const int job = m_job;
  const bool rounded =
      (IsPcJob(job) && (m_baseAction == 0 || m_baseAction == 8 || m_baseAction == 16)) ||
      (job >= 46 && job <= 999 && m_baseAction == 0) ||
      (job >= 6018 && job <= 6047 && (m_baseAction == 0 || m_baseAction == 8 || m_baseAction == 16));
  if (!GetSceneView()) return 0;
  return rounded ? GetDirectionRounded(angle, true) : CGameObject::GetDirection(angle);
}

void CGameActor::SetAction(int action, int unused, int motionType) {
  CRenderObject::SetAction(action, unused, motionType);
  // Both values belong to the action just replaced, so a caller that wants them for the new one
  // sets them after this call.
  m_keepFacing = 0;
  m_attackFrame = -1.0f;
}

void CGameActor::UpdateWalkFrame() {
  const int count = m_act ? std::max(1, m_act->GetMotionCount(m_curAction)) : 1;
  // The frame follows the distance walked, not the clock. With speed 2 and 8 motions, a distance
  // of 20 gives 29.6 / 2 = 14, and 14 % 8 is frame 6. The floors of 1 keep the division and the
  // remainder off zero.
  m_curMotion = static_cast<int>(m_walkDistance * 1.48f / std::max(m_motionSpeed, 1.0f)) % count;
}

// The first motion with an "atk" event is the frame that strikes; without one it is the last but
// one, so 6 motions give 4 and a single motion gives 0.
int CGameActor::GetAttackFrame() const {
  if (!m_act) return 0;
  const int count = m_act->GetMotionCount(m_curAction);
  for (int i = 0; i < count; ++i) {
    const int event = m_act->GetMotion(m_curAction, i).eventId;
    const char* name = event >= 0 ? m_act->GetEventName(event) : nullptr;
    if (name && std::strcmp(name, "atk") == 0) return i;
  }
  return count > 1 ? count - 2 : 0;
}

void CGameActor::SetAttackMotion(int value) {
  // Values of 432 and above give factor 1, and smaller ones lower it: 216 gives 0.5.
  m_speedFactor = m_attackSpeedFactor = static_cast<float>(std::min(value, 432)) / 432.0f;
}

void CGameActor::SetGuild(int guildId, int emblemVersion) {
  if (guildId < 1) return;
  m_guildId = guildId;
  const int job = m_job;
  // Job 722 takes an emblem even with version 0; the other accepted jobs need at least 1. Any
  // other actor stores the guild id alone.
  if ((emblemVersion >= 1 || job == 722) && (IsPcJob(job) || (job >= 1285 && job <= 1287) || job == 722)) {
    m_emblemVersion = emblemVersion;
    char name[128];
    g_session.GetEmblemFileName(name, sizeof name, guildId, emblemVersion);
    if (!CResMgr::GetInstance().Exists(name))
      if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(MM_REMEMBER_ACTOR, guildId, 0, 0);
  }
}

void CGameActor::LeaveCorpse() {
  if (g_actorFactory.fadeOutCopy) g_actorFactory.fadeOutCopy(*this);
}

void CGameActor::Vanish() {
  SetAid(kNoAid);
  m_auraMark = 0;
  m_isShadowOn = 0;
  m_fadeEndTime = plat::TimeMs() + 510;
  // 0 means no fade, so a clock sum that wraps to exactly 0 is moved on by one.
  if (m_fadeEndTime == 0) m_fadeEndTime = 1;
}

bool CGameActor::UpdateFade() {
  if (m_fadeEndTime == 0) return true;
  const uint32_t now = plat::TimeMs();
  // Read as signed, the difference stays right when the millisecond clock wraps between start and
  // end.
  const int32_t left = static_cast<int32_t>(m_fadeEndTime - now);
  if (left < 0) return false;
  // Half the remaining time is the alpha: 510 ms gives 255, 100 ms gives 50. The bound of 512
  // keeps it within one byte.
  const uint32_t alpha = left < 512 ? static_cast<uint32_t>(left) / 2 : 255;
  m_color = (m_color & 0x00ffffffu) | (alpha << 24);
  return true;
}

void CGameActor::OnStand() {
  CMode* mode = g_modeMgr.GetGameMode();
  if (!mode) return;
  int x, y;
  CellGrid::Of(GetSceneWorld() ? GetSceneWorld()->GetAttr() : nullptr).WorldToCell(m_pos.x, m_pos.z, &x, &y);
  mode->SendMsg(MM_ACTOR_CELL_SET, static_cast<intptr_t>(m_aid), x, y);
}

void CGameActor::OnLeaveCell() {
  if (CMode* mode = g_modeMgr.GetGameMode())
    mode->SendMsg(MM_ACTOR_CELL_REMOVE, static_cast<intptr_t>(m_aid), 0, 0);
}

float CGameActor::GroundHeight(float x, float z) {
  const CWorld* world = GetSceneWorld();
  return world && world->GetAttr() ? world->GetAttr()->GetHeight(x, z) : 0.0f;
}

void CGameActor::PlaceOnCell(int cellX, int cellY) {
  const CWorld* world = GetSceneWorld();
  CellGrid::Of(world ? world->GetAttr() : nullptr).CellToWorld(cellX, cellY, &m_pos.x, &m_pos.z);
  m_pos.y = GroundHeight(m_pos.x, m_pos.z);
}

// The outputs are written only on success, so a caller must test the result before using them.
bool CGameActor::FindActorPos(uint32_t aid, float* x, float* z) const {
  const CWorld* world = GetSceneWorld();
  if (!world) return false;
  const CGameActor* actor = nullptr;
  if (aid == g_session.m_accountId && world->GetPlayer())
    actor = world->GetPlayer();
  else
    actor = world->GetActorByAid(aid);
  if (!actor) return false;
  *x = actor->m_pos.x;
  *z = actor->m_pos.z;
  return true;
}

void CGameActor::FaceActor(uint32_t aid) {
  if (aid == 0 || aid == m_aid) return;
  float x, z;
  if (FindActorPos(aid, &x, &z)) m_roty = GetAngleDegrees(m_pos.x, m_pos.z, x, z);
}

bool CGameActor::OnProcess() {
  // Due hits are shown before the state step, so a state they set is the one ProcessState finds in
  // this same frame.
  ProcessHitQueue();
  UpdateBalloons();
  if (!ProcessState()) return false;
  return true;
}
