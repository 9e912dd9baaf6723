// Skill units: placement and visibility, kind changes, trap models, the effects a kind keeps alive, and the
// hits a unit deals.
#include "world/SkillUnit.h"

#include "app/ErrorMsg.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "effect/Effect.h"
#include "effect/EffectDuration.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "res/3dAttr.h"
#include "res/Res.h"
#include "res/RsmRes.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIWindowMgr.h"
#include "world/3dModelInstance.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/GroundItem.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/SpriteDraw.h"
#include "world/World.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A pick box of a unit sits in front of its own depth.
constexpr float kPickDepthLift = 350.0f;
// Handed to MinimumPickSize in UpdatePickBox, since the box Render computes for a distant unit is
// only a few pixels wide.
constexpr int kPickSize = 34;
constexpr uint32_t kUnitSayColor = 0xff8080u;

// The margin is in ticks and comes off the effect's duration in ApplyEffectRule, so the copies
// overlap and the ground never shows a gap between them.
struct RepeatRule {
  int kind, effect, margin;
};
// The effects a kind relaunches a few ticks before the last one ends.
constexpr RepeatRule kRepeating[] = {
    {126, 315, 7}, {127, 25, 7},  {128, 317, 8}, {129, 316, 8}, {130, 91, 8},  {136, 97, 8},  {142, 95, 20},
    {178, 341, 8}, {189, 634, 7}, {190, 638, 7}, {191, 639, 7}, {192, 640, 7}, {193, 641, 7}, {194, 642, 7},
    {202, 754, 7}, {205, 825, 8}, {206, 827, 8}, {207, 828, 8}, {208, 829, 8}, {210, 739, 7}, {211, 740, 7},
    {212, 741, 7}, {213, 742, 7}, {214, 743, 7}, {215, 743, 7}, {216, 743, 7}, {217, 743, 7}, {218, 856, 8},
    {219, 857, 8}, {222, 860, 8}, {234, 25, 7},
};
// The effect a kind launches once and keeps alive.
constexpr int kKept[][2] = {
    {131, 319}, {132, 318}, {135, 138}, {141, 74},  {146, 171}, {154, 239}, {155, 240}, {156, 241},
    {157, 242}, {158, 278}, {159, 279}, {160, 280}, {161, 281}, {162, 282}, {163, 283}, {164, 284},
    {165, 285}, {166, 277}, {167, 286}, {168, 287}, {169, 288}, {170, 289}, {171, 290}, {172, 291},
    {173, 292}, {174, 293}, {175, 294}, {177, 302}, {179, 370}, {180, 374}, {182, 405}, {183, 404},
    {184, 522}, {185, 517}, {187, 620}, {188, 631}, {195, 74},  {196, 74},  {197, 138}, {199, 674},
    {200, 671}, {201, 672}, {203, 142}, {204, 822}, {225, 772}, {226, 783}, {227, 784},
};

// The file is written here in the source's encoding; TrapModelName converts it with plat::Cp949
// before it goes to the resource manager.
struct TrapModel {
  int kind;
  const char* file;
};
// Searched from the top, so a kind needs one row; a kind without a row has no model and
// AttachTrapModel then does nothing.
constexpr TrapModel kTrapModels[] = {
    {143, "외부소품\\트랩03_3.rsm"}, {218, "외부소품\\트랩03_3.rsm"}, {222, "외부소품\\트랩03_3.rsm"},
    {230, "외부소품\\트랩03_3.rsm"}, {144, "외부소품\\트랩02.rsm"},   {145, "외부소품\\트랩01.rsm"},
    {203, "외부소품\\트랩01.rsm"},   {147, "외부소품\\트랩03.rsm"},   {148, "외부소품\\트랩03_6.rsm"},
    {149, "외부소품\\트랩03_4.rsm"}, {150, "외부소품\\트랩03_5.rsm"}, {151, "외부소품\\트랩03_2.rsm"},
    {152, "외부소품\\트랩04.rsm"},   {153, "외부소품\\트랩05.rsm"},
};

// The effect a skill's unit hit shows on its target.
int HitEffectOf(int skill) {
  // Skills 428 to 430 are tested before the general limit, which would give them 0. So 429 gives
  // 583, 431 gives 0, and 493 or more gives -1.
  switch (skill) {
    case 18:
      return 49;
    case 79:
      return 152;
    case 85:
      return 52;
    case 89:
      return 51;
    default:
      if (skill >= 428 && skill <= 430) return 583;
      return skill < 493 ? 0 : -1;
  }
}

// Builds a placed model from a ".rsm" resource; null when it is missing or has no node.
std::unique_ptr<C3dModelInstance> BuildTrapInstance(const char* file, const vector3d& pos) {
  // The lookup and the model's Lock share one hold of the manager's mutex, so no other thread that
  // takes it can act between finding the model and pinning it. The cast gives null both for a
  // missing file and for a resource of another type.
  CResMgr& res = CResMgr::GetInstance();
  CRsmRes* model;
  {
    std::lock_guard lock(res.GetLock());
    model = dynamic_cast<CRsmRes*>(res.Get(file));
    if (model) model->Lock();
  }
  if (!model) {
    DebugTrace("%s model not found.", file);
    return nullptr;
  }
  auto instance = std::make_unique<C3dModelInstance>();
  // The instance keeps a plain pointer, which ReleaseTrapInstance reads later to give back the
  // Lock taken above.
  instance->m_model = model;
  instance->m_animSpeed = 1.0f / 3.0f;
  instance->m_pos = pos;
  instance->m_matrixDirty = 1;
  // On failure the Lock is given back here, because the caller gets null and ReleaseTrapInstance
  // would have no instance to read the model from.
  if (!instance->Build(*model)) {
    std::lock_guard lock(res.GetLock());
    model->Unlock();
    return nullptr;
  }
  // A trap stands still at one pose of its model.
  instance->SetFrame(3);
  instance->m_animType = 0;
  static const vector3d kDir{0.5f, 0.7f, 0.5f};
  static const float kDiffuse[3] = {1.0f, 1.0f, 1.0f};
  static const float kAmbient[3] = {0.5f, 0.5f, 0.5f};
  // A trap's model takes the light of the ground it stands on, like the map's own models.
  const CWorld* world = GetSceneWorld();
  instance->UpdateLighting(kDir, kDiffuse, kAmbient, world ? world->GetGround() : nullptr);
  return instance;
}

// Unlocks the model before the instance goes, as the instance holds the only pointer to it. An
// empty holder is left alone, so calling it twice does no harm.
void ReleaseTrapInstance(std::unique_ptr<C3dModelInstance>& instance) {
  if (!instance) return;
  if (CRsmRes* model = instance->m_model) {
    std::lock_guard lock(CResMgr::GetInstance().GetLock());
    model->Unlock();
  }
  instance.reset();
}

}  // namespace

// A new unit is hidden and offers no pick box; Place settles both from the unit's entry.
CSkillUnit::CSkillUnit() {
  m_job = 126;
  m_trackScreenBox = 0;
  m_isBodyVisible = 0;
}

// The kept effect belongs to the world's list and would go on after the unit, so it is stopped
// here along with the release of the model.
CSkillUnit::~CSkillUnit() { DropTrapModel(); }

const char* CSkillUnit::TrapModelName(int kind) {
  for (const TrapModel& t : kTrapModels)
    if (t.kind == kind) return plat::Cp949(t.file);
  return nullptr;
}

// Ends both things that belong to the current kind. If the new kind keeps an effect,
// ApplyEffectRule launches it on a later tick, because the pointer is null again.
void CSkillUnit::DropTrapModel() {
  ReleaseTrapInstance(m_trapModel);
  // Off the list too: a stopped effect ends without telling its holder, and the list would keep it.
  if (m_keptEffect && OwnsEffect(m_keptEffect)) StopEffect(m_keptEffect);
  m_keptEffect = nullptr;
}

// The early return leaves the present model and kept effect untouched. The model takes its
// position from m_pos at this moment, so m_pos must be set before the call.
void CSkillUnit::AttachTrapModel(const char* name) {
  if (!name || !m_isBodyVisible) return;
  DropTrapModel();
  m_trapModel = BuildTrapInstance(name, m_pos);
}

// The position is worked out before the switch on the kind, because the sounds and trap models
// started there use it. Visibility also comes first, since AttachTrapModel refuses a hidden unit.
void CSkillUnit::Place(const SkillUnitEntry& entry) {
  m_unitId = entry.unitId;
  m_creatorAid = entry.creatorAid;
  SetAid(entry.unitId);
  SetJob(entry.kind);
  m_isBodyVisible = entry.visible;
  // A unit the entry marks hidden still shows to its caster and to members of the local player's
  // party; for others it waits for AM_UNIT_SHOW.
  if (!entry.visible) {
    const bool own = entry.creatorAid == g_session.m_accountId;
    if (own || g_session.GetPartyMemberByAid(entry.creatorAid).m_isValid) m_isBodyVisible = 1;
  }
  const CWorld* world = GetSceneWorld();
  CellGrid::Of(world ? world->GetAttr() : nullptr).CellToWorld(entry.cellX, entry.cellY, &m_pos.x, &m_pos.z);
  m_pos.y = GroundHeight(m_pos.x, m_pos.z);
  m_cellX = entry.cellX;
  m_cellY = entry.cellY;
  // -1 means no effect is waiting. The kinds below may name one, which ChangeKind launches when
  // the unit turns into kind 140.
  m_pendingEffect = -1;
  const int kind = GetEffectiveJob();
  // m_trackScreenBox decides whether UpdatePickBox offers the unit for picking. A kind without a
  // case keeps the value it had, which is 0 for a new unit.
  switch (kind) {
    case 127:
      PlayHere("effect\\EF_FireWall.wav");
      m_trackScreenBox = 0;
      break;
    // This kind has no row in kTrapModels, so the attach call below does nothing for it.
    case 138:
    case 144:
    case 145:
    case 147:
    case 153:
      m_trackScreenBox = 1;
      AttachTrapModel(TrapModelName(kind));
      break;
    case 141:
      m_trackScreenBox = 1;
      break;
    case 143:
    case 230:
      m_trackScreenBox = 1;
      m_pendingEffect = 106;
      AttachTrapModel(TrapModelName(kind));
      break;
    case 148:
      m_trackScreenBox = 1;
      AttachTrapModel(TrapModelName(kind));
      // The check keeps a repeated entry for the same unit from stacking a second copy.
      if (!HasEffect(145)) LaunchEffect(145, 0, 0, 0, 0);
      break;
    case 149:
    case 150:
    case 151:
    case 152: {
      // Indexed by kind - 149, so the four case labels must stay consecutive and in this order:
      // 149 takes 139, 150 takes 99, 151 takes 108 and 152 takes 107.
      static constexpr int kPending[] = {139, 99, 108, 107};
      m_trackScreenBox = 1;
      m_pendingEffect = kPending[kind - 149];
      AttachTrapModel(TrapModelName(kind));
      break;
    }
    case 188:
      m_trackScreenBox = 0;
      break;
    case 189:
      // About one placement in eight makes the sound, so a group placed together does not play one
      // copy for each unit.
      if (std::rand() % 8 == 0) PlayHere(plat::Cp949("effect\\느츠텅.wav"));
      m_trackScreenBox = 0;
      break;
    case 190:
    case 214:
    case 216:
    case 217:
      m_pendingEffect = 107;
      m_trackScreenBox = 0;
      break;
    case 191:
    case 194:
      m_pendingEffect = 99;
      m_trackScreenBox = 0;
      break;
    case 192:
    case 210:
    case 211:
    case 212:
    case 213:
      m_pendingEffect = 139;
      m_trackScreenBox = 0;
      break;
    case 193:
    case 215:
      m_pendingEffect = 108;
      m_trackScreenBox = 0;
      break;
    case 218:
    case 222:
      m_trackScreenBox = 1;
      m_pendingEffect = 464;
      break;
    default:
      break;
  }
}

void CSkillUnit::ChangeKind(int kind) {
  SetJob(kind);
  if (kind == 128) PlayHere("effect\\EF_Portal.wav");
  // The effect was chosen by Place for the kind the unit had then: one placed as 149 and turned
  // into 140 launches effect 139.
  if (kind == 140 && m_pendingEffect != -1) {
    if (CEffect* effect = LaunchEffect(m_pendingEffect, 0, 0, 0, 0))
      effect->SendMsg(this, AM_SET_VECTOR, reinterpret_cast<intptr_t>(&m_pos), 0, 0);
  }
  // Starting the count over makes the new kind's repeating effect launch on the next tick instead
  // of waiting out the old kind's count.
  m_effectTick = kEffectTickStart;
  AttachTrapModel(TrapModelName(kind));
}

// The record must hold at least eleven int32 values, since index 10 is read. Damage is split
// evenly over the hits, and each part is queued on the target with its own due time.
void CSkillUnit::PassHit(const int32_t* record) {
  const int skill = record[0];
  // A count of zero or less becomes one hit, which also keeps the division below defined. The
  // remainder is dropped: 100 damage in 3 hits gives 33 each, 99 in all.
  const int32_t hits = record[6] > 0 ? record[6] : 1;
  const int32_t perHit = record[1] / hits;
  const uint32_t targetAid = static_cast<uint32_t>(record[3]);
  CWorld* world = GetSceneWorld();
  if (!world) return;
  CGameActor* target = targetAid == g_session.m_accountId && world->GetPlayer()
                           ? static_cast<CGameActor*>(world->GetPlayer())
                           : world->GetActorByAid(targetAid);
  if (!target) return;
  HitRecord hit;
  hit.displayId = AM_HIT;
  hit.damage = perHit;
  hit.dueTime = plat::TimeMs();
  // The attacker is the unit itself, not the player who cast it.
  hit.attacker = m_unitId;
  hit.slideX = record[7];
  hit.slideY = record[8];
  hit.effect1 = HitEffectOf(skill);
  hit.effect2 = -1;
  hit.value = record[5];
  // A record value of 288 gives a factor of 1.0, and 432 gives 1.5.
  hit.hurtFactor = static_cast<float>(record[10]) / 288.0f;
  int32_t total = 0;
  // Up to the hit count the server names; a hostile count cannot queue more than a screenful of hits.
  const int32_t shown = std::min<int32_t>(hits, 100);
  // Each message carries the running total beside the single hit: 33, 66, 99 for three hits of 33.
  // The same local record is sent each time, with its due time moved on by 200 ms.
  for (int32_t i = 0; i < shown; ++i) {
    total += perHit;
    target->SendMsg(this, AM_QUEUE_HIT, reinterpret_cast<intptr_t>(&hit), total, 0);
    hit.dueTime += 200;
  }
}

// Looks for the kind among the repeating effects first and returns when found, so the kept effects
// are tried only for the other kinds. Called once for each step of the unit.
void CSkillUnit::ApplyEffectRule() {
  const int kind = GetEffectiveJob();
  for (const RepeatRule& rule : kRepeating) {
    if (rule.kind != kind) continue;
    // With effects switched off, kind 128 shows effect 36 in place of its usual one, and the
    // duration below is that of the substitute.
    const int effect = (kind == 128 && !g_session.m_isEffectOn) ? 36 : rule.effect;
    const uint32_t life = GetEffectDuration(effect);
    // The comparison keeps the unsigned subtraction from wrapping. A duration of 60 with margin 7
    // gives 53, and as the count restarts at 1 the effect launches every 53 ticks; a due of 0
    // launches on every tick.
    const uint32_t due = life > static_cast<uint32_t>(rule.margin) ? life - rule.margin : 0;
    if (m_effectTick < due) {
      ++m_effectTick;
    } else {
      LaunchEffect(effect, 0, 0, 0, 0);
      m_effectTick = 1;
    }
    return;
  }
  ++m_effectTick;
  for (const auto& [unitKind, effect] : kKept) {
    if (unitKind != kind) continue;
    // The effect may have ended by itself, so the pointer is checked against the owned effects
    // before it is used. A lost effect, or a launch that gave null, is tried again on the next
    // tick.
    if (m_keptEffect && !OwnsEffect(m_keptEffect)) m_keptEffect = nullptr;
    if (!m_keptEffect) m_keptEffect = LaunchEffect(effect, 0, 0, 0, 0);
    if (m_keptEffect) {
      // The growth stops at CEffect::kUntilStopped, so the duration does not climb for as long as
      // the unit stands.
      if (m_keptEffect->m_duration < CEffect::kUntilStopped) m_keptEffect->m_duration += kKeptGrowth;
      if (kind == 203)
        if (CMode* mode = g_modeMgr.GetGameMode()) mode->SendMsg(MM_VIEW_EFFECT_ENABLE, 0, 0, 0);
    }
    return;
  }
}

bool CSkillUnit::OnProcess() {
  ProcessHitQueue();
  UpdateBalloons();
  ApplyEffectRule();
  return true;
}

// Splits the text at each '#' into lines: "a#b" gives two, and a '#' at the end adds an empty one.
// The width is read only after SetLines, because centring needs the width of the new text.
void CSkillUnit::ShowUnitBalloon(const char* text) {
  if (!text || !*text) return;
  m_chatTime = plat::TimeMs();
  UIBalloonText* balloon = GetChatBalloon();
  std::vector<std::string> lines;
  for (const char* p = text;;) {
    const char* hash = std::strchr(p, '#');
    lines.emplace_back(p, hash ? hash : p + std::strlen(p));
    if (!hash) break;
    p = hash + 1;
  }
  balloon->SetColors(kUnitSayColor, 0);
  balloon->SetLines(std::move(lines));
  m_chatBalloonWidth = balloon->GetWidth();
  const int screenH = g_renderer ? g_renderer->m_height : g_windowMgr.GetScreenHeight();
  // Centred on the unit and raised by 110 of 480 parts of the screen height, 220 pixels on a
  // screen 960 high.
  balloon->Move(m_screenX - m_chatBalloonWidth / 2, m_screenY - screenH * 110 / 480);
}

int CSkillUnit::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  switch (msg) {
    case AM_SAY:
      ShowUnitBalloon(reinterpret_cast<const char*>(p1));
      return 1;
    case AM_SKILL_ACTION:
      if (p1) PassHit(reinterpret_cast<const int32_t*>(p1));
      return 1;
    case AM_UNIT_ENTRY:
      if (p1) Place(*reinterpret_cast<const SkillUnitEntry*>(p1));
      return 1;
    case AM_UNIT_KIND:
      ChangeKind(static_cast<int>(p1));
      return 1;
    case AM_UNIT_SHOW:
      // The flag must be set before the attach, which does nothing while the unit is hidden. A
      // unit already shown is left alone, so its model is not rebuilt.
      if (!m_isBodyVisible) {
        m_isBodyVisible = 1;
        AttachTrapModel(TrapModelName(GetEffectiveJob()));
      }
      return 1;
    default:
      return CGameActor::SendMsg(sender, msg, p1, p2, p3);
  }
}

void CSkillUnit::Render(const C3dMatrix& view) {
  // A hidden unit still follows the camera, because ShowUnitBalloon places its text by the stored
  // screen position.
  if (!m_isBodyVisible) {
    UpdateScreenPos(view);
    return;
  }
  // The model is drawn before the anchor test below, so it is not dropped when the unit's own
  // point falls behind the camera.
  if (m_trapModel && g_renderer) {
    m_trapModel->AdvanceAnimation();
    m_trapModel->Draw(view, true);
  }
  SpriteAnchor a;
  if (!g_renderer || !ProjectSpriteAnchor(view, m_pos, a)) return;
  const float sx = a.sx, sy = a.sy, oow = 1.0f / a.zv;
  m_pixelRatio = a.s / 1.34f;
  const float r = m_pixelRatio;
  const float xs = static_cast<float>(g_renderer->m_width) / 640.0f;
  const float ys = static_cast<float>(g_renderer->m_height) / 480.0f;
  // The box stands on the anchor, 4 by 2 units of the pixel ratio at 640 x 480. With a ratio of 5
  // on a 1280 x 960 screen it spans 20 pixels to each side and 20 up.
  ScreenBox box;
  box.minX = sx - 2 * r * xs;
  box.maxX = sx + 2 * r * xs;
  box.minY = sy - 2 * r * ys;
  box.maxY = sy;
  box.oow = oow;
  UpdatePickBox(box, sx, sy);
}

// The screen position is stored even when no pick box is offered, as the balloon needs it.
void CSkillUnit::UpdatePickBox(const ScreenBox& box, float screenX, float screenY) {
  if (m_trackScreenBox)
    InsertMinimumPickBox(box, kPickDepthLift, PickBoxFields{m_unitId, GetEffectiveJob(), 2, 0},
                         MinimumPickSize(kPickSize));
  SetScreenPos(screenX, screenY);
}
