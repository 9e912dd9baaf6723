// Messages between the login mode and its windows: mode messages the windows send, window messages the mode
// sends.
#pragma once

#include "app/MsgIds.h"  // MM_DISCONNECTED

// Messages of the login mode; the login windows send them through the current mode.
enum : int {
  MM_LOGIN_COMMAND = 0,
  MM_GET_CHAR_BY_SLOT = 8,
  MM_LOGIN_SHOW_LOGIN = 30,
  MM_GET_LAST_CHAR = 275,
  MM_LOGIN_REQ_LOGIN = 10000,
  MM_LOGIN_OPEN_MAKE_CHAR = 10001,
  MM_LOGIN_REQ_SELECT_CHAR = 10002,
  MM_LOGIN_SELECT_SERVER = 10003,
  MM_LOGIN_OPEN_CHAR_SELECT = 10004,
  MM_LOGIN_REQ_MAKE_CHAR = 10005,
  MM_LOGIN_BACK = 10006,
  MM_LOGIN_SET_PASSWORD = 10007,
  MM_LOGIN_SET_ACCOUNT = 10008,
  MM_LOGIN_SELECT_CHAR = 10009,
  MM_LOGIN_REQ_DELETE_CHAR = 10010,
  MM_LOGIN_CANCEL_CHAR_SELECT = 10011,
  MM_LOGIN_SET_DELETE_TEXT = 10012,
  MM_LOGIN_GET_DELETE_TEXT = 10013,
  MM_LOGIN_GET_NEW_CHAR_NAME = 10014,
  MM_LOGIN_SET_NEW_CHAR_NAME = 10015,
  MM_LOGIN_GET_MAKE_PARAMS = 10016,
  MM_LOGIN_SET_MAKE_PARAMS = 10017,
  MM_LOGIN_CANCEL = 10018,
  MM_LOGIN_SELECT_SERVICE = 10019,
  MM_LOGIN_GET_BILLING_TEXT = 10020,
  MM_LOGIN_CANCEL_WAIT = 10021,
  MM_LOGIN_SELECT_SUB_SERVICE = 10022,
};

// Window messages of the login windows.
enum : int {
  UM_LIST_SETCURSEL = 40,
  UM_MSGBOX_SETFORMAT = 67,
  UM_SELECTLIST_SETUP = 80,
  UM_MOVE_CANCEL_BUTTON = 88,
  UM_MOVE_EXIT_BUTTON = 89,
};

// Window messages of the dialogue window, which also shows the terms.
enum : int {
  UM_SAY_SHOW_NEXT = 25,
  UM_SAY_ADD_TEXT = 26,
  UM_SAY_DROP_BUTTON = 32,
  UM_SAY_SHOW_CLOSE = 63,
  UM_SET_MODEMSG = 80,  // the mode message a window's answer sends
  UM_SAY_ADD_BUTTON = 85,
  UM_SAY_REMOVE_BUTTON = 86,
};
