// Message-string table, UI image paths and the Korean service's text substitution.
#include "app/MsgStr.h"

#include "app/ClientInfo.h"
#include "app/Language.h"
#include "app/MsgStrTexts.h"
#include "app/ServerCaps.h"
#include "platform/CharStep.h"
#include "platform/CodePage.h"
#include "res/Res.h"
#include "session/TextTable.h"
#include "ui/SkinMgr.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

constexpr const char* kNoMsg = "NO MSG";
constexpr size_t kTaggedMax = 259;
// "유저인터페이스\" in code page 949: the folder every interface picture is named under.
constexpr size_t kUIPrefixBytes = 15;
constexpr int kBuiltinCodePage = 949;

const char* g_table[kMsgStrCount];
std::vector<std::string> g_builtin;  // converted built-in texts
TextTableBuffers g_fileBuffers;
std::vector<std::string> g_tagged;
bool (*g_isGameMode)() = nullptr;
// The shown texts that held the placeholder, in the order first shown, and the same texts for the lookup
// (a window may note its labels every frame). A server's lines can be new each time: past kMaxShownTexts the
// texts are no longer kept; the ones kept already tell that something is missing.
std::vector<std::string> g_shownWithoutMessage;
std::unordered_set<std::string> g_shownWithoutMessageSet;

bool InRange(int id) { return id >= 0 && id < kMsgStrCount; }

struct TableReset {
  TableReset() {
    for (const char*& e : g_table) e = kNoMsg;
  }
};
const TableReset g_tableReset;

// Maps a byte onto itself within its range; applying it twice gives it back.
char ScrambleByte(char c) {
  const auto b = static_cast<uint8_t>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>('a' + (b - 'a' + 13) % 26);
  if (b >= 'A' && b <= 'Z') return static_cast<char>('Z' - (b - 'A'));
  if (b >= 0xB0 && b <= 0xBF) return static_cast<char>(b ^ 0x0B);
  return c;
}

}  // namespace

void InitMsgStringTable() {
  for (const char*& e : g_table) e = kNoMsg;
  g_tagged.clear();
  if (g_serviceType == 0) {
    g_builtin.clear();
    g_builtin.reserve(kBuiltinMsgCount);
    for (size_t i = 0; i < kBuiltinMsgCount; ++i)
      g_builtin.push_back(plat::FromUtf8(kBuiltinMsgs[i].text, kBuiltinCodePage));
    for (size_t i = 0; i < kBuiltinMsgCount; ++i)
      if (InRange(kBuiltinMsgs[i].id)) g_table[kBuiltinMsgs[i].id] = g_builtin[i].c_str();
    return;
  }
  TextTableRows rows;
  g_fileBuffers.Clear();
  g_fileBuffers.LoadTextTable(rows, "msgStringTable.txt", 0);
  for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kMsgStrCount); ++i)
    if (rows[i]) g_table[i] = rows[i];
}

void NoteShownText(const char* text) {
  if (!text || !std::strstr(text, kNoMsg) || g_shownWithoutMessage.size() >= ServerCap(kMaxShownTexts))
    return;
  if (g_shownWithoutMessageSet.emplace(text).second) g_shownWithoutMessage.emplace_back(text);
}

void NoteDrawnText(const char* text, size_t length) {
  // Every text a window draws passes here each frame: a copy is made only for one that shows the placeholder.
  if (!text || std::string_view(text, length).find(kNoMsg) == std::string_view::npos) return;
  NoteShownText(std::string(text, length).c_str());
}

const std::vector<std::string>& ShownTextsWithoutMessage() { return g_shownWithoutMessage; }

void ForgetShownTexts() {
  g_shownWithoutMessage.clear();
  g_shownWithoutMessageSet.clear();
}

const char* MsgStrRaw(int id) { return InRange(id) ? g_table[id] : kNoMsg; }

const char* GetLevelBandMessage(int number) {
  if (number <= 1000) return MsgStr(825);
  if (number <= 3000) return MsgStr(826);
  if (number <= 6000) return MsgStr(827);
  if (number <= 10000) return MsgStr(828);
  return MsgStr(829);
}

const char* MsgStr(int id) {
  if (!InRange(id)) return kNoMsg;
  const char* entry = g_table[id];
  if (!g_languageFlag) return entry;
  if (entry[0] == '/' || std::strcmp(entry, kNoMsg) == 0) return entry;
  if (g_tagged.empty()) g_tagged.resize(kMsgStrCount);
  std::string& copy = g_tagged[static_cast<size_t>(id)];
  if (copy.empty() || g_serviceType == 19) {
    std::string text;
    if (!(g_serviceType == 13 && id == 661) && g_language) text = g_language->GetCharsetTag(true);
    text += entry;
    text.resize(plat::CutAtCharBoundary(g_codePage, text.data(), text.size(), kTaggedMax));
    // The copy keeps one buffer for the whole run, so earlier results stay valid.
    copy.reserve(kTaggedMax + 1);
    copy.assign(text);
  }
  return copy.c_str();
}

void SetGameModeQuery(bool (*isGameModeRunning)()) { g_isGameMode = isGameModeRunning; }

const char* GetUIImagePath(const char* path) {
  static std::string result;
  if (!path || !*path) return path;
  const size_t length = std::strlen(path);
  // A view: the lookup runs for every interface picture drawn, and most end at the plain path.
  const std::string_view rest =
      length > kUIPrefixBytes ? std::string_view(path + kUIPrefixBytes) : std::string_view();
  CResMgr& resMgr = CResMgr::GetInstance();
  if (g_skinMgr.GetSkinCount() > 0 && g_skinMgr.GetCurSkin() != -1 && g_isGameMode && g_isGameMode()) {
    g_skinMgr.ExtractZipSkin();
    result = g_skinMgr.GetCurSkinPath();
    result += rest;
    if (resMgr.Exists(result.c_str())) return result.c_str();
  }
  if (g_serviceType != 0) {
    if (g_language) {
      result = g_language->GetLocalizedPath(path);
      if (resMgr.Exists(result.c_str())) return result.c_str();
    }
    result = "UI\\";
    result += rest;
    if (resMgr.Exists(result.c_str())) return result.c_str();
  }
  return path;
}

char* ScrambleText(char* text) {
  if (!text || g_serviceType != 0) return text;
  for (char* p = text; *p; ++p) *p = ScrambleByte(*p);
  return text;
}
