// Status-change, state-bit and option packets: the three state words of an actor and its combo delay; status
// changes with the actor's look, the own character's status icons and delays, the begin and end lines for
// the player and connected party members, the few statuses with more to do, and state bits.
#include "app/MsgFormat.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "app/ServerCaps.h"
#include "app/Sound.h"
#include "effect/Effect.h"
#include "game/GameMode.h"
#include "game/packets/StatusChangeTexts.h"
#include "net/PacketReader.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "world/ActorMsgIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/World.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr uint32_t kBeginColor = 0xffff00, kEndColor = 255;
constexpr int kStatusLine = 7, kMemberStatusLine = 9;
constexpr uint32_t kNoEndTime = StatusIconInfo::kNoEnd;
constexpr uint32_t kTimedNoEnd = 9999;  // the timed layout's "no end"
constexpr int32_t kDelayStatus = 46;
constexpr std::ptrdiff_t kMaxStackedIcons = 16;  // icons of one stacking status

// The chat line of a status: the prefix, then the text.
void ShowStatusLine(const char* prefix, const char* text, uint32_t color) {
  if (!text || std::strlen(text) <= 1) return;
  char line[512];
  std::snprintf(line, sizeof line, "%s%s", prefix, text);
  ShowChatNotice(line, color, std::strlen(prefix) > 1 ? kMemberStatusLine : kStatusLine);
}

// Removes every icon of a status; the value word of the last one removed, -1 when there was none.
int32_t RemoveStatusIcons(int32_t statusId) {
  std::vector<StatusIconInfo>& icons = g_windowMgr.m_statusIcons;
  int32_t value = -1;
  for (const StatusIconInfo& icon : icons)
    if (icon.statusId == statusId) value = icon.value;
  std::erase_if(icons, [statusId](const StatusIconInfo& icon) { return icon.statusId == statusId; });
  return value;
}

// Adds an icon while the list has room (a new status id would otherwise grow it and the lists mirrored
// from it without bound).
void KeepStatusIcon(const StatusIconInfo& icon) {
  std::vector<StatusIconInfo>& icons = g_windowMgr.m_statusIcons;
  if (icons.size() < ServerCap(UIWindowMgr::kMaxStatusIcons)) icons.push_back(icon);
}

// The player's status list as the world reads it: one entry per icon, in the same order.
void MirrorPlayerStatuses() {
  g_statusChanges.clear();
  g_session.m_activeStates.clear();
  for (const StatusIconInfo& icon : g_windowMgr.m_statusIcons) {
    g_statusChanges.emplace_back(icon.statusId, icon.value);
    g_session.m_activeStates.push_back(icon.statusId);
  }
}

void RemoveEffectRun(CGameActor* actor, int first, int last) {
  for (int id = first; id <= last; ++id) actor->SendMsg(nullptr, AM_EFFECT_STOP_ID, id, 0, 0);
}

}  // namespace

void CGameMode::Zc_ChangeOption(const uint8_t* packet, size_t length) { ChangeOption(packet, length, false); }

void CGameMode::Zc_ChangeOptionWide(const uint8_t* packet, size_t length) {
  ChangeOption(packet, length, true);
}

void CGameMode::ChangeOption(const uint8_t* packet, size_t length, bool wide) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int32_t body = static_cast<int16_t>(in.U16(6)), health = static_cast<int16_t>(in.U16(8));
  const int32_t option = wide ? in.I32(10) : static_cast<int16_t>(in.U16(10));
  const int32_t flag = in.U8(wide ? 14 : 12);
  if (!in.Ok()) return;
  if (aid == g_session.m_accountId) {
    g_session.m_bodyState = body;
    g_session.m_healthState = health;
    g_session.m_effectState = static_cast<uint32_t>(option);
    if (UIWindow* equip = g_windowMgr.FindWindow(WID_EQUIP)) equip->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
    // Without a cart bit the cart is gone, and with it its list.
    if (!HasCartOption(static_cast<uint32_t>(option))) {
      g_session.ClearCartItems();
      g_windowMgr.DeleteWindow(WID_MERCHANT_ITEM);
    }
  }
  CGameActor* actor = FindActor(aid);
  if (!actor) return;
  const int32_t record[4] = {body, health, option, flag};
  actor->SendMsg(nullptr, AM_STATECHANGE, static_cast<intptr_t>(reinterpret_cast<uintptr_t>(record)), 0, 0);
}

void CGameMode::Zc_ActorDelay(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int32_t delay = in.I32(6);
  if (!in.Ok()) return;
  g_session.SetActorValue(aid, delay);
  if (CGameActor* actor = FindActor(aid)) actor->SetForceEndTime(static_cast<uint32_t>(delay));
}

void CGameMode::Zc_StatusChange(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t statusId = static_cast<int16_t>(in.U16(2));
  const uint32_t aid = in.U32(4);
  const uint8_t state = in.U8(8);
  if (!in.Ok()) return;
  ChangeStatus(statusId, aid, state, 0, 0, false);
}

void CGameMode::Zc_StatusChangeTimed(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const int32_t statusId = static_cast<int16_t>(in.U16(2));
  const uint32_t aid = in.U32(4);
  const uint8_t state = in.U8(8);
  const uint32_t remaining = in.U32(9);
  const int32_t value = in.I32(13);
  if (!in.Ok()) return;
  ChangeStatus(statusId, aid, state, remaining, value, true);
}

void CGameMode::Zc_ActorStateBits(const uint8_t* packet, size_t length) {
  PacketReader in(packet, length);
  const uint32_t aid = in.U32(2);
  const int32_t option = in.I32(6), level = in.I32(10);
  const uint32_t flags = in.U32(14);
  if (!in.Ok()) return;
  ApplyActorStateBits(aid, option, level, flags);
}

void CGameMode::ChangeStatus(int32_t statusId, uint32_t aid, uint8_t state, uint32_t remaining, int32_t value,
                             bool timed) {
  const bool own = aid == g_session.m_accountId;
  const bool begins = state != 0;
  if (!own && m_world) {
    if (CGameActor* actor = m_world->GetActorByAid(aid))
      actor->SendMsg(nullptr, AM_STATUS, statusId, state, timed ? value : 0);
  }
  char prefix[128] = "";
  if (!own) {
    const PartyMemberInfo member = g_session.GetPartyMemberByAid(aid);
    if (member.m_aid == 0 || member.m_state != 0) return;
    const std::string possessive = FormatMsg(MsgStr(1275), {member.m_characterName});
    std::snprintf(prefix, sizeof prefix, "%s", possessive.c_str());
  }
  CLocalPlayer* player = own && m_world ? m_world->GetPlayer() : nullptr;
  const uint32_t now = plat::TimeMs();
  int32_t removedValue = -1;
  if (own) {
    std::vector<StatusIconInfo>& icons = g_windowMgr.m_statusIcons;
    if (!begins) {
      removedValue = RemoveStatusIcons(statusId);
    } else if (!timed) {
      if (!IsStackingStatus(statusId)) RemoveStatusIcons(statusId);
      // Each begin notice of a stacking status adds an icon until its end notice: a full stack takes no
      // more (the column is drawn, and mirrored at every change).
      const auto stacked = std::count_if(icons.begin(), icons.end(), [statusId](const StatusIconInfo& icon) {
        return icon.statusId == statusId;
      });
      if (stacked < kMaxStackedIcons) KeepStatusIcon({statusId, kNoEndTime, 0});
    } else if (statusId == kDelayStatus) {
      g_session.SetSkillDelay(CSession::kAllSkillsDelay, now, remaining);
    } else {
      const uint32_t end = remaining == kTimedNoEnd ? kNoEndTime : now + remaining;
      const int32_t word = statusId >= 363 && statusId <= 367 ? (value & 3) : statusId == 339 ? value : 0;
      RemoveStatusIcons(statusId);
      KeepStatusIcon({statusId, end, word});
    }
    MirrorPlayerStatuses();
    if (player) RunOwnStatusWork(*player, statusId, begins, timed, value, removedValue);
    // The status icon column builds itself anew.
    if (player && player->OwnsEffect(player->m_buffEffect))
      player->m_buffEffect->SendMsg(player, AM_EFFECT_PRESET, 1, 0, 0);
  }
  if (IsIconOnlyStatus(statusId, begins, timed)) return;
  const StatusChangeText text = FindStatusChangeText(statusId);
  const int32_t message = begins ? text.begins : text.ends;
  if (message != 0) ShowStatusLine(prefix, MsgStr(message), begins ? kBeginColor : kEndColor);
  if (player) player->SendMsg(nullptr, AM_STATUS, statusId, state, 0);
}

void CGameMode::RunOwnStatusWork(CLocalPlayer& player, int32_t statusId, bool begins, bool timed,
                                 int32_t value, int32_t removedValue) {
  switch (statusId) {
    case 29:
      if (begins) {
        player.SetAction(64, 4, 1);
        player.m_isMotionFrozen = 1;
      } else {
        player.SetState(0);
        player.m_isMotionFrozen = 0;
      }
      break;
    case 182:
      if (begins) PlayWave("egap_ragid_move.wav", 0, 0, 0, 250, 40, 1.0f);
      break;
    case 253:
      m_isBossShown = begins;
      break;
    case 260:
      g_session.m_monsterAppearance = begins ? 1 : 0;
      break;
    case 339:
      if (begins && !timed) break;
      RemoveEffectRun(&player, 758, 767);
      // The value picks one of the status's own pictures, 757 to 767; any other names none of them.
      if (begins && value >= 0 && value <= 10) player.LaunchEffect(757 + value, 0, 0, 0, 0);
      break;
    case 354:
      if (begins && timed) player.LaunchEffect(729, 0, 0, 0, 0);
      break;
    case 358:
      if (begins && timed)
        player.LaunchEffect(752, 0, 0, 0, 0);
      else if (!begins)
        player.RemoveAllEffects(752);
      break;
    case 363:
    case 364:
    case 365:
    case 366:
    case 367:
      if (begins && timed) {
        player.LaunchWithVector(735 + (value & 3), 1.0f);
      } else if (!begins) {
        const int32_t k = timed ? (value & 3) : removedValue;
        if (k >= 0 && k <= 3) player.SendMsg(nullptr, AM_EFFECT_STOP_ID, 735 + k, 0, 0);
      }
      break;
    case 433:
    case 435:
      if (begins && timed)
        player.SendMsg(nullptr, AM_SLEEP_ON, 0, 0, 0);
      else if (!begins)
        player.SendMsg(nullptr, AM_SLEEP_OFF, 0, 0, 0);
      break;
    case 434:
      if (!begins) player.SendMsg(nullptr, AM_EFFECT_STOP_ID, 758, 0, 0);
      break;
    default:
      break;
  }
}
