// The guild window's notice page: the notice's title and nine text lines, sent by the guild master.
#include "ui/windows/guild/UIGuildNoticeWnd.h"

#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "session/GuildInfo.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/social/ChatWndParts.h"

#include <string>

namespace {

// Shows the guild's notice in one title edit and nine line edits, and lets the guild master send a
// changed one. The edits report back through SendMsg, which marks the title or the text as
// touched; once both are marked, PlaceSend brings the send button into view. Send joins the lines
// into one text, passes it on with the title and clears both marks, so the next notice again needs
// both changed.
UICellEditCtrl* AddEdit(UIWindow* parent, int x, int y, int w, int maxLength, int id) {
  auto* edit = new UICellEditCtrl();
  edit->m_maxLength = maxLength;
  edit->SetBackColor(242, 242, 242);
  edit->Create(w, 16);
  edit->Move(x, y);
  edit->SetId(id);
  parent->AddChild(edit);
  return edit;
}

}  // namespace

void UIGuildNoticeWnd::OnCreate(int w, int h) {
  CreateTabBar();
  m_titleTouched = m_textTouched = 0;
  if (g_guildInfo.m_masterName.empty()) SendCurModeMsg(MM_REQ_GUILD_INFO, 0);
  m_title = AddEdit(this, 50, 66, w - 60, kTitleMax, kTitleEdit);
  for (int i = 0; i < kTextLines; ++i)
    m_lines[i] = AddEdit(this, 5, 104 + 19 * i, w - 10, kLineMax, kTextEdit);
  m_title->SetText(g_guildInfo.m_noticeSubject.c_str());
  // The stored notice is one string, so it goes whole into the first line and the other eight get
  // no text here.
  m_lines[0]->SetText(g_guildInfo.m_notice.c_str());
  m_send = AddBitmapButton(this, UIPicture("btn_send"), -200, -200, kSend);
  PlaceSend();
  (void)h;
  // Only the guild master, who sends the notice, may change what it shows; a member only reads it.
  if (!g_guildInfo.m_isMaster) {
    m_title->m_readOnly = 1;
    for (UICellEditCtrl* line : m_lines) line->m_readOnly = 1;
    return;
  }
  g_windowMgr.SetFocus(m_title);
}

// The button is hidden by parking it at x = -200, so its position doubles as the shown state.
bool UIGuildNoticeWnd::IsSendShown() const { return m_send && m_send->GetX() >= 0; }

void UIGuildNoticeWnd::PlaceSend() {
  if (g_guildInfo.m_isMaster && m_titleTouched && m_textTouched)
    m_send->Move(m_w - 46, m_h - 24);
  else
    m_send->Move(-200, -200);
}

void UIGuildNoticeWnd::OnDraw() {
  UIGuildTabWnd::OnDraw();
  const std::string title = std::string(MsgStr(515)) + ":";
  DrawText(5, 67, title.c_str(), 0, 0, 12, 0);
  DrawText(5, 86, MsgStr(516), 0, 0, 12, 0);
}

void UIGuildNoticeWnd::Send() {
  std::string text;
  // Each line that isn't empty is followed by a space, so "ab", "", "cd" becomes "ab cd " and the
  // line breaks are not kept.
  for (UICellEditCtrl* line : m_lines) {
    const std::string piece = line->GetText();
    if (!piece.empty()) text += piece + " ";
  }
  const std::string title = m_title->GetText();
  if (g_guildInfo.m_isMaster)
    SendCurModeMsg(MM_REQ_016E, g_guildInfo.m_guildId, reinterpret_cast<intptr_t>(title.c_str()),
                   reinterpret_cast<intptr_t>(text.c_str()));
  m_titleTouched = m_textTouched = 0;
  PlaceSend();
  Invalidate();
}

intptr_t UIGuildNoticeWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                   intptr_t v4) {
  switch (message) {
    case UM_COMMAND:
      switch (v1) {
        case ID_CLOSE:
          return UIGuildTabWnd::SendMsg(sender, message, v1, v2, v3, v4);
        case kSend:
          Send();
          return 0;
        case kTitleEdit:
        // All nine lines share this id, so a change in one of them is enough to mark the text.
        case kTextEdit:
          (v1 == kTitleEdit ? m_titleTouched : m_textTouched) = 1;
          if (m_titleTouched && m_textTouched && g_guildInfo.m_isMaster) {
            PlaceSend();
            Invalidate();
          }
          return 0;
        default:
          return 0;
      }
    // A refresh places the button again, as the master flag may have changed, but leaves the
    // edits' text alone.
    case UM_REFRESH:
      PlaceSend();
      InvalidateAll();
      return 0;
    default:
      return UIGuildTabWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
