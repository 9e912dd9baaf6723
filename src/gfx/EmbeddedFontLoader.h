// Embedded fonts of the Korean service: the loader, its reference root and the loads from the data folder.
#pragma once

#include <cstdint>
#include <string>

class CEmbeddedFontLoader {
 public:
  bool HasLibrary() const { return m_hasLibrary; }
  const char* GetRoot() const { return m_root; }

  bool m_hasLibrary = false;  // the unpacking service is always here
  char m_root[256] = {};      // the web-site root the font files are bound to
};

// Makes the one loader (kept until exit); a second call returns the same one.
CEmbeddedFontLoader* CreateEmbeddedFontLoader();
// Copies at most 255 bytes of the text into the loader's reference root.
void SetEmbeddedFontRoot(const char* text);
// Loads "data\<name>" from the working folder and registers it under the
// name. A missing file is reported ("%s 파일 없음!" with the path) and ends
// the program with exit code 0. Returns whether the font was registered;
// *outRef gets a reference number (the count of fonts loaded so far).
bool LoadEmbeddedFontFile(uint32_t* outRef, const char* name);
// The start-up step of the session: the loader, the root from the settings
// ("EmbeddedFontRoot" under the built-in key; empty binds to any site) and
// the nine font files in order.
void LoadEmbeddedFonts();
// Tests replace the program's end after a missing file; null restores it.
void SetEmbeddedFontExitHook(void (*hook)(int code));
