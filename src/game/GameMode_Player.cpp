// What the mode messages ask of the local player and other actors, and what the local player asks of the
// mode.
#include "app/MsgIds.h"
#include "game/GameMode.h"
#include "res/3dAttr.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <cmath>

namespace {

// The cast is unchecked: the hooks below rely on being given a CGameMode or null.
CGameMode* AsGame(CMode* mode) { return static_cast<CGameMode*>(mode); }

// Window message that hands a ground-skill record to its window.
constexpr int kSkillRecordMessage = 68;

}  // namespace

// Gives 0 without a world or a player, which a caller cannot tell apart from a real state 0.
int CGameMode::GetPlayerStateId() const {
  const CLocalPlayer* player = m_world ? m_world->GetPlayer() : nullptr;
  return player ? player->m_stateId : 0;
}

// The message is dropped when there is no world or no local player yet.
void CGameMode::SendPlayerMsg(int message, intptr_t v1, intptr_t v2, intptr_t v3) {
  if (CLocalPlayer* player = m_world ? m_world->GetPlayer() : nullptr)
    player->SendMsg(nullptr, message, v1, v2, v3);
}

// actor: the account id of the actor (the local player for the own id).
void CGameMode::SendActorMsg(intptr_t actor, int message, intptr_t v1, intptr_t v2, intptr_t v3) {
  // An id without an actor drops the message silently.
  if (CGameActor* target = FindActor(static_cast<uint32_t>(actor)))
    target->SendMsg(nullptr, message, v1, v2, v3);
}

// Fills the table of functions through which the local player reaches its mode. The functions
// capture nothing and act on the mode passed in with the call, not on the one that installed them.
// Switching off empties the whole table, whichever mode filled it.
void CGameMode::InstallPlayerHost(bool on) {
  if (!on) {
    g_playerHost = {};
    return;
  }
  // With a null mode the outputs x and y keep the values the caller gave them.
  g_playerHost.stepToward = [](CMode* mode, int tx, int ty, int* x, int* y) {
    if (mode) AsGame(mode)->StepToward(tx, ty, x, y);
  };
  g_playerHost.findFreeCellAway = [](CMode* mode, float x1, float z1, float x2, float z2, int* cx, int* cy,
                                     int distance) {
    if (mode) AsGame(mode)->FindFreeCellAway(x1, z1, x2, z2, cx, cy, distance);
  };
  g_playerHost.hasPickupRequest = [](CMode* mode, uint32_t id) { return mode && AsGame(mode)->HasId(id); };
  g_playerHost.addPickupRequest = [](CMode* mode, uint32_t id) {
    if (mode) AsGame(mode)->AddId(id);
  };
  g_playerHost.addGroundObj = [](CMode* mode, const vector3d* pos, int effectId, int lifetime, int value) {
    if (mode) AsGame(mode)->AddGroundObj(pos, effectId, lifetime, value);
  };
  // Without a mode the range falls back to 1.
  g_playerHost.selectedSkillRange = [](CMode* mode) { return mode ? AsGame(mode)->m_skillSelectRange : 1; };
  // The record travels as a bare address inside the message, so it has to stay valid until SendMsg
  // returns.
  g_playerHost.sendToWindow = [](int windowId, const SkillPosRecord* record) {
    if (UIWindow* window = g_windowMgr.MakeWindow(windowId))
      window->SendMsg(nullptr, kSkillRecordMessage, reinterpret_cast<intptr_t>(record), 0, 0, 0);
  };
  g_playerHost.sendEffectSetting = [](int off) {
    PacketWriter p = MakeRequest(0x021d);
    p.U32(2, static_cast<uint32_t>(off));
    SendRequest(p);
  };
}

bool CGameMode::IsPvpMap() const { return GetMapTypeFlags().IsPvp(); }
bool CGameMode::IsGuildWarMap() const { return GetMapTypeFlags().IsGuildWar(); }

bool CGameMode::GetPlayerCell(int& x, int& y) const {
  WorldActorInfo player;
  const C3dAttr* attr = m_world ? m_world->GetAttr() : nullptr;
  // A false result leaves x and y untouched, so the caller must test it before using them.
  if (!attr || !g_session.GetLocalPlayerInWorld(player)) return false;
  const float cell = static_cast<float>(attr->GetCellSize());
  // World coordinates have their origin at the middle of the map, so half the map is added after
  // the division. With a cell size of 5 and a width of 200, x = -12 gives -2.4 + 100 = 97.6, which
  // is cell 97.
  x = static_cast<int>(std::floor(player.pos[0] / cell + static_cast<float>(attr->m_width / 2)));
  y = static_cast<int>(std::floor(player.pos[2] / cell + static_cast<float>(attr->m_height / 2)));
  return true;
}

int CGameMode::GetPlayerHeadDir() const {
  const CLocalPlayer* player = m_world ? m_world->GetPlayer() : nullptr;
  return player ? player->m_headDir : 0;
}

bool CGameMode::TurnPlayer(int degrees, int headDir) {
  CLocalPlayer* player = m_world ? m_world->GetPlayer() : nullptr;
  if (!player) return false;
  // Adding 360 before the remainder keeps left turns from going negative: 10 - 45 + 360 = 325, and
  // 350 + 45 + 360 = 755 wraps to 35. This holds for turns down to -360 from an angle that is not
  // negative.
  player->m_roty = std::fmod(player->m_roty + static_cast<float>(degrees) + 360.0f, 360.0f);
  player->m_headDir = headDir;
  // The local actor turns at once, without waiting for a server answer.
  player->SendMsg(nullptr, AM_HEADDIR, headDir, 0, 0);
  // The body direction is read after m_roty has changed; asking earlier could report the old
  // facing.
  SendMsg(MM_REQ_0085, player->GetBodyDir(), headDir, 0);
  return true;
}
