// Chat commands: chat routing, broadcasts, whisper blocking, emotions, switches, sound and information
// commands.
#include "app/ClientInfo.h"
#include "app/FrameTimer.h"
#include "app/Language.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "app/RegistrySettings.h"
#include "app/Sound.h"
#include "effect/WeatherMgr.h"
#include "game/ChatCommand.h"
#include "game/GameMode.h"
#include "platform/Rand.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns a typed line or a bare command id into its effect. A line is parsed into an id and
// arguments, and its chat text is parked in the window manager as outgoing chat, where the chat
// messages expect it because they carry no text themselves. The dispatcher then checks the id
// against fixed tables, and the first match ends the search. Ids that no table holds go to the
// sound, action and setting handlers in turn, each returning true once it has taken the id.
// Switches live in the session or behind the option links, so a flip may also have to reach the
// sound system and the option window.
constexpr int kOptionWnd = 13;

// Does nothing while the option window is closed, so callers need not check for it.
void RefreshOptions() {
  if (UIWindow* w = g_windowMgr.GetWindow(kOptionWnd)) w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
}

// The sound system plays by its own copies of the effect switch and the chat-room-entry-only switch.
void PushSoundSwitches() {
  // An unset link leaves the sound system's earlier value in place.
  if (g_optionLinks.isSoundOn) g_soundOptions.soundOn = *g_optionLinks.isSoundOn;
  g_soundOptions.chatRoomEntryOnly = g_session.m_isTingOnly;
}

// A 0/1 switch a command flips, with its on and off messages.
struct SwitchRow {
  int id;
  int32_t CSession::*member;  // null: the fixed-camera switch of the options
  // Message numbers for MsgStr, chosen by the value after the flip: 1 shows msgOn, anything else
  // msgOff.
  int msgOn, msgOff;
  // Set for rows whose flip must also refresh an open option window.
  bool refresh;
};

// RunChatCommand uses this table to recognise a switch and ChatCommandSwitch to carry it out, so a
// new 0/1 switch needs only a row here. The first row with the id wins, so ids must stay unique.
const SwitchRow kSwitches[] = {
    {53, &CSession::m_bMakeMissEffect, 317, 318, false},
    {54, nullptr, 319, 320, false},
    {45, &CSession::m_monsterSnapOn_Skill, 273, 274, true},
    {46, &CSession::m_monsterSnapOn_NoSkill, 271, 272, true},
    {47, &CSession::m_isItemSnap, 276, 277, true},
    {105, &CSession::m_isNoShift, 701, 702, false},
    {108, &CSession::m_isNoCtrl, 717, 718, true},
    {106, &CSession::m_isAuraOn, 711, 712, false},
    {112, &CSession::m_isShowSkillFail, 730, 731, false},
    {113, &CSession::m_isNoTalkMsg, 734, 733, false},
    {147, &CSession::m_isNoTalkMsg2, 909, 908, false},
    {119, &CSession::m_isQuickSpell, 765, 766, false},
    {120, &CSession::m_isQuickSpell2, 768, 769, false},
    {134, &CSession::m_isBattleMode, 785, 786, false},
    {135, &CSession::m_isNoTrade, 805, 806, false},
    {140, &CSession::m_isWindowMode, 850, 851, false},
    {163, &CSession::m_onHoUserAI, 1023, 1024, false},
    {164, &CSession::m_isShowLogInOut, 1044, 1045, false},
    {166, &CSession::m_isShopping, 1108, 1109, false},
    {173, &CSession::m_onMerUserAI, 1273, 1274, false},
    {185, &CSession::m_isBattleChat, 1365, 1366, false},
    {194, &CSession::m_isTingOnly, 1498, 1499, false},
};

// Emotion numbers by command id ranges: first id, last id, first emotion.
struct EmotionRange {
  int first, last, emotion;
};
// Both ends of a range are included: 29 to 41 give emotions 0 to 12. Command 79 has its own row
// because it gives 14, while 66 to 78 give 15 to 27.
constexpr EmotionRange kEmotions[] = {{29, 41, 0},    {79, 79, 14},   {66, 78, 15},
                                      {80, 85, 28},   {122, 133, 36}, {153, 158, 52},
                                      {170, 170, 65}, {174, 179, 68}, {186, 192, 74}};

// Commands forwarded as one mode message with args[0] as a text.
struct Forward {
  int id, message;
};
constexpr Forward kForwardText[] = {{26, MM_OPEN_PARTY_CREATE}, {28, MM_REQ_EXPEL_PARTY_MEMBER},
                                    {48, MM_REQ_013F},          {55, MM_REQ_CREATE_GUILD},
                                    {56, MM_REQ_GUILD_015D},    {95, MM_REQ_01BA},
                                    {96, MM_REQ_01BB},          {97, MM_REQ_01BC},
                                    {98, MM_REQ_01BD},          {142, MM_PRINT_BRACKETED},
                                    {143, MM_REQ_0212},         {183, MM_REQ_PARTY_INVITE}};
// These take no arguments; whatever was typed after the command is dropped.
constexpr Forward kForwardBare[] = {{4, MM_REQ_00CC},       {5, MM_REQ_00CE},      {101, MM_REQ_01C0},
                                    {145, MM_REQ_0217},     {146, MM_REQ_0218},    {151, MM_REQ_0225},
                                    {160, MM_REQ_0237},     {162, MM_CASE_204},    {167, MM_REQ_0281_FD2},
                                    {169, MM_REQ_0281_FD3}, {171, MM_REQ_0281_FD4}};

// Accepted without any action, but the option mark of such an id is still flipped, since
// RunChatCommand does that before it looks here.
constexpr int kDoNothing[] = {2, 20, 58, 59, 65, 99, 100, 117, 136, 138, 139, 168, 172, 193};

// Message numbers in the order command 14 prints them.
constexpr int kHelpTexts[] = {177, 33,  34,  35,  36,  37,   38,   39,  40,  41,  42,  43,  44,  45,  46,
                              107, 132, 133, 134, 135, 137,  138,  139, 48,  108, 140, 141, 142, 154, 155,
                              156, 157, 158, 173, 211, 275,  313,  321, 349, 736, 852, 907, 727, 728, 710,
                              715, 771, 735, 724, 767, 784,  918,  804, 787, 788, 795, 796, 924, 923, 849,
                              729, 732, 700, 716, 770, 1043, 1107, 925, 921, 789, 1500};

// Stands in for a null argument pointer, so the handlers can take a reference.
const ChatArgs kNoArgs;

}  // namespace

// The leading :: is needed because this member hides the free function of the same name.
int CGameMode::ParseChatLine(const char* line, int& kind, ChatArgs& args) {
  return ::ParseChatLine(line, kind, args, this);
}

// The meaning of value depends on kind: with -1 it points to a typed line, otherwise to a
// ChatArgs, where null is allowed and means no arguments.
void CGameMode::RunChatCommandMsg(int kind, intptr_t value) {
  if (kind != -1) {
    const auto* args = reinterpret_cast<const ChatArgs*>(value);
    RunChatCommand(kind, args);
    return;
  }
  // A whole typed line: classify it, keep its chat text as the pending text.
  const char* text = reinterpret_cast<const char*>(value);
  if (!text) return;
  // Works on its own copy, so the offset stays valid even if setting the outgoing chat changes the
  // caller's buffer.
  const std::string line = text;
  ChatArgs args;
  // Replaces the -1 in kind with the parsed command. The offset is where the chat text starts in
  // the line; a negative one leaves the outgoing chat as it was.
  const int offset = ParseChatLine(line.c_str(), kind, args);
  if (offset >= 0) g_windowMgr.SetOutgoingChat(line.c_str() + offset);
  RunChatCommand(kind, &args);
}

// Returns 0 on every path, so the result does not tell whether the id was known.
int CGameMode::RunChatCommand(int id, const ChatArgs* argsIn) {
  const ChatArgs& args = argsIn ? *argsIn : kNoArgs;
  for (OptionState& s : g_session.m_optionStates) {
    if (s.m_id != id) continue;
    // Flips only the first entry with this id, and does so before the range check and before
    // command 6 may become 3, so the mark belongs to the id as it was given.
    s.m_state = s.m_state == 0 ? 1 : 0;
    // The command list is no member the manager hands out by id, yet an open one shows the marks.
    if (UIWindow* w = g_windowMgr.FindWindow(WID_COMMAND_LIST)) w->Invalidate();
    break;
  }
  if (id > 194 || id < 0) return 0;
  for (int n : kDoNothing)
    if (n == id) return 0;
  // With service type 15 the user count request is replaced by command 3, which only shows message
  // 95. This must come before the handlers see the id.
  if (id == 6 && g_serviceType == 15) id = 3;

  if (id == 0 || id == 50) {
    ChatCommandChat(id);
    return 0;
  }
  // The position in this list is the broadcast kind that is sent: 1 gives 0, 87 gives 1, 103 gives
  // 5. The loop bound has to match the list's length.
  static constexpr int kBroadcastIds[] = {1, 87, 90, 91, 102, 103};
  for (int kind = 0; kind < 6; ++kind) {
    if (kBroadcastIds[kind] != id) continue;
    SendMsg(MM_SEND_BROADCAST, kind, 0, 0);
    return 0;
  }
  for (const EmotionRange& e : kEmotions) {
    if (id < e.first || id > e.last) continue;
    // Command 70 lies in the range 66 to 78 and gives 15 + 70 - 66 = 19.
    SendMsg(MM_SEND_EMOTION, e.emotion + id - e.first, 0, 0);
    return 0;
  }
  if (id == 159) {
    // Picks one of the six emotions from 58 to 63, a stretch the table leaves out.
    SendMsg(MM_SEND_EMOTION, 58 + plat::Rand() % 6, 0, 0);
    return 0;
  }
  for (const SwitchRow& row : kSwitches) {
    if (row.id != id) continue;
    ChatCommandSwitch(id);
    return 0;
  }
  for (const Forward& f : kForwardText) {
    if (f.id != id) continue;
    // Passes a pointer into args, so a receiver that keeps the text beyond the life of args must
    // copy it.
    SendMsg(f.message, reinterpret_cast<intptr_t>(args.arg[0].c_str()), 0, 0);
    return 0;
  }
  for (const Forward& f : kForwardBare) {
    if (f.id != id) continue;
    SendMsg(f.message, 0, 0, 0);
    return 0;
  }
  // The three handlers share no id, so their order does not matter; evaluation stops at the first
  // that returns true.
  if (ChatCommandSound(id, args) || ChatCommandAction(id, args) || ChatCommandSetting(id, args)) return 0;
  return 0;
}

// Chooses the channel in this order: command 50, battle chat, the chat target if its group exists,
// then the marks and held keys.
void CGameMode::ChatCommandChat(int id) {
  // The cut comes before the mark is removed, so the mark counts towards the 255.
  std::string text(CutToCharBoundary(g_windowMgr.GetOutgoingChat(), 255));
  bool party = false, guild = false;
  if (!text.empty() && (text[0] == '%' || text[0] == '$')) {
    party = text[0] == '%';
    guild = text[0] == '$';
    text.erase(0, 1);
    // A mark with nothing behind it sends nothing and clears the outgoing chat.
    if (text.empty()) {
      g_windowMgr.SetOutgoingChat("");
      return;
    }
  }
  // Has to happen before the message is sent, since that message names only the channel and the
  // mark must not be part of the text.
  g_windowMgr.SetOutgoingChat(text.c_str());
  const int mods = g_windowMgr.GetModifiers();
  // Holding Ctrl counts as the party mark and Alt as the guild mark, so both can be set at once.
  party = party || (mods & kModCtrl);
  guild = guild || (mods & kModAlt);
  const bool inGuild = g_guildInfo.m_guildId != 0;
  const bool hasParty = g_session.GetPartyMemberCount() > 0;
  int message = MM_SEND_CHAT;
  if (id == 50) {
    // Command 50 is public whatever the target, keys or marks say, though a leading mark has still
    // been stripped.
    message = MM_SEND_CHAT;
  } else if (g_session.m_isBattleChat) {
    message = MM_SEND_BATTLE_CHAT;
  } else if (g_session.m_chatTarget == 2 && inGuild) {
    // With the guild as the target, the guild mark turns a line public.
    message = guild ? MM_SEND_CHAT : MM_SEND_GUILD_CHAT;
  } else if (g_session.m_chatTarget == 1 && hasParty) {
    // With the party as the target, the party mark turns a line public.
    message = party ? MM_SEND_CHAT : MM_SEND_PARTY_CHAT;
  } else if (party && hasParty) {
    // Tested before the guild mark, so a line with both goes to the party.
    message = MM_SEND_PARTY_CHAT;
  } else if (guild) {
    // Reached only if no target with an existing group took the line: with target 1 and a party,
    // "$hi" still goes to the party.
    message = MM_SEND_GUILD_CHAT;
  } else if (party || g_session.m_chatTarget == 1) {
    // Words marked for a group, or said with a group as the target, never go out in public: without the
    // group its chat keeps them back and the chat window says why.
    message = MM_SEND_PARTY_CHAT;
  } else if (g_session.m_chatTarget == 2) {
    message = MM_SEND_GUILD_CHAT;
  }
  SendMsg(message, 0, 0, 0);
}

void CGameMode::ChatCommandSwitch(int id) {
  for (const SwitchRow& row : kSwitches) {
    if (row.id != id) continue;
    int32_t& value = row.member ? g_session.*row.member : *g_optionLinks.isFixedCamera;
    // Relies on the value being 0 or 1; a 2 would turn into -1 and show the off message.
    value = 1 - value;
    // Comes after the flip because it copies the new value.
    if (id == 194) PushSoundSwitches();
    if (id != 194) g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
    ShowChatLine(MsgStr(value == 1 ? row.msgOn : row.msgOff), kNoticeColor);
    if (row.refresh) RefreshOptions();
    return;
  }
}

bool CGameMode::ChatCommandSound(int id, const ChatArgs& args) {
  switch (id) {
    case 7:
      g_session.m_bgmIsPaused = 1 - g_session.m_bgmIsPaused;
      if (g_session.m_bgmIsPaused)
        StopBgm();
      else
        PlayBgm(m_bgmName.c_str());
      ShowChatLine(MsgStr(g_session.m_bgmIsPaused ? 32 : 31), kNoticeColor);
      RefreshOptions();
      return true;
    case 11: {
      int32_t& on = *g_optionLinks.isSoundOn;
      on = 1 - on;
      // Switching the effects on ends the entry-only mode; both values must be settled before they
      // are pushed to the sound system.
      if (on) g_session.m_isTingOnly = 0;
      PushSoundSwitches();
      ShowChatLine(MsgStr(on ? 27 : 28), kNoticeColor);
      RefreshOptions();
      return true;
    }
    case 12:
    case 13: {
      int volume = ChatArgToInt(args.arg[0]);
      // Clamps to 0 to 127: 200 becomes 127 and -5 becomes 0. The message below shows the clamped
      // number.
      volume = volume < 0 ? 0 : volume > 127 ? 127 : volume;
      if (id == 12) {
        // Plain and 3D effects share one volume; command 13 sets the stream volume through the
        // session instead.
        SetSoundVolume(volume);
        Set3dSoundVolume(volume);
      } else {
        g_session.SetStreamVolume(volume);
      }
      char text[96];
      std::snprintf(text, sizeof text, "%s %d", MsgStr(id == 12 ? 25 : 26), volume);
      ShowChatLine(text, kNoticeColor);
      RefreshOptions();
      return true;
    }
    case 10:
      g_frameSkip = g_frameSkip ? 0 : 1;
      ShowChatLine(MsgStr(g_frameSkip ? 29 : 30), kNoticeColor);
      return true;
    case 8: {
      g_session.m_isEffectOn = 1 - g_session.m_isEffectOn;
      ApplyChristmasSnow(g_session.m_isEffectOn != 0);
      ShowChatLine(MsgStr(g_session.m_isEffectOn ? 23 : 24), kNoticeColor);
      PacketWriter p = MakeRequest(0x021d);
      // The request carries the opposite of the switch: 0 while effects are on, 1 while they are
      // off.
      p.U32(2, g_session.m_isEffectOn ? 0 : 1);
      SendRequest(p);
      return true;
    }
    case 60:
      g_session.m_isFogOn = 1 - g_session.m_isFogOn;
      ApplyMapFog(g_session.m_isFogOn != 0);
      ShowChatLine(g_session.m_isFogOn ? "Fog On" : "Fog Off", kNoticeColor);
      RefreshOptions();
      return true;
    case 118:
      g_registry.isLightMap = g_registry.isLightMap ? 0 : 1;
      // The same setting is held in three places, which have to change together. No chat line is
      // shown.
      g_registry.lightMap = g_registry.isLightMap == 1;
      g_weatherMgr.m_isLightMapOn = static_cast<uint8_t>(g_registry.isLightMap);
      return true;
    case 144:
      g_session.m_isRandomLoadingScreen = g_session.m_isRandomLoadingScreen ? 0 : 1;
      ShowChatLine(
          g_session.m_isRandomLoadingScreen ? "RANDOM LOADING SCREEN OFF" : "RANDOM LOADING SCREEN ON",
          0x6e96ff);
      return true;
    case 14:
      g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0);
      for (int msg : kHelpTexts) ShowChatLine(MsgStr(msg), 0xffff64);
      return true;
    default:
      return false;
  }
}
