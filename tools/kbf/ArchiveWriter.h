// Writes archive files (".kbf") in every table layout and entry scramble the reader reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kbf {

enum class Scramble { None, Mixed, Header };

class ArchiveWriter {
 public:
  // Versions 0x200 to 0x2FF write the compressed table; 0x100 to 0x103 the
  // old table, whose entries are always scrambled (header pattern for
  // ".gnd", ".gat", ".act" and ".str", mixed for the rest).
  explicit ArchiveWriter(uint32_t version = 0x200);

  // zlib level of entry data (default 6).
  void SetLevel(int level) { m_level = level; }

  // Adds a file under its program name (such as "data\sprite\a.spr").
  // compress stores a zlib stream; scramble applies to version 0x2nn tables.
  void Add(std::string_view name, const uint8_t* data, size_t size, bool compress = true,
           Scramble scramble = Scramble::None);
  void Add(std::string_view name, std::string_view data, bool compress = true,
           Scramble scramble = Scramble::None) {
    Add(name, reinterpret_cast<const uint8_t*>(data.data()), data.size(), compress, scramble);
  }
  // An entry whose stored bytes and table fields are taken as given (for
  // damaged fixtures); the flags are written as passed, offsetShift is added
  // to the offset the table records.
  void AddRaw(std::string_view name, const std::vector<uint8_t>& stored, uint32_t compressedSize,
              uint32_t realSize, uint8_t flags, uint32_t offsetShift = 0);

  // Bytes written after the counted records of the table (inside the
  // packed table of version 0x2nn), as other writers may leave.
  void SetTablePadding(std::vector<uint8_t> padding) { m_tablePadding = std::move(padding); }

  size_t GetEntryCount() const { return m_entries.size(); }
  // The whole archive.
  std::vector<uint8_t> Build() const;
  bool WriteFile(const std::string& hostPath) const;

 private:
  struct Entry {
    std::string name;
    uint32_t compressedSize;
    uint32_t storedSize;
    uint32_t realSize;
    uint32_t offset;
    uint8_t flags;
  };
  std::vector<uint8_t> BuildHeader() const;
  std::vector<uint8_t> BuildTable() const;

  uint32_t m_version;
  int m_level = 6;
  std::vector<Entry> m_entries;
  std::vector<uint8_t> m_data;
  std::vector<uint8_t> m_tablePadding;
};

}  // namespace kbf
