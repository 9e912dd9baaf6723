// Writes the sample data folder the README's run command starts the client in.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveWriter.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

struct SampleFile {
  std::string name;
  std::string bytes;
};

std::vector<SampleFile>& SampleArchiveFiles() {
  static std::vector<SampleFile> files;
  return files;
}

}  // namespace

// Queues a data-folder file (name relative to "data\", backslashes) for
// "sdata.kbf"; the archive is written once at the end of main.
void AddToSampleArchive(std::string_view relativeName, std::string_view bytes) {
  SampleArchiveFiles().push_back({"data\\" + std::string(relativeName), std::string(bytes)});
}

// Packs the queued files into FOLDER/sdata.kbf.
bool WriteSampleArchive(const fs::path& dir) {
  kbf::ArchiveWriter writer(0x200);
  for (const SampleFile& f : SampleArchiveFiles()) writer.Add(f.name, f.bytes);
  if (writer.WriteFile((dir / "sdata.kbf").string())) return true;
  std::fprintf(stderr, "qel_sampledata: cannot write %s\n", (dir / "sdata.kbf").c_str());
  return false;
}

namespace {

void AddResourceSamples() {
  // Names that cannot be loaded fall back to these (name#alias#).
  AddToSampleArchive("resNameTable.txt", "missing.spr#placeholder.spr#\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qel_sampledata FOLDER\n");
    return 2;
  }
  fs::path dir = argv[1];
  WriteFile(dir / "sclientinfo.xml",
            "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
            "<clientinfo>\n"
            "  <servicetype>america</servicetype>\n"
            "  <servertype>primary</servertype>\n"
            "  <connection>\n"
            "    <display>Local test server</display>\n"
            "    <address>127.0.0.1</address>\n"
            "    <port>6900</port>\n"
            "    <version>1</version>\n"
            "    <langtype>1</langtype>\n"
            "    <registrationweb>http://127.0.0.1/register?a=1&b=2</registrationweb>\n"
            "  </connection>\n"
            "</clientinfo>\n");
  AddResourceSamples();
  return WriteSampleArchive(dir) ? 0 : 1;
}
