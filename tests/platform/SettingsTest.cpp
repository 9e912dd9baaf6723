// Settings store: registry semantics, the file format and damaged files.
#include "platform/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Drives the settings store in memory and through files in temporary folders. Values are set under
// backslash-separated key paths and read back by type, with the caller's variables checked after
// each refused read. The file tests save one store and load it into a second, or load damaged text
// and look at what remains in the store and on disk. The store objects are local to each test, so
// no test depends on another's keys.
constexpr const char* kKey = "Software\\Brisken Soft\\Quelmora";

TEST(SettingsStore, KeysAndNamesIgnoreLetterCase) {
  plat::SettingsStore s;
  s.SetDword(kKey, "WIDTH", 800);
  uint32_t w = 0;
  EXPECT_TRUE(s.QueryDword("software\\BRISKEN SOFT\\quelmora", "width", w));
  EXPECT_EQ(w, 800u);
  EXPECT_TRUE(s.KeyExists("Software\\Brisken Soft"));  // parents exist with children
  EXPECT_FALSE(s.KeyExists("Software\\Other"));
}

TEST(SettingsStore, ValueLargerThanBufferCountsAsMissing) {
  plat::SettingsStore s;
  s.SetString(kKey, "DEVICENAME", std::string(40, 'x'));  // 41 bytes with its terminator
  std::string out = "kept";
  // The limit counts the terminator: 40 characters need 41 bytes, so a limit of 40 fails and
  // leaves out as it was, while 41 succeeds.
  EXPECT_FALSE(s.QueryString(kKey, "DEVICENAME", out, 40));
  EXPECT_EQ(out, "kept");
  EXPECT_TRUE(s.QueryString(kKey, "DEVICENAME", out, 41));
  EXPECT_EQ(out.size(), 40u);

  s.SetBinary(kKey, "GUID", "0123456789abcdefX", 17);
  uint8_t guid[16] = {};
  uint32_t size = sizeof guid;
  // The 17-byte value does not fit in 16 bytes. The call fails, writes the needed length to size
  // and leaves the buffer untouched, with no partial copy.
  EXPECT_FALSE(s.QueryValue(kKey, "GUID", guid, size));
  EXPECT_EQ(size, 17u);
  EXPECT_EQ(guid[0], 0);
}

TEST(SettingsStore, DwordReadKeepsCallerValueWhenMissing) {
  plat::SettingsStore s;
  // The key exists but the value does not, so the read fails on the value's name alone.
  s.CreateKey(kKey);
  uint32_t v = 7;
  EXPECT_FALSE(s.QueryDword(kKey, "NUMSAMPLETYPE", v));
  EXPECT_EQ(v, 7u);
  // Values of another type or shorter than four bytes are no number either: the default stays whole.
  const uint8_t two[2] = {0xAA, 0xBB}, four[4] = {1, 0, 0, 0};
  s.SetBinary(kKey, "SHORT", two, 2);
  s.SetBinary(kKey, "BINARY", four, 4);
  s.SetString(kKey, "TEXT", "abc");
  for (const char* name : {"SHORT", "BINARY", "TEXT"}) {
    // Four different bytes make a partial write visible: copying just the two bytes of SHORT would
    // change part of this number.
    v = 0x11223344;
    EXPECT_FALSE(s.QueryDword(kKey, name, v)) << name;
    EXPECT_EQ(v, 0x11223344u) << name;
  }
}

TEST(SettingsStore, RoundTripsEveryKindOfValueThroughTheFile) {
  TempDir dir;
  plat::SettingsStore a;
  a.SetPath(dir.Path() + "/cfg/settings.reg");
  a.SetDword(kKey, "WIDTH", 0x280);
  a.SetString(std::string(kKey) + "\\Option", "SKINNAME", "Basic \"Skin\" \\ \xC7\xD1");
  // A zero, a line feed and a byte above 0x7F would be lost or cut short if binary data were
  // handled as text.
  const char bin[] = {0, 1, '\n', 'x', static_cast<char>(0xFF)};
  a.SetBinary(kKey, "GUIDDEVICE", bin, sizeof bin);
  // The length is given as 3, so the zero in the middle counts as data and nothing is appended;
  // the read below must give 3 again, not 1 or 4.
  a.SetValue(kKey, "Odd", plat::ValueType::String, "a\0b", 3);  // no terminator, inner zero
  ASSERT_TRUE(a.Save());

  plat::SettingsStore b;
  ASSERT_TRUE(b.Load(a.Path()));
  // Comparing the whole serialized text also covers the values that are not queried one by one
  // below.
  EXPECT_EQ(b.Serialize(), a.Serialize());
  std::string skin;
  ASSERT_TRUE(b.QueryString(std::string(kKey) + "\\option", "skinname", skin, 128));
  EXPECT_EQ(skin, "Basic \"Skin\" \\ \xC7\xD1");
  uint8_t got[5];
  uint32_t size = 5;
  plat::ValueType type;
  ASSERT_TRUE(b.QueryValue(kKey, "Odd", got, size, &type));
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(type, plat::ValueType::String);
}

TEST(SettingsStore, DamagedFileIsKeptAsideAndReported) {
  struct Case {
    const char* text;
  } cases[] = {
      {"[Software]\n\"A\"=dword:123\n"},  // short dword
      {"\"A\"=dword:00000001\n"},         // value outside a key
      {"[Software]\n\"A\"=hex(4):0g\n"},  // bad hex
      {"[Software]\n\"A=\"x\"\n"},        // unterminated name
      {"garbage\x01\x02"},
      {"[Software]\n\"A\"=\"unterminated\n"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps a .bad file from an earlier case out of the check.
    TempDir dir;
    std::string path = dir.Write("settings.reg", c.text);
    plat::SettingsStore s;
    EXPECT_FALSE(s.Load(path)) << c.text;
    // Most of the texts open a valid key before the damage, so this shows that a failed load keeps
    // nothing of what was read up to then.
    EXPECT_FALSE(s.KeyExists("Software")) << c.text;
    EXPECT_EQ(dir.Read("settings.reg.bad"), c.text);
    EXPECT_EQ(dir.Read("settings.reg"), "");  // the damaged file is not overwritten in place
  }
}

TEST(SettingsStore, MissingFileIsAnEmptyStore) {
  TempDir dir;
  plat::SettingsStore s;
  // A missing file counts as success, unlike a damaged one, so a first start is not reported as an
  // error.
  EXPECT_TRUE(s.Load(dir.Path() + "/none.reg"));
  EXPECT_TRUE(s.SubKeyNames("Software").empty());
}

TEST(SettingsStore, DeleteKeyRemovesSubKeys) {
  plat::SettingsStore s;
  s.SetDword("Software\\Q\\BookMark\\acc\\char", "1", 3);
  s.SetDword("Software\\Q\\BookMarkOther", "1", 3);
  // Just the direct children are counted, BookMark and BookMarkOther; acc and char lie deeper.
  EXPECT_EQ(s.SubKeyNames("Software\\Q").size(), 2u);
  EXPECT_TRUE(s.DeleteKey("software\\q\\bookmark"));
  EXPECT_FALSE(s.KeyExists("Software\\Q\\BookMark\\acc"));
  // Both names begin with the same letters, so the deletion must match whole path parts and not a
  // bare text prefix.
  EXPECT_TRUE(s.KeyExists("Software\\Q\\BookMarkOther"));
}

}  // namespace
