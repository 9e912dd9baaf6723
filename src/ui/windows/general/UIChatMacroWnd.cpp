// The chat macros: ten lines sent by Alt and a digit, edited here, kept in the session and the registry.
#include "ui/windows/general/UIChatMacroWnd.h"

#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIEditCtrl.h"
#include "ui/UIStaticText.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"
#include "ui/WindowIds.h"
#include "ui/windows/social/ChatWndParts.h"

#include <cstdio>
#include <string>

namespace {

// Edits the macro lines and keeps three copies in step: the edit controls, the session's list and
// the registry key. OnCreate fills the edits from the session, so the session must be loaded
// before the window is made. SaveMacros carries the text back, first to the registry and then to
// the session, and runs on Enter and from StoreInfo. SetLineText lets other code put text into a
// line, with the keyboard focus standing in for a line number when none is given.
constexpr int kMsgTitle = 574;
// What a line holds is what the session reads back at the next start.
static_assert(static_cast<size_t>(UIChatMacroWnd::kMaxText) == CSession::kChatMacroBytes);

}  // namespace

UIChatMacroWnd::~UIChatMacroWnd() = default;

void UIChatMacroWnd::OnCreate(int width, int height) {
  for (int n = 0; n < kMacroCount; ++n) {
    const int y = 23 + 21 * n;
    char label[16];
    // The remainder turns the tenth line into "Alt + 0", as the 0 key follows 9 on the keyboard.
    std::snprintf(label, sizeof label, "Alt + %d", (n + 1) % 10);
    auto* text = new UIStaticText();
    text->Create(70, 16);
    text->Move(20, y);
    text->SetText(label, 0);
    AddChild(text);
    m_lines[n] = new UIEditCtrl();
    m_lines[n]->Create(270, 16);
    m_lines[n]->Move(83, y - 3);
    m_lines[n]->m_maxLength = kMaxText;
    m_lines[n]->SetBackColor(232, 232, 232);
    // The session's list may be shorter than the window's; the lines past its end stay as created.
    if (static_cast<size_t>(n) < g_session.m_chatMacros.size())
      m_lines[n]->SetText(g_session.m_chatMacros[static_cast<size_t>(n)].c_str());
    AddChild(m_lines[n]);
  }
  AddTitleButton(this, "close", width - 14, 3, ID_CLOSE, "Alt+M");
  AddPictureButton(this, UIPicture("btn_view.bmp"), UIPicture("btn_view_a.bmp"), UIPicture("btn_view_b.bmp"),
                   width - 50, height - 25, kEmotionButton);
  g_windowMgr.SetFocus(m_lines[0]);
  m_lines[0]->SetCaretPos(m_lines[0]->GetTextLen());
}

void UIChatMacroWnd::OnDraw() {
  const int top = DrawTitleBar(0, MsgStr(kMsgTitle));
  DrawBgBitmap(top, "");
  DrawButtonBar(2);
}

void UIChatMacroWnd::OnLBtnDown(int x, int y) {
  // Presses from y 16 down stop here and do not reach the frame's own handling.
  if (y < 16) UIFrameWnd::OnLBtnDown(x, y);
}

void UIChatMacroWnd::SetLineText(const char* text, int line) {
  if (line < 0) {
    for (int n = 0; n < kMacroCount; ++n)
      if (g_windowMgr.GetFocus() == m_lines[n]) line = n;
    // No line has the focus, so there is nowhere to put the text.
    if (line < 0) return;
  }
  if (line >= kMacroCount) return;
  m_lines[line]->SetText(text);
  if (g_windowMgr.GetFocus() == m_lines[line]) m_lines[line]->OnSetFocus();
  m_lines[line]->Invalidate();
}

void UIChatMacroWnd::SaveMacros() {
  const std::string key = std::string(GetProductKey()) + "\\ShortCutList\\";
  plat::Settings().CreateKey(key);
  // Without the key nothing is written, and the session keeps its old lines too.
  if (!plat::Settings().KeyExists(key)) return;
  g_session.m_chatMacros.resize(kMacroCount);
  for (int n = 0; n < kMacroCount; ++n) {
    const std::string text = m_lines[n]->GetText();
    // The value names count from 0, so "0" holds Alt+1 and "9" holds Alt+0. The size takes in the
    // closing zero byte: "hi" is stored as 3 bytes.
    plat::Settings().SetValue(key, std::to_string(n), plat::ValueType::String, text.c_str(),
                              static_cast<uint32_t>(text.size() + 1));
    // An emptied line is the player's choice too: Alt and its digit then say nothing.
    g_session.m_chatMacros[static_cast<size_t>(n)] = text;
  }
}

void UIChatMacroWnd::StoreInfo() {
  StoreWindowRect(m_record, *this);
  // The edits are null until OnCreate has run, and SaveMacros reads them without a check.
  if (m_lines[0]) SaveMacros();
}

intptr_t UIChatMacroWnd::SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                                 intptr_t val4) {
  switch (message) {
    case UM_ENTER:
      SaveMacros();
      return 0;
    case UM_COMMAND:
      if (val1 == ID_CLOSE) g_windowMgr.DeleteWindow(WID_CHAT_MACRO);
      // The button toggles: the emotion list is made only when there was none to delete.
      if (val1 == kEmotionButton && !g_windowMgr.DeleteWindow(WID_EMOTION_LIST))
        g_windowMgr.MakeWindow(WID_EMOTION_LIST);
      return 0;
    case UM_SETWNDINFO:
      m_record = reinterpret_cast<UIWndInfo*>(val1);
      if (!m_record) return 0;
      ApplyWndInfo(WI_CHATMACRO, m_record, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      Move(m_record->x, m_record->y);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, val1, val2, val3, val4);
  }
}
