// Settings store standing in for the system registry: keys, values, one text file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Registry value kinds with the numbers the program knows them by.
enum class ValueType : uint32_t { String = 1, Binary = 3, Dword = 4 };

// Keys are backslash paths ("Software\Brisken Soft\Quelmora\Option"); key
// paths and value names compare without regard to ASCII letter case. Values
// are raw bytes; strings keep their terminating zero, as the registry does.
// The store is held in memory and written to its file as a whole, atomically.
class SettingsStore {
 public:
  // Reads the file. A missing file gives an empty store and true. A file
  // that cannot be parsed is renamed aside (its name plus ".bad"), reported
  // on stderr with the line at fault, and the store starts empty: false.
  bool Load(const std::string& path);
  // Writes the store to its file (temporary file, then rename). The folder
  // is created when missing.
  bool Save() const;
  // Parses text in the file format into this store (used by Load and tests).
  bool Parse(std::string_view text, std::string* error);
  std::string Serialize() const;

  const std::string& Path() const { return m_path; }
  void SetPath(const std::string& path) { m_path = path; }
  void Clear() { m_keys.clear(); }

  bool KeyExists(std::string_view key) const;
  void CreateKey(std::string_view key);
  // Removes the key, its values and all keys below it.
  bool DeleteKey(std::string_view key);
  std::vector<std::string> SubKeyNames(std::string_view key) const;
  std::vector<std::string> ValueNames(std::string_view key) const;

  // Copies the value into the buffer. False when the key or value is missing
  // or the value is larger than size; size becomes the value's size when it
  // exists. A value smaller than the buffer fills only its own bytes.
  bool QueryValue(std::string_view key, std::string_view name, void* buffer, uint32_t& size,
                  ValueType* type = nullptr) const;
  // A DWORD read offers exactly 4 bytes; out keeps its value when missing.
  bool QueryDword(std::string_view key, std::string_view name, uint32_t& out) const;
  // A string read offers capacity bytes (terminator included); the result
  // stops at the first zero byte.
  bool QueryString(std::string_view key, std::string_view name, std::string& out, uint32_t capacity) const;

  void SetValue(std::string_view key, std::string_view name, ValueType type, const void* data, uint32_t size);
  void SetDword(std::string_view key, std::string_view name, uint32_t value);
  void SetString(std::string_view key, std::string_view name, std::string_view text);
  void SetBinary(std::string_view key, std::string_view name, const void* data, uint32_t size);
  bool DeleteValue(std::string_view key, std::string_view name);

 private:
  struct Value {
    std::string name;
    ValueType type = ValueType::Binary;
    std::string bytes;
  };
  struct Key {
    std::string path;
    std::map<std::string, Value> values;  // by lower-cased name
  };
  static std::string Fold(std::string_view s);
  static std::string Normalize(std::string_view key);
  const Value* Find(std::string_view key, std::string_view name) const;

  std::string m_path;
  std::map<std::string, Key> m_keys;  // by folded, normalised path
};

// The process's store. Its file is chosen at start-up (--settings or the
// user's configuration folder).
SettingsStore& Settings();

// "$XDG_CONFIG_HOME/quelmora/settings.reg" or "~/.config/quelmora/settings.reg".
std::string DefaultSettingsPath();

}  // namespace plat
