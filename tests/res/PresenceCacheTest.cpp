// Disk presence cache: answers remembered while their folders stay as they were, never after a change.
#include "res/File.h"
#include "res/PresenceCache.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A working folder with a data folder in it; the cache starts empty.
class PresenceCacheTest : public ::testing::Test {
 protected:
  PresenceCacheTest() : m_chdir(m_dir.Path()) {
    ForgetPresence();
    fs::create_directories(fs::path(m_dir.Path()) / "data" / "sprite" / "NPC");
  }
  ~PresenceCacheTest() override { ForgetPresence(); }

  // Folders just changed are not trusted (a change within the same tick of the file system's clock
  // would not show): setting their times back makes them trusted at once, so the answers are remembered.
  void Settle() {
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : fs::recursive_directory_iterator(m_dir.Path()))
      if (entry.is_directory()) fs::last_write_time(entry.path(), past);
    fs::last_write_time(m_dir.Path(), past);
  }
  // The answer, and whether it came from memory.
  bool Exists(const char* name, bool* remembered = nullptr) {
    const PresenceCounts before = GetPresenceCounts();
    const bool exists = FileExists(name);
    if (remembered) *remembered = GetPresenceCounts().remembered > before.remembered;
    return exists;
  }
  void Write(const std::string& relative) { m_dir.Write(relative, "x"); }
  std::string At(const std::string& relative) const { return m_dir.Path() + "/" + relative; }

  TempDir m_dir;
  ScopedChdir m_chdir;
};

TEST_F(PresenceCacheTest, WarmAnswersFollowFilesAddedRemovedAndRenamed) {
  Write("data/sprite/NPC/old.spr");
  Settle();
  // Asked in another letter case, through a folder whose case differs too.
  const char* const names[] = {"sprite\\npc\\old.spr", "sprite\\npc\\new.spr", "sprite\\NPC\\OLD.SPR"};
  for (int pass = 0; pass < 2; ++pass) {
    bool remembered = false;
    EXPECT_TRUE(Exists(names[0], &remembered));
    EXPECT_EQ(remembered, pass == 1);
    EXPECT_FALSE(Exists(names[1], &remembered));
    EXPECT_EQ(remembered, pass == 1);
    EXPECT_TRUE(Exists(names[2]));
  }

  // Added by another program while the answers are warm.
  Write("data/sprite/NPC/new.spr");
  EXPECT_TRUE(Exists(names[1]));
  Settle();
  EXPECT_TRUE(Exists(names[1]));
  EXPECT_TRUE(Exists(names[1]));

  fs::rename(At("data/sprite/NPC/new.spr"), At("data/sprite/NPC/newer.spr"));
  EXPECT_FALSE(Exists(names[1]));
  EXPECT_TRUE(Exists("sprite\\npc\\newer.spr"));
  Settle();
  EXPECT_FALSE(Exists(names[1]));
  EXPECT_TRUE(Exists("sprite\\npc\\newer.spr"));

  fs::remove(At("data/sprite/NPC/old.spr"));
  EXPECT_FALSE(Exists(names[0]));
  EXPECT_FALSE(Exists(names[2]));

  // A file put in place of a folder of the path, and a folder in place of the file.
  Settle();
  EXPECT_FALSE(Exists("sprite\\npc\\newer.spr\\inner.spr"));
  fs::remove(At("data/sprite/NPC/newer.spr"));
  fs::create_directories(At("data/sprite/NPC/newer.spr"));
  Write("data/sprite/NPC/newer.spr/inner.spr");
  EXPECT_FALSE(Exists("sprite\\npc\\newer.spr"));
  EXPECT_TRUE(Exists("sprite\\npc\\newer.spr\\inner.spr"));
}

TEST_F(PresenceCacheTest, MissingFoldersAndBetterMatchesAreSeenWhenTheyAppear) {
  Settle();
  bool remembered = false;
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_FALSE(Exists("sprite\\monster\\wolf.spr", &remembered));
    EXPECT_EQ(remembered, pass == 1);
  }
  Write("data/sprite/monster/wolf.spr");
  EXPECT_TRUE(Exists("sprite\\monster\\wolf.spr"));

  // The folder that matched only without regard to case loses to an exact one made later.
  Write("data/sprite/NPC/guard.spr");
  Settle();
  EXPECT_TRUE(Exists("sprite\\npc\\guard.spr"));
  EXPECT_TRUE(Exists("sprite\\npc\\guard.spr", &remembered));
  EXPECT_TRUE(remembered);
  fs::create_directories(At("data/sprite/npc"));
  EXPECT_FALSE(Exists("sprite\\npc\\guard.spr"));

  // The folder of the path put elsewhere and another made in its place.
  Settle();
  EXPECT_TRUE(Exists("sprite\\monster\\wolf.spr"));
  EXPECT_TRUE(Exists("sprite\\monster\\wolf.spr", &remembered));
  EXPECT_TRUE(remembered);
  fs::rename(At("data/sprite"), At("data/sprite_old"));
  fs::create_directories(At("data/sprite/monster"));
  EXPECT_FALSE(Exists("sprite\\monster\\wolf.spr"));
}

// The interface pictures lie in folders of Korean names, and each is first looked for in a folder of the
// language the data may not have.
TEST_F(PresenceCacheTest, AFolderMissingBeforeDoubleByteNamesIsRememberedUntilItComes) {
  const std::string ui = "\xc0\xaf\xc0\xfa";  // a Korean folder name in the Korean code page
  const std::string picture = "texture\\english\\" + ui + "\\btn.bmp";
  fs::create_directories(At("data/texture"));
  Settle();
  bool remembered = false;
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_FALSE(Exists(picture.c_str(), &remembered));
    EXPECT_EQ(remembered, pass == 1);
  }
  Write("data/texture/english/\xec\x9c\xa0\xec\xa0\x80/btn.bmp");  // the same name as the disk holds it
  EXPECT_TRUE(Exists(picture.c_str()));
  // Found through the Korean folder, the answer is read each time: the code page and the Korean text may
  // find different folders there.
  Settle();
  EXPECT_TRUE(Exists(picture.c_str()));
  EXPECT_TRUE(Exists(picture.c_str(), &remembered));
  EXPECT_FALSE(remembered);
}

TEST_F(PresenceCacheTest, AnotherWorkingFolderGetsItsOwnAnswers) {
  Write("data/sprite/NPC/here.spr");
  Settle();
  EXPECT_TRUE(Exists("sprite\\npc\\here.spr"));
  EXPECT_TRUE(Exists("sprite\\npc\\here.spr"));
  TempDir other;
  other.Write("data/sprite/NPC/there.spr", "x");
  ScopedChdir into(other.Path());
  EXPECT_FALSE(Exists("sprite\\npc\\here.spr"));
  EXPECT_TRUE(Exists("sprite\\npc\\there.spr"));
}

TEST_F(PresenceCacheTest, FreshFoldersAreReadEachTimeAndPathsComposeAsBefore) {
  bool remembered = true;
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_FALSE(Exists("sprite\\npc\\late.spr", &remembered));
    EXPECT_FALSE(remembered);
  }
  Write("data/a/b.txt");
  EXPECT_TRUE(Exists("a//b.txt"));
  EXPECT_TRUE(Exists("a\\b.txt"));
  EXPECT_FALSE(Exists("a\\..\\a\\c.txt"));
  EXPECT_FALSE(Exists(""));
  EXPECT_FALSE(FileExists(nullptr));
  EXPECT_FALSE(Exists(std::string(600, 'a').c_str()));
}

}  // namespace
