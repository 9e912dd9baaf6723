// Monochrome text faces on FreeType and fontconfig: face choice, glyph cache, measuring and drawing into
// 32-bit pixels.
#include "platform/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/LittleEndian.h"
#include "platform/Unprobed.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <unordered_map>

namespace plat {

namespace {

// The one FreeType library of the process (main thread only).
class FtLibrary {
 public:
  FtLibrary() {
    // On failure the handle is null, and Font::Open and RegisterMemoryFont turn that into a null
    // font or false.
    if (FT_Init_FreeType(&m_lib) != 0) m_lib = nullptr;
  }
  ~FtLibrary() {
    if (m_lib) FT_Done_FreeType(m_lib);
  }
  FtLibrary(const FtLibrary&) = delete;
  FtLibrary& operator=(const FtLibrary&) = delete;
  FT_Library Get() const { return m_lib; }

 private:
  FT_Library m_lib = nullptr;
};

// Faces hold the library too, so faces kept by other static objects can be
// freed after this one is gone.
const std::shared_ptr<FtLibrary>& LibraryRef() {
  // Built at the first call; each opened FtFace keeps its own reference, so FT_Done_FreeType runs
  // only after the last of them is gone.
  static const std::shared_ptr<FtLibrary> lib = std::make_shared<FtLibrary>();
  return lib;
}
FT_Library Library() { return LibraryRef()->Get(); }

// A move-only owner of one FT_Face, with the memory it may be read from.
class FtFace {
 public:
  FtFace() = default;
  // Takes ownership of the face. FreeType reads a memory face from the caller's buffer as long as
  // the face lives, so the bytes are held beside it; memory is null for a face opened from a file.
  FtFace(FT_Face face, std::shared_ptr<const std::vector<uint8_t>> memory)
      : m_face(face), m_memory(std::move(memory)), m_lib(LibraryRef()) {}
  ~FtFace() { Reset(); }
  FtFace(FtFace&& o) noexcept : m_face(o.m_face), m_memory(std::move(o.m_memory)), m_lib(std::move(o.m_lib)) {
    // Moving does not clear a raw pointer; left set, both destructors would free the same face.
    o.m_face = nullptr;
  }
  FtFace& operator=(FtFace&& o) noexcept {
    if (this != &o) {
      Reset();
      m_face = o.m_face;
      m_memory = std::move(o.m_memory);
      m_lib = std::move(o.m_lib);
      o.m_face = nullptr;
    }
    return *this;
  }
  FtFace(const FtFace&) = delete;
  FtFace& operator=(const FtFace&) = delete;
  FT_Face Get() const { return m_face; }

 private:
  // The order matters: the face goes first, as it still reads the bytes and belongs to the
  // library, and the library reference goes last because freeing the library destroys its
  // remaining faces.
  void Reset() {
    if (m_face) FT_Done_Face(m_face);
    m_face = nullptr;
    m_memory.reset();
    m_lib.reset();
  }
  FT_Face m_face = nullptr;
  std::shared_ptr<const std::vector<uint8_t>> m_memory;
  std::shared_ptr<FtLibrary> m_lib;
};

std::string Lower(const std::string& s) { return AsciiLowerCopy(s); }

// Registered font bytes under lower-cased names. The bytes are shared, so an entry can be replaced
// or cleared while an open face still reads them.
std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>>& MemoryFonts() {
  static std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> fonts;
  return fonts;
}

// Cached iconv descriptors from a code page to UTF-32 in host order.
class Utf32Converters {
 public:
  ~Utf32Converters() {
    for (auto& [cp, cd] : m_cds)
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  iconv_t Get(int codePage) {
    auto it = m_cds.find(codePage);
    if (it != m_cds.end()) return it->second;
    // Little-endian is named outright, so iconv writes no byte order mark and DecodeToUtf32 can
    // read the units with ReadLe32.
    iconv_t cd = iconv_open("UTF-32LE", CodePageCharset(codePage).c_str());
    // A failed open is stored too, so a code page unknown to iconv is tried once; the destructor
    // skips such entries.
    m_cds.emplace(codePage, cd);
    return cd;
  }

 private:
  std::map<int, iconv_t> m_cds;
};

// Language tag for fontconfig. An empty string makes MatchFamily leave out the language condition
// and its coverage check.
const char* CharsetLang(int charset) {
  switch (charset) {
    case 128:
      return "ja";
    case 129:
      return "ko";
    case 134:
      return "zh-cn";
    case 136:
      return "zh-tw";
    case 161:
      return "el";
    case 162:
      return "tr";
    case 163:
      return "vi";
    case 177:
      return "he";
    case 178:
      return "ar";
    case 186:
      return "lt";
    case 204:
      return "ru";
    case 222:
      return "th";
    case 238:
      return "pl";
    default:
      return "";
  }
}

// Family tried by Font::Open when the named one is not installed or does not cover the charset's
// language.
const char* CharsetDefaultFamily(int charset) {
  switch (charset) {
    case 128:
      return "Noto Sans CJK JP";
    case 129:
      return "NanumGothic";
    case 134:
      return "Noto Sans CJK SC";
    case 136:
      return "Noto Sans CJK TC";
    case 222:
      return "Garuda";
    default:
      return "DejaVu Sans";
  }
}

bool FontconfigReady() {
  static const bool ready = FcInit() == FcTrue;
  return ready;
}

struct MatchedFile {
  std::string path;
  int index = 0;
  bool bold = false;
};

// The file fontconfig picks for the family, and whether that file really is
// the family and covers the language.
bool MatchFamily(const std::string& family, const char* lang, bool bold, bool needExact, MatchedFile* out) {
  if (!FontconfigReady()) return false;
  FcPattern* pat = FcPatternCreate();
  if (!pat) return false;
  // With no family the pattern is matched on language and style alone.
  if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (*lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // Fontconfig expects both substitutions before a match: the first applies the configured rules,
  // the second fills in what the pattern left open.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  // Returns the closest font, not a failure, for a family that is not installed; that is why
  // needExact compares the names below.
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  bool ok = false;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    ok = true;
    if (needExact) {
      bool same = false;
      FcChar8* fam = nullptr;
      // A font can carry several family names, for example one per language; a match on one of
      // them is enough.
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
        if (Lower(reinterpret_cast<const char*>(fam)) == Lower(family)) same = true;
      ok = same;
    }
    if (ok && *lang) {
      FcLangSet* langs = nullptr;
      // A font that lists no languages passes. The same language with another territory also
      // counts as covered; only a different language is refused.
      if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs)
        ok = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) != FcLangDifferentLang;
    }
    if (ok) {
      // The string belongs to the match pattern, so it is copied before that is destroyed.
      out->path = reinterpret_cast<const char*>(file);
      int index = 0;
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      out->index = index;
      int weight = FC_WEIGHT_REGULAR;
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      // Demibold already counts as bold, which keeps Font::Open from thickening the face again.
      out->bold = weight >= FC_WEIGHT_DEMIBOLD;
    }
  }
  FcPatternDestroy(match);
  return ok;
}

struct Glyph {
  // Offsets from the pen position on the baseline: left runs to the right, top upwards to the
  // first row. All zero and no bits is a valid glyph without ink.
  int left = 0, top = 0, width = 0, rows = 0, advance = 0;
  std::vector<uint8_t> bits;  // one byte per pixel, 1 = ink
};

}  // namespace

size_t DecodeToUtf32(const char* text, size_t length, int codePage, std::vector<char32_t>* out) {
  out->clear();
  if (!text || length == 0) return 0;
  if (out->capacity() < length) out->reserve(length);
  size_t i = 0;
  // ASCII needs no converter: every code page here keeps it.
  while (i < length && static_cast<unsigned char>(text[i]) < 0x80)
    out->push_back(static_cast<unsigned char>(text[i++]));
  if (i == length) return out->size();
  // The descriptors carry conversion state and are shared by all calls, so two threads must not
  // decode at once.
  static Utf32Converters converters;
  iconv_t cd = converters.Get(codePage);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // Without a converter each remaining byte becomes the character of the same number, 0xE9
    // giving U+00E9.
    for (; i < length; ++i) out->push_back(static_cast<unsigned char>(text[i]));
    return out->size();
  }
  // Back to the initial state, since the previous text may have ended in the middle of a sequence.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text + i);
  size_t inLeft = length - i;
  char32_t buf[256];
  while (inLeft > 0) {
    char* outPtr = reinterpret_cast<char*>(buf);
    size_t outLeft = sizeof buf;
    // Advances in and inLeft past what it converted, even when it stops on an error, so the units
    // before a bad byte are appended first. A full buffer only means another round: 600 characters
    // come out as 256, 256 and 88.
    const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const size_t units = (sizeof buf - outLeft) / sizeof(char32_t);
    for (size_t k = 0; k < units; ++k) {
      const uint8_t* b = reinterpret_cast<const uint8_t*>(buf + k);
      out->push_back(static_cast<char32_t>(ReadLe32(b)));
    }
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // Invalid, or a double-byte character cut by the end: one U+FFFD per byte.
      out->push_back(0xFFFD);
      // Keeps the unsigned count from wrapping below zero.
      if (inLeft == 0) break;
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out->size();
}

std::string SubstituteFamily(const std::string& name, int charset) {
  // Face names of the original platform as their own code-page bytes.
  static const struct {
    // Compared with the lower-cased name, so Latin keys are written in lower case.
    const char* name;
    const char* family;
  } kNames[] = {
      {"\xB1\xBC\xB8\xB2", "NanumGothic"},  // Gulim in code page 949
      {"gulim", "NanumGothic"},
      {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", "Noto Sans CJK JP"},
      {"ms gothic", "Noto Sans CJK JP"},
      {"ms pgothic", "Noto Sans CJK JP"},
      {"\xCB\xCE\xCC\xE5", "Noto Sans CJK SC"},
      {"simsun", "Noto Sans CJK SC"},
      {"\xB2\xD3\xA9\xFA\xC5\xE9", "Noto Sans CJK TC"},
      {"mingliu", "Noto Sans CJK TC"},
      {"arial", "Liberation Sans"},
      {"tahoma", "DejaVu Sans"},
      {"verdana", "DejaVu Sans"},
  };
  const std::string lower = Lower(name);
  std::string family;
  for (const auto& n : kNames)
    if (lower == n.name) family = n.family;
  // A name outside the table is passed on under its own spelling, as UTF-8 for fontconfig.
  if (family.empty()) family = ToUtf8(name, CodePageFromCharset(charset));
  // Thai text needs a Thai face whatever Latin face was named.
  if (charset == 222 && family == "DejaVu Sans") family = CharsetDefaultFamily(222);
  // Under charset 222 Tahoma thus ends as Garuda, while Arial stays Liberation Sans and is left to
  // the language check in MatchFamily.
  return family;
}

// State of one opened face at one size, with each glyph rendered at its first use and kept as long
// as the font. ASCII sits in a flat array so that common text needs no hash lookup.
class FontImpl {
 public:
  FtFace face;
  std::string family;
  bool bold = false;
  bool syntheticBold = false;
  int ascent = 0;
  int cellHeight = 0;
  Glyph ascii[128];
  bool asciiReady[128] = {};
  std::unordered_map<char32_t, Glyph> others;

  // The reference stays good while further glyphs are added: the array never moves, and an
  // unordered_map keeps its elements in place when it rehashes.
  const Glyph& Get(char32_t c) {
    if (c < 128) {
      if (!asciiReady[c]) {
        Render(c, &ascii[c]);
        // Set even when rendering failed, so a bad glyph stays empty and is not tried again; the
        // map entry below has the same effect.
        asciiReady[c] = true;
      }
      return ascii[c];
    }
    auto it = others.find(c);
    if (it != others.end()) return it->second;
    Glyph& g = others[c];
    Render(c, &g);
    return g;
  }

  // Leaves early with what is filled in so far: a glyph that fails to load has no advance, one
  // that fails to render keeps its advance but has no ink.
  void Render(char32_t c, Glyph* g) {
    FT_Face f = face.Get();
    if (FT_Load_Char(f, c, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return;
    // Must come before the advance is read, because thickening also widens the advance.
    if (syntheticBold) FT_GlyphSlot_Embolden(f->glyph);
    // Advances are in 1/64 pixel; adding 32 rounds to the nearest, so 480 (7.5 pixels) gives 8.
    g->advance = static_cast<int>((f->glyph->advance.x + 32) >> 6);
    // A face with embedded bitmaps may deliver a finished one; only outlines need rendering.
    if (f->glyph->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(f->glyph, FT_RENDER_MODE_MONO) != 0)
      return;
    const FT_Bitmap& bm = f->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    g->left = f->glyph->bitmap_left;
    g->top = f->glyph->bitmap_top;
    g->width = static_cast<int>(bm.width);
    g->rows = static_cast<int>(bm.rows);
    // A glyph without pixels, such as a space, leaves bits empty, and Draw skips it.
    g->bits.assign(static_cast<size_t>(g->width) * g->rows, 0);
    const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
    for (int y = 0; y < g->rows; ++y) {
      // A negative pitch is read as rows stored bottom first: of 10 rows, y = 0 takes stored row
      // 9.
      const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(bm.pitch < 0 ? (g->rows - 1 - y) : y) * pitch;
      for (int x = 0; x < g->width; ++x) {
        // Mono rows pack eight pixels a byte, highest bit first: x = 10 is byte 1, shifted right
        // by 5. Gray pixels are ink from 128 up.
        const bool ink =
            bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
        g->bits[static_cast<size_t>(y) * g->width + x] = ink ? 1 : 0;
      }
    }
  }
};

Font::Font(std::unique_ptr<FontImpl> impl) : m_impl(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Open(const std::string& name, int charset, int height, bool bold) {
  FT_Library lib = Library();
  if (!lib || height == 0) return nullptr;
  auto impl = std::make_unique<FontImpl>();
  FT_Face face = nullptr;
  auto& memory = MemoryFonts();
  auto mem = memory.find(Lower(name));
  if (mem != memory.end()) {
    if (FT_New_Memory_Face(lib, mem->second->data(), static_cast<FT_Long>(mem->second->size()), 0, &face) !=
        0)
      return nullptr;
    // Owned from here on, so the early returns below free the face.
    impl->face = FtFace(face, mem->second);
    impl->family = name;
    impl->bold = bold;
    impl->syntheticBold = bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  } else {
    const char* lang = CharsetLang(charset);
    MatchedFile file;
    const std::string family = SubstituteFamily(name, charset);
    // Three tries, each looser: the family itself with the language covered, the closest face to
    // the charset's default with the language covered, then whatever fontconfig offers for DejaVu
    // Sans.
    if (!MatchFamily(family, lang, bold, true, &file) &&
        !MatchFamily(CharsetDefaultFamily(charset), lang, bold, false, &file) &&
        !MatchFamily("DejaVu Sans", "", bold, false, &file))
      return nullptr;
    if (FT_New_Face(lib, file.path.c_str(), file.index, &face) != 0) return nullptr;
    impl->face = FtFace(face, nullptr);
    impl->family = face->family_name ? face->family_name : family;
    impl->bold = bold;
    impl->syntheticBold = bold && !file.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  }
  // Glyphs are looked up by UTF-32 value, which needs the Unicode charmap.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  FT_Size_RequestRec req = {};
  // REAL_DIM scales ascent plus descent to the height, NOMINAL the em square. The size is in 1/64
  // pixel: 12 becomes 768.
  req.type = height > 0 ? FT_SIZE_REQUEST_TYPE_REAL_DIM : FT_SIZE_REQUEST_TYPE_NOMINAL;
  req.height = static_cast<FT_Long>(height > 0 ? height : -height) * 64;
  if (FT_Request_Size(face, &req) != 0) return nullptr;
  // Both parts are rounded to whole pixels; the descender is negative below the baseline, hence
  // the sign.
  const int asc = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
  const int desc = static_cast<int>((-face->size->metrics.descender + 32) >> 6);
  impl->ascent = asc;
  // A requested cell height is kept as given, since the two rounded parts may add up to a pixel
  // more or less.
  impl->cellHeight = height > 0 ? height : asc + desc;
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

TextExtent Font::Measure(const char32_t* text, size_t count) {
  TextExtent e;
  e.height = m_impl->cellHeight;
  for (size_t i = 0; i < count; ++i) e.width += m_impl->Get(text[i]).advance;
  return e;
}

// With null bits nothing is drawn and only the advance is returned.
QEL_UNPROBED int Font::Draw(uint32_t* bits, int width, int height, int x, int y, const char32_t* text,
                            size_t count, uint32_t rgb) {
  const uint32_t pixel = 0xFF000000u | (rgb & 0xFFFFFF);
  int pen = x;
  for (size_t i = 0; i < count; ++i) {
    const Glyph& g = m_impl->Get(text[i]);
    if (bits && !g.bits.empty()) {
      // The baseline lies ascent rows below y: with y 20, ascent 12 and top 9 the glyph starts at
      // row 23.
      const int gx = pen + g.left, gy = y + m_impl->ascent - g.top;
      // Clipping in glyph coordinates: at gx = -3 columns start at 3; on a surface 100 wide, gx =
      // 95 stops them at 5. A glyph wholly outside gives an empty range.
      const int x0 = std::max(0, -gx), x1 = std::min(g.width, width - gx);
      const int y0 = std::max(0, -gy), y1 = std::min(g.rows, height - gy);
      for (int r = y0; r < y1; ++r) {
        const uint8_t* src = g.bits.data() + static_cast<size_t>(r) * g.width;
        uint32_t* dst = bits + static_cast<size_t>(gy + r) * width + gx;
        for (int c = x0; c < x1; ++c)
          if (src[c]) dst[c] = pixel;
      }
    }
    // Moves on for clipped and empty glyphs too, so the result agrees with Measure.
    pen += g.advance;
  }
  return pen - x;
}

const std::string& Font::GetFamily() const { return m_impl->family; }
int Font::GetAscent() const { return m_impl->ascent; }
int Font::GetCellHeight() const { return m_impl->cellHeight; }
bool Font::IsBold() const { return m_impl->bold; }

bool RegisterMemoryFont(const std::string& name, std::vector<uint8_t> fontBytes) {
  FT_Library lib = Library();
  if (!lib || fontBytes.empty()) return false;
  auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(fontBytes));
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face) != 0)
    return false;
  // Opened only to test the bytes; the probe frees the face on every return.
  FtFace probe(face, bytes);
  // Font::Open asks for arbitrary sizes, which a bitmap-only font could not give.
  if (face->num_glyphs <= 0 || !(face->face_flags & FT_FACE_FLAG_SCALABLE)) return false;
  MemoryFonts()[Lower(name)] = std::move(bytes);
  return true;
}

bool HasMemoryFont(const std::string& name) { return MemoryFonts().count(Lower(name)) != 0; }

// Fonts already open keep their bytes through their own references.
void ClearMemoryFonts() { MemoryFonts().clear(); }

}  // namespace plat
