// Fuzzes whole-file reads through the file manager over a fuzzed archive on disk.
#include "ArchiveWriter.h"
#include "FuzzBoxes.h"
#include "res/File.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const kNames[] = {"a.txt", "b.spr", "c.gnd", "d.bin", "missing.txt"};

const std::vector<uint8_t>& Base(int which) {
  static const std::vector<std::vector<uint8_t>> bases = [] {
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t version : {0x200u, 0x102u}) {
      kbf::ArchiveWriter w(version);
      w.Add("data\\a.txt", "text text text text", true);
      w.Add("data\\b.spr", std::string(260, 'b'), true, kbf::Scramble::Mixed);
      w.Add("data\\c.gnd", std::string(170, 'c'), false, kbf::Scramble::Header);
      w.Add("data\\d.bin", "stored bytes", false);
      out.push_back(w.Build());
    }
    return out;
  }();
  return bases[static_cast<size_t>(which)];
}

// A private folder for the archive, removed at exit (plain arrays: they
// outlive every static destructor).
char g_folder[] = "/tmp/qel_fuzz_cfile.XXXXXX";
char g_path[sizeof g_folder + 16];

const char* ArchivePath() {
  if (!g_path[0]) {
    const char* made = mkdtemp(g_folder);
    std::snprintf(g_path, sizeof g_path, "%s/fuzz.kbf", made ? made : "/tmp");
    std::atexit([] {
      std::remove(g_path);
      rmdir(g_folder);
    });
  }
  return g_path;
}

}  // namespace

// The first byte chooses a raw archive (even) or a patched valid one (odd),
// as (position, byte) triples.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  std::vector<uint8_t> bytes;
  if (size == 0 || data[0] % 2 == 0) {
    if (size > 0) bytes.assign(data + 1, data + size);
  } else {
    bytes = Base((data[0] >> 1) % 2);
    for (size_t i = 1; i + 2 < size; i += 3) bytes[(data[i] | data[i + 1] << 8) % bytes.size()] = data[i + 2];
  }
  FILE* f = std::fopen(ArchivePath(), "wb");
  if (!f) return 0;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  g_fileMgr.RemoveAllArchives();
  g_fileMgr.AddArchive(ArchivePath());
  for (const char* name : kNames) {
    FileExists(name);
    CFile file;
    if (!file.Open(name, 0)) continue;
    std::vector<uint8_t> copy(file.GetLength());
    file.Read(copy.data(), file.GetLength());
    file.Seek(0, 2);
  }
  g_fileMgr.RemoveAllArchives();
  return 0;
}
