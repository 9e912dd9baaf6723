// The automatic chat log: one text file in the program folder's "Chat" folder that every chat line is added
// to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CChatLog {
 public:
  // Highest number tried for "ChatNNN.txt" before giving up.
  static constexpr int kMaxNumber = 9999;

  // Picks the file: "<folder>/Chat/Chat.txt", or when that exists the first
  // "<folder>/Chat/ChatNNN.txt" from 001 up that does not; makes the Chat
  // folder. The name is built from the folder and a number only. False, with
  // the file kept as it was, when no file can be chosen.
  bool Start(const std::string& clientFolder);
  // Adds the line and a CR LF; the file is opened and closed for each line.
  bool Write(std::string_view line);
  // Forgets the file (the next Start picks a new one). The log lives for the run: map changes keep it.
  void Close() { m_path.clear(); }

  const std::string& GetPath() const { return m_path; }
  bool IsStarted() const { return !m_path.empty(); }

 private:
  std::string m_path;
};

// The one chat log of the run.
CChatLog& GetChatLog();
