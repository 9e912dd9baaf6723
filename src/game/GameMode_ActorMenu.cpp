// Game mode: the context menu over companions, the player's pet and other players, with the actions that
// apply.
#include "app/ClientInfo.h"
#include "app/Mouse.h"
#include "app/MsgFormat.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/GameMode.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/PickTree.h"
#include "world/World.h"

#include <cstdio>

namespace {

// The pet's rows need this pick kind as well as the pet's id, while the other two companions are
// matched by id alone.
constexpr int kPetPick = 3;
// No option of this client turns adoption requests off.
constexpr bool kAdoptionOn = true;
// Body-state bits that keep the player from trading or showing equipment.
constexpr int32_t kBusyBodyBits = 0x2 | 0x4;

// A menu text with the target's name in place of its %s.
std::string WithName(int msgId, const std::string& name) { return FormatMsg(MsgStr(msgId), {name}); }

}  // namespace

// Builds the rows in display order; an empty result means that no menu opens. A separator is a
// default MenuRow, whose kind must stay negative because OpenActorMenu takes kinds from 0 up as
// items. The companion branches return early, so none of the player rows or checks apply to them.
std::vector<CGameMode::MenuRow> CGameMode::ActorMenuRows(const PickBox& picked) const {
  std::vector<MenuRow> rows;
  const auto add = [&rows](int32_t kind, std::string text) { rows.push_back({kind, std::move(text)}); };
  const auto separator = [&rows] { rows.push_back({}); };
  const uint32_t id = picked.id;
  // An id of 0 means there is no such companion; without the first test a pick with id 0 would
  // match it.
  if (g_session.m_homunId != 0 && id == static_cast<uint32_t>(g_session.m_homunId)) {
    add(37, MsgStr(1112));
    add(38, MsgStr(1113));
    add(39, MsgStr(1114));
    return rows;
  }
  if (g_session.m_mercId != 0 && id == static_cast<uint32_t>(g_session.m_mercId)) {
    add(40, MsgStr(1112));
    add(41, MsgStr(1114));
    return rows;
  }
  if (picked.kind == kPetPick && g_session.m_petId != 0 && id == static_cast<uint32_t>(g_session.m_petId)) {
    add(33, MsgStr(596));
    add(29, MsgStr(592));
    add(30, MsgStr(593));
    add(32, MsgStr(595));
    add(31, MsgStr(594));
    return rows;
  }

  // Another player: only once its name is known, and only when the press did not turn the camera.
  const bool admin = IsAdminId(g_session.m_accountId);
  // An admin passes this test and the name test below, so the menu also opens for them on other
  // kinds of actor and on names not yet cached.
  if (!admin && !CGameActor::IsPcJob(picked.job)) return rows;
  auto cached = m_actorNames.find(id);
  const std::string name = cached != m_actorNames.end() ? cached->second.name : std::string();
  if (!admin && name.empty()) return rows;
  // ProcessCameraInput stored the pointer's place at the press. A move of a single pixel since
  // then counts as a camera drag, for admins too.
  if (g_mouse.GetX() != m_rightPressX || g_mouse.GetY() != m_rightPressY) return rows;

  const CGameActor* target = m_world ? m_world->GetActorByAid(id) : nullptr;
  // A target that is not in the world counts as having no guild, which allows the invite row and
  // rules out the two rows for guild masters.
  const int32_t targetGuild = target ? target->GetGuildId() : 0;
  const CLocalPlayer* player = m_world ? m_world->GetPlayer() : nullptr;
  const int32_t bodyState = player ? player->m_bodyState : g_session.m_bodyState;
  const bool inParty = g_session.GetPartyMemberAidByName(name) != 0;

  if (admin) add(28, WithName(458, name));
  // Either bit hides both rows: a state of 0x4 does, a state of 0x1 does not.
  if ((bodyState & kBusyBodyBits) == 0) {
    add(42, WithName(1360, name));
    add(4, WithName(391, name));
  }
  if (g_session.m_isPartyLeader && !inParty) add(5, WithName(392, name));
  const int32_t spriteJob = g_session.GetSpriteJob();
  // The player must be at least level 70 with a sprite job outside 4023 to 4045, and the target
  // must be a party member whose job is below 7 or exactly 23.
  if (g_session.m_baseLevel > 69 && (spriteJob < 4023 || spriteJob > 4045) && kAdoptionOn && inParty &&
      (picked.job < 7 || picked.job == 23))
    add(36, WithName(887, name));
  if (g_guildInfo.m_guildId != 0) {
    if (g_guildInfo.m_canInvite && targetGuild == 0) add(22, WithName(382, name));
    // Added for every player in a guild, even when the invite row above was left out.
    separator();
    // Only a guild master sees these rows, and only for a member of a different guild.
    if (g_guildInfo.m_isMaster && targetGuild != 0 && targetGuild != g_guildInfo.m_guildId) {
      add(25, MsgStr(399));
      add(26, MsgStr(403));
    }
  }
  separator();
  add(20, MsgStr(360));
  if (!IsAdminId(id) && !g_session.IsFriendName(name) && g_serverType != 3) add(10, MsgStr(358));
  separator();
  if (g_session.IsExName(name))
    add(13, MsgStr(316));
  else
    add(12, MsgStr(315));
  if (admin) {
    separator();
    if (g_serverType != 3) {
      add(23, MsgStr(389));
      add(24, MsgStr(390));
      add(35, FormatMsg(MsgStr(713), {g_session.CountProhibitionRecords(id)}));
    }
    // A line too long for the buffer is cut to 159 characters and still ends in NUL.
    char line[160];
    std::snprintf(line, sizeof line, "%s : %d (GID) : %s", g_session.m_serverName.c_str(),
                  static_cast<int>(id), name.c_str());
    add(34, line);
  }
  return rows;
}

void CGameMode::OpenActorMenu(const PickBox* picked, int ui) {
  const int secondary = g_mouse.GetButtonState(g_mouse.IsSwapped() ? 0 : 1);
  const int primary = g_mouse.GetButtonState(g_mouse.IsSwapped() ? 1 : 0);
  // The menu opens when the secondary button is let go, not when it is pressed, because only then
  // is it known whether the camera was turned. A held primary button blocks it.
  if (secondary != CMouse::kReleased || primary == CMouse::kHeld) return;
  if ((g_windowMgr.GetModifiers() & kModShift) || (ui != 0 && ui != 2) || !picked) return;
  if (g_windowMgr.FindWindow(WID_EXCHANGE) || g_windowMgr.FindWindow(WID_ITEM_STORE)) return;
  const std::vector<MenuRow> rows = ActorMenuRows(*picked);
  if (rows.empty()) return;

  // The menu's commands act later on this stored id, for example the chat prohibition messages in
  // OnChatMsg.
  m_menuTargetAid = picked->id;
  // Holds the kinds of the items only, in row order, so the n-th item matches the n-th entry: rows
  // 20, separator, 12 give {20, 12}. A separator stored here would shift each later choice.
  m_menuKinds.clear();
  for (const MenuRow& row : rows)
    if (row.kind >= 0) m_menuKinds.push_back(row.kind);
  if (g_windowMgr.FindWindow(WID_POPUP_MENU)) g_windowMgr.DeleteWindow(WID_POPUP_MENU);
  UIWindow* menu = g_windowMgr.MakeWindow(WID_POPUP_MENU);
  if (!menu) return;
  // The items pass raw pointers into the rows' strings, so rows must stay alive and unchanged
  // through this loop.
  for (const MenuRow& row : rows) {
    if (row.kind >= 0)
      menu->SendMsg(nullptr, UM_MENU_ADDITEM, reinterpret_cast<intptr_t>(row.text.c_str()), 0, 0, 0);
    else
      menu->SendMsg(nullptr, UM_MENU_ADDSEPARATOR, 0, 0, 0, 0);
  }
  // Layout is asked for after the last row is in, since earlier the menu would not have its full
  // contents.
  menu->SendMsg(nullptr, UM_MENU_LAYOUT, 0, 0, 0, 0);
  menu->Move(g_mouse.GetX() + 1, g_mouse.GetY() + 1);
}
