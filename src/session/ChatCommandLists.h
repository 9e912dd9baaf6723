// The lists the command-list window shows: switch commands, action commands, window names and their hot keys.
#pragma once

#include <cstddef>

// One row of the command-list window's lists: a word or window name and its command id or shortcut letter
// code.
struct ChatListEntry {
  const char* text;
  int value;
};

// The command-list window's four lists: option commands, common commands, window names (by service) and
// their shortcut names.
const ChatListEntry* GetOptionCommandList(size_t& count);
const ChatListEntry* GetCommonCommandList(size_t& count);
const ChatListEntry* GetWindowNameList(size_t& count);
const char* const* GetShortcutNameList(size_t& count);
