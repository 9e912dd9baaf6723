// What follows an actor's vanish besides its removal: the player's own death, the marks of a logged-out or
// teleported actor, and the party window's note.
#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

namespace {

// Effects left where an actor logged out or teleported, with their lives in ticks.
constexpr int kLogoutEffect = 314, kLogoutLife = 600;
constexpr int kTeleportEffect = 304, kTeleportLife = 300;
// Option bit of the third kind of hiding: a hidden actor leaves no mark.
constexpr int32_t kHiddenBit = 0x40;
// The pet's talk event when its owner dies.
constexpr int kPetOwnerDied = 3;

}  // namespace

void CGameMode::OnPlayerDeath() {
  if (CGameActor* player = m_world ? static_cast<CGameActor*>(m_world->GetPlayer()) : nullptr) {
    player->SendMsg(nullptr, AM_PROCEED_END, 0, 0, 0);
    player->SendMsg(nullptr, AM_DIE, 0, 0, 0);
  }
  m_npcBusy1 = 1;
  m_isPlayerDead = 1;
  for (int id : {WID_ESC_MENU, WID_SAY_DIALOG, WID_CHOOSE, WID_BUY_SELL_SELECT, WID_ITEM_SHOP,
                 WID_ITEM_PURCHASE, WID_ITEM_SELL})
    g_windowMgr.DeleteWindow(id);
  if (m_world && g_session.m_petId && m_world->GetActorByAid(static_cast<uint32_t>(g_session.m_petId))) {
    const int32_t grade = CSession::GetPetGradeDiv10(g_session.m_petIntimacy);
    SendMsg(MM_REQ_01A9, g_session.GetPetTalkId(g_session.m_petJob, grade, kPetOwnerDied), 0, 0);
    SendMsg(MM_REQ_01A9, g_session.GetPetEmotion(g_session.m_petHunger, g_session.m_petIntimacy, 0), 0, 0);
  }
  if (g_serviceType == 4)
    g_windowMgr.ErrorMsg(MsgStr(695), 0);
  else
    g_windowMgr.MakeWindow(CanUseSpecialItem() ? WID_RESTART_EX : WID_RESTART);
}

void CGameMode::LeaveVanishMark(const CGameActor& actor, int reason) {
  vector3d pos = actor.m_pos;
  if (reason == 2) AddGroundObj(&pos, kLogoutEffect, kLogoutLife, 0);
  if (reason == 3 && !(actor.m_option & kHiddenBit)) AddGroundObj(&pos, kTeleportEffect, kTeleportLife, 0);
}

void CGameMode::NoteActorGone(uint32_t aid) {
  if (UIWindow* window = g_windowMgr.FindWindow(WID_MESSENGER_GROUP))
    window->SendMsg(nullptr, UM_COMMAND, WID_MESSENGER_GROUP, static_cast<intptr_t>(aid), 0, 0);
}
