// qel_kbf: lists, extracts and creates archive files.
#include "ArchiveWriter.h"
#include "KbfPaths.h"
#include "res/Archive.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs one of three commands on an archive and turns the outcome into the exit code: 0 for
// success, 1 for a failed operation, 2 for a wrong command line. Listing and extracting share the
// opening step and walk the entries by index, while creating gathers a folder in an ArchiveWriter
// and writes it out at the end. Messages about failures go to stderr, results to stdout.
int Usage() {
  std::fprintf(
      stderr,
      "usage: qel_kbf list ARCHIVE\n"
      "       qel_kbf extract ARCHIVE FOLDER\n"
      "       qel_kbf create ARCHIVE FOLDER [--version HEX] [--scramble none|mixed|header] [--store]\n"
      "create packs every file below FOLDER under its relative name with backslashes.\n");
  return 2;
}

// Both objects belong to the caller. The archive is handed a pointer to the file, so callers
// declare the file first, which makes it the last destroyed.
bool OpenArchive(const char* path, CMappedFile& file, CArchive& archive) {
  if (!file.Open(path)) {
    std::fprintf(stderr, "%s: cannot open\n", path);
    return false;
  }
  if (!archive.Open(&file, path)) {
    std::fprintf(stderr, "%s: not a readable archive\n", path);
    return false;
  }
  return true;
}

int List(const char* path) {
  CMappedFile file;
  CArchive archive;
  if (!OpenArchive(path, file, archive)) return 1;
  ArchiveEntry e;
  for (size_t i = 0; i < archive.GetEntryCount(); ++i) {
    archive.GetEntry(i, &e);
    std::printf("%10u %10u %u %s\n", e.realSize, e.storedSize, e.flags, e.nameKey.name);
  }
  return 0;
}

// A bad entry is reported and counted but does not stop the rest; a single failure is enough for
// exit code 1.
int Extract(const char* path, const char* folder) {
  CMappedFile file;
  CArchive archive;
  if (!OpenArchive(path, file, archive)) return 1;
  int failures = 0;
  ArchiveEntry e;
  for (size_t i = 0; i < archive.GetEntryCount(); ++i) {
    archive.GetEntry(i, &e);
    // Entry names come from the archive, so the host path is built only through this check; an
    // empty result means the name must not be written.
    fs::path out = kbf::EntryOutputPath(folder, e.nameKey.name);
    if (out.empty()) {
      std::fprintf(stderr, "%s: refused: name leaves the folder\n", e.nameKey.name);
      ++failures;
      continue;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(e.realSize) + 8);
    if (!archive.Extract(e, bytes.data())) {
      std::fprintf(stderr, "%s: cannot extract\n", e.nameKey.name);
      ++failures;
      continue;
    }
    std::error_code ec;
    // The error code is not tested here: without the folder the stream below fails to open, and
    // the write check reports it.
    fs::create_directories(out.parent_path(), ec);
    std::ofstream f(out, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), e.realSize);
    if (!f) {
      std::fprintf(stderr, "%s: cannot write\n", out.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}

int Create(int argc, char** argv) {
  const char* path = argv[2];
  fs::path folder = argv[3];
  uint32_t version = 0x200;
  kbf::Scramble scramble = kbf::Scramble::None;
  bool compress = true;
  for (int i = 4; i < argc; ++i) {
    // An option that takes a value matches only if one follows, so a trailing "--version" falls
    // through to the usage text.
    if (!std::strcmp(argv[i], "--version") && i + 1 < argc) {
      // Read as hexadecimal with or without a prefix: "103" and "0x103" both give 0x103.
      version = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 16));
    } else if (!std::strcmp(argv[i], "--scramble") && i + 1 < argc) {
      std::string s = argv[++i];
      scramble = s == "mixed"    ? kbf::Scramble::Mixed
                 : s == "header" ? kbf::Scramble::Header
                                 : kbf::Scramble::None;
    } else if (!std::strcmp(argv[i], "--store")) {
      compress = false;
    } else {
      return Usage();
    }
  }
  kbf::ArchiveWriter writer(version);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    // The walked paths begin with folder, so a purely textual cut is enough: "art/ui/a.bmp" below
    // "art" becomes "ui/a.bmp", then "ui\a.bmp".
    std::string name = it->path().lexically_relative(folder).generic_string();
    for (char& c : name)
      if (c == '/') c = '\\';
    std::ifstream in(it->path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    writer.Add(name, bytes, compress, scramble);
  }
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  // The output is opened only after the walk, so a new archive placed inside the folder does not
  // pack itself.
  if (!writer.WriteFile(path)) {
    std::fprintf(stderr, "%s: cannot write\n", path);
    return 1;
  }
  std::printf("%zu files\n", writer.GetEntryCount());
  return 0;
}

}  // namespace

// Each command checks its argument count before argv is indexed; only create takes options after
// its two paths.
int main(int argc, char** argv) {
  if (argc >= 3 && !std::strcmp(argv[1], "list")) return List(argv[2]);
  if (argc == 4 && !std::strcmp(argv[1], "extract")) return Extract(argv[2], argv[3]);
  if (argc >= 4 && !std::strcmp(argv[1], "create")) return Create(argc, argv);
  return Usage();
}
