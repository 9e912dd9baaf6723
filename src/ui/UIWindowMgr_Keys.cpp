// Window manager: modal message boxes, keyboard handling and hot keys.
#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "net/Connection.h"
#include "platform/Keys.h"
#include "session/GuildInfo.h"
#include "session/Session.h"
#include "ui/EffectPreview.h"
#include "ui/UIMsgBoxWnd.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "ui/windows/GameWndServices.h"
#include "ui/windows/UIEmailInputWnd.h"

#include <cstring>

using namespace plat;

namespace {

constexpr int kSimulated = 10000;
// The chat window's message that gives the keyboard focus back to its input line.
constexpr int kChatTakeFocus = 54;

// Whether the keyboard focus lies in the box, which is shown: the player is typing in it.
bool TypingIn(UIWindow* box, UIWindow* focus) {
  return box && box->GetShow() && focus && focus->GetRoot() == box;
}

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
      // Deleted at once: a queued box would stay drawn under the next box, which holds the queue back.
      RemoveWindow(box);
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
  box->Init(text, type, enterChoice, countdownMs);
  return ModalLoop(box, true);
}

int UIWindowMgr::ErrorMsgCountdown(const char* text, uint32_t timeMs) {
  if (m_modalBox || (!m_modalFrame && !g_modeMgr.GetCurMode())) return ID_CANCEL;
  auto* box = new UICountdownMsgBoxWnd();
  box->Init(text, timeMs);
  return ModalLoop(box, true);
}

int UIWindowMgr::EmailInputBox() {
  if (m_modalBox || (!m_modalFrame && !g_modeMgr.GetCurMode())) return ID_CANCEL;
  auto* box = new UIEmailInputWnd();
  box->Create(UIEmailInputWnd::kWidth, UIEmailInputWnd::kHeight);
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
  if (m_members[WID_BASIC_INFO]) m_members[WID_BASIC_INFO]->SendMsg(nullptr, UM_COMMAND, controlId, 0, 0, 0);
}

void UIWindowMgr::Toggle(int id) {
  if (!DeleteWindow(id)) MakeWindow(id);
}

void UIWindowMgr::OnEnterKey() {
  UIWindow* target = m_modalBox;
  // The count dialog takes the keyboard when it shows: the number typed there is what Enter confirms, also
  // while a dialogue of the shop's NPC stays open behind it.
  if (!target && TypingIn(m_members[WID_ITEM_DROP_CNT], m_focus)) target = m_focus;
  for (int id : {WID_ESC_MENU, WID_NPC_INPUT_NUMBER, WID_NPC_INPUT_STRING, WID_CHOOSE, WID_SAY_DIALOG,
                 WID_DROP_DOWN, WID_WARP_SELECT, WID_MAKE_ITEM_LIST, WID_MAKE_ITEM_MATERIAL})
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
  if (text.empty()) return;  // a line the player emptied says nothing
  m_outgoingChat = text;
  if (!text.empty() && text[0] == '/') {
    // The game mode's chat-command parser takes the whole line.
    SendModeMsg(MM_RUN_CHAT_COMMAND, -1, reinterpret_cast<intptr_t>(m_outgoingChat.c_str()), 0);
    return;
  }
  // Words meant for the guild or the party never go out in public: without a guild or party known (as
  // between a map change and the server's packets) the group's chat drops them and says so.
  if (g_session.m_chatTarget == 2)
    SendModeMsg(MM_SEND_GUILD_CHAT, 0, 0, 0);
  else if (g_session.m_chatTarget == 1)
    SendModeMsg(MM_SEND_PARTY_CHAT, 0, 0, 0);
  else
    SendModeMsg(MM_SEND_CHAT, 0, 0, 0);
}

void UIWindowMgr::EscapeOrder(bool fromAltX) {
  if (!fromAltX) {
    // A popup menu or drop-down list stands over everything the player looks at: Escape takes it away
    // before it closes any window or opens the Escape menu behind it.
    for (int id : {WID_POPUP_MENU, WID_DROP_DOWN}) {
      if (!m_modalBox && m_members[id]) {
        DeleteWindow(id);
        return;
      }
    }
    for (int id : {12, 46, 142, 82}) {
      if (m_members[id]) {
        DeleteWindow(id);
        return;
      }
    }
    if (m_members[WID_AUTO_REPLY]) {
      g_session.m_isAutoReply = 0;
      DeleteWindow(WID_AUTO_REPLY);
      return;
    }
    if (m_members[WID_CHAT_OPTION]) {
      m_members[WID_CHAT_OPTION]->SendMsg(nullptr, UM_COMMAND, ID_CLOSE, 0, 0, 0);
      return;
    }
    // Escape in the field of a box the player is typing in puts the box away, instead of reaching past it to
    // the Escape menu: the count dialog ends its drag (nothing moves), the homunculus window closes.
    if (!m_modalBox && TypingIn(m_members[WID_ITEM_DROP_CNT], m_focus)) {
      SendModeMsg(MM_CANCEL_DRAG, 0, 0, 0);
      if (m_members[WID_ITEM_DROP_CNT]) ToggleWindow(WID_ITEM_DROP_CNT, 0);
      return;
    }
    if (UIWindow* homun = m_members[WID_HOMUN_INFO]; !m_modalBox && TypingIn(homun, m_focus)) {
      SetFocus(nullptr);
      homun->SendMsg(nullptr, UM_COMMAND, ID_CLOSE, 0, 0, 0);
      if (m_members[WID_CHAT]) m_members[WID_CHAT]->SendMsg(nullptr, kChatTakeFocus, 0, 0, 0, 0);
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
  // Both death menus close, whichever was open.
  const bool restartOpen = DeleteWindow(WID_RESTART);
  const bool restartExOpen = DeleteWindow(WID_RESTART_EX);
  const bool deathOpen = restartOpen || restartExOpen;
  const int deathMenu = GameDeathMenuId();
  if (!deathOpen && deathMenu) MakeWindow(deathMenu);
  if (!DeleteWindow(WID_ESC_MENU) && !deathMenu) MakeWindow(WID_ESC_MENU);
}

// What every key handler reads of one key press.
struct UIWindowMgr::KeyPress {
  uint32_t key;
  bool first;  // not an auto-repeat
  bool alt, ctrl, shift;
  bool altish;        // Alt held, or a press simulated by a button
  bool basic;         // the basic information window is open
  bool pendingSkill;  // a skill waits for its level choice
};

bool UIWindowMgr::OnKeyDown(uint32_t key, intptr_t lParam, int firstPress) {
  KeyPress k;
  k.key = key;
  k.first = firstPress != 0;
  k.alt = (m_modifiers & kModAlt) || (static_cast<uint32_t>(lParam) & kKeyAltDown);
  k.ctrl = (m_modifiers & kModCtrl) != 0;
  k.shift = (m_modifiers & kModShift) != 0;
  k.altish = k.alt || firstPress == kSimulated;
  k.basic = m_members[WID_BASIC_INFO] != nullptr;
  k.pendingSkill = SendModeMsg(MM_GET_SKILL_SELECT_MODE, 0, 0, 0) != 0;
  if (m_modalBox) return OnKeyWithBox(k);
  switch (key) {
    case VK_TAB:
      return OnTabKey(k);
    case VK_RETURN:
      return OnReturnKey(k);
    case VK_ESCAPE:
      if (k.first) EscapeOrder(false);
      return false;
    case VK_SPACE:
      return OnSpaceKey();
    case VK_PRIOR:
    case VK_NEXT:
      return OnPageKey(k);
    case VK_UP:
    case VK_DOWN:
      return OnUpDownKey(k);
    case VK_LEFT:
    case VK_RIGHT:
      return OnLeftRightKey(k);
    case VK_HOME:
      return OnHomeKey(k);
    case VK_END:
      return OnEndKey(k);
    case VK_INSERT:
      return OnInsertKey(k);
    case VK_DELETE:
      if (k.first) Broadcast(UM_KEY_DELETE);
      return false;
    case VK_SNAPSHOT:
    case VK_SCROLL:
      if (k.first) SendModeMsg(MM_SCREENSHOT, 0, 0, 0);
      return false;
    case VK_F10:
      return OnF10Key(k);
    case VK_F10 + 1:  // F11
      if (!k.basic) return false;
      BasicCommand(156);
      return true;
    case VK_F12:
      return OnF12Key(k);
    case VK_MULTIPLY:
    case VK_ADD:
    case VK_SUBTRACT:
      return OnNumpadKey(k);
    case VK_OEM_PLUS:
    case VK_OEM_MINUS:
    case VK_OEM_5:
      if (!k.first || !k.ctrl) return false;
      SendModeMsg(MM_SEND_EMOTION, key == VK_OEM_PLUS ? 11 : key == VK_OEM_MINUS ? 10 : 12, 0, 0);
      return true;
    case VK_OEM_3:
      if (k.ctrl && k.basic) Toggle(WID_WORLD_MAP);
      return false;
    case VK_PAUSE:
      // The effect preview, for the accounts the session admits for it.
      if (k.first && k.ctrl && g_session.IsSpecialAccount(8)) StartEffectPreview();
      return false;
    default:
      break;
  }
  if (key >= VK_F1 && key <= VK_F1 + 8) {
    if (k.first && m_members[WID_SHORT_CUT])
      m_members[WID_SHORT_CUT]->SendMsg(nullptr, UM_HOTKEY, static_cast<intptr_t>(key - VK_F1), 0, 0, 0);
    return false;
  }
  if (key >= '0' && key <= '9') return OnDigitKey(k);
  return OnLetterKey(k);
}

// A modal box owns the keyboard while it waits: Return answers it, Escape closes it (before any window the
// Escape order would close first), the field of a box the player types in takes the other keys, and no key
// reaches another window or the game meanwhile (the inventory's hot key opens nothing behind the box). Alt+F4
// still closes the program, as the system's keys do.
bool UIWindowMgr::OnKeyWithBox(const KeyPress& k) {
  if (k.key == VK_F4 && k.alt) return false;
  if (k.key == VK_RETURN) {
    if (k.first) OnEnterKey();
    return true;
  }
  if (k.key == VK_ESCAPE) {
    if (k.first) m_modalResult = -1;
    return true;
  }
  return KeyboardHeldByBox();
}

bool UIWindowMgr::KeyboardHeldByBox() const { return m_modalBox && !TypingIn(m_modalBox, m_focus); }

bool UIWindowMgr::OnTabKey(const KeyPress& k) {
  if (k.ctrl) {
    BasicCommand(153);
    return true;
  }
  if (!m_focus) {
    FocusFirst();
    return false;
  }
  UIWindow* parent = m_focus->GetParent();
  if (!parent) return false;
  UIWindow* next = k.shift ? parent->PrevFocusChild(m_focus) : parent->NextFocusChild(m_focus);
  if (!next) {
    const auto& kids = parent->GetChildren();
    if (k.shift) {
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

bool UIWindowMgr::OnReturnKey(const KeyPress& k) {
  if (g_session.m_isBattleMode) {
    if (g_serviceType == 0 || g_serviceType == 5 || g_serviceType == 15)
      g_session.m_isBattleChat = 0;
    else
      g_session.m_isBattleChat = !g_session.m_isBattleChat;
  }
  if (k.first) OnEnterKey();
  return false;
}

bool UIWindowMgr::OnSpaceKey() {
  if (m_members[WID_CHAT] && IsChatInputFocused() && g_session.m_isBattleMode && !g_session.m_isBattleChat) {
    g_session.m_isBattleChat = 1;
    g_session.m_isBattleChatOnce = 1;
  }
  return false;
}

bool UIWindowMgr::OnPageKey(const KeyPress& k) {
  const bool up = k.key == VK_PRIOR;
  if (!k.pendingSkill) {
    Broadcast(up ? UM_PAGEUP : UM_PAGEDOWN);
  } else if (up) {
    SendModeMsg(MM_SKILL_LEVEL_UP, SendModeMsg(MM_GET_SKILL_SELECT_LEVEL, 0, 0, 0) == 1 ? 4 : 5, 0, 0);
  } else {
    SendModeMsg(MM_SKILL_LEVEL_DOWN, SendModeMsg(MM_GET_SKILL_SELECT_LEVEL, 0, 0, 0) == 5 ? 4 : 5, 0, 0);
  }
  return false;
}

bool UIWindowMgr::OnUpDownKey(const KeyPress& k) {
  const bool up = k.key == VK_UP;
  if (k.pendingSkill) {
    SendModeMsg(up ? MM_SKILL_LEVEL_UP : MM_SKILL_LEVEL_DOWN, 1, 0, 0);
    return true;
  }
  UIWindow* target = m_focus;
  for (int id : {WID_CHOOSE, WID_SAY_DIALOG, WID_DROP_DOWN, WID_WARP_SELECT, WID_MAKE_ITEM_LIST}) {
    if (m_members[id]) {
      target = m_members[id];
      break;
    }
  }
  if (target)
    target->SendMsg(nullptr, up ? UM_KEY_UP : UM_KEY_DOWN, 0, 0, 0, 0);
  else
    Broadcast(up ? UM_KEY_UP : UM_KEY_DOWN);
  return false;
}

bool UIWindowMgr::OnLeftRightKey(const KeyPress& k) {
  const int message = k.key == VK_LEFT ? UM_KEY_LEFT : UM_KEY_RIGHT;
  if (UIWindow* w = m_members[WID_CHANGE_NAME] ? m_members[WID_CHANGE_NAME] : m_members[WID_BOOK])
    w->SendMsg(nullptr, message, 0, 0, 0, 0);
  else
    Broadcast(message);
  return false;
}

// Alt+Home and Alt+End act on a first press only; their auto-repeats are
// not consumed.
bool UIWindowMgr::OnHomeKey(const KeyPress& k) {
  if (k.alt) {
    if (!k.first) return false;
    g_session.m_keyHandlerValue = g_session.m_keyHandlerValue ? 0 : 1;
    return true;
  }
  if (!k.pendingSkill) return false;
  SendModeMsg(MM_SKILL_LEVEL_UP, 5000, 0, 0);
  return true;
}

bool UIWindowMgr::OnEndKey(const KeyPress& k) {
  if (k.alt) {
    if (!k.first) return false;
    SendModeMsg(MM_TOGGLE_OVERHEAD_WND, 0, 0, 0);
    return true;
  }
  if (m_members[WID_BOOK]) {
    m_members[WID_BOOK]->SendMsg(nullptr, 114, 0, 0, 0, 0);  // the book's next page
    return true;
  }
  if (!k.pendingSkill) return false;
  SendModeMsg(MM_SKILL_LEVEL_DOWN, 5000, 0, 0);
  return true;
}

bool UIWindowMgr::OnInsertKey(const KeyPress& k) {
  if (!k.first) return false;
  if (k.alt) {
    m_drawCompass = m_drawCompass ? 0 : 1;
    return true;
  }
  if (k.shift) return false;
  SendModeMsg(MM_RUN_CHAT_COMMAND, 22, 0, 0);
  return true;
}

bool UIWindowMgr::OnF10Key(const KeyPress& k) {
  if (!k.basic) return false;
  if (k.alt) {
    ToggleWindow(WID_CHAT, m_chatWndShow ? 0 : 1);
    return true;
  }
  if (UIWindow* chat = m_members[WID_CHAT]) {
    if (chat->GetShow()) {
      chat->SendMsg(nullptr, 2, 0, 0, 0, 0);  // the chat window's next size
      if (m_members[WID_CHAT] && m_members[WID_CHAT]->GetState() == 0) ToggleWindow(WID_CHAT, 0);
    } else {
      ToggleWindow(WID_CHAT, 1);
    }
  }
  return false;
}

bool UIWindowMgr::OnF12Key(const KeyPress& k) {
  if (!k.basic) return false;
  // The row selector is the session's page, which the bar shows and uses. A bar not on the screen (hidden
  // on a fresh install, or by its close button) comes back on the page it was left at: the first press
  // shows what F1 to F9 use now, the next ones turn the pages.
  const UIWindow* bar = m_members[WID_SHORT_CUT];
  const bool shown = bar && bar->GetShow();
  m_shortcutRow = shown ? (g_session.m_shortcutPage + 1) % 3 : g_session.m_shortcutPage % 3;
  g_session.m_shortcutPage = static_cast<uint8_t>(m_shortcutRow);
  ToggleWindow(WID_SHORT_CUT, 0);
  ToggleWindow(WID_SHORT_CUT, 1);
  return false;
}

bool UIWindowMgr::OnNumpadKey(const KeyPress& k) {
  if (!k.ctrl) return false;
  if (k.key == VK_MULTIPLY) {
    m_minimapColor = (m_minimapColor == 0xFFFFFFFFu) ? 0xAAFFFFFFu : 0xFFFFFFFFu;
    return true;
  }
  if (!m_members[WID_MINIMAP_ZOOM]) return false;
  m_members[WID_MINIMAP_ZOOM]->SendMsg(nullptr, UM_COMMAND, k.key == VK_ADD ? 150 : 151, 0, 0, 0);
  return true;
}

bool UIWindowMgr::OnDigitKey(const KeyPress& k) {
  if (!k.first) return false;
  if (k.alt) {
    SendChatMacro(k.key == '0' ? 9 : static_cast<int>(k.key - '1'));
    return true;
  }
  if (k.ctrl && k.key != '0') {
    if (const int e = EmotionFor(static_cast<int>(k.key - '0'), g_serviceType))
      SendModeMsg(MM_SEND_EMOTION, e, 0, 0);
    return true;
  }
  return false;
}

// Letters that run a basic command with Alt (or a simulated press) and, with
// Ctrl, send UM_COMMAND 136 to a window when it is open.
bool UIWindowMgr::OnCommandLetter(const KeyPress& k, int basicCommand, int ctrlWindow) {
  if (k.altish) {
    BasicCommand(basicCommand);
    return true;
  }
  if (k.ctrl && ctrlWindow >= 0 && m_members[ctrlWindow])
    m_members[ctrlWindow]->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
  return false;
}

// Letters that toggle a window with Alt (or a simulated press) while the
// basic information window is open.
bool UIWindowMgr::OnToggleLetter(const KeyPress& k, int windowId, bool allowed) {
  if (!k.altish || !k.basic || !allowed) return false;
  Toggle(windowId);
  return true;
}

bool UIWindowMgr::OnLetterKey(const KeyPress& k) {
  // Present flags, not ids: a homunculus at rest and a dismissed mercenary keep their ids.
  const bool homun = g_session.m_homunActive != 0, merc = g_session.m_hasMercenary != 0;
  switch (k.key) {
    case 'A':
      return OnCommandLetter(k, 126, WID_STATUS);
    case 'C':
      return OnCommandLetter(k, 148, -1);
    case 'D':
      return OnCommandLetter(k, 204, -1);
    case 'E':
      return OnCommandLetter(k, 128, WID_ITEM);
    case 'O':
      return OnCommandLetter(k, 127, WID_OPTION);
    case 'Q':
      return OnCommandLetter(k, 129, WID_EQUIP);
    case 'S':
      return OnCommandLetter(k, 130, -1);
    case 'U':
      return OnCommandLetter(k, 295, WID_QUEST);
    case 'W':
      return OnCommandLetter(k, 181, -1);
    case 'V':
      if (!k.altish && !k.ctrl) return false;
      BasicCommand(136);
      return true;
    case 'G':
      return OnToggleLetter(k, WID_GUILD_TABS, g_guildInfo.m_guildId != 0);
    case 'I':
      return OnToggleLetter(k, WID_FRIEND_OPTION, true);
    case 'J':
      return OnToggleLetter(k, WID_PET_INFO, true);
    case 'L':
      return OnToggleLetter(k, WID_EMOTION_LIST, true);
    case 'M':
      return OnToggleLetter(k, WID_CHAT_MACRO, true);
    case 'B':
      return OnMemorialKey(k);
    case 'H':
    case 'Z':
      return OnMessengerKey(k);
    case 'P':
      if (!k.altish || !k.basic) return false;
      if (!DeleteWindow(WID_PARTY_SETTING) && g_session.GetPartyMemberCount() > 0)
        MakeWindow(WID_PARTY_SETTING);
      return true;
    case 'Y':
      if (k.alt && k.basic) Toggle(WID_COMMAND_LIST);
      return false;
    case 'R':
      if (k.alt && k.basic && homun)
        Toggle(WID_HOMUN_INFO);
      else if (k.ctrl && k.basic && merc)
        Toggle(WID_MERCENARY_INFO);
      return false;
    case 'T':
      // Stand by: the game mode hands the companion's script its command, when the script runs.
      if (k.alt && homun)
        SendModeMsg(MM_CASE_204, kCompanionHomunculus, 0, 0);
      else if (k.ctrl && merc)
        SendModeMsg(MM_CASE_204, kCompanionMercenary, 0, 0);
      return false;
    case 'X':
      if (k.alt && k.first) EscapeOrder(true);
      return false;
    default:
      return false;
  }
}

bool UIWindowMgr::OnMemorialKey(const KeyPress& k) {
  if (!k.alt) return false;
  if (UIWindow* w = m_members[WID_MEMORIAL_DUN])
    w->SetShow(w->GetShow() ? 0 : 1);
  else
    MakeWindow(WID_MEMORIAL_DUN);
  return false;
}

bool UIWindowMgr::OnMessengerKey(const KeyPress& k) {
  if (!k.altish || !k.basic) return false;
  const int radio = k.key == 'H' ? 0 : 1;
  const bool changed = m_wndInfo[WI_MESSENGERGROUP].radio != radio;
  m_wndInfo[WI_MESSENGERGROUP].radio = radio;
  if (!DeleteWindow(WID_MESSENGER_TABS) || changed) MakeWindow(WID_MESSENGER_TABS);
  return false;
}

bool UIWindowMgr::OnHotKey(intptr_t lParam) {
  if (!g_session.m_isBattleMode || g_session.m_isBattleChat || !m_members[WID_SHORT_CUT]) return false;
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
  if (slot >= 0) m_members[WID_SHORT_CUT]->SendMsg(nullptr, UM_HOTKEY, slot, row, 0, 0);
  return false;
}
