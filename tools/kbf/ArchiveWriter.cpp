// Writes archive files (".kbf") in every table layout and entry scramble the reader reads.
#include "ArchiveWriter.h"

#include "res/ArchiveCipher.h"
#include "res/ArchiveScheme.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace kbf {

namespace {

// Collects entries in memory and lays them out as header, entry data and table. Adding an entry
// appends its stored bytes to m_data and a record to m_entries, so offsets follow the order of the
// calls. The version picks the table layout and, for old tables, the scramble too, and is fixed at
// construction. The header and table are built from that shared state on demand, so writing an
// archive changes nothing and more entries may follow.
constexpr char kMagic[16] = "Zizidi za Vized";
constexpr uint32_t kCountBase = 0x15;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Only the name is lowered, and only for A to Z, so ext must be given in lower case: "A.GND"
// matches ".gnd", but nothing matches ".GND".
bool EndsWith(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  for (size_t i = 0; i < ext.size(); ++i) {
    char c = name[name.size() - ext.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ext[i]) return false;
  }
  return true;
}

// The pattern must follow from the name alone, since Add records no scramble flag for an old
// table.
Scramble OldTableScramble(std::string_view name) {
  return EndsWith(name, ".gnd") || EndsWith(name, ".gat") || EndsWith(name, ".act") || EndsWith(name, ".str")
             ? Scramble::Header
             : Scramble::Mixed;
}

// compressBound gives the worst-case size for the buffer; compress2 then sets length to the bytes
// really used, and the buffer is cut to that. Returns an empty vector on a zlib error.
std::vector<uint8_t> Deflate(const uint8_t* data, size_t size, int level) {
  uLongf length = compressBound(size);
  std::vector<uint8_t> out(length);
  if (compress2(out.data(), &length, data, size, level) != Z_OK) return {};
  out.resize(length);
  return out;
}

}  // namespace

ArchiveWriter::ArchiveWriter(uint32_t version) : m_version(version) {}

void ArchiveWriter::Add(std::string_view name, const uint8_t* data, size_t size, bool compress,
                        Scramble scramble) {
  // Versions 0x100 to 0x1FF count as old here, and the caller's scramble is then replaced by the
  // one for the name.
  bool oldTable = (m_version & 0xFF00) == 0x100;
  if (oldTable) scramble = OldTableScramble(name);
  std::vector<uint8_t> payload =
      compress ? Deflate(data, size, m_level) : std::vector<uint8_t>(data, data + size);
  Entry e;
  e.name = std::string(name);
  e.realSize = static_cast<uint32_t>(size);
  // Taken before the padding below, so the exact length survives next to the padded storedSize.
  e.compressedSize = static_cast<uint32_t>(payload.size());
  e.offset = static_cast<uint32_t>(m_data.size());
  e.flags = compress ? 1 : 0;
  if (scramble != Scramble::None) {
    // The scrambles get whole blocks of 8 bytes: a payload of 13 bytes grows to (13 + 7) / 8 * 8 =
    // 16, one of 16 stays as it is.
    payload.resize((payload.size() + 7) / 8 * 8, 0);
    uint64_t key = EntryRoundKey(name);
    if (scramble == Scramble::Mixed) {
      std::vector<uint8_t> out(payload.size());
      // The cycle comes from the unpadded length, which the table also carries; the padded size
      // could give another cycle.
      ApplyMixed(payload.data(), out.data(), payload.size(), MixedCycle(e.compressedSize), key);
      payload.swap(out);
    } else {
      HeaderScramble(payload.data(), payload.size(), key);
    }
    // The old table's reader adds these bits itself.
    if (!oldTable) e.flags |= scramble == Scramble::Mixed ? 2 : 4;
  }
  e.storedSize = static_cast<uint32_t>(payload.size());
  m_data.insert(m_data.end(), payload.begin(), payload.end());
  m_entries.push_back(std::move(e));
}

void ArchiveWriter::AddRaw(std::string_view name, const std::vector<uint8_t>& stored, uint32_t compressedSize,
                           uint32_t realSize, uint8_t flags, uint32_t offsetShift) {
  Entry e;
  e.name = std::string(name);
  e.realSize = realSize;
  e.compressedSize = compressedSize;
  e.storedSize = static_cast<uint32_t>(stored.size());
  // The shift changes only the recorded offset. The bytes still go to the end of m_data, so later
  // entries are not moved.
  e.offset = static_cast<uint32_t>(m_data.size()) + offsetShift;
  e.flags = flags;
  m_data.insert(m_data.end(), stored.begin(), stored.end());
  m_entries.push_back(std::move(e));
}

std::vector<uint8_t> ArchiveWriter::BuildHeader() const {
  // 16 bytes of magic, its terminating zero included, and 14 zero bytes; the four numbers below
  // bring the header to 46 bytes.
  std::vector<uint8_t> h(30, 0);
  std::memcpy(h.data(), kMagic, sizeof kMagic);
  // Counted from the end of the header, as the entry offsets are.
  Put32(h, static_cast<uint32_t>(m_data.size()));  // the table follows the data
  Put32(h, kCountBase);
  // The count is stored on top of the base and 7 more: 3 entries give 3 + 21 + 7 = 31.
  Put32(h, static_cast<uint32_t>(m_entries.size()) + kCountBase + 7);
  Put32(h, m_version);
  return h;
}

std::vector<uint8_t> ArchiveWriter::BuildTable() const {
  std::vector<uint8_t> table;
  if ((m_version & 0xFF00) == 0x200) {
    std::vector<uint8_t> plain;
    for (const Entry& e : m_entries) {
      plain.insert(plain.end(), e.name.begin(), e.name.end());
      plain.push_back(0);
      Put32(plain, e.compressedSize);
      Put32(plain, e.storedSize);
      Put32(plain, e.realSize);
      plain.push_back(e.flags);
      Put32(plain, e.offset);
    }
    // Added before packing, so the plain size written below includes the padding.
    plain.insert(plain.end(), m_tablePadding.begin(), m_tablePadding.end());
    std::vector<uint8_t> packed = Deflate(plain.data(), plain.size(), 6);
    Put32(table, static_cast<uint32_t>(packed.size()));
    Put32(table, static_cast<uint32_t>(plain.size()));
    table.insert(table.end(), packed.begin(), packed.end());
    return table;
  }
  // One object serves the whole table because each name takes its next round key in entry order;
  // skipping or reordering a record would shift the keys of those after it. Version 0x100 takes
  // none.
  NameNumbers numbers(m_version);
  for (const Entry& e : m_entries) {
    std::vector<uint8_t> field;
    if (m_version == 0x100) {
      field.assign(e.name.begin(), e.name.end());
      field.push_back(0);
      SwapNibbles(field.data(), field.size());
    } else {
      std::vector<uint8_t> body(e.name.begin(), e.name.end());
      body.push_back(0);
      // The terminator goes in before the rounding, so a name of 8 characters becomes 9 bytes and
      // then 16, never a full block without its zero.
      body.resize((body.size() + 7) / 8 * 8, 0);
      SwapNibbles(body.data(), body.size());
      // Runs after the nibble swap, so decoding has to undo the transform first and swap second.
      TransformAll(body.data(), body.size(), numbers.NextRoundKey());
      field = {0x5E, 0xA1};  // two leading and four trailing bytes the reader skips
      field.insert(field.end(), body.begin(), body.end());
      field.insert(field.end(), {0x00, 0x3C, 0x7F, 0x12});
    }
    Put32(table, static_cast<uint32_t>(field.size()));
    table.insert(table.end(), field.begin(), field.end());
    // The compressed size is stored mixed with the real size, which follows in plain form and is
    // needed to get it back: 100 and 250 give 350 plus the constant.
    Put32(table, e.compressedSize + e.realSize + kCompressedOffset);
    Put32(table, e.storedSize + kStoredOffset);
    Put32(table, e.realSize);
    table.push_back(e.flags);
    Put32(table, e.offset);
  }
  table.insert(table.end(), m_tablePadding.begin(), m_tablePadding.end());
  return table;
}

std::vector<uint8_t> ArchiveWriter::Build() const {
  std::vector<uint8_t> out = BuildHeader();
  out.insert(out.end(), m_data.begin(), m_data.end());
  std::vector<uint8_t> table = BuildTable();
  out.insert(out.end(), table.begin(), table.end());
  return out;
}

// Writes the same three parts in the same order as Build, without joining them in memory first. A
// failed write leaves the partial file behind.
bool ArchiveWriter::WriteFile(const std::string& hostPath) const {
  FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (!f) return false;
  std::vector<uint8_t> header = BuildHeader();
  std::vector<uint8_t> table = BuildTable();
  bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
            std::fwrite(m_data.data(), 1, m_data.size(), f) == m_data.size() &&
            std::fwrite(table.data(), 1, table.size(), f) == table.size();
  // fclose comes first so that the file is closed even after a failed write, and an error while
  // flushing also returns false.
  return std::fclose(f) == 0 && ok;
}

}  // namespace kbf
