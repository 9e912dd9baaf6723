// Chat-window lines of the party, guild, friend and ranking notices: a line with its colour and kind, the
// battle list's copy, and messages filled with their arguments.
#pragma once

#include "app/MsgFormat.h"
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

// A line of our own format (a literal) filled with its arguments.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char line[512];
  std::snprintf(line, sizeof line, format, args...);
  return line;
}

// A message text filled with its arguments: the text may come from a data file, so it never decides what
// is read.
template <typename... Args>
std::string Msg(int msgId, const Args&... args) {
  return FormatMsg(MsgStr(msgId), {MsgArg(args)...});
}

}  // namespace social
