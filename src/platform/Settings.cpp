// Settings store standing in for the system registry: keys, values, one text file.
#include "platform/Settings.h"

#include "platform/AsciiCase.h"
#include "platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace plat {

namespace {

// Keeps a tree of named settings in memory and turns it into one text file and back. Key paths and
// names are folded before each lookup, so m_keys has one entry per key however a caller spells it,
// while the entry remembers the spelling for output. The typed setters end in SetValue and the
// typed getters in Find. Load replaces the contents through Parse and remembers the path that Save
// later writes to. Serialize and Parse must change together, since whatever form the one writes
// the other has to read.
bool IsPrintable(unsigned char c) { return c >= 0x20 && c < 0x7F; }

void AppendHex(std::string& out, const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ',';
    // Where char is signed, the byte 0xFF would be -1 without this cast, and the shift would index
    // below the table.
    auto b = static_cast<unsigned char>(bytes[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
}

// Gives 0 to 15, or -1 for any other character, which callers test before they combine two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes pairs of digits joined by single commas, without spaces: 0a,ff gives two bytes. Empty text
// is a valid empty list, the form in which a value of no bytes is written. On false, out may hold
// the bytes read before the fault.
bool ParseHexList(std::string_view s, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    if (i + 1 >= s.size()) return false;
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
    if (i < s.size()) {
      if (s[i] != ',') return false;
      ++i;
      // A comma was just passed, so a list that ends here lacks the byte after it.
      if (i == s.size()) return false;
    }
  }
  return true;
}

// Quoted text with \\, \" and \xNN escapes; pos points at the opening quote.
bool ParseQuoted(std::string_view s, size_t& pos, std::string& out) {
  out.clear();
  if (pos >= s.size() || s[pos] != '"') return false;
  ++pos;
  while (pos < s.size()) {
    char c = s[pos++];
    // pos now stands just past the closing quote, so that Parse can check what follows: an equals
    // sign after a name, the end of the line after a text.
    if (c == '"') return true;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (pos >= s.size()) return false;
    char e = s[pos++];
    if (e == '\\' || e == '"') {
      out += e;
    } else if (e == 'x') {
      if (pos + 2 > s.size()) return false;
      int hi = HexDigit(s[pos]), lo = HexDigit(s[pos + 1]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      pos += 2;
    } else {
      return false;
    }
  }
  return false;
}

// The inverse of ParseQuoted. Bytes outside printable ASCII go out as escapes, so a line break
// inside a name or text cannot split the line that Parse reads: a newline becomes \x0a.
void AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (IsPrintable(b)) {
      out += c;
    } else {
      out += "\\x";
      out += kDigits[b >> 4];
      out += kDigits[b & 15];
    }
  }
  out += '"';
}

}  // namespace

std::string SettingsStore::Fold(std::string_view s) { return AsciiLowerCopy(s); }

std::string SettingsStore::Normalize(std::string_view key) {
  // Leading, trailing and doubled backslashes do not make a different key.
  std::string r;
  for (char c : key) {
    if (c == '\\' && (r.empty() || r.back() == '\\')) continue;
    r += c;
  }
  while (!r.empty() && r.back() == '\\') r.pop_back();
  return r;
}

bool SettingsStore::KeyExists(std::string_view key) const { return m_keys.count(Fold(Normalize(key))) != 0; }

// For A\B\C this visits A, A\B and A\B\C and adds whichever is missing. A key that is already
// there keeps its values and its first spelling.
void SettingsStore::CreateKey(std::string_view key) {
  std::string path = Normalize(key);
  // Parents exist whenever a child does, as in the registry.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\') {
      std::string part = path.substr(0, i);
      if (part.empty()) continue;
      auto& k = m_keys[Fold(part)];
      if (k.path.empty()) k.path = part;
    }
  }
}

bool SettingsStore::DeleteKey(std::string_view key) {
  std::string folded = Fold(Normalize(key));
  // An empty path names no key and is refused.
  if (folded.empty() || !m_keys.count(folded)) return false;
  // The backslash keeps similar names out: deleting A\B takes A\B\C with it but leaves A\BC.
  std::string prefix = folded + "\\";
  for (auto it = m_keys.begin(); it != m_keys.end();) {
    if (it->first == folded || it->first.compare(0, prefix.size(), prefix) == 0)
      it = m_keys.erase(it);
    else
      ++it;
  }
  return true;
}

// Lists direct children only, in the order of their folded paths. For key A, the entry A\B gives
// B, while A\B\C leaves B\C, whose backslash shows that it lies deeper.
std::vector<std::string> SettingsStore::SubKeyNames(std::string_view key) const {
  std::vector<std::string> names;
  std::string prefix = Fold(Normalize(key)) + "\\";
  for (const auto& [folded, k] : m_keys) {
    if (folded.compare(0, prefix.size(), prefix) != 0) continue;
    // The match was made on the folded path but the name is cut from the original one, which works
    // because folding keeps the length.
    std::string_view rest = std::string_view(k.path).substr(prefix.size());
    if (rest.find('\\') == std::string_view::npos) names.emplace_back(rest);
  }
  return names;
}

std::vector<std::string> SettingsStore::ValueNames(std::string_view key) const {
  std::vector<std::string> names;
  auto it = m_keys.find(Fold(Normalize(key)));
  if (it == m_keys.end()) return names;
  for (const auto& [folded, v] : it->second.values) names.push_back(v.name);
  return names;
}

// The result points into the map, so it must not be kept across a call that deletes the value or
// replaces the contents.
const SettingsStore::Value* SettingsStore::Find(std::string_view key, std::string_view name) const {
  auto it = m_keys.find(Fold(Normalize(key)));
  if (it == m_keys.end()) return nullptr;
  auto v = it->second.values.find(Fold(name));
  return v == it->second.values.end() ? nullptr : &v->second;
}

bool SettingsStore::QueryValue(std::string_view key, std::string_view name, void* buffer, uint32_t& size,
                               ValueType* type) const {
  const Value* v = Find(key, name);
  if (!v) return false;
  uint32_t capacity = size;
  // Set before the capacity test, so a caller with too small a buffer learns what is needed:
  // offering 4 for a 10-byte value returns false with size 10.
  size = static_cast<uint32_t>(v->bytes.size());
  if (type) *type = v->type;
  if (v->bytes.size() > capacity) return false;
  if (!v->bytes.empty()) std::memcpy(buffer, v->bytes.data(), v->bytes.size());
  return true;
}

bool SettingsStore::QueryDword(std::string_view key, std::string_view name, uint32_t& out) const {
  // A value of another type or size is not a number: the caller keeps its default whole.
  const Value* v = Find(key, name);
  if (!v || v->type != ValueType::Dword || v->bytes.size() != 4) return false;
  std::memcpy(&out, v->bytes.data(), 4);
  return true;
}

bool SettingsStore::QueryString(std::string_view key, std::string_view name, std::string& out,
                                uint32_t capacity) const {
  const Value* v = Find(key, name);
  // The stored terminator counts too: abc takes four bytes, so a capacity of 3 fails and leaves
  // out as it was.
  if (!v || v->bytes.size() > capacity) return false;
  // The type is not checked here. Bytes without a zero are taken whole, since the search ends at
  // the stored size.
  out.assign(v->bytes.c_str(), strnlen(v->bytes.data(), v->bytes.size()));
  return true;
}

// Replaces type and bytes as a whole and creates the key when needed. The name takes the latest
// spelling, unlike a key's path, which keeps its first.
void SettingsStore::SetValue(std::string_view key, std::string_view name, ValueType type, const void* data,
                             uint32_t size) {
  CreateKey(key);
  auto& k = m_keys[Fold(Normalize(key))];
  auto& v = k.values[Fold(name)];
  v.name = std::string(name);
  v.type = type;
  v.bytes.assign(static_cast<const char*>(data), size);
}

void SettingsStore::SetDword(std::string_view key, std::string_view name, uint32_t value) {
  SetValue(key, name, ValueType::Dword, &value, 4);
}

void SettingsStore::SetString(std::string_view key, std::string_view name, std::string_view text) {
  std::string bytes(text);
  // Serialize writes the quoted form only when this zero is there, and Parse adds it again.
  bytes += '\0';
  SetValue(key, name, ValueType::String, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void SettingsStore::SetBinary(std::string_view key, std::string_view name, const void* data, uint32_t size) {
  SetValue(key, name, ValueType::Binary, data, size);
}

bool SettingsStore::DeleteValue(std::string_view key, std::string_view name) {
  auto it = m_keys.find(Fold(Normalize(key)));
  if (it == m_keys.end()) return false;
  return it->second.values.erase(Fold(name)) != 0;
}

// The maps are sorted, so equal contents come out in the same order. A key without values still
// gets its section line and so survives a save and load.
std::string SettingsStore::Serialize() const {
  std::string out = "; Quelmora settings\n";
  for (const auto& [folded, k] : m_keys) {
    out += "\n[";
    out += k.path;
    out += "]\n";
    for (const auto& [vf, v] : k.values) {
      AppendQuoted(out, v.name);
      out += '=';
      const std::string& b = v.bytes;
      // Only a text whose single zero byte is its last can be quoted, because Parse adds exactly
      // one. A string with an inner zero or with none goes out as hex(1): and all its bytes.
      bool plainString =
          v.type == ValueType::String && !b.empty() && b.back() == '\0' && b.find('\0') == b.size() - 1;
      if (v.type == ValueType::Dword && b.size() == 4) {
        uint32_t d;
        std::memcpy(&d, b.data(), 4);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", d);
        out += buf;
      } else if (plainString) {
        AppendQuoted(out, std::string_view(b).substr(0, b.size() - 1));
      } else {
        // The number preserves the type: a Dword holding just the bytes 01 02 becomes hex(4):01,02
        // and is read back as the same value.
        out += "hex(" + std::to_string(static_cast<uint32_t>(v.type)) + "):";
        AppendHex(out, b);
      }
      out += '\n';
    }
  }
  return out;
}

// Fills a map of its own and moves it into m_keys after the last line, so a fault leaves the store
// as it was. error may be null.
bool SettingsStore::Parse(std::string_view text, std::string* error) {
  std::map<std::string, Key> keys;
  std::string currentKey;
  size_t lineNo = 0;
  size_t pos = 0;
  auto fail = [&](const char* why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Lines ending in carriage return and newline are read as well.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';') {
      if (end == text.size()) break;
      continue;
    }
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3) return fail("malformed key line");
      std::string path = Normalize(line.substr(1, line.size() - 2));
      if (path.empty()) return fail("empty key name");
      // Parents exist whenever a child does.
      for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\') {
          std::string part = path.substr(0, i);
          auto& k = keys[Fold(part)];
          if (k.path.empty()) k.path = part;
        }
      }
      currentKey = Fold(path);
    } else if (line[0] == '"') {
      if (currentKey.empty()) return fail("value outside a key");
      size_t p = 0;
      Value v;
      if (!ParseQuoted(line, p, v.name)) return fail("malformed value name");
      if (p >= line.size() || line[p] != '=') return fail("missing '='");
      std::string_view data = line.substr(p + 1);
      if (data.substr(0, 6) == "dword:") {
        std::string_view digits = data.substr(6);
        if (digits.size() != 8) return fail("dword needs eight hex digits");
        uint32_t d = 0;
        for (char c : digits) {
          int h = HexDigit(c);
          if (h < 0) return fail("bad hex digit");
          // Each step moves the earlier digits up by four bits: 0000001f ends as 1 * 16 + 15 = 31.
          // Eight digits fill 32 bits exactly, so nothing overflows.
          d = d * 16 + static_cast<uint32_t>(h);
        }
        v.type = ValueType::Dword;
        v.bytes.assign(reinterpret_cast<const char*>(&d), 4);
      } else if (!data.empty() && data[0] == '"') {
        size_t q = 0;
        if (!ParseQuoted(data, q, v.bytes) || q != data.size()) return fail("malformed string value");
        v.type = ValueType::String;
        v.bytes += '\0';
      } else if (data.substr(0, 4) == "hex(") {
        size_t close = data.find("):");
        if (close == std::string_view::npos) return fail("malformed hex value");
        std::string_view num = data.substr(4, close - 4);
        // Two digits keep the type below 100. A number that ValueType does not name is stored as
        // it is, and Serialize writes it back.
        if (num.empty() || num.size() > 2) return fail("malformed value type");
        uint32_t t = 0;
        for (char c : num) {
          if (c < '0' || c > '9') return fail("malformed value type");
          t = t * 10 + static_cast<uint32_t>(c - '0');
        }
        v.type = static_cast<ValueType>(t);
        if (!ParseHexList(data.substr(close + 2), v.bytes)) return fail("malformed hex bytes");
      } else {
        return fail("unknown value kind");
      }
      // A name given twice in one key keeps the later line. std::move is only a cast, so v.name is
      // still whole when Fold reads it.
      keys[currentKey].values[Fold(v.name)] = std::move(v);
    } else {
      return fail("unexpected text");
    }
    if (end == text.size()) break;
  }
  m_keys = std::move(keys);
  return true;
}

bool SettingsStore::Load(const std::string& path) {
  // Remembered before the file is opened, so that a first run without a file can still save to it.
  m_path = path;
  m_keys.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string error;
  if (Parse(ss.str(), &error)) return true;
  // Left in place, the damaged file would be overwritten by the next Save and its contents lost.
  std::string aside = path + ".bad";
  std::rename(path.c_str(), aside.c_str());
  LogWarning("Settings file %s is damaged (%s); kept as %s, starting with empty settings.", path.c_str(),
             error.c_str(), aside.c_str());
  m_keys.clear();
  return false;
}

namespace {
// Works from the outside in: /a/b/c makes /a, then /a/b. Starting at 1 skips the leading slash.
// Results are ignored because the folders often exist; a real failure shows when Save opens its
// file.
void MakeParentFolders(const std::string& path) {
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
  }
}
}  // namespace

bool SettingsStore::Save() const {
  if (m_path.empty()) return false;
  MakeParentFolders(m_path);
  std::string tmp = m_path + ".tmp";
  std::string text = Serialize();
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("Cannot write settings file %s", tmp.c_str());
    return false;
  }
  size_t done = 0;
  // write may take fewer bytes than offered, so each turn goes on from where the last one stopped.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      LogError("Cannot write settings file %s", tmp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  // The temporary file lies in the same folder, so the rename stays within one folder and replaces
  // the old file in a single step.
  if (std::rename(tmp.c_str(), m_path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    LogError("Cannot replace settings file %s", m_path.c_str());
    return false;
  }
  return true;
}

// Made on first use. C++ makes that construction safe across threads, but the store's own methods
// take no lock.
SettingsStore& Settings() {
  static SettingsStore store;
  return store;
}

std::string DefaultSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A variable that is set but empty counts as unset.
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : ".") + "/.config";
  }
  return base + "/quelmora/settings.reg";
}

}  // namespace plat
