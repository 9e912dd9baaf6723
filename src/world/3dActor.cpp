// Skeletal-model actors: monsters and NPCs drawn as posed, deformed 3D models instead of sprites.
#include "world/3dActor.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "effect/WeatherMgr.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/Clock.h"
#include "res/3dGrannyModelRes.h"
#include "res/EmblemRes.h"
#include "res/Res.h"
#include "session/Session.h"
#include "world/ActorFactory.h"
#include "world/Scene.h"
#include "world/SpriteDraw.h"
#include "world/View.h"
#include "world/World.h"

#include <cmath>
#include <vector>

namespace {

// Keeps a skeletal body, its playing motion and its facing in step with one actor's game state,
// and draws the result. SetJobAndSex loads the model, SetAction turns a sprite action into a
// motion, and OnProcess moves state and facing on by a tick. Render advances the model clock,
// swaps a finished attack for the stand, draws the body and updates the pick box. SetAction and
// SetJobAndSex stop the controls held in m_controls first, so that no earlier motion runs on
// beside a new one.
constexpr int kAttackMotion = 2;
constexpr int kStandMotion = 0;
constexpr float kBigPickSize = 30.0f;
constexpr int kEmblemSide = 24;
// How often a face without its emblem looks for it again (the resource cache looks at the disk as often).
constexpr uint32_t kEmblemLookAgainMs = 1000;
constexpr float kTurnStep = 6.0f;
constexpr float kTurnSlack = 12.0f;
constexpr int kSparkJob = 1181, kSparkMesh = 28, kSparkEffect = 373;

}  // namespace

C3dActor::C3dActor(const char* modelName) : m_modelName(modelName ? modelName : "") {
  if (m_modelName.size() > kMaxNameLength) m_modelName.resize(kMaxNameLength);
}

C3dActor::~C3dActor() { StopAllControls(); }

// The match is exact: 80 and 88 both give the attack, while a value not listed, such as 16 or 81,
// gives the stand.
int C3dActor::MotionOfAction(int action) {
  switch (action) {
    case 8:
      return 1;
    case 24:
      return 5;
    case 32:
      return 11;
    case 40:
      return 12;
    case 48:
      return 4;
    case 64:
      return 3;
    case 80:
    case 88:
      return kAttackMotion;
    default:
      return kStandMotion;
  }
}

void C3dActor::StopAllControls() {
  for (plat::SkelControlId& control : m_controls) {
    m_body.Stop(control);
    control = 0;
  }
}

void C3dActor::SetJobAndSex(int job, int sex, int) {
  SetJob(job);
  SetSex(sex);
  // The controls are stopped while the body still has the model they were started on.
  StopAllControls();
  m_body.Load(m_modelName.c_str());  // a missing model leaves the actor undrawn
  m_body.ResetClock();
  m_modelKind = 0;
  if (job == kBigPickJobs[0] || job == kBigPickJobs[1]) {
    m_modelKind = 1;
    // The radius is written into the model resource, not into this actor, so whatever else reads
    // that resource sees it too.
    if (C3dGrannyModelRes* res = m_body.GetRes())
      res->m_boundRadius[0] = res->m_boundRadius[1] = kBigPickSize;
  } else if (job == kGuildFlagJob) {
    m_modelKind = 2;
    char name[128];
    g_session.GetEmblemFileName(name, sizeof name, GetGuildId(), GetEmblemVersion());
    if (!CResMgr::GetInstance().Exists(name))
      if (CMode* mode = g_modeMgr.GetCurMode()) mode->SendMsg(MM_REQ_GUILD_0151, GetGuildId(), 0, 0);
  }
}

void C3dActor::SetAction(int action, int, int once) {
  const int motion = MotionOfAction(action);
  m_stateId = motion;
  m_playingMotion = motion;
  StopAllControls();
  m_body.ResetClock();
  m_controls[motion] = m_body.Play(motion, 0, once == 1 ? 1 : 0);
}

void C3dActor::ReturnFromAttack() {
  // Only m_playingMotion changes here; m_stateId keeps its value, so the actor can still be in its
  // attack state while the body stands.
  if (m_playingMotion != kAttackMotion || !m_body.HasCompleted(m_controls[kAttackMotion])) return;
  m_playingMotion = kStandMotion;
  m_controls[kStandMotion] = m_body.Play(kStandMotion, m_controls[kStandMotion], 0);
}

void C3dActor::ProcessMotion() {
  m_isMotionFinished = m_stateId == kAttack ? 0 : 1;
  if (m_stateId != kAttack || !(m_attackSpeedFactor < 1.0f)) return;
  // A quick attacker's motion runs faster by its speed factor.
  m_body.Advance(2.0f / std::max(m_attackSpeedFactor, 0.01f));
  if (m_playingMotion == kAttackMotion && m_body.HasCompleted(m_controls[kAttackMotion])) {
    ReturnFromAttack();
    m_attackSpeedFactor = 1.0f;
  }
}

void C3dActor::UpdateFacing() {
  if (m_roty > 360.0f) m_roty = static_cast<float>(static_cast<int>(m_roty) % 360);
  if (m_firstProcess) {
    m_firstProcess = 0;
    m_modelFacing = 180.0f - m_roty;
    return;
  }
  const int target = static_cast<int>(180.0f - std::trunc(m_roty));
  if (m_modelFacing > 360.0f) m_modelFacing = static_cast<float>(static_cast<int>(m_modelFacing) % 360);
  if (m_modelFacing < 0) m_modelFacing += 360.0f;
  // How far the model is ahead of its target, brought to 0..360. Facing 80 with target 90 gives
  // -10, so 350: from 180 on the shorter way is up. Steps to 86 and 92 follow, where diff is 2 and
  // within the slack.
  int diff = static_cast<int>(m_modelFacing - static_cast<float>(target));
  if (diff > 360 || diff < -360) diff %= 360;
  if (diff < 0) diff += 360;
  if (static_cast<float>(diff) > kTurnSlack) m_modelFacing += diff >= 180 ? kTurnStep : -kTurnStep;
}

bool C3dActor::OnProcess() {
  // m_isMotionFinished is set here before ProcessState runs. UpdateFacing comes last, so it
  // follows the m_roty that the earlier steps leave behind.
  ProcessMotion();
  UpdateTimedVisuals();
  ProcessHitQueue();
  const bool alive = ProcessState();
  UpdateFacing();
  return alive;
}

void C3dActor::LeaveCorpse() {
  if (g_actorFactory.modelObject) g_actorFactory.modelObject(m_pos, m_modelFacing, m_modelName.c_str());
}

CTexture* C3dActor::GetEmblemTexture() {
  // The flag asks for its guild's emblem when it comes into sight and is drawn long before the answer: a
  // face made without the emblem takes it once it has come, instead of staying blank while in sight.
  const uint32_t now = plat::TimeMs();
  // The unsigned difference stays right when the clock wraps. After a look at 5000, a call at 5999
  // returns the kept face and one at 6000 looks again.
  if (m_emblemTexture && (m_emblemOnFace || now - m_emblemLookedAt < kEmblemLookAgainMs))
    return m_emblemTexture.get();
  m_emblemLookedAt = now;
  std::vector<uint32_t> pixels(kEmblemSide * kEmblemSide, 0);
  char name[128];
  g_session.GetEmblemFileName(name, sizeof name, GetGuildId(), GetEmblemVersion());
  if (const auto* emblem = dynamic_cast<const CEmblemRes*>(CResMgr::GetInstance().Get(name))) {
    const CBitmapRes& bitmap = emblem->GetBitmap();
    if (const uint32_t* src = bitmap.GetPixels()) {
      // Emblems may be smaller than the face; the rest stays clear.
      const int w = std::min(bitmap.GetWidth(), kEmblemSide), h = std::min(bitmap.GetHeight(), kEmblemSide);
      // Source rows are GetWidth() apart and face rows 24, so the second row of a 16 pixel wide
      // emblem goes from index 16 to index 24. Larger emblems are cropped.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          pixels[static_cast<size_t>(y * kEmblemSide + x)] = src[y * bitmap.GetWidth() + x];
      m_emblemOnFace = true;
    }
  }
  if (m_emblemTexture && !m_emblemOnFace) return m_emblemTexture.get();  // still none: the clear face stays
  // Replacing the clear face destroys it, so a pointer returned by an earlier call must not be
  // kept.
  m_emblemTexture.reset(CreateTextureFromPixels(kEmblemSide, kEmblemSide, pixels.data(), 0, false));
  return m_emblemTexture.get();
}

void C3dActor::Render(const C3dMatrix& view) {
  // The clock advances before the early return, so motions run on and finish even when nothing is
  // drawn.
  m_body.Advance(2.0f);  // the model clock runs at twice the real time
  ReturnFromAttack();
  if (m_aid == kNoAid || !m_body.HasModel() || !g_renderer) return;
  const bool flag = m_modelKind == 2;
  SkelDrawSetup setup;
  vector3d at = m_pos;
  // Only the drawn model is shifted; the screen anchor below still uses m_pos.
  if (!flag) at.x -= 2, at.z -= 2;
  setup.model = SkelModelMatrix(m_modelName.c_str(), m_modelFacing, at);
  const CView* sceneView = GetSceneView();
  if (flag) {
    setup.light = SkelFlagLightVector(view, sceneView ? sceneView->GetViewDirection() : vector3d{0, 0, 1});
    setup.lightScale = 100.0f;
    setup.lightBias = 155.0f;
    setup.useMeshMatrix = false;
    setup.mesh1Texture = GetEmblemTexture();
  } else {
    // Skeletal models take the weather's fixed light direction, not the map's.
    setup.light = SkelLightVector(view, g_weatherMgr.GetLightDir());
  }
  setup.alpha = m_alpha;
  setup.watchMesh = m_job == kSparkJob ? kSparkMesh : -1;
  vector3d spark{0, 0, 0};
  const bool watched = setup.watchMesh >= 0;
  // 1e30 in x means "not written": if it is still there after Draw, the watched mesh gave no
  // position and no effect starts.
  if (watched) spark = {1e30f, 0, 0};
  m_body.Draw(view, setup, watched ? &spark : nullptr);
  if (watched && spark.x != 1e30f) LaunchEffect(kSparkEffect, spark.x, spark.y, spark.z, -m_modelFacing);

  SpriteAnchor a;
  // Without an anchor the pick box is left as it was.
  if (!ProjectSpriteAnchor(view, m_pos, a)) return;
  const float sx = a.sx, sy = a.sy, oow = 1.0f / a.zv;
  float box[5];
  const vector3d eye = sceneView ? sceneView->m_eye : vector3d{0, 0, 0};
  if (m_body.GetRes()->CalcScreenBox(box, view, setup.model, eye)) {
    ScreenBox pick;
    pick.minX = box[0], pick.minY = box[1], pick.maxX = box[2], pick.maxY = box[3], pick.oow = oow;
    UpdatePickBox(pick, sx, sy);
  } else {
    SetScreenPos(sx, sy);
  }
}
