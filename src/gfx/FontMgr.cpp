// Font manager: one cached face per font kind, size, charset and weight, kept until exit.
#include "gfx/FontMgr.h"

#include "platform/Font.h"

CFontMgr g_fontMgr;

const char* const kEmbeddedFontFiles[kEmbeddedFontCount] = {
    "RixSquirrel_10.eot", "RixLoveangel_10.eot", "RixNHCgogo_10.eot",
    "RixDiary_10.eot",    "RixMiniHeart_10.eot", "RixFreshman_10.eot",
    "RixKid_10.eot",      "RixMagic_10.eot",     "RixJJangu_10.eot",
};

namespace {

const FontKindInfo kKinds[12] = {
    {"\xB1\xBC\xB8\xB2", "Gulim", 129},
    {"Arial", "Arial", 0},
    {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", "MS Gothic", 128},
    {"\xCB\xCE\xCC\xE5", "SimSun", 134},
    {"\xB2\xD3\xA9\xFA\xC5\xE9", "MingLiU", 136},
    {"Tahoma", "Tahoma", 222},
    {"Arial", "Arial", 162},
    {"Verdana", "Verdana", 0},
    {"Verdana", "Verdana", 0},
    {"Arial", "Arial", 204},
    {"Arial", "Arial", 163},
    {"Tahoma", "Tahoma", 178},
};

// What a face asked for by file name falls back to when it was never
// loaded: the Korean default, since only the Korean service ships them.
constexpr int kEmbeddedFallbackCharset = 129;
// Embedded faces are made at a fixed em height of 13 pixels.
constexpr int kEmbeddedHeight = -13;
// The stock font's kind: no kind of the table, so the default face.
constexpr int kStockFontKind = -1;

}  // namespace

const FontKindInfo* GetFontKindInfo(int kind) {
  if (kind >= 0 && kind < 12) return &kKinds[kind];
  return nullptr;
}

CFontMgr::CFontMgr() = default;
CFontMgr::~CFontMgr() = default;

void CFontMgr::Clear() { m_entries.clear(); }

plat::Font* CFontMgr::GetFont(int kind, int size, int charset, bool bold) {
  for (const Entry& e : m_entries)
    if (e.kind == kind && e.size == size && e.charset == charset && e.bold == bold) return e.font.get();
  std::unique_ptr<plat::Font> font;
  if (kind >= kFirstEmbeddedFontKind && kind <= kLastEmbeddedFontKind) {
    const char* file = kEmbeddedFontFiles[kind - kFirstEmbeddedFontKind];
    font = plat::Font::Open(file, kEmbeddedFallbackCharset, kEmbeddedHeight, false);
  } else {
    // The preferred and fallback names of a kind stand for the same face
    // here; a name no face carries falls to the charset's default face.
    const FontKindInfo* info = GetFontKindInfo(kind);
    font =
        plat::Font::Open(info ? info->preferred : "", charset, size != 0 ? size : kDefaultFontHeight, bold);
  }
  m_entries.push_back({kind, size, charset, bold, std::move(font)});
  return m_entries.back().font.get();
}

plat::Font* CFontMgr::GetStockFont() { return GetFont(kStockFontKind, kDefaultFontHeight, 0, false); }
