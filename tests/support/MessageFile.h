// Message texts from a message file in a test's scratch folder, read as a service other than the Korean one.
#pragma once

#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "support/TempDir.h"

#include <map>
#include <string>

// Message texts read from the folder's "data/msgStringTable.txt" as a service other than the Korean one reads
// them: the rows given, "m<id>" for the others. The service and its texts come back when it goes.
class ScopedMessageFile {
 public:
  ScopedMessageFile(const TempDir& dir, const std::map<int, std::string>& rows) : m_service(g_serviceType) {
    std::string table;
    for (int id = 0; id < kMsgStrCount; ++id) {
      auto it = rows.find(id);
      table += (it == rows.end() ? "m" + std::to_string(id) : it->second) + "#\n";
    }
    dir.Write("data/msgStringTable.txt", table);
    g_serviceType = 1;
    InitMsgStringTable();
  }
  ~ScopedMessageFile() {
    g_serviceType = m_service;
    InitMsgStringTable();
  }
  ScopedMessageFile(const ScopedMessageFile&) = delete;
  ScopedMessageFile& operator=(const ScopedMessageFile&) = delete;

 private:
  int m_service;
};
