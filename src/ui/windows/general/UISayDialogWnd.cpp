// The dialogue window: an NPC's text page by page with a next or close button; the login mode shows its
// terms in it with agree and disagree buttons.
#include "ui/windows/general/UISayDialogWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/UIButtons.h"
#include "ui/UIListBox.h"
#include "ui/UIWindowMgr.h"
#include "ui/UIWndInfo.h"

#include <string>

namespace {

// Gathers an NPC's text in a viewer and sends the player's answer to the current mode. Showing
// Next or Close sets the reply message and puts a button on the row; pressing it sends that reply
// with the NPC id, takes the button away and marks the page for clearing. Callers can also set the
// reply with UM_SET_MODEMSG and add buttons of their own, whose ids go out as the answer.
constexpr int ID_NEXT = 152, ID_CLOSE_DIALOG = 135, ID_NOTHING = 117;

}  // namespace

void UISayDialogWnd::OnCreate(int w, int h) {
  m_textViewer = new UITextViewer();
  m_textViewer->Create(w - 20, h - 40);
  m_textViewer->Move(10, 10);
  AddChild(m_textViewer);
  // SendMsg ignores this command, so the default does nothing until a Next or Close is shown.
  SetDefaultCommands(ID_NOTHING, ID_DEFAULT);
}

void UISayDialogWnd::Resize(int w, int h) {
  UIFrameWnd::Resize(w, h);
  // The viewer is null until OnCreate, and a resize may come before it.
  if (m_textViewer) m_textViewer->Resize(w - 20, h - 40);
}

void UISayDialogWnd::StoreInfo() {
  if (!m_wndInfo) return;
  m_wndInfo->x = m_x, m_wndInfo->y = m_y, m_wndInfo->w = m_w, m_wndInfo->h = m_h;
}

void UISayDialogWnd::OnDraw() {
  ClearSurface(kUIColorKey);
  DrawSysBoxFrame(0, 0, m_w, m_h);
}

void UISayDialogWnd::AddRowButton(int id, const char* baseName) {
  // The picture is compared too, because Next and Close share the id ID_NEXT.
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i]->GetId() == id && m_buttonNames[i] == baseName) return;  // shown already
  int used = 0;
  for (const UIBitmapButton* b : m_buttons) used += b->GetWidth() + 4;
  UIBitmapButton* button = nullptr;
  for (auto it = m_putAway.begin(); it != m_putAway.end(); ++it)
    if (it->first->GetId() == id && it->second == baseName) {
      button = it->first;
      m_putAway.erase(it);
      break;
    }
  if (!button)
    button = AddBitmapButton(this, std::string(plat::Cp949("유저인터페이스\\")) + baseName, 0, 0, id);
  // The row grows leftwards with 4 pixels between buttons: in a window 280 wide with buttons of
  // 42, the first stands at 234 and the second at 188.
  button->Move(m_w - 4 - used - button->GetWidth(), m_h - 24);
  m_buttons.push_back(button);
  m_buttonNames.emplace_back(baseName);
}

void UISayDialogWnd::RemoveRowButton(int id) {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i]->GetId() == id) {
      // Out of sight; it stays a child, for the next time it is shown, and goes with the window.
      m_buttons[i]->Move(m_w, m_h);
      // The name is moved out before its entry is erased. Both lists then lose the same index,
      // which keeps each name with its button.
      m_putAway.emplace_back(m_buttons[i], std::move(m_buttonNames[i]));
      m_buttons.erase(m_buttons.begin() + static_cast<ptrdiff_t>(i));
      m_buttonNames.erase(m_buttonNames.begin() + static_cast<ptrdiff_t>(i));
      return;
    }
}

intptr_t UISayDialogWnd::SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                                 intptr_t v4) {
  CMode* mode = g_modeMgr.GetCurMode();
  switch (message) {
    case UM_SAY_SHOW_NEXT:
      // The NPC of the Next when no words named one: the dialogue this opened answers it, not NPC 0.
      if (m_npcId == 0) m_npcId = static_cast<int32_t>(v1);
      SetDefaultCommands(ID_NEXT, m_defCmd2);
      m_replyMessage = MM_REQ_NPC_NEXT;
      AddRowButton(ID_NEXT, "btn_next");
      Invalidate();
      return 0;
    case UM_SAY_SHOW_CLOSE:
      SetDefaultCommands(ID_CLOSE_DIALOG, m_defCmd2);
      m_replyMessage = MM_REQ_NPC_CLOSE;
      // The button carries the Next id, so its click takes the guarded path in UM_COMMAND; the
      // reply message set above is what makes it a close.
      AddRowButton(ID_NEXT, "btn_close");
      Invalidate();
      return 0;
    case UM_SAY_ADD_TEXT:
      if (v1 && m_textViewer) {
        // The old page is cleared only when new text arrives, so it stays readable while the
        // answer is on its way.
        if (m_clearOnText) m_textViewer->Clear();
        m_clearOnText = false;
        m_textViewer->SendMsg(this, UM_SETTEXT, v1, v3, 1, 0);
      }
      // Taken even when the text is null, as later replies go to this NPC.
      m_npcId = static_cast<int32_t>(v2);
      Invalidate();
      return 0;
    case UM_SAY_DROP_BUTTON:
      SetDefaultCommands(ID_NOTHING, m_defCmd2);
      RemoveRowButton(ID_NEXT);
      Invalidate();
      return 0;
    case UM_SET_MODEMSG:
      m_replyMessage = static_cast<int>(v1);
      return 0;
    case UM_SAY_ADD_BUTTON:
      AddRowButton(static_cast<int>(v1), v2 ? reinterpret_cast<const char*>(v2) : "");
      Invalidate();
      return 0;
    case UM_SAY_REMOVE_BUTTON:
      RemoveRowButton(static_cast<int>(v1));
      Invalidate();
      return 0;
    case UM_KEY_UP:
    case UM_KEY_DOWN:
      return m_textViewer ? m_textViewer->SendMsg(this, message, v1, v2, v3, v4) : 0;
    case UM_SETWNDINFO:
      m_wndInfo = reinterpret_cast<UIWndInfo*>(v1);
      ApplyWndInfo(WI_SAYDIALOG, m_wndInfo, g_windowMgr.GetRendererWidth(), g_windowMgr.GetRendererHeight());
      // Only the position is taken from the record here, not the size.
      if (m_wndInfo) Move(m_wndInfo->x, m_wndInfo->y);
      return 0;
    case UM_COMMAND:
      if (v1 == ID_NOTHING) return 0;
      if (v1 == ID_NEXT) {
        const uint32_t now = plat::TimeMs();
        // The time of the last click is kept in the session, so the guard also holds from one
        // dialogue window to the next. A click that comes too soon is dropped and leaves the
        // button in place.
        if (now - g_session.m_lastDialogClick < CSession::kDialogClickGuardMs) return 0;
        g_session.m_lastDialogClick = now;
        if (mode) mode->SendMsg(m_replyMessage, m_npcId, ID_NEXT, 0);
        m_clearOnText = true;
        // Takes the button off and sets the default command back to nothing, so one page is not
        // answered twice.
        SendMsg(this, UM_SAY_DROP_BUTTON, 0, 0, 0, 0);
        return 0;
      }
      // Other ids go out at once, without the click guard, and their buttons stay until
      // UM_SAY_REMOVE_BUTTON.
      if (mode) mode->SendMsg(m_replyMessage, m_npcId, v1, 0);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, v1, v2, v3, v4);
  }
}
