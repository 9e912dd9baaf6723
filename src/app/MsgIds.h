// Message ids by name: the messages a window sends to the current mode (MM_) and between windows (UM_).
#pragma once

// Mode messages (CMode::SendMsg).
enum ModeMsg : int {
  MM_DISCONNECTED = 1,
  MM_QUIT = 2,
  MM_SEND_CHAT = 6,
  MM_SEND_WHISPER = 11,
  MM_CANCEL_DRAG = 19,
  MM_SEND_EMOTION = 33,
  MM_TOGGLE_OVERHEAD_WND = 46,
  MM_RUN_CHAT_COMMAND = 47,
  MM_PARTY_CHAT = 72,
  MM_SCREENSHOT = 75,
  MM_SKILL_LEVEL_UP = 106,
  MM_SKILL_LEVEL_DOWN = 107,
  MM_GET_SKILL_SELECT_MODE = 108,
  MM_GET_SKILL_SELECT_LEVEL = 110,
  MM_GUILD_CHAT = 142,
  // Asked for by the companions' AI scripts.
  MM_SET_TARGET = 28,
  MM_REQ_USE_SKILL = 76,
  MM_REQ_USE_SKILL_POS = 77,
};

// Window messages shared by every window (UIWindow::SendMsg); a window's
// private messages are its own.
enum WindowMsg : int {
  UM_ENTER = 0,
  UM_DEFAULTCMD2 = 1,
  UM_PAGEUP = 3,
  UM_PAGEDOWN = 4,
  UM_COMMAND = 6,
  UM_SCROLL = 7,
  UM_HSCROLL = 8,
  UM_SCROLL_PAGEUP = 9,
  UM_SCROLL_PAGEDOWN = 10,
  UM_HSCROLL_PAGELEFT = 11,
  UM_HSCROLL_PAGERIGHT = 12,
  UM_SETSTATE = 13,
  UM_RESIZE = 14,
  UM_KEY_UP = 18,
  UM_KEY_DOWN = 19,
  UM_KEY_LEFT = 20,
  UM_KEY_RIGHT = 21,
  UM_TAB_SELECTED = 22,
  UM_REFRESHITEM = 23,
  UM_SETNAID = 28,
  UM_SETTEXT = 29,
  UM_MENU_LAYOUT = 30,
  UM_MENU_ADDITEM = 31,
  UM_KEY_DELETE = 33,
  UM_SETWNDINFO = 34,
  UM_CHAT_ADDLINE = 37,
  UM_COMBOBOX_SELECTED = 39,
  UM_HOTKEY = 41,
  UM_MENU_SELECTED = 48,
  UM_MSGBOX_SETTEXT = 57,
  UM_REFRESH = 60,
  UM_MENU_ADDSEPARATOR = 72,
  UM_MENU_SETOWNER = 83,
};
