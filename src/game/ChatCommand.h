// Typed chat lines: the command word table and the parser that classifies a line as chat or a command.
#pragma once

#include "app/ChatArgs.h"
#include "session/ChatCommandLists.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Command ids of the parser that the game mode treats specially; the rest
// are the numbers of the word table.
enum ChatCommandId : int {
  CHAT_CMD_CHAT = 0,
  CHAT_CMD_BROADCAST = 1,
  CHAT_CMD_UNKNOWN = 3,
};

// An argument as a number: leading blanks skipped, digits read as far as
// they go, 0 when none.
int ChatArgToInt(const std::string& text);

// Fills the session's word table (sorted, stable for the two words listed
// twice) from the built-in words and the message table's emotion words.
void InitChatCommandTable();

// Classifies a typed line: kind receives the command id (0 plain chat, 3
// empty or unlisted), args the command's arguments. The result is the byte
// offset where the chat text starts, or -1 when the line carries none.
// A few words act at once (the simple-effect switch, the status points, the
// greeting's text); the status points go to the given game mode, by default
// the running one.
class CGameMode;
int ParseChatLine(const char* line, int& kind, ChatArgs& args, CGameMode* mode = nullptr);
