// Balloons that follow a character every frame: its guild emblem and the battlefield enemy marker.
#include "ui/UIEmblemBalloon.h"

#include "platform/CodePage.h"
#include "res/EmblemRes.h"
#include "res/Res.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "ui/UIWindowMgr.h"

// Keeps a small picture beside a character on the screen. UM_SETWNDINFO names the character,
// OnProcess looks it up through FindActor and moves the balloon when its screen position changes,
// and OnDraw paints the picture. The battlefield marker reuses that movement and replaces the
// lookup, the message handling and the picture.
UIEmblemBalloon::UIEmblemBalloon() { Create(24, 24); }

bool UIEmblemBalloon::FindActor(WorldActorInfo& out) const {
  return g_session.GetActorInWorld(m_actorId, out);
}

bool UIBattlefieldMarkBalloon::FindActor(WorldActorInfo& out) const {
  // The player's own character comes from a separate session call, not from the lookup by actor
  // id.
  if (m_actorId == g_session.m_accountId) return g_session.GetLocalPlayerInWorld(out);
  return UIEmblemBalloon::FindActor(out);
}

void UIEmblemBalloon::OnProcess() {
  WorldActorInfo actor;
  if (!FindActor(actor)) return;
  if (actor.screenX == m_lastX && actor.screenY == m_lastY) return;
  m_lastX = actor.screenX;
  m_lastY = actor.screenY;
  // The screen divisions are whole numbers, taken before the size factor.
  const int w = g_windowMgr.GetRendererWidth(), h = g_windowMgr.GetRendererHeight();
  const float z = actor.sizeFactor;
  // On an 800 by 600 screen the offsets are 6 (6.25 cut) and 125, so at size factor 1 a character
  // at 400, 300 puts the balloon at 394, 175.
  Move(static_cast<int>(static_cast<float>(actor.screenX) - static_cast<float>(w * 5 / 640) * z),
       static_cast<int>(static_cast<float>(actor.screenY) - z * static_cast<float>(h * 100 / 480)));
}

void UIEmblemBalloon::OnDraw() {
  if (m_emblemName.empty() || !g_session.GetWorldEmblemFlag()) return;
  CResMgr& res = CResMgr::GetInstance();
  // Checked at each draw; until the emblem file exists nothing is painted.
  if (!res.Exists(m_emblemName.c_str())) return;
  const auto* emblem = dynamic_cast<CEmblemRes*>(res.Get(m_emblemName.c_str()));
  if (!emblem) return;
  DrawBitmap(0, 0, &emblem->GetBitmap(), true);
}

intptr_t UIEmblemBalloon::SendMsg(UIWindow*, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                  intptr_t) {
  // Other messages end here and do not reach UIFrameWnd, so its default commands do not run for a
  // balloon.
  if (message != UM_SETWNDINFO) return 0;
  m_actorId = static_cast<uint32_t>(val1);
  char name[260];
  g_session.GetEmblemFileName(name, sizeof name, static_cast<int32_t>(val2), static_cast<int32_t>(val3));
  m_emblemName = name;
  return 0;
}

void UIBattlefieldMarkBalloon::OnDraw() {
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\전장적표시.bmp")), true);
}

intptr_t UIBattlefieldMarkBalloon::SendMsg(UIWindow*, int message, intptr_t val1, intptr_t, intptr_t,
                                           intptr_t) {
  if (message == UM_SETWNDINFO) m_actorId = static_cast<uint32_t>(val1);
  return 0;
}
