// Checks of label and value columns: labels from a message file another service reads, and where the text
// drawn after a label begins in a window's surface.
#pragma once

#include "app/ClientInfo.h"
#include "app/MsgStr.h"
#include "support/TempDir.h"
#include "ui/UIWindow.h"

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

// The first column from x0 up to x1 where the band of rows y..y+h-1 holds a pixel that differs from its
// column's pixel on the blank row clearY (text drawn there); x1 when none does.
inline int FirstInk(const UIWindow& w, int x0, int x1, int y, int h, int clearY) {
  for (int x = x0; x < x1; ++x)
    for (int row = y; row < y + h; ++row)
      if (w.GetPixelRef(x, row) != w.GetPixelRef(x, clearY)) return x;
  return x1;
}
