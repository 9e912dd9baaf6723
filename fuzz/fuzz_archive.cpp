// Fuzzes the archive reader: open an archive from bytes and extract every entry.
#include "ArchiveWriter.h"
#include "FuzzBoxes.h"
#include "res/Archive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Valid archives of every table layout, for inputs that patch them.
const std::vector<uint8_t>& Base(int which) {
  static const std::vector<std::vector<uint8_t>> bases = [] {
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t version : {0x200u, 0x101u, 0x100u}) {
      kbf::ArchiveWriter w(version);
      w.Add("data\\a.txt", "plain text that compresses plain text", true);
      w.Add("data\\b.spr", std::string(300, 'b'), true, kbf::Scramble::Mixed);
      w.Add("data\\c.gnd", std::string(200, 'c'), true, kbf::Scramble::Header);
      w.Add("data\\d.bin", "stored", false);
      out.push_back(w.Build());
    }
    return out;
  }();
  return bases[static_cast<size_t>(which)];
}

void ReadAll(const uint8_t* data, size_t size) {
  CMemoryDataFile source(data, size);
  CArchive archive;
  archive.Open(&source, "fuzz.kbf");
  ArchiveEntry e;
  for (size_t i = 0; i < archive.GetEntryCount(); ++i) {
    archive.GetEntry(i, &e);
    archive.Find(e.nameKey, nullptr);
    std::vector<uint8_t> out(static_cast<size_t>(e.realSize) + 8);
    archive.Extract(e, out.data());
  }
}

}  // namespace

// The first byte chooses: 0 reads the rest as an archive; 1 to 3 patch a
// valid archive with (position, byte) triples and may cut it short.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  if (size == 0) {
    ReadAll(data, 0);
    return 0;
  }
  int mode = data[0] % 4;
  if (mode == 0) {
    ReadAll(data + 1, size - 1);
    return 0;
  }
  std::vector<uint8_t> bytes = Base(mode - 1);
  size_t i = 1;
  for (; i + 2 < size; i += 3) bytes[(data[i] | data[i + 1] << 8) % bytes.size()] = data[i + 2];
  if (i < size && data[i] & 1) bytes.resize(bytes.size() - data[i] % bytes.size());
  ReadAll(bytes.data(), bytes.size());
  return 0;
}
