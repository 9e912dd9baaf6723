// Child processes without a shell: exit codes, missing programs, no shell parsing.
#include "platform/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Process, RunAndWaitGivesTheExitCode) {
  int code = -1;
  ASSERT_TRUE(plat::RunAndWait({"/bin/true"}, code));
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(plat::RunAndWait({"/bin/false"}, code));
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(plat::RunAndWait({"/no/such/program"}, code));
  EXPECT_FALSE(plat::RunAndWait({}, code));
}

TEST(Process, ArgumentsAreNotParsedByAShell) {
  TempDir dir;
  std::string victim = dir.Write("victim", "x");
  int code = -1;
  // Through a shell this would remove the file.
  ASSERT_TRUE(plat::RunAndWait({"/bin/echo", "; rm " + victim, "$(rm " + victim + ")"}, code));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::filesystem::exists(victim));
}

TEST(Process, OwnPathAndOnlyWebAddressesOpen) {
  EXPECT_TRUE(std::filesystem::exists(plat::ExecutablePath()));
  EXPECT_FALSE(plat::OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(plat::OpenUrl("javascript:alert(1)"));
  EXPECT_FALSE(plat::OpenUrl(""));
}

}  // namespace
