// Embedded OpenType (".eot") fonts: unpacked in memory and registered as faces under their file names.
#include "platform/EmbeddedFont.h"

extern "C" {
#include <libeot/EOTError.h>
}

#include "platform/Font.h"
#include "platform/Process.h"

namespace plat {

namespace {

// The default program name, joined by HelperPath to the directory of the running executable. The
// two limits below go to RunFilter with each unpacking: a time in milliseconds, and a reply size
// of 256 MiB.
constexpr const char* kHelperName = "quelmora-eot";
constexpr uint32_t kHelperTimeoutMs = 10000;
constexpr size_t kMaxReply = 256u << 20;

std::string g_helperPath;

// A path given to SetEotHelperPath wins. Otherwise the name is put after the last slash of the
// executable's path, which is kept: "/opt/app/client" gives "/opt/app/quelmora-eot". A path
// without a slash gives an empty string.
std::string HelperPath() {
  if (!g_helperPath.empty()) return g_helperPath;
  const std::string self = ExecutablePath();
  const size_t slash = self.rfind('/');
  return slash == std::string::npos ? std::string() : self.substr(0, slash + 1) + kHelperName;
}

// A little-endian reader of the unpacker's reply that refuses to move past its end.
class Reader {
 public:
  // Keeps a pointer to the caller's bytes without copying them, so the reply must outlive the
  // reader.
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool U8(uint8_t* v) {
    if (m_size - m_at < 1) return false;
    *v = m_data[m_at++];
    return true;
  }
  bool U16(uint16_t* v) {
    if (m_size - m_at < 2) return false;
    *v = static_cast<uint16_t>(m_data[m_at] | m_data[m_at + 1] << 8);
    m_at += 2;
    return true;
  }
  bool U32(uint32_t* v) {
    uint16_t lo = 0, hi = 0;
    if (!U16(&lo) || !U16(&hi)) return false;
    *v = lo | static_cast<uint32_t>(hi) << 16;
    return true;
  }
  // The count is in 16-bit units, so it is checked against half of the bytes left: with 7 bytes
  // left, 3 units pass and 4 are refused. That check up front is why the U16 results in the loop
  // need no test.
  bool String(std::u16string* out) {
    uint16_t count = 0;
    if (!U16(&count) || count > (m_size - m_at) / 2) return false;
    out->clear();
    for (uint16_t i = 0; i < count; ++i) {
      uint16_t unit = 0;
      U16(&unit);
      out->push_back(static_cast<char16_t>(unit));
    }
    return true;
  }
  // Compares n with what is left instead of adding it to the position, so a huge size from the
  // reply cannot wrap around.
  bool Bytes(size_t n, std::vector<uint8_t>* out) {
    if (n > m_size - m_at) return false;
    out->assign(m_data + m_at, m_data + m_at + n);
    m_at += n;
    return true;
  }
  bool AtEnd() const { return m_at == m_size; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  // Never passes m_size, since each read checks first; the subtractions above depend on that to
  // stay clear of unsigned wrap-around.
  size_t m_at = 0;
};

// Each code gives a text that is not empty, unknown ones through the default. UnpackEot depends on
// this, because it tells a refusal from a success by whether the text is empty.
const char* RefusalReason(uint32_t code) {
  switch (code) {
    case EOT_INSUFFICIENT_BYTES:
    case EOT_SECOND_STREAM_INCOMPLETE:
    case EOT_THIRD_STREAM_INCOMPLETE:
      return "truncated file";
    case EOT_HEADER_TOO_BIG:
    case EOT_BOGUS_STRING_SIZE:
      return "malformed header";
    case EOT_COMPRESSION_NOT_YET_IMPLEMENTED:
      return "unsupported compression";
    default:
      return "compressed font data cannot be unpacked";
  }
}

// Splits a root string at its NUL separators into the sites it names.
void AddRootStrings(const std::u16string& root, std::vector<std::u16string>* out) {
  for (size_t start = 0; start < root.size();) {
    size_t end = root.find(u'\0', start);
    if (end == std::u16string::npos) end = root.size();
    // Empty pieces are dropped, so doubled or trailing separators add no site: "a", NUL, NUL, "b",
    // NUL gives "a" and "b". An empty site would be a prefix of every root and so match
    // everywhere.
    if (end > start) out->push_back(root.substr(start, end - start));
    start = end + 1;
  }
}

// False means a malformed reply. A well-formed refusal returns true with the reason in error and
// leaves font and info alone, so the caller must look at error as well.
bool ParseReply(const std::vector<uint8_t>& reply, std::vector<uint8_t>* font, EotInfo* info,
                std::string* error) {
  Reader r(reply.data(), reply.size());
  uint8_t status = 0;
  uint32_t code = 0;
  if (!r.U8(&status) || status > 1) return false;
  if (status == 1) {
    if (!r.U32(&code) || !r.AtEnd()) return false;
    if (error) *error = RefusalReason(code);
    return true;
  }
  // Filled apart from the caller's info, which is replaced after the whole reply has been read.
  // The font bytes go straight to the caller's vector, so UnpackEot clears it when this fails.
  EotInfo local;
  uint16_t roots = 0;
  std::u16string root;
  uint32_t fontSize = 0;
  if (!r.U32(&local.version) || !r.U32(&local.flags) || !r.String(&local.familyName) || !r.U16(&roots))
    return false;
  for (uint16_t i = 0; i < roots; ++i) {
    if (!r.String(&root)) return false;
    AddRootStrings(root, &local.rootStrings);
  }
  // Bytes left over after the font also make the reply malformed.
  if (!r.U32(&fontSize) || !r.Bytes(fontSize, font) || !r.AtEnd()) return false;
  if (info) *info = std::move(local);
  return true;
}

std::u16string Utf8ToUtf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const uint8_t c = static_cast<uint8_t>(s[i]);
    // Stays the replacement character when the lead byte is invalid or its sequence is cut off by
    // the end of the string; then one byte is skipped and decoding goes on.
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
      // Beyond 16 bits a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, whose upper
      // bits give 0xD83D and lower ten bits 0xDE00.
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

char16_t LowerAscii(char16_t c) { return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c - 'A' + 'a') : c; }

}  // namespace

void SetEotHelperPath(const std::string& path) { g_helperPath = path; }

bool UnpackEot(const uint8_t* data, size_t size, std::vector<uint8_t>* font, EotInfo* info,
               std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (!data || size == 0) return fail("empty file");
  font->clear();
  std::vector<uint8_t> reply;
  int exitCode = -1;
  if (!RunFilter({HelperPath()}, data, size, &reply, kMaxReply, kHelperTimeoutMs, exitCode))
    return fail("the font unpacker did not run to its end");
  if (exitCode != 0) return fail("the font unpacker failed on this file");
  std::string refused;
  // Reached after the child has ended with exit code 0, which the helper also uses for a refused
  // font; the status byte in the reply tells the two apart.
  if (!ParseReply(reply, font, info, &refused)) {
    font->clear();
    return fail("the font unpacker gave a malformed reply");
  }
  if (!refused.empty()) {
    if (error) *error = refused;
    return false;
  }
  return true;
}

bool EotRootMatches(const EotInfo& info, const std::u16string& root) {
  if (info.rootStrings.empty()) return true;
  for (const std::u16string& s : info.rootStrings) {
    if (s.size() > root.size()) continue;
    bool same = true;
    for (size_t i = 0; i < s.size() && same; ++i) same = LowerAscii(s[i]) == LowerAscii(root[i]);
    if (same) return true;
  }
  return false;
}

bool LoadEmbeddedFont(const std::string& name, const uint8_t* data, size_t size, const std::string& root,
                      std::string* error) {
  std::vector<uint8_t> font;
  EotInfo info;
  if (!UnpackEot(data, size, &font, &info, error)) return false;
  // Checked before registering, so a font bound to another site never becomes a face.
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
