// The automatic chat log: one text file in the program folder's "Chat" folder that every chat line is added
// to.
#include "game/ChatLog.h"

#include "platform/HostPath.h"

#include <cstdio>

CChatLog& GetChatLog() {
  static CChatLog log;
  return log;
}

bool CChatLog::Start(const std::string& clientFolder) {
  // Without a folder or a free name the log keeps the file it had.
  const std::string folder = clientFolder.empty() ? std::string("Chat") : clientFolder + "\\Chat";
  if (!plat::MakeHostFolders(folder)) return false;
  std::string name = folder + "\\Chat.txt";
  for (int n = 1; plat::HostFileExists(name); ++n) {
    if (n > kMaxNumber) return false;
    char file[32];
    std::snprintf(file, sizeof file, "\\Chat%03d.txt", n);
    name = folder + file;
  }
  m_path = name;
  return true;
}

bool CChatLog::Write(std::string_view line) {
  if (m_path.empty()) return false;
  // Appending leaves the same file as reading it whole and writing it anew
  // with the line added, without the copy.
  FILE* file = std::fopen(plat::HostPath(m_path).c_str(), "ab");
  if (!file) return false;
  const size_t length = line.find('\0') == std::string_view::npos ? line.size() : line.find('\0');
  bool ok = std::fwrite(line.data(), 1, length, file) == length && std::fwrite("\r\n", 1, 2, file) == 2;
  ok = std::fclose(file) == 0 && ok;
  return ok;
}
