// The one reader of the client's '#'-separated text tables.
#include "session/TextTable.h"

#include "app/ErrorMsg.h"
#include "platform/Log.h"
#include "res/File.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {
// Loads a table file into a buffer and cuts it in place: field ends become zero bytes, and rows
// are pointers into that buffer. LoadTextTable keeps each buffer it has cut, because the rows
// handed to the caller depend on it. LineOf maps a row pointer back to its line by searching those
// buffers, and TableReport uses that for its single warning.
bool IsComment(const char* p, const char* end) { return end - p >= 2 && p[0] == '/' && p[1] == '/'; }
}  // namespace

void CutTextTable(char* buffer, size_t size, TextTableRows& rows, int mode) {
  char* start = buffer;
  char* end = buffer + size;
  for (char* p = buffer; p < end; ++p) {
    if (*p == '\n') {
      // Text after the last '#' is dropped when a line feed alone ends the line.
      start = p + 1;
    } else if (*p == '\r') {
      *p = 0;
      // For the line a#b ended by a carriage return, mode 0 yields a, mode 1 yields a and b, and
      // mode 2 yields a, null and b.
      if (mode != 0 && p > start && !IsComment(start, p)) rows.push_back(start);
      start = p + 1;
    } else if (*p == '#') {
      // Leaves start on the slashes, so later '#' bytes are passed over too until the line ends.
      if (IsComment(start, end)) continue;
      *p = 0;
      rows.push_back(start);
      if (mode == 2) rows.push_back(nullptr);
      start = p + 1;
    }
  }
}

const char* (*g_textTableLocalizedPath)(const char* fileName) = nullptr;

bool TextTableBuffers::LoadTextTable(TextTableRows& rows, const char* fileName, int mode) {
  rows.clear();
  if (rows.capacity() < 4096) rows.reserve(4096);
  if (!fileName) return false;
  // Localised copy: the language folder's file is preferred where one exists.
  const char* path = g_textTableLocalizedPath ? g_textTableLocalizedPath(fileName) : fileName;
  if (!path) path = fileName;
  CFile file;
  if (!file.Open(path, 0)) {
    // A localised copy that cannot be read falls back to the plain table.
    if (path == fileName || !file.Open(fileName, 0)) return false;
    plat::LogWarning("%s: localised copy %s unreadable; the plain table is used", fileName, path);
    path = fileName;
  }
  size_t size = file.GetLength();
  auto buffer = std::make_unique<char[]>(size + 1);
  std::memcpy(buffer.get(), file.GetBuffer(), size);
  buffer[size] = 0;
  file.Close();
  if (const void* zero = std::memchr(buffer.get(), 0, size)) {
    size_t at = static_cast<size_t>(static_cast<const char*>(zero) - buffer.get());
    int line = 1 + static_cast<int>(std::count(buffer.get(), buffer.get() + at, '\n'));
    plat::LogWarning("%s line %d: zero byte, not a text table; fields end there", path, line);
  }
  CutTextTable(buffer.get(), size, rows, mode);
  DebugTrace("%s size = %d capacity = %d", fileName, static_cast<int>(rows.size()),
             static_cast<int>(rows.capacity()));
  // Moving the unique_ptr does not move the characters, so the rows cut above stay valid, even
  // when m_buffers reallocates.
  m_buffers.push_back({std::move(buffer), size});
  return true;
}

int TextTableBuffers::LineOf(const char* row) const {
  if (!row) return 0;
  // The row may belong to another buffer, and std::less gives a total order where a plain <
  // between unrelated arrays does not.
  std::less<const char*> before;
  for (const Buffer& b : m_buffers) {
    const char* start = b.bytes.get();
    if (before(row, start) || before(start + b.size, row)) continue;
    // Cut fields lost their '\r' and '#' bytes but every '\n' stays.
    return 1 + static_cast<int>(std::count(start, row, '\n'));
  }
  return 0;
}

void TableReport::Row(const char* row, const char* what) {
  if (m_reported) return;
  m_reported = true;
  int line = m_buffers.LineOf(row);
  if (line > 0) {
    plat::LogWarning("%s line %d: %s", m_fileName, line, what);
  } else {
    plat::LogWarning("%s: %s", m_fileName, what);
  }
}
