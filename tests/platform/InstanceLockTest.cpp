// The single-instance lock: one holder at a time, a file name made safe.
#include "platform/InstanceLock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Points XDG_RUNTIME_DIR at a fresh temporary folder before each test and puts the environment
// back afterwards, so the lock files land in that folder. The tests then use several lock objects
// inside one process, which shows that the refusal works between objects and not just between
// processes.
class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // The text is copied because the setenv below may invalidate the pointer from getenv. hadOld
    // keeps an unset variable apart from one set to an empty string.
    if (old) saved = old;
    hadOld = old != nullptr;
    setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  }
  void TearDown() override {
    if (hadOld)
      setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  TempDir dir;
  std::string saved;
  bool hadOld = false;
};

TEST_F(InstanceLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  plat::InstanceLock first, second;
  ASSERT_TRUE(first.Acquire("Global\\Surface"));
  EXPECT_EQ(first.FilePath(), dir.Path() + "/quelmora-Global_Surface.lock");
  EXPECT_FALSE(second.Acquire("Global\\Surface"));
  // From here second already holds a lock, so its last Acquire also covers taking a new name
  // without a Release first.
  EXPECT_TRUE(second.Acquire("Global\\Other"));  // another name is another lock
  first.Release();
  EXPECT_TRUE(second.Acquire("Global\\Surface"));
}

TEST_F(InstanceLockTest, NamesCannotLeaveTheFolderOrFollowLinks) {
  EXPECT_EQ(plat::InstanceLockPath("../../etc/passwd"), dir.Path() + "/quelmora-.._.._etc_passwd.lock");
  std::string target = dir.Path() + "/target";
  std::filesystem::create_symlink(target, plat::InstanceLockPath("linked"));
  plat::InstanceLock lock;
  EXPECT_FALSE(lock.Acquire("linked"));
  // The link's target does not exist, so an open that followed the link and created the file would
  // leave it behind here.
  EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
