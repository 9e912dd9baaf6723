// The tips of the day: tips of one or more lines, read from the service's tip file on first use.
#include "app/TipOfDay.h"

#include "app/ClientInfo.h"
#include "app/Language.h"
#include "platform/HostPath.h"
#include "res/File.h"

#include <cstdint>

namespace {

struct TipTable {
  bool loaded = false;
  std::vector<Tip> tips;
};

TipTable g_tips;

// A file of the program folder read as the C runtime's text mode does:
// carriage return and line feed pairs become line feeds, and a Ctrl+Z ends
// the text.
bool ReadDiskText(const char* name, std::string& out) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadHostFile(name, bytes)) return false;
  out.clear();
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == 0x1A) break;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out.push_back(static_cast<char>(bytes[i]));
  }
  return true;
}

// The service's tip file: the Korean service reads its own file from the
// disk; the others prefer the language folder's file through the file
// manager (archives first), then a file of their own on the disk.
bool ReadTipFile(std::string& text) {
  if (g_serviceType == 0) return ReadDiskText("tipOfTheday.txt", text);
  const char* localized = g_language ? g_language->GetLocalizedPath("tipofday.txt") : "tipofday.txt";
  if (FileExists(localized)) {
    CFile file;
    if (file.Open(localized, 0)) {
      text.assign(reinterpret_cast<const char*>(file.GetBuffer()), file.GetLength());
      return true;
    }
  }
  const char* disk = g_serviceType == 1   ? "tipOfTheday_e.txt"
                     : g_serviceType == 2 ? "tipOfTheday_j.txt"
                                          : "tipOfTheday.txt";
  return ReadDiskText(disk, text);
}

}  // namespace

std::vector<Tip> ParseTips(const char* data, size_t size) {
  std::vector<Tip> tips;
  Tip current;
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\n' || c == '#') {
      current.push_back(line);
      line.clear();
      if (c == '#') {
        tips.push_back(std::move(current));
        current.clear();
      }
    } else {
      line.push_back(c);
    }
  }
  return tips;
}

int LoadTipOfDay() {
  g_tips.loaded = true;
  std::string text;
  if (!ReadTipFile(text)) return 0;
  g_tips.tips = ParseTips(text.data(), text.size());
  return 1;
}

const Tip* GetTip(int index) {
  if (!g_tips.loaded) LoadTipOfDay();
  if (g_tips.tips.empty()) return nullptr;
  if (index < 0 || static_cast<size_t>(index) >= g_tips.tips.size()) index = 0;
  return &g_tips.tips[static_cast<size_t>(index)];
}

int GetTipCount() {
  if (!g_tips.loaded) LoadTipOfDay();
  return static_cast<int>(g_tips.tips.size());
}

void ResetTipOfDay() { g_tips = TipTable(); }
