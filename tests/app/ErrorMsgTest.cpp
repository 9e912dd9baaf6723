// The error box: caption, text and the number form; the debug trace.
#include "app/ErrorMsg.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "support/ScopedGlobals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ErrorMsg, ShowsTextInABoxTitledError) {
  plat::ScriptedMessageBoxes boxes;
  boxes.quiet = true;
  qeltest::ScopedMessageBoxes useBoxes(boxes);
  ErrorMsg("Audio System Init Failed");
  ErrorMsgInt(-42);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].caption, "Error");
  EXPECT_EQ(boxes.shown[0].text, "Audio System Init Failed");
  EXPECT_EQ(boxes.shown[1].text, "-42\n");
}

// The once-per-run memory never stops taking causes: when it is full it forgets its oldest, and from then on
// a cause it does not hold may be one shown before, so such boxes show only a few a stay.
TEST(ErrorMsg, AFullOnceMemoryForgetsItsOldestCausesAndThenShowsOnlyAFewAStay) {
  plat::ScriptedMessageBoxes boxes;
  boxes.quiet = true;
  qeltest::ScopedMessageBoxes useBoxes(boxes);
  auto cause = [](size_t i) { return "cause " + std::to_string(i); };
  for (size_t i = 0; i < kMaxCausesKept; ++i) ASSERT_TRUE(ErrorMsgOnce(cause(i), "a fault")) << i;
  EXPECT_FALSE(ErrorMsgOnce(cause(0), "a fault")) << "each cause once";
  // A new cause past the memory's size still has its box; the last causes are still remembered.
  EXPECT_TRUE(ErrorMsgOnce(cause(kMaxCausesKept), "a new fault"));
  EXPECT_FALSE(ErrorMsgOnce(cause(kMaxCausesKept - 1), "a fault"));
  EXPECT_EQ(boxes.shown.size(), kMaxCausesKept + 1);
  // Causes that come round and round again: a few boxes a stay, however many there are.
  for (int stay = 0; stay < 3; ++stay) {
    StartErrorMsgSession();
    boxes.shown.clear();
    for (size_t i = 0; i < 3 * kMaxCausesKept; ++i) ErrorMsgOnce(cause(i % (kMaxCausesKept + 10)), "again");
    EXPECT_EQ(boxes.shown.size(), static_cast<size_t>(kFewBoxesPerSession)) << stay;
  }
  // Nothing of it outlives the run.
  ResetErrorMsgs();
  boxes.shown.clear();
  for (size_t i = 0; i < 10; ++i) EXPECT_TRUE(ErrorMsgOnce(cause(i), "a fault"));
}

TEST(ErrorMsg, DebugTraceReachesTheLogOnlyAtTheDebugLevel) {
  qeltest::LogCapture capture(plat::LogLevel::Warning);
  DebugTrace("hidden %d", 1);
  EXPECT_TRUE(capture.lines().empty());
  plat::SetLogLevel(plat::LogLevel::Debug);
  DebugTrace("packet 0x%04x dropped", 0x69);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0], "packet 0x0069 dropped");
}

TEST(ErrorMsg, TheBoxLineReadsKoreanFileNamesWhateverTheServicesWesternCodePage) {
  struct Case {
    int codePage;
    std::string text;      // as the program holds it
    std::string expected;  // the log line's text, UTF-8
  };
  const Case cases[] = {
      // A file name of the data: Korean whatever the service.
      {0, std::string("ResourceError : Can't find file ") + plat::Cp949("유저인터페이스\\scroll0mid.bmp"),
       "ResourceError : Can't find file 유저인터페이스\\scroll0mid.bmp"},
      {949, plat::Cp949("텍스처 없음"), "텍스처 없음"},
      // Western texts stay Western, Chinese stays Chinese.
      {1252, plat::FromUtf8("Fichier déjà ouvert", 1252), "Fichier déjà ouvert"},
      {1252, plat::FromUtf8("ÄÖ ist kein Name", 1252), "ÄÖ ist kein Name"},
      {936, plat::FromUtf8("找不到文件", 936), "找不到文件"},
  };
  for (const Case& c : cases) {
    plat::SetCodePage(c.codePage);
    plat::ScriptedMessageBoxes boxes;
    qeltest::ScopedMessageBoxes useBoxes(boxes);
    qeltest::LogCapture capture(plat::LogLevel::Warning);
    ErrorMsg(c.text.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "[Error] " + c.expected) << c.codePage;
    EXPECT_EQ(boxes.shown[0].text, c.text) << "the box keeps the program's bytes";
  }
  plat::SetCodePage(0);
}

}  // namespace
