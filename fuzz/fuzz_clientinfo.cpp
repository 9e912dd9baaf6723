// Fuzzes the whole configuration: the file, its connections and "etcinfo.txt".
#include "FuzzBoxes.h"
#include "app/ClientInfo.h"
#include "effect/WeatherMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string g_folder;

void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(g_folder, ec);
}

// A private working folder with a data folder, made once.
bool Prepare() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "qelfuzz-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return false;
  g_folder = tmpl;
  std::atexit(RemoveFolder);
  std::error_code ec;
  std::filesystem::create_directories(g_folder + "/data", ec);
  std::filesystem::current_path(g_folder, ec);
  UseQuietBoxes();
  return true;
}

void WriteData(const char* name, const std::string& bytes) {
  std::ofstream(std::string("data/") + name, std::ios::binary | std::ios::trunc) << bytes;
}

void Apply(const std::string& xml, const std::string& etcinfo) {
  ResetClientInfo();
  g_weatherMgr.ClearMapWeathers();
  UseQuietBoxes();
  WriteData("sclientinfo.xml", xml);
  WriteData("etcinfo.txt", etcinfo);
  LoadClientInfo("sclientinfo.xml");
  for (int i = 0; i < 3; ++i) {
    ApplyConnection(i);
    ApplySubconnection(i, 1);
  }
  (void)IsAdminId(1);
  (void)IsYellowId(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Prepare();
  if (!ready) return 0;
  std::string input(reinterpret_cast<const char*>(data), size);
  Apply(input, input);
  // Inside a valid configuration the fuzzed bytes reach the connection
  // values and the etcinfo keywords from the first run on.
  Apply("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype><connection>" + input +
            "</connection><connection><subconnection>" + input + "</subconnection><subconnection>" + input +
            "</subconnection></connection></clientinfo>",
        "weather#" + input + "#loadingscreen#" + input + "#event#" + input + "#");
  return 0;
}
