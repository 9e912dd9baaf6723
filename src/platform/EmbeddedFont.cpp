// Embedded OpenType (".eot") fonts: unpacked in memory and registered as faces under their file names.
#include "platform/EmbeddedFont.h"

extern "C" {
#include <libeot/libeot.h>
}

#include "platform/AsciiCase.h"
#include "platform/Font.h"
#include "platform/LittleEndian.h"

#include <cstring>

namespace plat {

namespace {

constexpr uint16_t kMagic = 0x504C;
constexpr uint32_t kFlagCompressed = 0x4;
constexpr uint32_t kFlagXor = 0x10000000;
constexpr uint8_t kXorKey = 0x50;

// A little-endian reader that refuses to move past its end.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Skip(size_t n) {
    if (n > m_size - m_at) return Fail();
    m_at += n;
    return true;
  }
  bool U8(uint8_t* v) {
    if (m_size - m_at < 1) return Fail();
    *v = m_data[m_at++];
    return true;
  }
  bool U16(uint16_t* v) {
    if (m_size - m_at < 2) return Fail();
    *v = ReadLe16(m_data + m_at);
    m_at += 2;
    return true;
  }
  bool U32(uint32_t* v) {
    if (m_size - m_at < 4) return Fail();
    *v = ReadLe32(m_data + m_at);
    m_at += 4;
    return true;
  }
  // A size-prefixed UTF-16LE string (size in bytes) after a 16-bit padding.
  bool String(std::u16string* out) {
    uint16_t pad = 0, bytes = 0;
    if (!U16(&pad) || !U16(&bytes) || (bytes & 1) || bytes > m_size - m_at) return Fail();
    if (out) {
      out->clear();
      for (size_t i = 0; i < bytes; i += 2)
        out->push_back(static_cast<char16_t>(ReadLe16(m_data + m_at + i)));
    }
    m_at += bytes;
    return true;
  }
  size_t Pos() const { return m_at; }
  bool Failed() const { return m_failed; }

 private:
  bool Fail() {
    m_failed = true;
    return false;
  }
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
  bool m_failed = false;
};

std::u16string Utf8ToUtf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const uint8_t c = static_cast<uint8_t>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t n = 1;
    if (c < 0x80)
      cp = c;
    else if ((c & 0xE0) == 0xC0 && i + 1 < s.size())
      cp = (c & 0x1F) << 6 | (s[i + 1] & 0x3F), n = 2;
    else if ((c & 0xF0) == 0xE0 && i + 2 < s.size())
      cp = (c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F), n = 3;
    else if ((c & 0xF8) == 0xF0 && i + 3 < s.size()) {
      cp = (c & 0x07) << 18 | (s[i + 1] & 0x3F) << 12 | (s[i + 2] & 0x3F) << 6 | (s[i + 3] & 0x3F), n = 4;
    }
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp));
    }
    i += n;
  }
  return out;
}

}  // namespace

bool UnpackEot(const uint8_t* data, size_t size, std::vector<uint8_t>* font, EotInfo* info,
               std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (!data || size == 0) return fail("empty file");
  Reader r(data, size);
  uint32_t eotSize = 0, fontSize = 0, version = 0, flags = 0, weight = 0;
  uint16_t fsType = 0, magic = 0;
  uint8_t charset = 0, italic = 0;
  if (!r.U32(&eotSize) || !r.U32(&fontSize) || !r.U32(&version) || !r.U32(&flags) || !r.Skip(10) ||
      !r.U8(&charset) || !r.U8(&italic) || !r.U32(&weight) || !r.U16(&fsType) || !r.U16(&magic))
    return fail("truncated header");
  if (magic != kMagic) return fail("not an EOT file (bad magic number)");
  if (eotSize > size) return fail("truncated file (shorter than its recorded size)");
  if (version != 0x00010000 && version != 0x00020001 && version != 0x00020002)
    return fail("unknown EOT version");
  Reader h(data, eotSize);
  h.Skip(r.Pos());
  EotInfo local;
  local.version = version;
  local.flags = flags;
  std::u16string root;
  if (!h.Skip(16 + 8 + 4 + 16) || !h.String(&local.familyName) || !h.String(nullptr) || !h.String(nullptr) ||
      !h.String(nullptr))
    return fail("truncated header names");
  if (version >= 0x00020001) {
    if (!h.String(&root)) return fail("truncated root string");
    for (size_t start = 0; start < root.size();) {
      size_t end = root.find(u'\0', start);
      if (end == std::u16string::npos) end = root.size();
      if (end > start) local.rootStrings.push_back(root.substr(start, end - start));
      start = end + 1;
    }
  }
  if (version == 0x00020002) {
    uint32_t checksum = 0, eudcCodePage = 0, eudcFlags = 0, eudcSize = 0;
    if (!h.U32(&checksum) || !h.U32(&eudcCodePage) || !h.String(nullptr) || !h.U32(&eudcFlags) ||
        !h.U32(&eudcSize) || !h.Skip(eudcSize))
      return fail("truncated signature or EUDC data");
  }
  if (fontSize == 0 || fontSize > eotSize - h.Pos()) return fail("font data runs past the end of the file");
  const uint8_t* fontData = data + h.Pos();
  font->clear();
  if (flags & kFlagCompressed) {
    uint8_t* out = nullptr;
    unsigned outSize = 0;
    EOTMetadata meta;
    std::memset(&meta, 0, sizeof meta);
    const EOTError e = EOT2ttf_buffer(data, eotSize, &meta, &out, &outSize);
    EOTfreeMetadata(&meta);
    if ((e != EOT_SUCCESS && e < EOT_WARN) || !out) {
      if (out) EOTfreeBuffer(out);
      return fail("compressed font data cannot be unpacked");
    }
    font->assign(out, out + outSize);
    EOTfreeBuffer(out);
  } else {
    font->assign(fontData, fontData + fontSize);
    if (flags & kFlagXor)
      for (uint8_t& b : *font) b ^= kXorKey;
  }
  if (info) *info = std::move(local);
  return true;
}

bool EotRootMatches(const EotInfo& info, const std::u16string& root) {
  if (info.rootStrings.empty()) return true;
  for (const std::u16string& s : info.rootStrings) {
    if (s.size() > root.size()) continue;
    bool same = true;
    for (size_t i = 0; i < s.size() && same; ++i) same = AsciiLower(s[i]) == AsciiLower(root[i]);
    if (same) return true;
  }
  return false;
}

bool LoadEmbeddedFont(const std::string& name, const uint8_t* data, size_t size, const std::string& root,
                      std::string* error) {
  std::vector<uint8_t> font;
  EotInfo info;
  if (!UnpackEot(data, size, &font, &info, error)) return false;
  if (!EotRootMatches(info, Utf8ToUtf16(root))) {
    if (error) *error = "the font is bound to another site";
    return false;
  }
  if (!RegisterMemoryFont(name, std::move(font))) {
    if (error) *error = "the unpacked data is not a font";
    return false;
  }
  return true;
}

}  // namespace plat
