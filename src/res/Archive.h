// Archive files (".kbf"): header, file table and entry extraction.
#pragma once

#include "platform/MappedFile.h"
#include "res/NameKey.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A random-access byte source.
class CDataFile {
 public:
  virtual ~CDataFile() = default;
  virtual uint64_t GetSize() const = 0;
  // length bytes at position, valid until the next read on this source; null
  // when the range is not inside the file or cannot be read.
  virtual const uint8_t* Read(uint64_t position, uint32_t length) = 0;
};

// The source archives are read from: a moving mapped window over the file,
// falling back to plain reads once a view cannot be made.
class CMappedFile final : public CDataFile {
 public:
  static constexpr uint64_t kDefaultWindow = 0x20000000;

  CMappedFile() { InitView(); }
  void InitView();
  // Opens a host file. False when it cannot be opened (nothing open).
  bool Open(const std::string& hostPath);
  uint64_t GetSize() const override { return m_file.GetSize(); }
  const uint8_t* Read(uint64_t position, uint32_t length) override;

  // 0 once mapping has been given up. Tests shrink it to exercise the window.
  uint64_t GetWindowSize() const { return m_windowSize; }
  void SetWindowSize(uint64_t size) { m_windowSize = size; }

 private:
  const uint8_t* ReadBuffered(uint64_t position, uint32_t length);

  plat::MappedFile m_file;
  uint64_t m_viewStart = 0;
  uint64_t m_viewLength = 0;
  uint64_t m_windowSize = kDefaultWindow;
  uint64_t m_granularity = 4096;
  const uint8_t* m_view = nullptr;
  std::vector<uint8_t> m_readBuffer;
};

// Bytes in memory as a source (tools, fuzzing).
class CMemoryDataFile final : public CDataFile {
 public:
  CMemoryDataFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint64_t GetSize() const override { return m_size; }
  const uint8_t* Read(uint64_t position, uint32_t length) override;

 private:
  const uint8_t* m_data;
  size_t m_size;
};

// Entry flag bits.
enum : uint8_t {
  kEntryCompressed = 1,
  kEntryMixed = 2,
  kEntryHeader = 4,
};

struct ArchiveEntry {
  uint32_t storedSize = 0;
  uint32_t compressedSize = 0;
  uint32_t realSize = 0;
  uint32_t offset = 0;
  uint8_t flags = 0;
  NameKey nameKey;
};

class CArchive {
 public:
  static constexpr uint32_t kHeaderSize = 46;

  CArchive() = default;
  virtual ~CArchive() = default;
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  // Reads the header and the file table of source (borrowed; it must outlive
  // the archive). label names the archive in diagnostics. False leaves an
  // empty archive; a malformed file is reported once on stderr.
  bool Open(CDataFile* source, const char* label = "archive");
  void Clear();
  bool Find(const NameKey& key, ArchiveEntry* out) const;
  // Writes the entry's real bytes into out (real size + 8 bytes long). False
  // when the stored bytes cannot be read or do not decode to the real size.
  bool Extract(const ArchiveEntry& entry, uint8_t* out);

  uint32_t GetVersion() const { return m_version; }
  size_t GetEntryCount() const { return m_entries.size(); }
  // Entries in key order.
  bool GetEntry(size_t index, ArchiveEntry* out) const;
  // Bytes the opened table keeps in memory.
  size_t GetTableMemory() const;

 private:
  struct Packed {
    uint32_t hash;
    uint32_t nameOffset;
    uint32_t storedSize;
    uint32_t compressedSize;
    uint32_t realSize;
    uint32_t offset;
    uint8_t nameLength;
    uint8_t flags;
  };

  bool LoadTable2(uint32_t count);
  // Parses whole version 0x2nn records from bytes; returns the bytes used,
  // or -1 when the records are malformed.
  long ParseRecords2(const uint8_t* bytes, size_t length, bool last, uint32_t count, uint32_t* parsed);
  bool LoadTable1(uint32_t count);
  // Checks an entry against the file; false with the reason when it is unsafe.
  bool CheckEntry(const ArchiveEntry& e, const char** why) const;
  void AddEntry(const char* name, size_t nameLength, uint32_t stored, uint32_t compressed, uint32_t real,
                uint8_t flags, uint32_t offset);
  void SortEntries();
  void Report(const char* what, const char* name = nullptr);
  void ToEntry(size_t index, ArchiveEntry* out, bool withName) const;
  int CompareAt(size_t index, const NameKey& key) const;

  uint32_t m_version = 0;
  uint64_t m_tablePosition = 0;
  uint64_t m_tableLength = 0;
  std::vector<Packed> m_entries;
  // Where each range of hashes (by their top bits) begins in m_entries.
  std::vector<uint32_t> m_buckets;
  uint32_t m_bucketShift = 31;
  std::string m_names;  // every entry's lower-case name, zero-terminated
  std::vector<uint8_t> m_scratch;
  CDataFile* m_source = nullptr;
  std::string m_label;
  uint32_t m_refused = 0;
  bool m_reported = false;
};
