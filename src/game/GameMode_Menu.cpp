// Game mode: what the rows of the actor and name context menus do.
#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/ChatCommand.h"
#include "game/GameMode.h"
#include "net/PacketLength.h"
#include "net/PacketWriter.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/UINumberInputWnd.h"

#include <cstdio>

namespace {

// Entry kinds of the menu rows.
enum MenuKind : int32_t {
  // The numbers are what m_menuKinds holds for each row: MenuChosen looks up the row's position
  // there, so the order of a menu is set by that list and not by these values.
  MENU_TRADE = 4,
  MENU_PARTY_INVITE = 5,
  MENU_ADD_FRIEND = 10,
  MENU_WHISPER = 11,
  MENU_BLOCK_WHISPERS = 12,
  MENU_UNBLOCK_WHISPERS = 13,
  MENU_WHISPER_WINDOW = 20,
  MENU_ADD_FRIEND_BY_NAME = 21,
  MENU_GUILD_INVITE = 22,
  MENU_CHAT_BAN_LESS = 23,
  MENU_CHAT_BAN_MORE = 24,
  MENU_GUILD_ALLY = 25,
  MENU_GUILD_HOSTILE = 26,
  MENU_FORCE_OFF = 28,
  MENU_PET_FEED = 29,
  MENU_PET_PERFORM = 30,
  MENU_PET_RETURN = 31,
  MENU_PET_ACCESSORY = 32,
  MENU_PET_STATUS = 33,
  MENU_ACCOUNT_TEXT = 34,
  MENU_CHAT_BAN_RECORD = 35,
  MENU_ADOPT = 36,
  MENU_HOMUN_STATUS = 37,
  MENU_HOMUN_FEED = 38,
  MENU_HOMUN_STANDBY = 39,
  MENU_MERC_STATUS = 40,
  MENU_MERC_STANDBY = 41,
  MENU_VIEW_EQUIPMENT = 42,
};

// Pet commands of the pet-command request.
enum PetCommand : int32_t {
  // These go out as the first argument of MM_REQ_01A1; PET_FEED is also sent with MM_REQ_022D for
  // the MENU_HOMUN_FEED row.
  PET_STATUS = 0,
  PET_FEED = 1,
  PET_PERFORM = 2,
  PET_RETURN = 3,
  PET_ACCESSORY = 4
};

constexpr int kYesNoBox = 2;
// The chat commands that block and unblock whispers from a name.
constexpr int kBlockCommand = 18;
constexpr int kUnblockCommand = 19;
// Where the chat-ban minutes box opens on the 640 x 480 layout.
constexpr int kChatBanBoxX = 200, kChatBanBoxY = 200;
// Option word of a player who may not trade.
constexpr uint32_t kNoTradeOption = 2;

// Carries text through an integer message argument as a bare address. It holds only while the
// string lives unchanged, so pass a local or member that outlasts the call, never a temporary kept
// for later.
intptr_t Ptr(const std::string& text) { return reinterpret_cast<intptr_t>(text.c_str()); }

// Deletes the window when open, else makes it.
void ToggleWindow(int id) {
  if (g_windowMgr.FindWindow(id))
    g_windowMgr.DeleteWindow(id);
  else
    g_windowMgr.MakeWindow(id);
}

}  // namespace

// SendMsg routes the Menu family here. The meaning of val1 depends on the message: a row number
// for a chosen row, a character pointer for a name.
intptr_t CGameMode::OnMenuMsg(int message, intptr_t val1, intptr_t, intptr_t) {
  switch (message) {
    case MM_POPUP_MENU_CHOSEN:
      MenuChosen(static_cast<int>(val1));
      return 0;
    case MM_SET_POPUP_NAME: {
      const char* name = reinterpret_cast<const char*>(val1);
      // A null name becomes an empty one, since building a std::string from a null pointer is
      // undefined.
      m_menuTargetName = name ? name : "";
      // This order must match the rows of the name menu: row 0 whispers and row 1 adds a friend.
      // Both kinds act on m_menuTargetName, not on the target's id.
      m_menuKinds = {MENU_WHISPER, MENU_ADD_FRIEND_BY_NAME};
      return 0;
    }
    default:
      return 0;
  }
}

// Turns a row into its kind through m_menuKinds and acts on the remembered target. Most kinds use
// m_menuTargetAid or the name cached for it; the two kinds of the name menu use m_menuTargetName.
void CGameMode::MenuChosen(int row) {
  // The menu closes before any of the checks below, so a choice that is then refused still takes
  // it off the screen.
  if (g_windowMgr.FindWindow(WID_POPUP_MENU)) g_windowMgr.DeleteWindow(WID_POPUP_MENU);
  if (g_windowMgr.FindWindow(WID_ITEM_STORE)) return;
  // With two kinds in the list rows 0 and 1 pass, while -1 and 2 return here before the list is
  // indexed.
  if (row < 0 || static_cast<size_t>(row) >= m_menuKinds.size()) return;
  const int32_t kind = m_menuKinds[static_cast<size_t>(row)];
  const uint32_t target = static_cast<uint32_t>(m_menuTargetAid);
  // A local copy, so the addresses made by Ptr(name) stay valid through the calls below whatever
  // happens to the name cache meanwhile.
  const std::string name = CachedActorName(target);
  switch (kind) {
    case MENU_TRADE: {
      WorldActorInfo player;
      // The option word is read only when the lookup succeeded. The request is held back for a
      // word equal to 2; if the local player is not found it still goes out.
      if (!(g_session.GetLocalPlayerInWorld(player) && player.option == kNoTradeOption))
        SendMsg(MM_REQ_EXCHANGE, target, 0, 0);
      break;
    }
    case MENU_PARTY_INVITE:
      SendMsg(MM_REQ_PARTY_INVITE, Ptr(name), 0, 0);
      break;
    case MENU_ADD_FRIEND:
      UIWindowMgr::SendNameRequest0202(name.c_str());
      break;
    case MENU_WHISPER:
      // The first row of an open whisper window's own menu saves its conversation: that window is told.
      if (!g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, Ptr(m_menuTargetName), 0, 0, 0))
        g_windowMgr.NotifyWhisperWindow(m_menuTargetName.c_str());
      break;
    case MENU_BLOCK_WHISPERS:
    case MENU_UNBLOCK_WHISPERS: {
      const bool block = kind == MENU_BLOCK_WHISPERS;
      ChatArgs args;
      args.arg[0] = name;
      RunChatCommand(block ? kBlockCommand : kUnblockCommand, &args);
      if (block) {
        // The name and the id are entered together and removed together, so the session's two
        // lists stay in step with the chat command just run.
        g_session.AddExName(name);
        g_session.AddExAid(target);
      } else {
        g_session.RemoveExName(name);
        g_session.RemoveExAid(target);
      }
      break;
    }
    case MENU_WHISPER_WINDOW: {
      // Friendship is tested first: a friend who is also in the guild gets message 102. Someone
      // who is neither gets a null label.
      const char* label = g_session.IsFriendName(name)        ? MsgStr(102)
                          : g_session.IsGuildMemberName(name) ? "GuildMember"
                                                              : nullptr;
      g_windowMgr.SendMsg(UIWM_WHISPER_OPEN, Ptr(name), reinterpret_cast<intptr_t>(label), 0, 0);
      break;
    }
    case MENU_ADD_FRIEND_BY_NAME:
      UIWindowMgr::SendNameRequest0202(m_menuTargetName.c_str());
      break;
    case MENU_GUILD_INVITE:
      SendMsg(MM_REQ_0168, target, 0, 0);
      break;
    case MENU_GUILD_ALLY:
      SendMsg(MM_REQ_0170, target, 0, 0);
      break;
    case MENU_GUILD_HOSTILE:
      SendMsg(MM_REQ_0180, target, 0, 0);
      break;
    case MENU_FORCE_OFF:
      SendMsg(MM_REQ_00CC, target, 0, 0);
      break;
    case MENU_PET_FEED:
    case MENU_HOMUN_FEED:
      // Feeding asks first, and any answer but yes sends nothing. The two feed rows differ only in
      // the request used.
      if (g_windowMgr.ErrorMsg(MsgStr(601), kYesNoBox) == ID_YES)
        SendMsg(kind == MENU_PET_FEED ? MM_REQ_01A1 : MM_REQ_022D, PET_FEED, 0, 0);
      break;
    case MENU_PET_PERFORM:
      SendMsg(MM_REQ_01A1, PET_PERFORM, 0, 0);
      break;
    case MENU_PET_RETURN:
      // The request is sent first and the local egg and pet state is then updated at once, without
      // waiting for an answer.
      SendMsg(MM_REQ_01A1, PET_RETURN, 0, 0);
      ReturnPetToEgg();
      break;
    case MENU_PET_ACCESSORY:
      SendMsg(MM_REQ_01A1, PET_ACCESSORY, 0, 0);
      break;
    case MENU_PET_STATUS:
      // The request precedes the toggle, so it goes out both when the window opens and when it
      // closes.
      SendMsg(MM_REQ_01A1, PET_STATUS, 0, 0);
      ToggleWindow(WID_PET_INFO);
      break;
    case MENU_CHAT_BAN_RECORD:
      if (UIWindow* list = g_windowMgr.MakeWindow(WID_CHAT_PROHIBIT_LIST))
        list->SendMsg(nullptr, 34, static_cast<intptr_t>(target), 0, 0, 0);
      break;
    case MENU_ADOPT:
      SendMsg(MM_REQ_01F9, target, 0, 0);
      break;
    case MENU_HOMUN_STATUS:
      SendMsg(MM_REQ_022D, 0, 0, 0);
      ToggleWindow(WID_HOMUN_INFO);
      break;
    case MENU_MERC_STATUS:
      SendMsg(MM_REQ_029F, 1, 0, 0);
      ToggleWindow(WID_MERCENARY_INFO);
      break;
    case MENU_HOMUN_STANDBY:
    case MENU_MERC_STANDBY:
      // One helper serves both standby rows; the argument is 1 for the MERC row and 0 for the
      // HOMUN row.
      SendCompanionStandby(kind == MENU_MERC_STANDBY ? 1 : 0);
      break;
    case MENU_VIEW_EQUIPMENT: {
      PacketWriter p = MakeRequest(PACKET_CZ_VIEW_EQUIPMENT);
      // The target goes at offset 2, directly behind the 16-bit packet id.
      p.U32(2, target);
      SendRequest(p);
      break;
    }
    case MENU_CHAT_BAN_LESS:
      // Both chat-ban rows check the player's own account id, not the target's; without the
      // matching rank the row does nothing.
      if (IsYellowId(g_session.m_accountId)) OpenChatBanMinutes(MM_REQ_CHAT_PROHIBIT_0, MsgStr(389));
      break;
    case MENU_CHAT_BAN_MORE:
      if (IsAdminId(g_session.m_accountId)) OpenChatBanMinutes(MM_REQ_CHAT_PROHIBIT_1, MsgStr(390));
      break;
    case MENU_ACCOUNT_TEXT: {
      char text[128];
      // The id is printed as signed, so 4294967295 appears as -1. A long account name is cut so
      // that the text and its terminator fit in 128 bytes.
      std::snprintf(text, sizeof text, "%s : %d (GID)", g_session.m_accountName.c_str(),
                    static_cast<int32_t>(target));
      if (g_language) {
        // An unfinished composition is cancelled before the text is inserted, so the two do not
        // mix in the input line.
        g_language->CancelComposition();
        g_language->InsertText(text);
      }
      break;
    }
    default:
      break;
  }
}

// Both chat-ban rows share this box; only the mode message and the prompt tell them apart.
void CGameMode::OpenChatBanMinutes(int modeMsg, const char* prompt) {
  UINumberInputWnd::Open(kChatBanBoxX, kChatBanBoxY, modeMsg, prompt, 1);
}

void CGameMode::ReturnPetToEgg() {
  // This is a copy: the change below reaches the inventory only through UpdateInventoryItem. An
  // empty name means there is no egg to update.
  ItemInfo egg = g_session.GetInventoryItem(g_session.m_petEggIndex);
  if (!egg.m_itemName.empty()) {
    egg.m_isDamaged = 0;  // its pet is no longer out
    g_session.UpdateInventoryItem(egg);
  }
  // Cleared only after the lookup above, which needs the old index. From here -1 stands for no egg
  // and no pet.
  g_session.m_petEggIndex = -1;
  g_session.m_petId = -1;
  // Redrawn after the item was written back, so an open inventory shows the egg's new state.
  if (UIWindow* inventory = g_windowMgr.FindWindow(WID_ITEM)) inventory->Invalidate();
  g_windowMgr.DeleteWindow(WID_PET_INFO);
}
