// The argument texts of a typed chat command, as the chat-line parser fills them and the commands read them.
#pragma once

#include <string>

// The three argument texts a command receives (empty = missing).
struct ChatArgs {
  std::string arg[3];
};
