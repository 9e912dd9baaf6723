// Game mode services for handlers and actors: repeating sounds, item-use effects, emblem balloons, the chat
// log.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "app/MsgStr.h"
#include "app/ServerCaps.h"
#include "app/Sound.h"
#include "game/ChatLog.h"
#include "game/GameMode.h"
#include "game/ItemUseEffects.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIEmblemBalloon.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/GameWndServices.h"
#include "world/ActorMsgIds.h"
#include "world/ActorOption.h"
#include "world/GameActor.h"
#include "world/GameObject.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

namespace {

constexpr int kSoundMaxDistance = 250;
constexpr int kSoundFullDistance = 40;
constexpr int32_t kSpecialItem = 7621;
constexpr uint32_t kItemMessageColor = 0x00FFFF00;
constexpr int kItemMessageKind = 7;

// Decides whether an actor may have a balloon over it. Admin actors get none; a hidden actor gets
// one only when the local account is an admin.
bool MayCarryBalloon(uint32_t aid, uint32_t option) {
  if (IsAdminId(aid)) return false;
  return IsAdminId(g_session.m_accountId) || !IsHiddenOption(option);
}

}  // namespace

// Takes ownership of the world and destroys the one held before, so pointers to the old world's
// actors end here. The back pointer lets the new world reach its mode; a null world is allowed and
// leaves the mode without one.
void CGameMode::SetWorld(std::unique_ptr<CWorld> world) {
  m_world = std::move(world);
  if (m_world) m_world->m_mode = this;
}

bool CGameMode::AddLoopingSound(const LoopingSound& sound) {
  // When the list is full the new sound is refused and the running ones stay.
  if (m_loopingSounds.size() >= ServerCap(kMaxLoopingSounds)) {
    DebugTrace("repeating sound %s dropped: %zu repeat already", sound.name.c_str(), m_loopingSounds.size());
    return false;
  }
  m_loopingSounds.push_back(sound);
  return true;
}

void CGameMode::PlayLoopingSounds() {
  const uint32_t now = plat::TimeMs();
  for (LoopingSound& sound : m_loopingSounds) {
    // The signed difference keeps the schedule right when the millisecond counter wraps: with
    // nextMs 0xFFFFFFFB and now 5 it is 10, so the sound is due, while a time 100 ms ahead gives
    // -100 and waits.
    if (static_cast<int32_t>(now - sound.nextMs) < 0) continue;
    // Account id 0 marks a sound tied to no actor, played with zero offsets.
    if (sound.aid == 0) {
      PlayWave(sound.name.c_str(), 0, 0, 0, kSoundMaxDistance, kSoundFullDistance, 1.0f);
    } else if (const CGameActor* actor = m_world ? m_world->GetActorByAid(sound.aid) : nullptr) {
      // An actor that left keeps its schedule but stays silent.
      const CLocalPlayer* player = m_world->GetPlayer();
      // Without a local player the offset is measured from the world origin.
      const vector3d at = player ? player->m_pos : vector3d{0, 0, 0};
      PlayWave(sound.name.c_str(), at.x - actor->m_pos.x, 0, at.z - actor->m_pos.z, kSoundMaxDistance,
               kSoundFullDistance, 1.0f);
    }
    // Counted from now and not from the missed due time, so a long pause leads to one play and not
    // to a burst of overdue ones.
    sound.nextMs = now + sound.periodMs;
  }
}

void CGameMode::ShowItemUseEffect(int32_t itemId, uint32_t aid) {
  if (!m_world) return;
  CGameActor* target = nullptr;
  // The own account id is resolved through GetPlayer, and this branch alone writes the chat line:
  // item use by others shows its effects without a text.
  if (aid == g_session.m_accountId) {
    target = m_world->GetPlayer();
    if (!target) return;
    // Message id 0 means the item has no text.
    if (const int32_t message = ItemUseMessageId(itemId)) {
      AddChatLine(MsgStr(message), kItemMessageColor, kItemMessageKind);
    }
  } else {
    target = m_world->GetActorByAid(aid);
    if (!target) return;
  }
  const ItemUseEffect use = FindItemUseEffect(itemId);
  // Offsets are zero even when another actor used the item, so its distance does not change the
  // sound.
  if (use.sound) PlayWave(use.sound, 0, 0, 0, kSoundMaxDistance, kSoundFullDistance, 1.0f);
  // The item's own effect replaces a running one of its id; the others join whatever runs.
  if (use.firstEffect >= 0) target->LaunchEffect(use.firstEffect, 0, 0, 0, 0);
  // Negative effect ids mean none, here and for the first and extra effects.
  if (use.effect >= 0) {
    target->SendMsg(nullptr, AM_EFFECT_STOP_ID, use.effect, 0, 0);
    target->LaunchEffect(use.effect, 0, 0, 0, 0);
  }
  for (int32_t extra : use.extra) {
    if (extra >= 0) target->LaunchEffect(extra, 0, 0, 0, 0);
  }
}

bool CGameMode::HasInventoryItem(int32_t itemId) { return g_session.GetInventoryItemById(itemId).m_num > 0; }

bool CGameMode::CanUseSpecialItem() const {
  // At least one of the item is needed, and map flags 0, 1 and 3 must be clear. Flag 2 is not
  // consulted.
  if (g_session.GetInventoryItemById(kSpecialItem).m_num < 1) return false;
  const uint32_t* flags = GetMapTypeFlags().flag;
  return flags[0] == 0 && flags[1] == 0 && flags[3] == 0;
}

void CGameMode::AttachActorBalloon(uint32_t aid, uint32_t option, UIWindow** slot, int32_t guildId,
                                   int32_t version) {
  // A filled slot means the actor has its balloon already, so repeated calls do not stack windows.
  // Guild id 0 means there is no guild to show.
  if (!slot || guildId == 0 || *slot || !MayCarryBalloon(aid, option)) return;
  auto* balloon = new UIEmblemBalloon;
  // The balloon gets its actor and guild before it joins the window manager. Afterwards the
  // manager and the caller's slot hold the same pointer.
  balloon->SendMsg(nullptr, UM_SETWNDINFO, aid, guildId, version, 0);
  g_windowMgr.AddWindow(balloon);
  *slot = balloon;
}

void CGameMode::AttachBattlefieldMarker(uint32_t aid, uint32_t option, UIWindow** slot) {
  // The same slot rule as for the emblem balloon, but without a guild test.
  if (!slot || *slot || !MayCarryBalloon(aid, option)) return;
  auto* marker = new UIBattlefieldMarkBalloon;
  marker->SendMsg(nullptr, UM_SETWNDINFO, aid, 0, 0, 0);
  g_windowMgr.AddWindow(marker);
  *slot = marker;
}

bool CGameMode::StartChatLog(const std::string& clientFolder) { return GetChatLog().Start(clientFolder); }

void CGameMode::WriteChatLog(const std::string& line) {
  // Lines of other accounts are dropped here, even when the log was started.
  if (!IsAdminId(g_session.m_accountId)) return;
  GetChatLog().Write(line);
}
