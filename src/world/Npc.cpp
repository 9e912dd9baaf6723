// NPC, monster and companion actors: sprite names, messages, the process step with the companions' AI,
// drawing.
#include "world/Npc.h"

#include "app/ErrorMsg.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIGauge.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorMsgIds.h"
#include "world/AiHost.h"
#include "world/CompanionAi.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/SpriteDraw.h"
#include "world/World.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kGaugeWidth = 60;
constexpr int kHpGaugeHeight = 5;
constexpr int kCompanionGaugeHeight = 9;
constexpr uint32_t kFlashMs = 100;
constexpr int kPetKind = 100;
constexpr int32_t kMinEffectPeriodSeconds = 1;  // the effect job's shortest period

// The sprite folder of a job (UTF-8; the archives name it in their code page).
const char* SpriteFolder(int job) {
  // The tests run from the widest to the special: jobs up to 999 are NPCs, then mercenaries and
  // homun jobs are picked out, and what remains is a monster.
  if (job <= 999) return "NPC";
  if (CNpc::IsMercenaryJob(job)) return "인간족\\몸통";
  if ((job >= 6001 && job <= 6016) || job == 6047) return "homun";
  return "몬스터";
}

// The tint of a starved actor: red, green and blue lose `look` parts in 255; alpha stays.
uint32_t StarvedColor(uint32_t color, int32_t look) {
  // The cap at 255 keeps the subtraction from wrapping. With a look of 55, keep is 200, and a
  // channel of 128 becomes 128 * 200 / 255 = 100.
  const uint32_t keep = 255 - static_cast<uint32_t>(std::min(look, 255));
  uint32_t out = color & 0xff000000u;
  for (int shift = 0; shift < 24; shift += 8) out |= (((color >> shift) & 0xffu) * keep / 255) << shift;
  return out;
}

}  // namespace

// Starting from the present time makes an effect job wait a full period before its first launch.
CNpc::CNpc() : m_lastEffectTime(static_cast<int32_t>(plat::TimeMs())) {}

// The gauges are handed to the window manager for deletion, not deleted here.
CNpc::~CNpc() {
  for (UIWindow* gauge : {m_hpGauge, m_companionGauge})
    if (gauge) g_windowMgr.PostDelete(gauge);
  m_aiHost[0] = m_aiHost[1] = nullptr;
}

// Gives 0 for the homunculus, 1 for the mercenary and -1 for others; the number indexes m_aiHost.
// Ids 0 and kNoAid are refused first, so an unset id in the session, which is 0, matches no actor.
int CNpc::CompanionKindOf(uint32_t aid) {
  if (aid == 0 || aid == kNoAid) return -1;
  if (aid == static_cast<uint32_t>(g_session.m_homunId)) return 0;
  if (aid == static_cast<uint32_t>(g_session.m_mercId)) return 1;
  return -1;
}

bool CNpc::IsUtilityJob() const {
  const int job = GetEffectiveJob();
  return job == kWarpPortal || job == kEffectJob || job == kAreaJob || job == kHiddenJob;
}

void CNpc::SetJobAndSex(int job, int sex, int) {
  SetJob(job);
  SetSex(sex);
  m_usePalName = 0;
}

void CNpc::SetJobAppearance(int job) {
  const char* name = g_session.GetJobDisplayName(job);
  const char* spr = GetSprName();
  const char* act = GetActName();
  // The sprite and action now in use are compared as well as the job and name, so a look that was
  // changed by other means is loaded again. The scale is refreshed even when the files are kept.
  if (job == m_appearanceJob && name && spr && act && m_appearanceName == name && m_appearanceSpr == spr &&
      m_appearanceAct == act) {
    m_shadowZoom = g_session.GetJobSpriteScale(job);
    return;
  }
  const std::string folder = plat::Cp949(SpriteFolder(job));
  char path[128];
  std::snprintf(path, sizeof path, "%s\\%s.spr", folder.c_str(), name);
  SetSpr(path);
  std::snprintf(path, sizeof path, "%s\\%s.act", folder.c_str(), name);
  SetAct(path);
  m_shadowZoom = g_session.GetJobSpriteScale(job);
  // The names are read back after loading, because the next call compares what these getters
  // report and not the paths built here.
  spr = GetSprName();
  act = GetActName();
  m_appearanceJob = job;
  m_appearanceName = name ? name : "";
  m_appearanceSpr = spr ? spr : "";
  m_appearanceAct = act ? act : "";
}

void CNpc::OnStand() {
  if (!IsUtilityJob()) CGameActor::OnStand();
}

void CNpc::OnLeaveCell() {
  if (!IsUtilityJob()) CGameActor::OnLeaveCell();
}

// Creates the gauge once and returns the existing one afterwards, whatever style is then asked
// for. Style 0 is the ratio bar, 1 the homunculus gauge and any other the mercenary gauge.
UIWindow* CNpc::MakeGauge(UIWindow*& slot, int style, int height) {
  if (slot) return slot;
  UIWindow* gauge = nullptr;
  if (style == 0) {
    auto* bar = new UIRatioBar;
    // The bar reads through these pointers, so AM_HP_GAUGE only has to store new numbers for a bar
    // that already exists.
    bar->SetValuePointers(&m_gaugeValues[0], &m_gaugeValues[1]);
    gauge = bar;
  } else {
    auto* hp = new UIHpGauge;
    hp->m_kind = style == 1 ? kGaugeHomun : kGaugeMerc;
    gauge = hp;
  }
  gauge->Create(kGaugeWidth, height);
  // A gauge belongs to the scene under the windows, not over them.
  g_windowMgr.AddWindowToBack(gauge);
  slot = gauge;
  return gauge;
}

void CNpc::PlaceGauges() {
  if (!m_hpGauge && !m_companionGauge) return;
  const int screenHeight = g_renderer ? g_renderer->m_height : 480;
  // 30 is half of kGaugeWidth and centres the gauge under the actor.
  const int x = m_screenX - 30;
  // The offset is 12 pixels on a screen 480 high and grows with it: at 960 it is 24, then
  // multiplied by the zoom.
  const int y = m_screenY + static_cast<int>(static_cast<float>(screenHeight * 12 / 480) * m_zoom);
  for (UIWindow* gauge : {m_hpGauge, m_companionGauge}) {
    if (!gauge) continue;
    gauge->Move(x, y);
    gauge->Invalidate();
  }
}

// Only area jobs are changed. Doubling is done in 64 bits and clamped, since a large size would
// overflow in 32.
void CNpc::DoubleAreaSize() {
  if (GetEffectiveJob() != kAreaJob) return;
  const auto twice = [](int32_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} * 2, INT32_MIN, INT32_MAX));
  };
  m_xSize = twice(m_xSize);
  m_ySize = twice(m_ySize);
}

int CNpc::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  // The later entry layouts differ only in words the sprite look of these jobs does not use.
  if (msg == AM_NEWENTRY2) msg = AM_NEWENTRY;
  if (msg == AM_STANDENTRY2) msg = AM_STANDENTRY;
  switch (msg) {
    case AM_NEWENTRY: {
      const int result = CGameActor::SendMsg(sender, msg, p1, p2, p3);
      // Read after the base class has handled the entry, so that a job set there is the one
      // tested.
      const int job = GetEffectiveJob();
      m_isVisible = job != kWarpPortal && job != kEffectJob && job != kAreaJob;
      if (const auto* record = reinterpret_cast<const int32_t*>(p1)) SetGuild(record[23], record[24]);
      // The sizes are doubled only when a record came in p1; a message without one leaves them as
      // they are.
      if (p1) DoubleAreaSize();
      return result;
    }
    case AM_STANDENTRY: {
      const int result = CGameActor::SendMsg(sender, msg, p1, p2, p3);
      if (p1) DoubleAreaSize();
      return result;
    }
    case AM_HP_GAUGE:
      m_gaugeValues[0] = static_cast<int32_t>(p1);
      m_gaugeValues[1] = static_cast<int32_t>(p2);
      MakeGauge(m_hpGauge, 0, kHpGaugeHeight);
      PlaceGauges();
      return 1;
    case AM_COMPANION_GAUGE:
      // p1 is the companion kind as CompanionKindOf gives it: 1 selects the mercenary gauge,
      // others the homunculus gauge.
      MakeGauge(m_companionGauge, p1 == 1 ? 2 : 1, kCompanionGaugeHeight);
      PlaceGauges();
      return 1;
    default:
      return CGameActor::SendMsg(sender, msg, p1, p2, p3);
  }
}

// Does nothing for actors that are not the player's companion. For one that is, it advances a step
// on each call: make the host, load the script, then run it.
void CNpc::RunCompanionAi() {
  const int kind = CompanionKindOf(m_aid);
  if (kind < 0) return;
  CAiHost* host = m_aiHost[kind];
  if (!host) {
    // Made in one step, loaded in the next, run from the one after.
    m_ownedHosts[kind] = std::make_unique<CAiHost>(kind, &GetCompanionAiWorld());
    m_aiHost[kind] = m_ownedHosts[kind].get();
    return;
  }
  // A script that failed to load or run stays off (its error was shown
  // once) until the companion leaves or the map changes; the client goes on.
  if (host->HasFailed()) return;
  if (host->IsLoaded()) {
    host->Run(m_aid);
    return;
  }
  host->LoadDefault();
  // The gauge is asked for right after the load, whatever its outcome, so it appears even if the
  // script failed.
  SendMsg(this, AM_COMPANION_GAUGE, kind, 0, 0);
}

bool CNpc::OnProcess() {
  // When the fade reports its end, the step stops here and the false result is passed on before
  // any other work is done.
  if (!UpdateFade()) return false;
  const uint32_t now = plat::TimeMs();
  if (m_isFlashing && now - m_flashTime >= kFlashMs) {
    m_flashColor = kNoFlash;
    m_isFlashing = 0;
  }
  bool alive = true;
  const int job = GetEffectiveJob();
  if (job == kEffectJob) {
    // The period comes from the entry's size byte: a size of 0 would launch the effect every frame.
    const uint64_t period = static_cast<uint64_t>(std::max(m_xSize, kMinEffectPeriodSeconds)) * 1000u;
    // The period is 64 bits wide because a large size times 1000 would wrap in 32. A size of 3
    // gives 3000 ms, a size of 0 is raised to 1000 ms.
    if (now - static_cast<uint32_t>(m_lastEffectTime) >= period) {
      // For this job the move speed field holds the id of the effect to launch.
      LaunchEffect(m_moveSpeed, 0, 0, 0, 0);
      m_lastEffectTime = static_cast<int32_t>(now);
    }
  } else if (job == kAreaJob) {
    ProcessHitQueue();
    UpdateBalloons();
    alive = ProcessState();
  } else if (job != kWarpPortal && job != kHiddenJob) {
    if (m_bodyState == 1 || m_bodyState == 2) m_isMotionFrozen = 1;
    UpdateTimedVisuals();
    ProcessHitQueue();
    // A tinted actor gets 8 added to each channel per step until its colour is full white again.
    if (m_color != 0xffffffffu) AddColor(8, 8, 8, 8);
    UpdateBalloons();
    alive = ProcessState();
  }
  if (m_kindValue != kPetKind) PlayMotionSounds();
  RunCompanionAi();
  PlaceGauges();

  // An id of 0 is no companion.
  const CWorld* world = GetSceneWorld();
  const CGameActor* homun = world && g_session.m_homunId != 0
                                ? world->GetActorByAid(static_cast<uint32_t>(g_session.m_homunId))
                                : nullptr;
  const CGameActor* merc = world && g_session.m_mercId != 0
                               ? world->GetActorByAid(static_cast<uint32_t>(g_session.m_mercId))
                               : nullptr;
  // The mark shows on any actor that one of the player's companions has as its target. It is set
  // or cleared in each step, so it follows a change of target without further messages.
  const bool targeted = (homun && homun->m_targetAid == m_aid) || (merc && merc->m_targetAid == m_aid);
  SendMsg(this, targeted ? AM_COMPANION_MARK_ON : AM_COMPANION_MARK_OFF, 0, 0, 0);
  return alive;
}

void CNpc::Render(const C3dMatrix& view) {
  const int job = GetEffectiveJob();
  if (job == kEffectJob || job == kHiddenJob) return;
  if (job == kWarpPortal || job == kAreaJob) {
    // Portals and areas are clickable boxes; the portal's look is its effect.
    if (job == kWarpPortal && !m_isBodyVisible) return;
    SpriteAnchor a;
    if (!g_renderer || !ProjectSpriteAnchor(view, m_pos, a)) return;
    const float s = a.s / 1.34f;
    // A portal has a fixed half size of 50. An area uses half of the sizes that DoubleAreaSize
    // doubled, so an entry size of 30 is stored as 60 and reaches 30 to each side of the centre.
    const float halfX = job == kWarpPortal ? 50.0f : static_cast<float>(m_xSize) / 2;
    const float halfY = job == kWarpPortal ? 50.0f : static_cast<float>(m_ySize) / 2;
    ScreenBox box;
    box.minX = a.sx - s * g_renderer->GetXScale() * halfX;
    box.minY = a.sy - s * g_renderer->GetYScale() * halfY;
    box.maxX = a.sx + s * g_renderer->GetXScale() * halfX;
    box.maxY = a.sy + s * g_renderer->GetYScale() * halfY;
    box.oow = 1.0f / a.zv;
    UpdatePickBox(box, a.sx, a.sy);
    if (job == kWarpPortal) RenderShadow(view, m_zoom * 3);
    return;
  }
  const int monsterFlag = job >= 1000 && job <= 2060 ? 1 : 0;
  // A player who sees hidden figures (status 184) sees this hidden one as a black shape.
  if (!IsMercenaryJob(job) && !(m_isVisible && m_isBodyVisible) && PlayerHasStatus(kSeeHiddenStatus)) {
    // Only the colour is blackened; the alpha stays, so a fading figure keeps its transparency.
    SetArgb(static_cast<int>(m_color >> 24), 0, 0, 0);
    RenderBody(view, monsterFlag);
    return;
  }
  if (!m_isVisible) return;
  // The shadow is drawn only at full opacity, so an actor that is fading casts none.
  if ((m_color >> 24) == 255) RenderShadow(view, m_zoom);
  if (!m_isBodyVisible) {
    // A hidden body is not drawn, but its screen position is still kept up to date, as PlaceGauges
    // positions the gauges by it.
    UpdateScreenPos(view);
    return;
  }
  if (IsMercenaryJob(job)) {
    RenderMercenary(view, job);
    return;
  }
  // The hunger tint holds for this one draw. The colour is put back afterwards; otherwise the next
  // frame would darken an already darkened colour. Mercenaries have returned above and get no
  // tint.
  const uint32_t color = m_color;
  if (m_hungerLook > 0) m_color = StarvedColor(color, m_hungerLook);
  RenderBody(view, monsterFlag);
  m_color = color;
}
