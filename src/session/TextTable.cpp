// The one reader of the client's '#'-separated text tables.
#include "session/TextTable.h"

#include <cstring>

#include "app/ErrorMsg.h"
#include "res/File.h"

namespace {
bool IsComment(const char* p, const char* end) { return end - p >= 2 && p[0] == '/' && p[1] == '/'; }
}  // namespace

void CutTextTable(char* buffer, size_t size, TextTableRows& rows, int mode) {
  char* start = buffer;
  char* end = buffer + size;
  for (char* p = buffer; p < end; ++p) {
    if (*p == '\n') {
      start = p + 1;
    } else if (*p == '\r') {
      *p = 0;
      if (mode != 0 && p > start && !IsComment(start, p)) rows.push_back(start);
      start = p + 1;
    } else if (*p == '#') {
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
  if (!file.Open(path, 0)) return false;
  size_t size = file.GetLength();
  auto buffer = std::make_unique<char[]>(size + 1);
  std::memcpy(buffer.get(), file.GetBuffer(), size);
  buffer[size] = 0;
  file.Close();
  CutTextTable(buffer.get(), size, rows, mode);
  DebugTrace("%s size = %d capacity = %d", fileName, static_cast<int>(rows.size()), static_cast<int>(rows.capacity()));
  m_buffers.push_back(std::move(buffer));
  return true;
}
