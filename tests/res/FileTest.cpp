// File object and file manager: data paths, sources in order, images and writing.
#include "ArchiveWriter.h"
#include "platform/HostPath.h"
#include "platform/MessageBox.h"
#include "res/Archive.h"
#include "res/File.h"
#include "support/ScopedGlobals.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A working folder with a data folder and archives, the file manager reset
// around each test.
class FileTest : public ::testing::Test {
 protected:
  FileTest() : m_chdir(m_dir.Path()) {}
  // This body runs before the members are destroyed, so the archives are let go while their folder
  // still exists. The file manager is global, and without this reset the next test would see this
  // one's archives and read order.
  ~FileTest() override {
    g_fileMgr.RemoveAllArchives();
    g_fileMgr.SetReadFolder(false);
  }
  void AddArchive(const char* name, kbf::ArchiveWriter& writer) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(writer.WriteFile(m_dir.Path() + "/" + name));
    ASSERT_TRUE(g_fileMgr.AddArchive(name));
  }
  std::string ReadAll(const char* name) {
    CFile f;
    if (!f.Open(name, 0)) return "<none>";
    // Eight zero bytes must follow every image, outside its reported length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.GetBuffer()) + f.GetLength(), 8),
              std::string(8, '\0'));
    return std::string(reinterpret_cast<const char*>(f.GetBuffer()), f.GetLength());
  }

  // m_dir must come first: m_chdir is built from its path and, as members are destroyed in reverse
  // order, ends before the folder does.
  TempDir m_dir;
  ScopedChdir m_chdir;
};

TEST(MakeDataPath, PrefixDriveLettersAndSlashes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a.txt", "data\\a.txt"},       {"C:\\x.txt", "C:\\x.txt"},         {"a//b.txt", "data\\a/b.txt"},
      {"a///b.txt", "data\\a/b.txt"}, {"a\\\\b.txt", "data\\a\\\\b.txt"},
  };
  // A run of forward slashes shrinks to one, however long, while doubled backslashes stay. A path
  // with a drive letter gets no prefix.
  for (const Case& c : cases) EXPECT_EQ(MakeDataPath(c.in), c.out) << c.in;
}

TEST_F(FileTest, ReadFolderFlagChoosesDiskOrArchiveFirst) {
  m_dir.Write("data/both.txt", "disk");
  m_dir.Write("data/diskonly.txt", "only on disk");
  kbf::ArchiveWriter w;
  w.Add("data\\both.txt", "archive");
  w.Add("data\\archiveonly.txt", "only in archive");
  AddArchive("sdata.kbf", w);

  EXPECT_EQ(ReadAll("both.txt"), "archive");
  EXPECT_EQ(ReadAll("diskonly.txt"), "only on disk");
  g_fileMgr.SetReadFolder(true);
  // The flag only changes which source is asked first; the other is still asked when that one
  // misses. The file on disk is also found in another letter case.
  EXPECT_EQ(ReadAll("BOTH.TXT"), "disk");
  EXPECT_EQ(ReadAll("archiveonly.txt"), "only in archive");
  EXPECT_TRUE(FileExists("archiveonly.txt"));
  EXPECT_FALSE(FileExists("nowhere.txt"));
}

TEST_F(FileTest, ArchivesAreAskedInOrderAndABrokenEntryFallsThrough) {
  kbf::ArchiveWriter first, second;
  first.Add("data\\shared.txt", "first");
  first.Add("data\\broken.txt", std::string(5000, 'x'), true);
  second.Add("data\\shared.txt", "second");
  second.Add("data\\broken.txt", "intact");
  std::vector<uint8_t> bytes = first.Build();
  {
    CMemoryDataFile source(bytes.data(), bytes.size());
    CArchive archive;
    ASSERT_TRUE(archive.Open(&source));
    ArchiveEntry e;
    ASSERT_TRUE(archive.Find(NameKey("data\\broken.txt"), &e));
    // An entry's offset counts from the end of the 46-byte header. The byte in the middle of the
    // stream is changed before the archive is written to disk, so the table stays valid and the
    // damage shows only on extraction.
    bytes[46 + e.offset + e.compressedSize / 2] ^= 0x55;  // inside the stream
  }
  m_dir.Write("one.kbf", std::string(bytes.begin(), bytes.end()));
  ASSERT_TRUE(g_fileMgr.AddArchive("one.kbf"));
  AddArchive("two.kbf", second);

  EXPECT_EQ(ReadAll("shared.txt"), "first");
  EXPECT_EQ(ReadAll("broken.txt"), "intact");
}

TEST_F(FileTest, ImageReadsAndSeeksStayInside) {
  m_dir.Write("data/eight.bin", "12345678");
  CFile f;
  ASSERT_TRUE(f.Open("eight.bin", 0));
  char buf[16];
  // A read that does not fit is refused whole and leaves the cursor where it was, as does a failed
  // seek. The second argument of Seek is 0 for the start, 1 for the cursor and 2 for the end; the
  // end itself, 8, is a valid position.
  EXPECT_FALSE(f.Read(buf, 10));
  EXPECT_EQ(f.GetCursor(), 0u);
  EXPECT_TRUE(f.Read(buf, 3));
  EXPECT_EQ(std::string(buf, 3), "123");
  EXPECT_TRUE(f.Seek(0, 2));
  EXPECT_EQ(f.GetCursor(), 8u);
  EXPECT_FALSE(f.Seek(1, 2));
  EXPECT_EQ(f.GetCursor(), 8u);
  EXPECT_FALSE(f.Seek(-9, 1));  // before the start wraps beyond the size
  EXPECT_EQ(f.GetCursor(), 8u);
  EXPECT_TRUE(f.Seek(2, 0));
  EXPECT_TRUE(f.Read(buf, 6));
  EXPECT_EQ(std::string(buf, 6), "345678");
}

TEST_F(FileTest, MissingEmptyAndTooLongNamesGiveNoImage) {
  m_dir.Write("data/empty.bin", "");
  CFile f;
  EXPECT_FALSE(f.Open("empty.bin", 0));
  EXPECT_FALSE(f.Open("absent.bin", 0));
  std::string longName(123, 'a');  // 128 bytes with "data\"
  m_dir.Write("data/" + longName, "x");
  // Both files exist, so only the length can make the first fail. With the five bytes of the
  // prefix the names have 128 and 127 bytes, and 127 is the longest accepted.
  m_dir.Write("data/" + longName.substr(1), "y");
  EXPECT_FALSE(f.Open(longName.c_str(), 0));
  EXPECT_TRUE(f.Open(longName.substr(1).c_str(), 0));
  EXPECT_EQ(std::string(f.GetName()), "data\\" + longName.substr(1));
}

TEST_F(FileTest, WritingCreatesTheFileOnlyForModesWithBitZero) {
  CFile f;
  // Mode 2 lacks bit zero, so it creates nothing, and the read that follows confirms that no file
  // was left behind.
  EXPECT_FALSE(f.Open("out.txt", 2));
  EXPECT_FALSE(f.Open("out.txt", 0));
  uint32_t writes = GetFileWriteCount();
  ASSERT_TRUE(f.Open("OUT.txt", 3));
  EXPECT_TRUE(f.Write("hello", 5));
  f.Close();
  EXPECT_GT(GetFileWriteCount(), writes);
  // Written names get no data prefix: the file lands in the working folder itself.
  EXPECT_EQ(m_dir.Read("OUT.txt"), "hello");
  ASSERT_TRUE(f.Open("out.txt", 1));  // the existing file, whatever its letter case, is replaced
  f.Close();
  EXPECT_EQ(m_dir.Read("OUT.txt"), "");
  // The file was closed, so there is nothing to write to.
  EXPECT_FALSE(f.Write("x", 1));
}

TEST_F(FileTest, WritingRefusesLongAndUncreatablePathsWithABox) {
  plat::ScriptedMessageBoxes boxes;
  boxes.quiet = true;
  qeltest::ScopedMessageBoxes useBoxes(boxes);
  CFile f;
  std::string longName(128, 'a');
  // No prefix is added when writing, so the name alone must reach the limit of 128 bytes.
  EXPECT_FALSE(f.Open(longName.c_str(), 1));
  EXPECT_FALSE(f.Open("nofolder\\x.txt", 1));
  // The count is asserted because the next lines index the second box. The first box belongs to
  // the long name.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, "nofolder\\x.txt");
  EXPECT_EQ(boxes.shown[1].caption, "Error");
  EXPECT_FALSE(plat::HostFileExists(longName));
}

}  // namespace
