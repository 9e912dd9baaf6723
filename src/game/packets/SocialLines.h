// Chat-window lines of the party, guild, friend and ranking notices: a line with its colour and kind, the
// battle list's copy, and messages filled with their arguments.
#pragma once

#include "app/MsgStr.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/GameWndServices.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace social {

inline void ShowChat() { g_windowMgr.SendMsg(UIWM_CHAT_SHOW, 0, 0, 0, 0); }

inline void Line(const std::string& text, uint32_t color, int kind = 0) {
  AddChatLine(text.c_str(), color, kind);
}

// A message text filled with its arguments; the message is the format, the arguments never are.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char line[512];
  std::snprintf(line, sizeof line, format, args...);
  return line;
}

template <typename... Args>
std::string Msg(int msgId, Args... args) {
  return Format(MsgStr(msgId), args...);
}

}  // namespace social
