// Font manager: one cached face per font kind, size, charset and weight, kept until exit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {
class Font;
}

// The face names and charset of a font kind; null names for kinds not defined.
struct FontKindInfo {
  const char* preferred;  // bytes in the code page of the kind's language
  const char* fallback;
  int charset;
};
const FontKindInfo* GetFontKindInfo(int kind);

constexpr int kFirstEmbeddedFontKind = 20;
constexpr int kLastEmbeddedFontKind = 28;
constexpr int kEmbeddedFontCount = 9;
// The file names the embedded fonts are loaded under, kinds 20 to 28.
extern const char* const kEmbeddedFontFiles[kEmbeddedFontCount];

// The cell height a font asked for with height 0 gets.
constexpr int kDefaultFontHeight = 12;

class CFontMgr {
 public:
  CFontMgr();
  ~CFontMgr();
  CFontMgr(const CFontMgr&) = delete;
  CFontMgr& operator=(const CFontMgr&) = delete;

  // The cached font with these four values, else a new one. A font that
  // cannot be made is cached as null and stays null.
  plat::Font* GetFont(int kind, int size, int charset, bool bold);
  // The font a drawing context has before any is selected: the default
  // face at the default size.
  plat::Font* GetStockFont();
  size_t GetCount() const { return m_entries.size(); }
  // Drops every font (tests, and exit).
  void Clear();

 private:
  struct Entry {
    int kind;
    int size;
    int charset;
    bool bold;
    std::unique_ptr<plat::Font> font;
  };
  std::vector<Entry> m_entries;
};

extern CFontMgr g_fontMgr;
