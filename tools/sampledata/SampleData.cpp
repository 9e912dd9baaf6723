// Writes the sample data folder the README's run command starts the client in.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "SampleText.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The client configuration and "etcinfo.txt" (data folder): the America
// service against the local test server.
void WriteSampleClientInfo(const fs::path& dir) {
  WriteFile(dir / "data" / "sclientinfo.xml",
            "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
            "<clientinfo>\n"
            "  <servicetype>america</servicetype>\n"
            "  <servertype>primary</servertype>\n"
            "  <passwordencrypt></passwordencrypt>\n"
            "  <extendedslot></extendedslot>\n"
            "  <connection>\n"
            "    <display>Local test server</display>\n"
            "    <desc>Sample world on this machine</desc>\n"
            "    <balloon>Runs on 127.0.0.1, port 6900</balloon>\n"
            "    <address>127.0.0.1</address>\n"
            "    <port>6900</port>\n"
            "    <version>1</version>\n"
            "    <langtype>1</langtype>\n"
            "    <registrationweb>http://127.0.0.1/register?lang=en&service=sample</registrationweb>\n"
            "    <aid>\n"
            "      <admin>2000001</admin>\n"
            "    </aid>\n"
            "  </connection>\n"
            "</clientinfo>\n");
  WriteFile(dir / "data" / "etcinfo.txt",
            "// loading screens: 0 = the service's default count\r\n"
            "loadingscreen#0#\r\n"
            "// event archive off\r\n"
            "event#0#\r\n"
            "// map weather\r\n"
            "weather#prontera#snow#\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qel_sampledata FOLDER\n");
    return 2;
  }
  fs::path dir = argv[1];
  WriteSampleClientInfo(dir);
  WriteSampleSprites(dir);
  WriteSampleMessageTable(dir);
  return 0;
}
