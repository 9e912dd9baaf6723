// Window manager: modal message boxes, keyboard handling and hot keys.
#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgStr.h"
#include "net/Connection.h"
#include "platform/Keys.h"
#include "session/Session.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"

#include <cstring>

using namespace plat;

namespace {

enum : int {
  MM_SEND_CHAT = 6,
  MM_SEND_EMOTION = 33,
  MM_TOGGLE_OVERHEAD_WND = 46,
  MM_RUN_CHAT_COMMAND = 47,
  MM_PARTY_CHAT = 72,
  MM_SKILL_LEVEL_UP = 106,
  MM_SKILL_LEVEL_DOWN = 107,
  MM_GET_SKILL_SELECT_MODE = 108,
  MM_GET_SKILL_SELECT_LEVEL = 110,
  MM_GUILD_CHAT = 142,
};

constexpr int kSimulated = 10000;

// Emotions for Ctrl with a digit, by digit and service type; 0 for none.
int EmotionFor(int digit, int service) {
  switch (digit) {
    case 1:
      return (service == 0 || service == 6) ? 13
             : service == 11                ? 64
             : service == 12                ? 51
             : service == 14                ? 66
                                            : 0;
    case 2:
      return (service == 0 || service == 6) ? 35 : service == 14 ? 67 : 0;
    case 3:
      return (service == 0 || service == 7) ? 48 : service == 14 ? 13 : 0;
    case 4:
      return (service == 0 || service == 8 || service == 9) ? 49 : service == 14 ? 35 : 0;
    case 5:
      return (service == 0 || service == 8 || service == 9) ? 50 : service == 14 ? 48 : 0;
    case 6:
      return service == 0 ? 51 : service == 14 ? 49 : 0;
    case 7:
      return (service == 0 || service == 4) ? 64 : service == 14 ? 50 : 0;
    case 8:
      return service == 0 ? 66 : service == 14 ? 51 : 0;
    case 9:
      return service == 0 ? 67 : service == 14 ? 64 : 0;
    default:
      return 0;
  }
}

}  // namespace

// Modal boxes.

int UIWindowMgr::ModalLoop(UIWindow* box, bool takeFocus) {
  AddWindow(box);
  m_capture = nullptr;
  if (takeFocus) SetFocus(nullptr);
  m_modalBox = box;
  m_modalResult = 0;
  while (!g_quit) {
    if (m_modalResult != 0) {
      const int result = m_modalResult;
      PostDelete(box);
      m_modalBox = nullptr;
      FocusFirst();
      return result;
    }
    if (m_modalFrame) {
      m_modalFrame();
    } else if (CMode* mode = g_modeMgr.GetCurMode()) {
      mode->OnUpdate();
    } else {
      break;
    }
    // The frame may have emptied the list (a mode change); the box is gone then.
    if (!IsInList(box)) {
      m_modalBox = nullptr;
      return m_modalResult ? m_modalResult : ID_CANCEL;
    }
  }
  m_modalBox = nullptr;
  FocusFirst();
  return ID_OK;
}

int UIWindowMgr::ErrorMsg(const char* text, int type, int enterChoice, int replace, uint32_t countdownMs) {
  if (m_modalBox) {
    if (replace) m_modalBox->SendMsg(nullptr, UM_MSGBOX_SETTEXT, reinterpret_cast<intptr_t>(text), 0, 0, 0);
    return ID_CANCEL;
  }
  // Without a running frame the box could never be answered.
  if (!m_modalFrame && !g_modeMgr.GetCurMode()) return ID_CANCEL;
  auto* box = new UIMsgBoxWnd();
  box->Setup(text, type, enterChoice, countdownMs);
  return ModalLoop(box, true);
}

int UIWindowMgr::ErrorMsgCountdown(const char* text, uint32_t timeMs) {
  if (m_modalBox || (!m_modalFrame && !g_modeMgr.GetCurMode())) return ID_CANCEL;
  auto* box = new UICountdownMsgBoxWnd();
  box->Setup(text, timeMs);
  return ModalLoop(box, true);
}

int UIWindowMgr::EmailInputBox() {
  if (m_modalBox || (!m_modalFrame && !g_modeMgr.GetCurMode())) return ID_CANCEL;
  auto* box = new UIEmailInputWnd();
  box->Setup();
  box->Move(CenterX(185), CenterY(180));
  return ModalLoop(box, false);
}

// Keyboard.

void UIWindowMgr::NoteModifierKey(uint32_t vk, bool down) {
  const int bit = (vk == VK_SHIFT)     ? kModShift
                  : (vk == VK_CONTROL) ? kModCtrl
                  : (vk == VK_MENU)    ? kModAlt
                                       : 0;
  if (!bit) return;
  m_modifiers = down ? (m_modifiers | bit) : (m_modifiers & ~bit);
}

void UIWindowMgr::SetChatInputs(UIWindow* textField, UIWindow* nameField) {
  m_chatText = textField;
  m_chatName = nameField;
}

bool UIWindowMgr::IsChatInputFocused() const {
  return m_focus && (m_focus == m_chatText || m_focus == m_chatName);
}

void UIWindowMgr::ClearChatInput() {
  if (!m_focus) return;
  if (m_focus == m_chatText) {
    m_chatText->SendMsg(nullptr, UM_SETTEXT, reinterpret_cast<intptr_t>(""), 0, 0, 0);
  } else if (m_focus == m_chatName) {
    // Setting the same text again drops what the key typed into the box.
    m_chatName->Invalidate();
  }
}

intptr_t UIWindowMgr::SendModeMsg(int message, intptr_t a, intptr_t b, intptr_t c) {
  CMode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, a, b, c) : 0;
}

void UIWindowMgr::Broadcast(int message) {
  const std::vector<UIWindow*> list = m_windows;
  for (UIWindow* w : list)
    if (IsInList(w) && w->IsFrameWnd()) w->SendMsg(nullptr, message, 0, 0, 0, 0);
}

void UIWindowMgr::BasicCommand(int controlId) {
  if (m_members[0]) m_members[0]->SendMsg(nullptr, UM_COMMAND, controlId, 0, 0, 0);
}

void UIWindowMgr::Toggle(int id) {
  if (!DeleteWindow(id)) MakeWindow(id);
}

void UIWindowMgr::OnEnterKey() {
  UIWindow* target = m_modalBox;
  for (int id : {48, 56, 100, 17, 16, 26, 39, 79, 80})
    if (!target) target = m_members[id];
  if (!target) target = m_focus;
  if (target) {
    target->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
    return;
  }
  Broadcast(UM_ENTER);
}

void UIWindowMgr::SendChatMacro(int index) {
  if (index < 0 || index > 9 || static_cast<size_t>(index) >= g_session.m_chatMacros.size()) return;
  std::string text = g_session.m_chatMacros[index].substr(0, 304);
  m_outgoingChat = text;
  if (!text.empty() && text[0] == '/') {
    // The game mode's chat-command parser takes the whole line.
    SendModeMsg(MM_RUN_CHAT_COMMAND, -1, reinterpret_cast<intptr_t>(m_outgoingChat.c_str()), 0);
    return;
  }
  if (g_session.m_chatTarget == 2 && m_playerInGuild)
    SendModeMsg(MM_GUILD_CHAT, 0, 0, 0);
  else if (g_session.m_chatTarget == 1 && g_session.GetPartyMemberCount() > 0)
    SendModeMsg(MM_PARTY_CHAT, 0, 0, 0);
  else
    SendModeMsg(MM_SEND_CHAT, 0, 0, 0);
}

void UIWindowMgr::EscapeOrder(bool fromAltX) {
  if (!fromAltX) {
    for (int id : {12, 46, 142, 82}) {
      if (m_members[id]) {
        DeleteWindow(id);
        return;
      }
    }
    if (m_members[116]) {
      g_session.m_isAutoReply = 0;
      DeleteWindow(116);
      return;
    }
    if (m_members[139]) {
      m_members[139]->SendMsg(nullptr, UM_COMMAND, ID_CLOSE, 0, 0, 0);
      return;
    }
  }
  CMode* mode = g_modeMgr.GetCurMode();
  if (m_modalBox || g_quit || !mode) {
    m_modalResult = -1;
    return;
  }
  if (!g_modeMgr.GetGameMode()) {
    if (ErrorMsg(MsgStr(17), 2, 1, 0, 0) == ID_YES) {
      CConnection::GetInstance()->Disconnect();
      mode->SendMsg(MM_QUIT, 0, 0, 0);
    }
    return;
  }
  const bool deathOpen = DeleteWindow(19) | DeleteWindow(136);
  if (!deathOpen && m_playerDead) MakeWindow(m_deathMenuEx ? 136 : 19);
  if (!DeleteWindow(48) && !m_playerDead) MakeWindow(48);
}

bool UIWindowMgr::OnKeyDown(uint32_t key, intptr_t lParam, int firstPress) {
  const bool simulated = firstPress == kSimulated;
  const bool alt = (m_modifiers & kModAlt) || (static_cast<uint32_t>(lParam) & kKeyAltDown);
  const bool ctrl = (m_modifiers & kModCtrl) != 0;
  const bool shift = (m_modifiers & kModShift) != 0;
  const bool altish = alt || simulated;
  const bool basic = m_members[0] != nullptr;
  const bool pendingSkill = SendModeMsg(MM_GET_SKILL_SELECT_MODE, 0, 0, 0) != 0;
  auto firstOpen = [&](std::initializer_list<int> ids) -> UIWindow* {
    for (int id : ids)
      if (m_members[id]) return m_members[id];
    return m_focus;
  };
  switch (key) {
    case VK_TAB: {
      if (ctrl) {
        BasicCommand(153);
        return true;
      }
      if (!m_focus) {
        FocusFirst();
        return false;
      }
      UIWindow* parent = m_focus->GetParent();
      if (!parent) return false;
      UIWindow* next = shift ? parent->PrevFocusChild(m_focus) : parent->NextFocusChild(m_focus);
      if (!next) {
        const auto& kids = parent->GetChildren();
        if (shift) {
          for (auto it = kids.rbegin(); it != kids.rend() && !next; ++it)
            if ((*it)->CanGetFocus()) next = *it;
        } else {
          for (auto it = kids.begin(); it != kids.end() && !next; ++it)
            if ((*it)->CanGetFocus()) next = *it;
        }
      }
      SetFocus(next);
      return false;
    }
    case VK_RETURN:
      if (g_session.m_isBattleMode) {
        if (g_serviceType == 0 || g_serviceType == 5 || g_serviceType == 15)
          g_session.m_isBattleChat = 0;
        else
          g_session.m_isBattleChat = !g_session.m_isBattleChat;
      }
      if (firstPress) OnEnterKey();
      return false;
    case VK_ESCAPE:
      if (firstPress) EscapeOrder(false);
      return false;
    case VK_SPACE:
      if (m_members[1] && IsChatInputFocused() && g_session.m_isBattleMode && !g_session.m_isBattleChat) {
        g_session.m_isBattleChat = 1;
        g_session.m_isBattleChatOnce = 1;
      }
      return false;
    case VK_PRIOR:
      if (pendingSkill)
        SendModeMsg(MM_SKILL_LEVEL_UP, SendModeMsg(MM_GET_SKILL_SELECT_LEVEL, 0, 0, 0) == 1 ? 4 : 5, 0, 0);
      else
        Broadcast(UM_PAGEUP);
      return false;
    case VK_NEXT:
      if (pendingSkill)
        SendModeMsg(MM_SKILL_LEVEL_DOWN, SendModeMsg(MM_GET_SKILL_SELECT_LEVEL, 0, 0, 0) == 5 ? 4 : 5, 0, 0);
      else
        Broadcast(UM_PAGEDOWN);
      return false;
    case VK_UP:
    case VK_DOWN: {
      const bool up = key == VK_UP;
      if (pendingSkill) {
        SendModeMsg(up ? MM_SKILL_LEVEL_UP : MM_SKILL_LEVEL_DOWN, 1, 0, 0);
        return true;
      }
      if (UIWindow* w = firstOpen({17, 16, 26, 39, 79}))
        w->SendMsg(nullptr, up ? UM_KEY_UP : UM_KEY_DOWN, 0, 0, 0, 0);
      else
        Broadcast(up ? UM_KEY_UP : UM_KEY_DOWN);
      return false;
    }
    case VK_LEFT:
    case VK_RIGHT: {
      const int message = key == VK_LEFT ? UM_KEY_LEFT : UM_KEY_RIGHT;
      if (UIWindow* w = m_members[135] ? m_members[135] : m_members[106])
        w->SendMsg(nullptr, message, 0, 0, 0, 0);
      else
        Broadcast(message);
      return false;
    }
    case VK_HOME:
      if (!alt) {
        if (!pendingSkill) return false;
        SendModeMsg(MM_SKILL_LEVEL_UP, 5000, 0, 0);
        return true;
      }
      if (firstPress) g_session.m_keyHandlerValue = g_session.m_keyHandlerValue ? 0 : 1;
      return true;
    case VK_END:
      if (!alt) {
        if (m_members[106]) {
          m_members[106]->SendMsg(nullptr, 114, 0, 0, 0, 0);
          return true;
        }
        if (!pendingSkill) return false;
        SendModeMsg(MM_SKILL_LEVEL_DOWN, 5000, 0, 0);
        return true;
      }
      if (firstPress) SendModeMsg(MM_TOGGLE_OVERHEAD_WND, 0, 0, 0);
      return true;
    case VK_INSERT:
      if (!firstPress) return false;
      if (alt) {
        m_drawCompass = m_drawCompass ? 0 : 1;
        return true;
      }
      if (!shift) {
        SendModeMsg(MM_RUN_CHAT_COMMAND, 22, 0, 0);
        return true;
      }
      return false;
    case VK_DELETE:
      if (firstPress) Broadcast(UM_KEY_DELETE);
      return false;
    case VK_SNAPSHOT:
    case VK_SCROLL:
      if (firstPress) SendModeMsg(MM_SCREENSHOT, 0, 0, 0);
      return false;
    case VK_F10:
      if (!basic) return false;
      if (alt) {
        ToggleWindow(1, m_chatWndShow ? 0 : 1);
        return true;
      }
      if (UIWindow* chat = m_members[1]) {
        if (chat->GetShow()) {
          chat->SendMsg(nullptr, 2, 0, 0, 0, 0);
          if (m_members[1] && m_members[1]->GetState() == 0) ToggleWindow(1, 0);
        } else {
          ToggleWindow(1, 1);
        }
      }
      return false;
    case VK_F10 + 1:  // F11
      if (!basic) return false;
      BasicCommand(156);
      return true;
    case VK_F12:
      if (!basic) return false;
      m_shortcutRow = (m_shortcutRow + 1) % 3;
      ToggleWindow(36, 0);
      ToggleWindow(36, 1);
      return false;
    case VK_MULTIPLY:
      if (!ctrl) return false;
      m_minimapColor = (m_minimapColor == 0xFFFFFFFFu) ? 0xAAFFFFFFu : 0xFFFFFFFFu;
      return true;
    case VK_ADD:
    case VK_SUBTRACT:
      if (!ctrl || !m_members[14]) return false;
      m_members[14]->SendMsg(nullptr, UM_COMMAND, key == VK_ADD ? 150 : 151, 0, 0, 0);
      return true;
    case VK_OEM_PLUS:
    case VK_OEM_MINUS:
    case VK_OEM_5:
      if (!firstPress || !ctrl) return false;
      SendModeMsg(MM_SEND_EMOTION, key == VK_OEM_PLUS ? 11 : key == VK_OEM_MINUS ? 10 : 12, 0, 0);
      return true;
    case VK_OEM_3:
      if (ctrl && basic) Toggle(147);
      return false;
    default:
      break;
  }
  if (key >= VK_F1 && key <= VK_F1 + 8) {
    if (firstPress && m_members[36])
      m_members[36]->SendMsg(nullptr, UM_HOTKEY, static_cast<intptr_t>(key - VK_F1), 0, 0, 0);
    return false;
  }
  if (key >= '0' && key <= '9') {
    if (!firstPress) return false;
    if (alt) {
      SendChatMacro(key == '0' ? 9 : static_cast<int>(key - '1'));
      return true;
    }
    if (ctrl && key != '0') {
      if (const int e = EmotionFor(static_cast<int>(key - '0'), g_serviceType))
        SendModeMsg(MM_SEND_EMOTION, e, 0, 0);
      return true;
    }
    return false;
  }
  const bool homun = g_session.m_homunId > 0, merc = g_session.m_mercId > 0;
  switch (key) {
    case 'A':
      if (altish) return BasicCommand(126), true;
      if (ctrl && m_members[11]) m_members[11]->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
      return false;
    case 'B':
      if (alt) {
        if (UIWindow* w = m_members[144])
          w->SetShow(w->GetShow() ? 0 : 1);
        else
          MakeWindow(144);
      }
      return false;
    case 'C':
      if (altish) return BasicCommand(148), true;
      return false;
    case 'D':
      if (altish) return BasicCommand(204), true;
      return false;
    case 'E':
      if (altish) return BasicCommand(128), true;
      if (ctrl && m_members[8]) m_members[8]->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
      return false;
    case 'G':
      if (altish && basic && m_playerInGuild) return Toggle(59), true;
      return false;
    case 'H':
    case 'Z':
      if (altish && basic) {
        const int radio = key == 'H' ? 0 : 1;
        const bool changed = m_wndInfo[WI_MESSENGERGROUP].radio != radio;
        m_wndInfo[WI_MESSENGERGROUP].radio = radio;
        if (!DeleteWindow(69) || changed) MakeWindow(69);
      }
      return false;
    case 'I':
      if (altish && basic) return Toggle(68), true;
      return false;
    case 'J':
      if (altish && basic) return Toggle(88), true;
      return false;
    case 'L':
      if (altish && basic) return Toggle(87), true;
      return false;
    case 'M':
      if (altish && basic) return Toggle(86), true;
      return false;
    case 'Y':
      if (alt && basic) Toggle(112);
      return false;
    case 'O':
      if (altish) return BasicCommand(127), true;
      if (ctrl && m_members[13]) m_members[13]->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
      return false;
    case 'P':
      if (altish && basic) {
        if (!DeleteWindow(53) && g_session.GetPartyMemberCount() > 0) MakeWindow(53);
        return true;
      }
      return false;
    case 'Q':
      if (altish) return BasicCommand(129), true;
      if (ctrl && m_members[10]) m_members[10]->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
      return false;
    case 'R':
      if (alt && basic && homun)
        Toggle(113);
      else if (ctrl && basic && merc)
        Toggle(132);
      return false;
    case 'S':
      if (altish) return BasicCommand(130), true;
      return false;
    case 'T':
      // The companion's command goes through the world, which clears the order here.
      if (alt && homun)
        g_session.ClearHomunOrder();
      else if (ctrl && merc)
        g_session.ClearMercOrder();
      return false;
    case 'U':
      if (altish) return BasicCommand(295), true;
      if (ctrl && m_members[141]) m_members[141]->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
      return false;
    case 'V':
      if (altish || ctrl) return BasicCommand(136), true;
      return false;
    case 'W':
      if (altish) return BasicCommand(181), true;
      return false;
    case 'X':
      if (alt && firstPress) EscapeOrder(true);
      return false;
    default:
      return false;
  }
}

bool UIWindowMgr::OnHotKey(intptr_t lParam) {
  if (!g_session.m_isBattleMode || g_session.m_isBattleChat || !m_members[36]) return false;
  const uint32_t v = static_cast<uint32_t>(lParam);
  if ((v & 0xFFFF) != 1) return false;
  const uint32_t scan = (v >> 16) & 0xFF;
  int slot = -1, row = 0;
  if (scan >= 0x10 && scan <= 0x18)
    slot = static_cast<int>(scan - 0x10), row = 1;
  else if (scan >= 0x1E && scan <= 0x26)
    slot = static_cast<int>(scan - 0x1E), row = 2;
  else if (scan >= 0x2C && scan <= 0x34)
    slot = static_cast<int>(scan - 0x2C), row = 0;
  if (slot >= 0) m_members[36]->SendMsg(nullptr, UM_HOTKEY, slot, row, 0, 0);
  return false;
}
