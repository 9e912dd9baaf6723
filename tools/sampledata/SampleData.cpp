// Writes the sample data folder the README's run command starts the client in.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "SessionTables.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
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
  if (!WriteSessionTables(dir / "data", SessionTableSizes())) {
    std::fprintf(stderr, "cannot write the game tables under %s\n", (dir / "data").c_str());
    return 1;
  }
  return 0;
}
