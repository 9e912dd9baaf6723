// Archive files (".kbf"): header, file table and entry extraction.
#include "res/Archive.h"

#include "platform/AsciiCase.h"
#include "platform/Inflate.h"
#include "platform/LittleEndian.h"
#include "platform/Log.h"
#include "res/ArchiveCipher.h"
#include "res/ArchiveScheme.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Opens an archive over a data source, turns its file table into a sorted index in memory and
// extracts single entries through it. Open picks LoadTable1 or LoadTable2 by the version; both
// pass their records to AddEntry, which drops those CheckEntry refuses, and end in SortEntries,
// whose order and buckets Find relies on. Extract goes back to the same source for the stored
// bytes, undoes their scrambling, then inflates or copies them. The archive keeps only a pointer
// to the source, so the source has to outlive its use.
constexpr char kMagic[16] = "Zizidi za Vized";  // with its zero byte: 16 bytes
// Three 4-byte sizes, one flag byte and a 4-byte offset: 12 + 1 + 4 = 17.
constexpr uint32_t kRecordTail = 17;            // sizes, flags and offset
// zlib cannot inflate more than about 1032 bytes from one byte; a larger
// claim is a corrupt size, refused before anything is allocated for it.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint32_t kMaxRealSize = 0xFFFFFFFFu - 8;

uint32_t U32(const uint8_t* p) { return plat::ReadLe32(p); }

// Only the name is lowered, so ext has to be given in lower case.
bool EndsWithNoCase(const char* name, size_t length, const char* ext) {
  size_t n = std::strlen(ext);
  if (length < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (plat::AsciiLower(name[length - n + i]) != ext[i]) return false;
  }
  return true;
}

// Entries whose names end in these get the header pattern in old tables.
bool TakesHeaderScramble(const char* name, size_t length) {
  return EndsWithNoCase(name, length, ".gnd") || EndsWithNoCase(name, length, ".gat") ||
         EndsWithNoCase(name, length, ".act") || EndsWithNoCase(name, length, ".str");
}

}  // namespace

// ---- CMappedFile ----

void CMappedFile::InitView() {
  m_file.UnmapView();
  m_view = nullptr;
  m_viewStart = 0;
  m_viewLength = 0;
  // Read shrinks the window when mapping fails, down to 0; a newly opened file starts again from
  // the full size.
  m_windowSize = kDefaultWindow;
  m_granularity = plat::MappedFile::Granularity();
  m_readBuffer.clear();
}

bool CMappedFile::Open(const std::string& hostPath) {
  m_file.Close();
  InitView();
  return m_file.Open(hostPath);
}

// The returned bytes last only until the next Read or Open, which may unmap the view or overwrite
// the buffer. Null means closed, out of range or failed.
const uint8_t* CMappedFile::Read(uint64_t position, uint32_t length) {
  if (!m_file.IsOpen()) return nullptr;
  uint64_t size = GetSize();
  // Testing position first keeps the subtraction from wrapping: with size 100 and position 90, a
  // length of 20 is compared with 10 and refused.
  if (position > size || length > size - position) return nullptr;
  if (length == 0) {
    // An empty read succeeds, so it needs a pointer that is not null.
    static const uint8_t kEmpty = 0;
    return &kEmpty;
  }
  if (m_windowSize != 0) {
    if (m_view && position >= m_viewStart && position - m_viewStart + length <= m_viewLength)
      return m_view + (position - m_viewStart);
    m_file.UnmapView();
    m_view = nullptr;
    m_viewLength = 0;
    // A view has to start on a multiple of the granularity. With 65536, position 70000 gives start
    // 65536, and the data lies 4464 bytes into the view.
    uint64_t start = position - position % m_granularity;
    while (m_windowSize >= 2 && m_windowSize >= length) {
      // A view of this window cannot reach that far past its aligned start.
      if (position - start + length > m_windowSize) return ReadBuffered(position, length);
      // The last window of a file is cut at the file's end.
      uint64_t mapLength = std::min(m_windowSize, size - start);
      if (const uint8_t* view = m_file.MapView(start, static_cast<size_t>(mapLength))) {
        m_view = view;
        m_viewStart = start;
        m_viewLength = mapLength;
        return view + (position - start);
      }
      // A smaller view may still find room in the address space where this one did not.
      m_windowSize /= 2;
    }
    m_windowSize = 0;  // mapping is given up for the rest of the run
  }
  return ReadBuffered(position, length);
}

// The buffer grows but never shrinks, so later reads reuse it and replace what the earlier one
// returned.
const uint8_t* CMappedFile::ReadBuffered(uint64_t position, uint32_t length) {
  if (m_readBuffer.size() < length) m_readBuffer.resize(length);
  if (!m_file.ReadAt(position, length, m_readBuffer.data())) return nullptr;
  return m_readBuffer.data();
}

// Points straight into the memory block without copying, so the result lasts as long as the block
// does.
const uint8_t* CMemoryDataFile::Read(uint64_t position, uint32_t length) {
  if (position > m_size || length > m_size - position) return nullptr;
  static const uint8_t kEmpty = 0;
  return length == 0 ? &kEmpty : m_data + position;
}

// ---- CArchive ----

void CArchive::Clear() {
  m_version = 0;
  m_tablePosition = 0;
  m_tableLength = 0;
  m_entries = {};
  m_buckets = {};
  m_names = {};
  m_scratch = {};
  m_source = nullptr;
}

// Counts each refusal but logs only the first after an Open, so a badly damaged archive does not
// flood the log. Failures in Extract go through the same counter.
void CArchive::Report(const char* what, const char* name) {
  ++m_refused;
  if (m_reported) return;
  m_reported = true;
  if (name)
    plat::LogWarning("%s: %s: %s", m_label.c_str(), name, what);
  else
    plat::LogWarning("%s: %s", m_label.c_str(), what);
}

bool CArchive::Open(CDataFile* source, const char* label) {
  Clear();
  m_label = label ? label : "archive";
  m_refused = 0;
  m_reported = false;
  if (!source) return false;
  m_source = source;
  const uint8_t* header = source->Read(0, kHeaderSize);
  if (!header || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    m_source = nullptr;
    return false;  // not an archive: silently empty
  }
  // The fields are taken out now because the loaders read again, which may invalidate the bytes
  // header points to.
  uint32_t tableOffset = U32(header + 30);
  uint32_t countBase = U32(header + 34);
  uint32_t countField = U32(header + 38);
  uint32_t version = U32(header + 42);
  // A base of 3 and a field of 110 give 100 entries. A field too small for the subtraction wraps
  // to a huge count, which the loaders' bounds on count refuse.
  uint32_t count = countField - countBase - 7;
  m_version = version;
  // Offsets in the file are counted from the end of the header; the sum is made in 64 bits so it
  // cannot wrap.
  m_tablePosition = static_cast<uint64_t>(tableOffset) + kHeaderSize;
  bool ok = false;
  if ((version & 0xFF00) == 0x100)
    ok = LoadTable1(count);
  else if ((version & 0xFF00) == 0x200)
    ok = LoadTable2(count);
  else
    Report("unknown archive version");
  if (!ok) {
    // A load may fail after adding some entries; clearing keeps a partial table from being
    // searched.
    Clear();
    return false;
  }
  // A single refusal has already been logged with its reason, so the total is added only from the
  // second on.
  if (m_refused > 1) plat::LogWarning("%s: %u entries refused in all", m_label.c_str(), m_refused);
  return true;
}

// The table is two 4-byte sizes, packed and inflated, followed by one zlib stream of records. Each
// record is a zero-terminated name and its fixed tail.
bool CArchive::LoadTable2(uint32_t count) {
  uint64_t fileSize = m_source->GetSize();
  const uint8_t* sizes = m_source->Read(m_tablePosition, 8);
  if (!sizes) {
    Report("file table outside the file");
    return false;
  }
  uint32_t packedSize = U32(sizes);
  uint32_t tableSize = U32(sizes + 4);
  m_tableLength = static_cast<uint64_t>(packedSize) + 8;
  if (m_tablePosition + m_tableLength > fileSize) {
    Report("file table outside the file");
    return false;
  }
  if (tableSize > static_cast<uint64_t>(packedSize) * kMaxInflateRatio + 64 || tableSize > kMaxRealSize) {
    Report("file table size impossible for its stream");
    return false;
  }
  // The smallest record is an empty name's zero byte and the tail, 18 bytes, so a table of 1800
  // bytes holds at most 100. This bounds the reservation below and keeps its subtraction from
  // going negative.
  if (count > tableSize / (kRecordTail + 1)) {
    Report("entry count does not match the file table");
    return false;
  }
  const uint8_t* packed = m_source->Read(m_tablePosition + 8, packedSize);
  if (!packed) {
    Report("file table cannot be read");
    return false;
  }
  // The table is inflated a piece at a time and parsed as it comes, so
  // opening never holds the whole inflated table beside the entries.
  m_entries.reserve(count);
  m_names.reserve(tableSize - size_t{kRecordTail} * count);
  plat::InflateStream stream(packed, packedSize);
  std::vector<uint8_t> buffer(64 * 1024);
  size_t have = 0;
  uint64_t produced = 0;
  uint32_t parsed = 0;
  bool ok = true;
  for (;;) {
    size_t made = 0;
    // The first have bytes are a record left unfinished by the last piece; new output is appended
    // to them.
    const plat::InflateStream::Result rc = stream.Next(buffer.data() + have, buffer.size() - have, &made);
    produced += made;
    have += made;
    const bool end = rc == plat::InflateStream::Result::kEnd;
    if (rc == plat::InflateStream::Result::kError || produced > tableSize) {
      Report("file table does not inflate");
      ok = false;
      break;
    }
    long used = ParseRecords2(buffer.data(), have, end, count, &parsed);
    if (used < 0) {
      ok = false;
      break;
    }
    // Moves the unfinished record to the front; the ranges can overlap, hence memmove.
    std::memmove(buffer.data(), buffer.data() + used, have - static_cast<size_t>(used));
    have -= static_cast<size_t>(used);
    if (end) break;
    // A full buffer without one complete record leaves the inflater no room to go on.
    if (have == buffer.size()) {
      Report("file table record too long");
      ok = false;
      break;
    }
  }
  if (!ok) return false;
  // Counts records read, not entries kept, so refused entries do not fail the whole table.
  if (parsed != count) {
    Report("entry count does not match the file table");
    return false;
  }
  SortEntries();
  return true;
}

// Returns how many bytes were used up, or -1 when the last piece ends inside a record. In earlier
// pieces an incomplete record is left for the caller to carry over.
long CArchive::ParseRecords2(const uint8_t* bytes, size_t length, bool last, uint32_t count,
                             uint32_t* parsed) {
  size_t p = 0;
  while (p < length) {
    if (*parsed == count) return static_cast<long>(length);  // padding after the counted records
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(bytes + p, 0, length - p));
    // For a 3-byte name at offset 0 the record ends at 3 + 1 + 17 = 21. Without a zero byte,
    // length + 1 makes it count as incomplete.
    size_t recordEnd = zero ? static_cast<size_t>(zero - bytes) + 1 + kRecordTail : length + 1;
    if (recordEnd > length) {
      if (!last) break;  // the rest comes with the next piece
      Report("entry count does not match the file table");
      return -1;
    }
    const char* name = reinterpret_cast<const char*>(bytes + p);
    size_t nameLength = static_cast<size_t>(zero - bytes) - p;
    const uint8_t* r = zero + 1;
    // The record holds the compressed size before the stored size; AddEntry takes them the other
    // way round.
    AddEntry(name, nameLength, U32(r + 4), U32(r), U32(r + 8), r[12], U32(r + 13));
    ++*parsed;
    p = recordEnd;
  }
  return static_cast<long>(p);
}

// This table is not compressed and runs to the end of the file; its names are scrambled one by
// one.
bool CArchive::LoadTable1(uint32_t count) {
  uint64_t fileSize = m_source->GetSize();
  if (m_version > 0x103) {
    Report("unknown archive version");
    return false;
  }
  if (m_tablePosition > fileSize || fileSize - m_tablePosition > 0xFFFFFFFFu) {
    Report("file table outside the file");
    return false;
  }
  m_tableLength = fileSize - m_tablePosition;
  uint32_t length = static_cast<uint32_t>(m_tableLength);
  // The smallest record: its length field, one name byte and the tail.
  if (count > length / (4 + 1 + kRecordTail)) {
    Report("entry count does not match the file table");
    return false;
  }
  // The pointer stays in use through the whole loop, so nothing called from there may read the
  // source; CheckEntry asks only for its size.
  const uint8_t* table = m_source->Read(m_tablePosition, length);
  if (!table) {
    Report("file table cannot be read");
    return false;
  }
  m_entries.reserve(count);
  kbf::NameNumbers numbers(m_version);
  std::vector<uint8_t> name;
  size_t p = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (length - p < 4) {
      Report("entry count does not match the file table");
      return false;
    }
    uint32_t fieldLength = U32(table + p);
    // The first test keeps the second's subtraction from wrapping. With 36 bytes left, a field of
    // 20 leaves 16, too few for the tail.
    if (fieldLength > length - p - 4 || length - p - 4 - fieldLength < kRecordTail) {
      Report("entry count does not match the file table");
      return false;
    }
    const uint8_t* field = table + p + 4;
    const uint8_t* r = field + fieldLength;
    p += 4 + static_cast<size_t>(fieldLength) + kRecordTail;
    // A key is drawn for each record before any check can skip it, so the names after a refused
    // one keep their place in the sequence.
    uint64_t roundKey = m_version == 0x100 ? 0 : numbers.NextRoundKey();
    if (m_version == 0x100) {
      name.assign(field, field + fieldLength);
      kbf::SwapNibbles(name.data(), name.size());
    } else {
      // Two bytes before and four after surround the 8-byte blocks: a field of 22 holds 16 bytes
      // of name.
      if (fieldLength < 6 || (fieldLength - 6) % 8 != 0) {
        Report("scrambled name is not a whole number of blocks");
        continue;
      }
      name.assign(field + 2, field + fieldLength - 4);
      kbf::TransformAll(name.data(), name.size(), roundKey);
      kbf::SwapNibbles(name.data(), name.size());
    }
    const void* zero = name.empty() ? nullptr : std::memchr(name.data(), 0, name.size());
    if (!zero) {
      Report("entry name is not terminated");
      continue;
    }
    size_t nameLength = static_cast<size_t>(static_cast<const uint8_t*>(zero) - name.data());
    const char* text = reinterpret_cast<const char*>(name.data());
    uint32_t real = U32(r + 8);
    // The field holds the compressed size with the real size and a constant added. Damaged values
    // may wrap here; CheckEntry judges the result.
    uint32_t compressed = U32(r) - real - kbf::kCompressedOffset;
    uint32_t stored = U32(r + 4) - kbf::kStoredOffset;
    uint8_t flags = r[12];
    flags |= TakesHeaderScramble(text, nameLength) ? kEntryHeader : kEntryMixed;
    AddEntry(text, nameLength, stored, compressed, real, flags, U32(r + 13));
  }
  // Bytes after the counted records are padding other writers leave.
  SortEntries();
  return true;
}

// Runs when the table is loaded and again in Extract, whose entry comes from the caller. It sets
// why only when it returns false.
bool CArchive::CheckEntry(const ArchiveEntry& e, const char** why) const {
  uint64_t fileSize = m_source ? m_source->GetSize() : 0;
  if (static_cast<uint64_t>(e.offset) + kHeaderSize + e.storedSize > fileSize) {
    *why = "entry data outside the file";
    return false;
  }
  bool scrambled = (e.flags & (kEntryMixed | kEntryHeader)) != 0;
  if (scrambled && e.storedSize % 8 != 0) {
    *why = "scrambled entry is not a whole number of blocks";
    return false;
  }
  if (e.realSize > kMaxRealSize) {
    *why = "entry size overflows";
    return false;
  }
  if (e.flags & kEntryCompressed) {
    // Extract inflates a scrambled entry from all its stored bytes, padding included, so the same
    // length is the basis here. Ten bytes allow a real size of up to 10 * 1032 + 64 = 10384.
    uint32_t source = scrambled ? e.storedSize : e.compressedSize;
    if (!scrambled && e.compressedSize > e.storedSize) {
      *why = "compressed size exceeds the stored bytes";
      return false;
    }
    if (e.realSize > static_cast<uint64_t>(source) * kMaxInflateRatio + 64) {
      *why = "real size impossible for its stream";
      return false;
    }
  } else if (e.realSize > e.storedSize) {
    *why = "real size exceeds the stored bytes";
    return false;
  }
  return true;
}

void CArchive::AddEntry(const char* name, size_t nameLength, uint32_t stored, uint32_t compressed,
                        uint32_t real, uint8_t flags, uint32_t offset) {
  // Longer names are cut, not refused. The cast to one byte below needs kNameSize to be at most
  // 256.
  if (nameLength > NameKey::kNameSize - 1) nameLength = NameKey::kNameSize - 1;
  ArchiveEntry e;
  e.storedSize = stored;
  e.compressedSize = compressed;
  e.realSize = real;
  e.offset = offset;
  e.flags = flags;
  e.nameKey.Set(std::string_view(name, nameLength));
  const char* why = nullptr;
  if (!CheckEntry(e, &why)) {
    Report(why, e.nameKey.name);
    return;
  }
  Packed packed;
  packed.hash = e.nameKey.hash;
  packed.nameOffset = static_cast<uint32_t>(m_names.size());
  packed.nameLength = static_cast<uint8_t>(nameLength);
  packed.storedSize = stored;
  packed.compressedSize = compressed;
  packed.realSize = real;
  packed.offset = offset;
  packed.flags = flags;
  // The text comes from the key, so it has the same form as the keys Find compares it with. The
  // zero byte after it lets strcmp work inside the shared string.
  m_names.append(e.nameKey.name, nameLength);
  m_names.push_back('\0');
  m_entries.push_back(packed);
}

void CArchive::SortEntries() {
  // Equal keys keep the table's order (their names were appended in it),
  // without the extra buffer a stable sort would take.
  const std::string& names = m_names;
  // Find stops early by this order: hash first, then name, then place in the table.
  std::sort(m_entries.begin(), m_entries.end(), [&names](const Packed& a, const Packed& b) {
    if (a.hash != b.hash) return a.hash < b.hash;
    int c = std::strcmp(names.c_str() + a.nameOffset, names.c_str() + b.nameOffset);
    return c != 0 ? c < 0 : a.nameOffset < b.nameOffset;
  });
  m_entries.shrink_to_fit();
  m_names.shrink_to_fit();
  // About four entries to a bucket: a lookup scans a handful of neighbours.
  uint32_t bits = 1;
  while (bits < 24 && (size_t{1} << bits) * 4 < m_entries.size()) ++bits;
  // Buckets go by the hash's top bits, which agrees with the sort order. With 1000 entries bits
  // becomes 8, the shift 24, and there are 256 buckets plus an end mark.
  m_bucketShift = 32 - bits;
  m_buckets.assign((size_t{1} << bits) + 1, 0);
  // Each count goes one slot up, so the running sum turns it into start indexes: counts 3, 0, 2
  // become 0, 3, 3, 5, and the third bucket spans 3 to 5.
  for (const Packed& e : m_entries) ++m_buckets[(e.hash >> m_bucketShift) + 1];
  for (size_t b = 1; b < m_buckets.size(); ++b) m_buckets[b] += m_buckets[b - 1];
}

int CArchive::CompareAt(size_t index, const NameKey& key) const {
  return std::strcmp(m_names.c_str() + m_entries[index].nameOffset, key.name);
}

// Of entries with the same name, the one earliest in the table is found. A null out only asks
// whether the name exists.
bool CArchive::Find(const NameKey& key, ArchiveEntry* out) const {
  if (m_entries.empty()) return false;
  size_t bucket = key.hash >> m_bucketShift;
  for (size_t i = m_buckets[bucket], end = m_buckets[bucket + 1]; i < end; ++i) {
    uint32_t hash = m_entries[i].hash;
    if (hash < key.hash) continue;
    if (hash > key.hash) break;
    int c = CompareAt(i, key);
    if (c == 0) {
      if (out) {
        ToEntry(i, out, false);
        out->nameKey = key;  // equal by definition; saves hashing it again
      }
      return true;
    }
    // Names rise within one hash, so a greater one means the key is absent.
    if (c > 0) break;
  }
  return false;
}

void CArchive::ToEntry(size_t index, ArchiveEntry* out, bool withName) const {
  const Packed& p = m_entries[index];
  out->storedSize = p.storedSize;
  out->compressedSize = p.compressedSize;
  out->realSize = p.realSize;
  out->offset = p.offset;
  out->flags = p.flags;
  if (withName) out->nameKey.Set(std::string_view(m_names.c_str() + p.nameOffset, p.nameLength));
}

// The index follows the sorted order, not the order of the file's table.
bool CArchive::GetEntry(size_t index, ArchiveEntry* out) const {
  if (index >= m_entries.size() || !out) return false;
  ToEntry(index, out, true);
  return true;
}

size_t CArchive::GetTableMemory() const {
  return m_entries.capacity() * sizeof(Packed) + m_buckets.capacity() * sizeof(uint32_t) +
         m_names.capacity() + m_scratch.capacity();
}

// The caller provides out with room for entry.realSize bytes.
bool CArchive::Extract(const ArchiveEntry& entry, uint8_t* out) {
  if (!m_source || !out) return false;
  const char* why = nullptr;
  if (!CheckEntry(entry, &why)) {
    Report(why, entry.nameKey.name);
    return false;
  }
  const uint8_t* stored = m_source->Read(static_cast<uint64_t>(entry.offset) + kHeaderSize, entry.storedSize);
  if (!stored) return false;
  const uint8_t* source = stored;
  uint32_t length = entry.compressedSize;
  // With nothing stored there are no blocks to unscramble, and the scratch buffer is not needed.
  if ((entry.flags & (kEntryMixed | kEntryHeader)) && entry.storedSize == 0) {
    source = stored;
    length = 0;
  } else if (entry.flags & (kEntryMixed | kEntryHeader)) {
    if (m_scratch.size() < entry.storedSize) m_scratch.resize(entry.storedSize);
    // The key is derived from the name, so the entry has to carry the name it has in the table.
    uint64_t roundKey = kbf::EntryRoundKey(entry.nameKey.View());
    // The mixed form wins when both flags are set.
    if (entry.flags & kEntryMixed) {
      kbf::UndoMixed(stored, m_scratch.data(), entry.storedSize, kbf::MixedCycle(entry.compressedSize),
                     roundKey);
    } else {
      // The pattern is undone in place, so it works on a copy and leaves the source's bytes alone.
      std::memcpy(m_scratch.data(), stored, entry.storedSize);
      kbf::HeaderScramble(m_scratch.data(), entry.storedSize, roundKey);
    }
    source = m_scratch.data();
    length = entry.storedSize;
  } else if (!(entry.flags & kEntryCompressed)) {
    length = entry.storedSize;
  }
  if (entry.flags & kEntryCompressed) {
    if (!plat::InflateExact(source, length, out, entry.realSize)) {
      // A corrupt stream must not pass as data: the caller asks elsewhere.
      Report("entry data does not inflate to its size", entry.nameKey.name);
      return false;
    }
    return true;
  }
  // Copies only the real size, leaving out block padding: 13 bytes of data may be stored as 16.
  std::memcpy(out, source, entry.realSize);
  return true;
}
