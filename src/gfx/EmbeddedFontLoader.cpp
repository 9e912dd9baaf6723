// Embedded fonts of the Korean service: the loader, its reference root and the loads from the data folder.
#include "gfx/EmbeddedFontLoader.h"

#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "gfx/FontMgr.h"
#include "platform/CodePage.h"
#include "platform/EmbeddedFont.h"
#include "platform/HostPath.h"
#include "platform/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
std::unique_ptr<CEmbeddedFontLoader> g_loader;
void (*g_exitHook)(int) = nullptr;
uint32_t g_loadCount = 0;
}  // namespace

CEmbeddedFontLoader* CreateEmbeddedFontLoader() {
  if (!g_loader) {
    g_loader = std::make_unique<CEmbeddedFontLoader>();
    g_loader->m_hasLibrary = true;
  }
  return g_loader.get();
}

void SetEmbeddedFontRoot(const char* text) {
  CEmbeddedFontLoader* loader = CreateEmbeddedFontLoader();
  std::strncpy(loader->m_root, text ? text : "", sizeof loader->m_root - 1);
  loader->m_root[sizeof loader->m_root - 1] = 0;
}

void SetEmbeddedFontExitHook(void (*hook)(int)) { g_exitHook = hook; }

bool LoadEmbeddedFontFile(uint32_t* outRef, const char* name) {
  if (!name) return false;
  const std::string path = plat::CurrentFolder() + "\\data\\" + name;
  std::vector<uint8_t> bytes;
  if (!plat::ReadHostFile(std::string("data\\") + name, bytes)) {
    char text[600];
    // "%s 파일 없음!" ("file missing") in code page 949.
    std::snprintf(text, sizeof text, "%s \xC6\xC4\xC0\xCF \xBE\xF8\xC0\xBD!", path.c_str());
    ErrorMsg(text);
    if (g_exitHook)
      g_exitHook(0);
    else
      std::exit(0);
    return false;
  }
  CEmbeddedFontLoader* loader = g_loader.get();
  if (!loader || !loader->m_hasLibrary) return false;
  std::string error;
  const std::string root = plat::ToUtf8(loader->m_root, g_codePage);
  if (!plat::LoadEmbeddedFont(name, bytes.data(), bytes.size(), root, &error)) {
    // A rejected font is skipped; texts in its kind use a stand-in face.
    DebugTrace("embedded font %s refused: %s", name, error.c_str());
    return false;
  }
  ++g_loadCount;
  if (outRef) *outRef = g_loadCount;
  // Fonts already made for these kinds were stand-ins: make them again.
  g_fontMgr.Clear();
  return true;
}

void LoadEmbeddedFonts() {
  CreateEmbeddedFontLoader();
  std::string root;
  plat::Settings().QueryString(kBuiltInSettingsKey, "EmbeddedFontRoot", root, 256);
  SetEmbeddedFontRoot(root.c_str());
  uint32_t ref = 0;
  for (const char* file : kEmbeddedFontFiles) LoadEmbeddedFontFile(&ref, file);
}
