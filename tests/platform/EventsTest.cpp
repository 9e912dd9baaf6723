// Key codes of the event translation, scripted messages and quit signals.
#include "platform/Events.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(Events, ScanCodesBecomeVirtualKeysAndSetOneCodes) {
  // SDL scan codes are USB usage numbers.
  struct Case {
    // The input is the SDL code and the Num Lock state; the other three fields are the expected
    // result.
    int sdl;
    bool numLock;
    uint32_t vk, scan;
    bool extended;
  };
  // Some rows differ in one respect only. Both Enter keys give VK_RETURN and 0x1C, and just the
  // extended flag tells them apart. Code 89 keeps scan code 0x4F but changes from a digit to
  // VK_END when Num Lock is off.
  const Case cases[] = {
      {4, false, 'A', 0x1E, false},   // A
      {29, false, 'Z', 0x2C, false},  // Z
      {30, false, '1', 0x02, false},  // 1
      {39, false, '0', 0x0B, false},  // 0
      {40, false, plat::VK_RETURN, 0x1C, false},
      {41, false, plat::VK_ESCAPE, 0x01, false},
      {58, false, plat::VK_F1, 0x3B, false},
      {67, false, plat::VK_F10, 0x44, false},
      {69, false, plat::VK_F12, 0x58, false},
      {70, false, plat::VK_SNAPSHOT, 0x37, true},
      {79, false, plat::VK_RIGHT, 0x4D, true},
      {88, false, plat::VK_RETURN, 0x1C, true},  // key pad Enter
      {89, true, plat::VK_NUMPAD0 + 1, 0x4F, false},
      {89, false, plat::VK_END, 0x4F, false},
      {225, false, plat::VK_SHIFT, 0x2A, false},
      {230, false, plat::VK_MENU, 0x38, true},  // right Alt
  };
  for (const Case& c : cases) {
    plat::KeyCodes k;
    ASSERT_TRUE(plat::TranslateScancode(c.sdl, c.numLock, k)) << c.sdl;
    EXPECT_EQ(k.vk, c.vk) << c.sdl;
    EXPECT_EQ(k.scan, c.scan) << c.sdl;
    EXPECT_EQ(k.extended, c.extended) << c.sdl;
  }
  plat::KeyCodes k;
  EXPECT_FALSE(plat::TranslateScancode(0, false, k));
  EXPECT_FALSE(plat::TranslateScancode(100000, false, k));
}

TEST(Events, KeyLParamLayout) {
  // The low word is the repeat count 1 and the scan code sits in bits 16 to 23. Here the fourth
  // argument alone adds bit 30, giving 0x401E0001; with all four flags set, bits 24, 29, 30 and 31
  // make 0xE13E0001.
  auto l = static_cast<uint32_t>(plat::MakeKeyLParam(0x1E, false, false, true, false));
  EXPECT_EQ(l, 0x401E0001u);
  l = static_cast<uint32_t>(plat::MakeKeyLParam(0x3E, true, true, true, true));
  EXPECT_EQ(l, 0xE13E0001u);
}

TEST(Events, QuitSignalComesFirstAsClose) {
  plat::ScriptedEvents script;
  script.Push(plat::WM_KEYDOWN, 'A', 1);
  plat::SetEventSource(&script);
  // This has to come before the raise, or SIGTERM would end the test process.
  plat::InstallQuitSignals();
  std::raise(SIGTERM);
  plat::Message m;
  ASSERT_TRUE(plat::PollMessage(m));
  EXPECT_EQ(m.message, plat::WM_CLOSE);
  ASSERT_TRUE(plat::PollMessage(m));
  EXPECT_EQ(m.message, plat::WM_KEYDOWN);
  EXPECT_FALSE(plat::PollMessage(m));
  // The script is a local object, so it is taken out as the event source before it goes away.
  plat::SetEventSource(nullptr);
  std::signal(SIGTERM, SIG_DFL);
}

}  // namespace
