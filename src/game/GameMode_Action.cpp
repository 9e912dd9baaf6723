// Mode messages of the connection, actions, skills and the view.
#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "app/ServerCaps.h"
#include "app/Sound.h"
#include "game/ChatCommand.h"
#include "game/GameMode.h"
#include "game/RequestFields.h"
#include "net/Connection.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "session/SkillInfo.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/SkillPosRecord.h"
#include "world/View.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

// Turns numbered mode messages into outgoing requests, changes to the game mode's own state, or
// calls to the helper methods below. OnActionMsg is the entry point. A skill picked from a slot
// goes through SkillFromSlot, which sends further mode messages: either straight to UseSkill, or
// to SelectSkill, which stores the choice until it is used, stepped to another level or cleared.
// The m_skillSelect fields and g_skillTargetsPlayer hold that choice together, so they have to
// change together.
int g_skillTargetsPlayer = 0;

namespace {

// Both ends of each range count. The ranges decide which skill table is read and whose id a
// self-cast is sent with.
bool IsHomunSkill(int id) { return id >= 8000 && id <= 8016; }
bool IsMercSkill(int id) { return id >= 8200 && id <= 8240; }

// The window ids this file opens or asks about.
constexpr int kOwnShopWnd = 45;
constexpr int kChatRoomWnd = 28;
constexpr int kCartLookWnd = 95;
constexpr int kPetSkillWnd = 91;

}  // namespace

// What v1 to v3 hold depends on msg: plain numbers, or pointers cast to intptr_t that must stay
// valid for the whole call. Unknown messages return 0, just like handled ones without a result.
intptr_t CGameMode::OnActionMsg(int msg, intptr_t v1, intptr_t v2, intptr_t v3) {
  switch (msg) {
    case MM_DISCONNECTED:
      OnDisconnected();
      break;
    case MM_RETURN_TO_LOGIN:
      ReturnToLogin();
      break;
    case MM_REQ_RESTART:
      SendFields(0x00b2, {{1, static_cast<uint32_t>(v1)}});
      break;
    case MM_ESC_MENU_101:
      SendMsg(MM_REQ_018A, 0, 0, 0);
      break;
    case MM_REQ_018A:
      SendFields(0x018a, {});
      break;
    case MM_REQ_0292:
      SendFields(0x0292, {});
      break;
    case MM_CURSOR_SET:
      ShowGroundCursor(static_cast<float>(v1), static_cast<float>(v2), static_cast<int>(v3));
      break;
    case MM_CURSOR_CLEAR:
      HideGroundCursor(static_cast<int>(v1));
      break;
    case MM_GET_MAP_NAME:
      // The pointer belongs to m_worldName, so a caller must not free it or keep it past the next
      // change of that string.
      return reinterpret_cast<intptr_t>(m_worldName.c_str());
    case MM_ACTOR_CELL_SET:
      SetActorCell(static_cast<uint32_t>(v1), static_cast<int>(v2), static_cast<int>(v3));
      break;
    case MM_ACTOR_CELL_REMOVE:
      RemoveActorCell(static_cast<uint32_t>(v1));
      break;
    case MM_ACTOR_CELL_SET2:
      // When there is no room the mark is not stored, yet the flag is still synced with whatever
      // the map holds.
      if (HasRoomFor(m_memberMarks2, static_cast<uint32_t>(v1), kMaxGuildMarks))
        m_memberMarks2[static_cast<uint32_t>(v1)] = {static_cast<int>(v2), static_cast<int>(v3), 0xFFFFA6D2};
      SyncMemberMarkFlag(static_cast<uint32_t>(v1));
      break;
    case MM_ACTOR_CELL_REMOVE2:
      m_memberMarks2.erase(static_cast<uint32_t>(v1));
      SyncMemberMarkFlag(static_cast<uint32_t>(v1));
      break;
    case MM_ACTOR_CELL_CLEAR: {
      // The marks move to a local first, so the member map is already empty when each actor is
      // synced. The clear() matters because a moved-from map has no guaranteed content.
      const auto marks = std::move(m_memberMarks2);
      m_memberMarks2.clear();
      for (const auto& [aid, mark] : marks) SyncMemberMarkFlag(aid);
      break;
    }
    // An id that finds the queue full is dropped silently.
    case MM_REMEMBER_ACTOR:
      // Each guild's emblem asked for once, however many of its members come into sight.
      if (m_emblemQueue.size() < ServerCap(kMaxEmblemQueue) &&
          std::find(m_emblemQueue.begin(), m_emblemQueue.end(), static_cast<uint32_t>(v1)) ==
              m_emblemQueue.end())
        m_emblemQueue.push_back(static_cast<uint32_t>(v1));
      break;
    case MM_SET_TARGET:
      m_isEngaged = static_cast<int>(v1);
      // Disengaging also forgets both locked targets; a non-zero value leaves them alone.
      if (v1 == 0) m_lockedMonsterAid = m_lockedPlayerAid = 0;
      break;
    case MM_REQ_00BA:
    case MM_REQ_STATUS_UP: {
      // Runs before the flag is tested, so a wait that has expired need not block this request.
      // Both messages share the one flag: while it is set, neither sends anything.
      ExpirePendingAnswers();
      if (m_statRaisePending) break;
      m_statRaisePending = 1;
      m_statRaisePendingTime = plat::TimeMs();
      if (m_isPlayerDead) break;
      if (msg == MM_REQ_00BA) {
        SendFields(0x00ba, {});
        break;
      }
      SendFields(0x00bb, {{2, static_cast<uint32_t>(v1)}, {1, static_cast<uint32_t>(v2)}});
      break;
    }
    case MM_SEND_EMOTION: {
      const uint32_t now = plat::TimeMs();
      // The unsigned subtraction survives the wrap of the millisecond counter: from 0xFFFFFF00 to
      // 0x00000A00 gives 2816, which passes. A gap of exactly 2500 is still refused, and so is any
      // request while the lock is set.
      if (m_emotionLock || now - m_lastEmotionTime <= 2500) break;
      m_lastEmotionTime = now;
      m_emotionLock = 1;
      SendFields(0x00bf, {{1, static_cast<uint32_t>(v1)}});
      break;
    }
    case MM_CLEAR_EMOTION_LOCK:
      m_emotionLock = 0;
      break;
    case MM_REQ_USER_COUNT:
      if (g_serviceType != 3 && g_serviceType != 8 && g_serviceType != 9) SendFields(0x00c1, {});
      break;
    case MM_REQ_00CC:
      SendFields(0x00cc, {{4, static_cast<uint32_t>(v1)}});
      break;
    case MM_REQ_00CE:
      SendFields(0x00ce, {});
      break;
    case MM_REQ_MEMO:
      SendFields(0x011d, {});
      break;
    case MM_REQ_0118:
      SendFields(0x0118, {});
      break;
    case MM_REQ_00F5: {
      PacketWriter p = MakeRequest(0x00f5);
      WriteFiller(p.Buffer().data() + 2, 2);
      p.U32(4, static_cast<uint32_t>(v1));
      SendRequest(p);
      break;
    }
    case MM_REQ_0437:
      // The arguments swap places here: v2 goes out first in four bytes, then v1 in one.
      SendFields(0x0437, {{4, static_cast<uint32_t>(v2)}, {1, static_cast<uint32_t>(v1)}});
      break;
    case MM_REQ_00A7: {
      PacketWriter p = MakeRequest(0x00a7);
      WriteFiller(p.Buffer().data() + 2, 3);
      const int x = static_cast<int>(v1), y = static_cast<int>(v2);
      // Packs two 10-bit coordinates into three bytes and leaves the last four bits zero. For x =
      // 150 and y = 200 the bytes are 0x25, 0x8C and 0x80. Values above 1023 lose their upper
      // bits.
      p.U8(5, static_cast<uint8_t>(x >> 2));
      p.U8(6, static_cast<uint8_t>((x << 6) | ((y >> 4) & 0x3F)));
      p.U8(7, static_cast<uint8_t>(y << 4));
      SendRequest(p);
      break;
    }
    case MM_REQ_0085: {
      PacketWriter p = MakeRequest(0x0085);
      WriteFiller(p.Buffer().data() + 2, 5);
      p.U16(7, static_cast<uint16_t>(v2));
      WriteFiller(p.Buffer().data() + 9, 1);
      p.U8(10, static_cast<uint8_t>(v1));
      SendRequest(p);
      break;
    }
    case MM_REQ_01C0:
      SendFields(0x01c0, {});
      break;
    case MM_PRINT_BRACKETED: {
      // These names fill the whole field, without a closing NUL.
      SendNameRequest(0x0213, {}, TextArg(v1), kNameField);
      // The echoed line is held to the same field length as the name sent, and cut on a character
      // boundary so that no half character is shown.
      const std::string line = "[ " + std::string(CutToCharBoundary(TextArg(v1), kNameField)) + " ]";
      ShowChatLine(line.c_str(), 0x6EFA9B);
      break;
    }
    case MM_REQ_0212:
      SendNameRequest(0x0212, {}, TextArg(v1), kNameField);
      break;
    case MM_REQ_0279:
      SendFields(0x0279, {});
      break;
    case MM_REQ_0281_FD2:
    case MM_REQ_0281_FD3:
    case MM_REQ_0281_FD4:
      SendFields(0x0281, {{2, msg == MM_REQ_0281_FD2   ? 0x0FD2u
                              : msg == MM_REQ_0281_FD3 ? 0x0FD3u
                                                       : 0x0FD4u}});
      break;
    case MM_REQ_02D8:
      SendFields(0x02d8, {{4, 0}, {4, static_cast<uint32_t>(v1)}});
      break;
    case MM_REQ_SKILL_UP:
      SendFields(0x0112, {{2, static_cast<uint32_t>(v1)}});
      break;
    case MM_REQ_USE_SKILL:
      UseSkill(static_cast<int>(v1), static_cast<uint32_t>(v2), static_cast<int>(v3));
      break;
    case MM_REQ_USE_SKILL_POS: {
      const auto* r = reinterpret_cast<const SkillPosRecord*>(v1);
      if (!r) break;
      // A level of 0 in the record stands for the level the session holds for that skill.
      const int level = r->level ? r->level : g_session.GetSkill(r->skillId).m_level;
      PacketWriter p = MakeRequest(0x0113);
      WriteFiller(p.Buffer().data() + 2, 3);
      p.U16(5, static_cast<uint16_t>(level));
      WriteFiller(p.Buffer().data() + 7, 2);
      p.U16(9, static_cast<uint16_t>(r->skillId));
      WriteFiller(p.Buffer().data() + 11, 1);
      p.U16(12, static_cast<uint16_t>(r->x));
      p.U16(20, static_cast<uint16_t>(r->y));
      SendRequest(p);
      break;
    }
    case MM_CLEAR_SKILL_SELECT:
      // The mode, id and level are reset along with the global flag; m_skillSelectRange keeps its
      // last value.
      m_skillSelectMode = m_skillSelectId = m_skillSelectLevel = 0;
      g_skillTargetsPlayer = 0;
      break;
    case MM_SELECT_SKILL:
      SelectSkill(static_cast<int>(v1), reinterpret_cast<const void*>(v2), static_cast<int>(v3));
      break;
    case MM_SKILL_LEVEL_UP:
      StepSkillLevel(static_cast<int>(v1));
      break;
    case MM_SKILL_LEVEL_DOWN:
      // v1 is a positive number of levels in both directions; negating it here lets one method do
      // the clamping.
      StepSkillLevel(-static_cast<int>(v1));
      break;
    case MM_GET_SKILL_SELECT_MODE:
      return m_skillSelectMode;
    case MM_GET_SKILL_SELECT_LEVEL:
      return m_skillSelectLevel;
    case MM_SKILL_FROM_SLOT:
      SkillFromSlot(reinterpret_cast<const void*>(v1), static_cast<int>(v2));
      break;
    case MM_SHOW_SKILL_SHOUT:
      ShowSkillShout(static_cast<int>(v1), v2, static_cast<int>(v3));
      break;
    case MM_TOGGLE_OVERHEAD_WND:
      ToggleOverheadWnd();
      break;
    case MM_RUN_CHAT_COMMAND:
      RunChatCommandMsg(static_cast<int>(v1), v2);
      break;
    case MM_APPLY_BGM:
      // The pause flag is read here, not changed, so a sender has to set it before this message.
      if (g_session.m_bgmIsPaused)
        StopBgm();
      else
        PlayBgm(m_bgmName.c_str());
      break;
    case MM_SET_ILLUSTRATION: {
      std::string name = TextArg(v1);
      // A picture shows from the next frame on; an empty name takes it away as "none" does.
      const bool shown = !name.empty() && v2 != -1;
      // Visibility is settled before this line because an empty name turns into ".bmp" here and
      // would no longer look empty. A name such as "pic" becomes "pic.bmp".
      if (name.find(".bmp") == std::string::npos && name.find(".BMP") == std::string::npos) name += ".bmp";
      m_overlay.illustName = name;
      m_overlay.illustKind = shown ? static_cast<int32_t>(v2) : -1;
      m_overlay.illustShown = shown;
      break;
    }
    case MM_VIEW_EFFECT_ENABLE: {
      // 1 stays 1, values from 650 up pass through unchanged, and the rest become 0: 649 gives 0,
      // 650 gives 650.
      const int mode = v1 == 1 ? 1 : v1 >= 650 ? static_cast<int>(v1) : 0;
      if (m_view) m_view->StartShake(1, mode, 1.0f, 0.24f, 0.2f);
      break;
    }
    case MM_VIEW_EFFECT_PARAMS: {
      // The amplitudes arrive as pointers to floats, since casting them to integer arguments would
      // drop their fractions. If one is null, none is applied.
      const auto* a = reinterpret_cast<const float*>(v1);
      const auto* b = reinterpret_cast<const float*>(v2);
      const auto* c = reinterpret_cast<const float*>(v3);
      if (m_view && a && b && c) m_view->SetShakeAmplitudes(*a, *b, *c);
      break;
    }
    default:
      break;
  }
  return 0;
}

// Walking is blocked and the connection closed before the message box is shown. A result of 203
// keeps the current mode; any other answer goes back to login.
void CGameMode::OnDisconnected() {
  m_walkBlocked = 1;
  m_walkBlockTime = plat::TimeMs();
  CConnection::GetInstance()->Disconnect();
  if (g_windowMgr.ErrorMsg(MsgStr(2)) != 203) SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0);
}

void CGameMode::ReturnToLogin() {
  // The login mode starts over: no server owes it a raw account id.
  g_expectRawAccountId = 0;
  // Set before ChangeMode so that the value is in place whenever the login mode starts.
  g_loginStartState = 3;
  g_modeMgr.ChangeMode(0, "login.rsw");
}

// The id range picks the table, for example 8005 reads the homun one. If that has no valid entry,
// the item skills are tried, and 0 means neither knows the skill.
int CGameMode::LearnedSkillLevel(int skillId) const {
  SkillInfo s = IsHomunSkill(skillId)  ? g_session.GetHomunSkill(skillId)
                : IsMercSkill(skillId) ? g_session.GetMercSkill(skillId)
                                       : g_session.GetSkill(skillId);
  if (!s.m_isValid) s = g_session.GetItemSkill(skillId);
  return s.m_isValid ? s.m_level : 0;
}

// Ids 10000, 20000 and 20001 are handled first and return early, so the window, level and state
// checks below do not apply to them.
void CGameMode::UseSkill(int skillId, uint32_t target, int level) {
  if (skillId == 10000) {
    if (target == static_cast<uint32_t>(g_session.m_petId)) return;
    if (UIWindow* w = g_windowMgr.MakeWindow(kPetSkillWnd)) w->SendMsg(nullptr, 80, 0, target, 0, 0);
    return;
  }
  if (skillId == 20000 || skillId == 20001) {
    if (skillId == 20001) ShowChatLine("[ (val1 == 20001) ]", 0x6E96FF);
    SendFields(skillId == 20000 ? 0x01e5 : 0x01f9, {{4, target}});
    return;
  }
  if (g_windowMgr.GetWindow(kOwnShopWnd)) return;
  if (level == 0) level = LearnedSkillLevel(skillId);
  // State 6 holds back the player's own skills but not those in the homun and merc ranges.
  if (!IsHomunSkill(skillId) && !IsMercSkill(skillId) && GetPlayerStateId() == 6) return;
  if (g_windowMgr.GetWindow(kChatRoomWnd)) return;
  // SP is tested before the cart, so a player lacking both sees message 202. When both are met,
  // the window opens and the request below is still sent.
  if (skillId == 154) {
    const char* refusal = g_session.m_sp < 40                       ? MsgStr(202)
                          : !HasCartOption(g_session.m_effectState) ? MsgStr(660)
                                                                    : nullptr;
    if (refusal) {
      ShowChatLine(refusal, 0x0000FF, true);
      return;
    }
    g_windowMgr.MakeWindow(kCartLookWnd);
  }
  SendFields(0x0438, {{2, static_cast<uint32_t>(level)}, {2, static_cast<uint32_t>(skillId)}, {4, target}});
}

// The mode is stored before the record is looked at, so a null record changes the mode and leaves
// the id, range and level as they were. While the shop window is open nothing changes, not even
// for mode 0.
void CGameMode::SelectSkill(int mode, const void* record, int level) {
  if (g_windowMgr.GetWindow(kOwnShopWnd)) return;
  m_skillSelectMode = mode;
  if (mode != 0) ++m_skillSelectCount;
  const auto* skill = static_cast<const SkillInfo*>(record);
  if (!skill) return;
  m_skillSelectId = skill->m_skillId;
  m_skillSelectRange = skill->m_range;
  // The caller's level counts just for skills with SP amounts per level; for others it is ignored
  // and the learned level is taken.
  m_skillSelectLevel = HasSkillSpAmounts(skill->m_skillId) ? level : LearnedSkillLevel(skill->m_skillId);
  g_skillTargetsPlayer = IsPlayerTargetSkill(skill->m_skillId) ? 1 : 0;
}

// The target kind is compared as a whole value, so a combination such as 3 matches no case and
// does nothing.
void CGameMode::SkillFromSlot(const void* record, int level) {
  const auto* skill = static_cast<const SkillInfo*>(record);
  if (!skill) return;
  const intptr_t r = reinterpret_cast<intptr_t>(record);
  switch (skill->m_targetKind) {
    // Kinds 1 and 2 cross over: kind 1 selects mode 2, and kind 2 selects mode 1.
    case 1:
      SendMsg(MM_SELECT_SKILL, 2, r, level);
      break;
    case 2:
      SendMsg(MM_SELECT_SKILL, 1, r, level);
      break;
    case 8:
      SendMsg(MM_SELECT_SKILL, 3, r, level);
      break;
    case 16:
      SendMsg(MM_SELECT_SKILL, 4, r, level);
      break;
    case 32:
      SendMsg(MM_SELECT_SKILL, 5, r, level);
      break;
    case 4: {
      const int id = skill->m_skillId;
      // This kind needs no target to be picked: the caster is the target, and the skill's id range
      // tells which of the three ids that is.
      const uint32_t self = IsHomunSkill(id)  ? static_cast<uint32_t>(g_session.m_homunId)
                            : IsMercSkill(id) ? static_cast<uint32_t>(g_session.m_mercId)
                                              : g_session.m_accountId;
      SendMsg(MM_REQ_USE_SKILL, id, self, level);
      // Selecting with mode 0 after the use ends any choice still waiting for a target, while the
      // skill's id and level are still recorded.
      SendMsg(MM_SELECT_SKILL, 0, r, level);
      break;
    }
    default:
      break;
  }
}

// Works on a pending selection of a skill with SP amounts. With 5 levels learned, stepping 3 up
// from 4 gives 7 and is cut to 5; stepping far down stops at 1.
void CGameMode::StepSkillLevel(int step) {
  if (!m_skillSelectMode || !HasSkillSpAmounts(m_skillSelectId)) return;
  const int learned = LearnedSkillLevel(m_skillSelectId);
  // Without this return, an unlearned skill would be raised to level 1 by the lower clamp.
  if (learned <= 0) return;
  int level = m_skillSelectLevel + step;
  if (level > learned) level = learned;
  if (level < 1) level = 1;
  m_skillSelectLevel = level;
}

void CGameMode::ShowSkillShout(int skillId, intptr_t actor, int id) {
  if (!actor || skillId < 0 || id < 0) return;
  // These skills are used without a shout.
  if (skillId == 389 || skillId == 2290 || skillId == 326 || skillId == 318 || skillId == 492) return;
  // On the stack: a fight shouts a skill name with every use.
  char text[256];
  // These two show the name looked up for id in place of the skill's name. Longer texts are cut to
  // fit the buffer, with the closing NUL kept.
  if (skillId == 334 || skillId == 335) {
    // An unknown name is asked for, and shows on the next shout.
    std::snprintf(text, sizeof text, "%s !!  %s", LookupName(static_cast<uint32_t>(id)).name.c_str(),
                  MsgStr(759));
  } else if (skillId == 336) {
    std::snprintf(text, sizeof text, "%s !!  %s%s", m_partnerName.c_str(), GetSkillDisplayName(skillId),
                  g_serviceType == 0 ? " ♡" : "");
  } else {
    std::snprintf(text, sizeof text, "%s !!", GetSkillDisplayName(skillId));
  }
  // The text lives in this method's stack frame, so the receiver has to copy it before the call
  // returns.
  SendActorMsg(actor, 7, reinterpret_cast<intptr_t>(text), 0, 0);
}

// m_overheadWnd doubles as the on/off state. It is cleared as soon as the deletion is posted, so
// the next toggle builds a new window and does not touch the old one.
void CGameMode::ToggleOverheadWnd() {
  if (m_overheadWnd) {
    g_windowMgr.PostDelete(m_overheadWnd);
    m_overheadWnd = nullptr;
    return;
  }
  WorldActorInfo player;
  if (!g_session.GetLocalPlayerInWorld(player)) return;
  auto* w = new UIWindow();
  w->Create(60, 9);
  const int h = g_windowMgr.GetRendererHeight();
  // Half the width of 60 is taken off to centre the window on the player. The drop is 12 pixels at
  // a screen height of 480 and grows with it: 768 with a size factor of 1 gives 19.2, cut to 19.
  w->Move(player.screenX - 30, player.screenY + static_cast<int>((12.0f * h / 480.0f) * player.sizeFactor));
  g_windowMgr.AddWindowToBack(w);
  m_overheadWnd = w;
}
