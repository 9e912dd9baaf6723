// Message texts filled from typed values: the fields a table text may hold, and those it may not make read.
#include "app/ClientInfo.h"
#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MsgFormat, FieldsTakeTheValuesInOrder) {
  EXPECT_EQ(FormatMsg("%s : %d", {"Potion", 3}), "Potion : 3");
  EXPECT_EQ(FormatMsg("%3d|%-4s|%05d|%x", {7, "ab", 42, 255}), "  7|ab  |00042|ff");
  EXPECT_EQ(FormatMsg("100%% %u", {-1}), "100% 18446744073709551615");
  EXPECT_EQ(FormatMsg("%c%c", {'o', 'k'}), "ok");
}

TEST(MsgFormat, ATableTextCannotReadMoreThanItIsGivenOrWriteAnything) {
  EXPECT_EQ(FormatMsg("%s %s %s", {"one"}), "one  ");
  EXPECT_EQ(FormatMsg("%d", {"text"}), "0");
  EXPECT_EQ(FormatMsg("%s", {12}), "12");
  EXPECT_EQ(FormatMsg("a%nb%pc", {1, 2}), "a%nb%pc");
  EXPECT_EQ(FormatMsg("%999999999d", {5}), "%999999999d") << "widths of more than two digits are not fields";
  EXPECT_EQ(FormatMsg("end %", {}), "end ");
  char small[6];
  EXPECT_EQ(FormatMsg(small, sizeof small, "%s!", {"abcdefgh"}), 5u);
  EXPECT_STREQ(small, "abcde");
  EXPECT_EQ(FormatMsg(nullptr, {}), "");
}

// A message file may give any flags: each counts once, and the width and precision after them still hold.
TEST(MsgFormat, FieldsWithManyFlagsFromAMessageFileKeepTheirWidth) {
  TempDir dir;
  ScopedChdir cwd(dir.Path());
  dir.Write("data/msgStringTable.txt",
            "[%------------d]#\r\n[%0000000000000042x]#\r\n[%-------------------8.3s]#\r\n"
            "[%+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++lli]#\r\n");
  g_serviceType = 1;  // a service that reads its texts from the file
  InitMsgStringTable();
  EXPECT_EQ(FormatMsg(MsgStr(0), {7}), "[7]");
  EXPECT_EQ(FormatMsg(MsgStr(1), {255}), "[" + std::string(40, '0') + "ff]");
  EXPECT_EQ(FormatMsg(MsgStr(2), {"abcdef"}), "[abc     ]");
  EXPECT_EQ(FormatMsg(MsgStr(3), {12}), "[+12]");
  g_serviceType = 0;
  InitMsgStringTable();  // back to the built-in texts
}

}  // namespace
