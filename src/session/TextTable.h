// The one reader of the client's '#'-separated text tables.
#pragma once

#include <memory>
#include <vector>

// Row pointers into buffers that a TextTableBuffers owns; owns nothing.
using TextTableRows = std::vector<const char*>;

// The file buffers of a group of tables. Rows stay valid until Clear.
class TextTableBuffers {
 public:
  // Reads the file (relative to the data folder) and cuts it in place into
  // rows. Mode 0: '#'-terminated fields; mode 1: also a line's text after
  // its last '#' when a carriage return ends it; mode 2: as mode 1 with a
  // null row after every '#'-terminated field. Fields beginning with "//"
  // hide the rest of their line. False, with no rows, when the file cannot
  // be opened.
  bool LoadTextTable(TextTableRows& rows, const char* fileName, int mode);
  void Clear() { m_buffers.clear(); }
  size_t Count() const { return m_buffers.size(); }
  // The 1-based line of a row inside its file buffer; 0 when the row is not
  // in one of the buffers.
  int LineOf(const char* row) const;

 private:
  struct Buffer {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
  };
  std::vector<Buffer> m_buffers;
};

// Reports the first problem of one table file on stderr, naming the file
// and line; later problems of the same file stay silent.
class TableReport {
 public:
  TableReport(const TextTableBuffers& buffers, const char* fileName)
      : m_buffers(buffers), m_fileName(fileName) {}
  void Row(const char* row, const char* what);
  bool Reported() const { return m_reported; }

 private:
  const TextTableBuffers& m_buffers;
  const char* m_fileName;
  bool m_reported = false;
};

// The language object's localised path of a table name (the language
// folder's copy when that file exists, else the name). Null until the
// language object exists; LoadTextTable then reads the plain name.
extern const char* (*g_textTableLocalizedPath)(const char* fileName);

// Cuts a buffer of size bytes (followed by one zero byte) into rows.
void CutTextTable(char* buffer, size_t size, TextTableRows& rows, int mode);
