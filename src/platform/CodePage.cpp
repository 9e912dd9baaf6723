// Conversion between the configured code page and UTF-8 at the layer's edges.
#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace plat {

namespace {
int g_codePage = 0;

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// RAII holder of an iconv descriptor.
class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from) : m_cd(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (Valid()) iconv_close(m_cd);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

// The descriptor of a conversion, opened once per thread: opening one reads the converter's tables, which
// cost more than most conversions (a name looked up on disk converts on every lookup). Each use starts
// from the initial shift state.
const Iconv& Converter(const std::string& to, const std::string& from) {
  thread_local std::unordered_map<std::string, std::unique_ptr<Iconv>> opened;
  std::unique_ptr<Iconv>& cd = opened[to + '\n' + from];
  if (!cd) cd = std::make_unique<Iconv>(to, from);
  if (cd->Valid()) iconv(cd->Get(), nullptr, nullptr, nullptr, nullptr);
  return *cd;
}

std::string Convert(std::string_view text, const std::string& to, const std::string& from,
                    std::string_view replacement) {
  const Iconv& cd = Converter(to, from);
  if (!cd.Valid()) return std::string(text);
  std::string out;
  out.reserve(text.size() * 2);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buf[1024];
  while (inLeft > 0) {
    char* outPtr = buf;
    size_t outLeft = sizeof buf;
    size_t r = iconv(cd.Get(), &in, &inLeft, &outPtr, &outLeft);
    out.append(buf, static_cast<size_t>(outPtr - buf));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // Invalid or truncated sequence: replace one byte and go on.
      out += replacement;
      if (inLeft == 0) break;
      ++in;
      --inLeft;
      iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}
}  // namespace

void SetCodePage(int codePage) { g_codePage = codePage; }
int GetCodePage() { return g_codePage; }

std::string CodePageCharset(int codePage) {
  switch (codePage) {
    case 0:
      return "CP1252";
    case 949:
      return "CP949";
    case 932:
      return "CP932";
    case 936:
      return "CP936";
    case 950:
      return "CP950";
    case 874:
      return "CP874";
    case 1145:
      return "IBM1145";
    default:
      return "CP" + std::to_string(codePage);
  }
}

int CodePageFromCharset(int charset) {
  switch (charset) {
    case 128:
      return 932;
    case 129:
      return 949;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    default:
      return 1252;
  }
}

std::string ToUtf8(std::string_view text, int codePage) {
  if (IsAscii(text)) return std::string(text);
  return Convert(text, "UTF-8", CodePageCharset(codePage), "\xEF\xBF\xBD");
}

namespace {

// Whether a byte pair of code page 949 is a Hangul syllable: the common set (lead 0xB0 to 0xC8, trail 0xA1
// to 0xFE) or the syllables the code page adds around it (lead 0x81 to 0xC6 with trails below 0xA1, letters
// and 0x81 up). Many file names of the data use the added ones.
bool IsHangulPair(unsigned char lead, unsigned char trail) {
  if (lead >= 0xB0 && lead <= 0xC8 && trail >= 0xA1 && trail <= 0xFE) return true;
  const bool letter = (trail >= 0x41 && trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A);
  if (lead >= 0x81 && lead <= 0xA0) return letter || (trail >= 0x81 && trail <= 0xFE);
  if (lead >= 0xA1 && lead <= 0xC5) return letter || (trail >= 0x81 && trail <= 0xA0);
  return lead == 0xC6 && trail >= 0x41 && trail <= 0x52;
}

// True when every byte of 0x80 and above starts a Hangul syllable of code page 949 and two such syllables
// stand side by side somewhere: a Korean word.
bool IsHangulText(std::string_view s) {
  bool word = false;
  int run = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
      run = 0;
      continue;
    }
    if (i + 1 >= s.size() || !IsHangulPair(lead, static_cast<unsigned char>(s[++i]))) return false;
    word = word || ++run >= 2;
  }
  return word;
}

}  // namespace

std::string DisplayTextToUtf8(std::string_view text) {
  const int codePage = GetCodePage();
  // The Western code page gives such byte pairs letters that hardly ever stand side by side, so a
  // text made only of them is the program's Korean.
  if ((codePage == 0 || codePage == 1252) && IsHangulText(text)) return ToUtf8(text, 949);
  return ToUtf8(text, codePage);
}

// Hashes texts and views alike, so that a lookup makes no string of its key.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

const char* Cp949(const char* utf8) {
  static std::mutex lock;
  static std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> cache;
  if (!utf8) return "";
  std::lock_guard guard(lock);
  auto it = cache.find(std::string_view(utf8));
  if (it == cache.end()) it = cache.emplace(utf8, FromUtf8(utf8, 949)).first;
  return it->second.c_str();
}

std::string FromUtf8(std::string_view utf8, int codePage) {
  if (IsAscii(utf8)) return std::string(utf8);
  return Convert(utf8, CodePageCharset(codePage), "UTF-8", "?");
}

}  // namespace plat
