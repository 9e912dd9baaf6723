// The reason asked for before the player leaves the guild (window 75) or before a member is expelled
// (window 76).
#include "ui/windows/social/UIGuildReasonWnd.h"

#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "game/RequestRecords.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/social/ChatWndParts.h"

#include <cstring>

namespace {

// The expel window first gets the leave prompt from the base's OnCreate and then replaces it.
constexpr int kLeavePromptMsg = 523, kExpelPromptMsg = 524;

}  // namespace

void UIGuildLeaveReasonWnd::OnCreate(int w, int h) {
  m_prompt = new UIStaticText();
  m_prompt->Create(w - 30, 15);
  m_prompt->Move(15, 6);
  m_prompt->SetText(MsgStr(kLeavePromptMsg), 0);
  AddChild(m_prompt);
  m_edit = new UIEditCtrl();
  m_edit->m_maxLength = kReasonMax;
  m_edit->SetBackColor(232, 232, 232);
  m_edit->Create(w - 32, 16);
  m_edit->Move(15, 22);
  AddChild(m_edit);
  AddBitmapButton(this, UIPicture("btn_ok"), w - 101, h - 32, ID_OK);
  AddBitmapButton(this, UIPicture("btn_cancel"), w - 55, h - 32, ID_CANCEL);
  SetDefaultCommands(ID_OK, ID_DEFAULT);
  g_windowMgr.SetFocus(m_edit);
}

void UIGuildLeaveReasonWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, m_w, m_h);
}

// Gives an empty string before OnCreate has made the edit control.
std::string UIGuildLeaveReasonWnd::Reason() const { return m_edit ? m_edit->GetText() : std::string(); }

intptr_t UIGuildLeaveReasonWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                        intptr_t v4) {
  if (message != UM_COMMAND) return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  if (v1 == ID_OK) {
    // The message carries a bare character pointer, so this local string must live until the send
    // returns. The text goes out as typed, even when empty. The window is deleted last, after
    // everything needed from it has been read.
    const std::string reason = Reason();
    SendCurModeMsg(MM_REQ_GUILD_0159, reinterpret_cast<intptr_t>(reason.c_str()));
    g_windowMgr.DeleteWindow(WID_GUILD_LEAVE_REASON);
  } else if (v1 == ID_CANCEL) {
    g_windowMgr.DeleteWindow(WID_GUILD_LEAVE_REASON);
  }
  return 0;
}

// The base must run first: it creates m_prompt, which the next line uses without a null test, and
// the edit control and buttons that both windows share.
void UIGuildExpelReasonWnd::OnCreate(int w, int h) {
  UIGuildLeaveReasonWnd::OnCreate(w, h);
  m_prompt->SetText(MsgStr(kExpelPromptMsg), 0);
}

intptr_t UIGuildExpelReasonWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                        intptr_t v4) {
  if (message == UM_SETWNDINFO) {
    // The three ids are copied, so the caller's array need not outlive the call. A null pointer
    // leaves the earlier ids in place. This message has to come before OK, or the request names
    // guild, account and character 0.
    if (const auto* ids = reinterpret_cast<const int32_t*>(v1)) std::memcpy(m_ids, ids, sizeof m_ids);
    return 0;
  }
  // Commands are handled entirely here and not passed to the leave window's SendMsg, whose OK
  // would send the request to leave the guild and whose deletes name the other window.
  if (message != UM_COMMAND) return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  if (v1 == ID_OK) {
    GuildMemberRef member;
    // The order of m_ids is fixed by the sender of UM_SETWNDINFO: guild, account, character. The
    // two person ids are held signed there and turn unsigned here with the same bits.
    member.guildId = m_ids[0];
    member.aid = static_cast<uint32_t>(m_ids[1]);
    member.gid = static_cast<uint32_t>(m_ids[2]);
    const std::string reason = Reason();
    SendCurModeMsg(MM_REQ_GUILD_015B, reinterpret_cast<intptr_t>(&member),
                   reinterpret_cast<intptr_t>(reason.c_str()));
    g_windowMgr.DeleteWindow(WID_GUILD_EXPEL_REASON);
  } else if (v1 == ID_CANCEL) {
    g_windowMgr.DeleteWindow(WID_GUILD_EXPEL_REASON);
  }
  return 0;
}
