// The real window on the test's display, and its mouse device.
#include "platform/Events.h"
#include "platform/MouseDevice.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Window, OpensAnOpenGlWindowOfTheAskedSize) {
  int w = 0, h = 0;
  ASSERT_TRUE(plat::GetDesktopSize(w, h)) << "tests run with a display (xvfb-run)";
  EXPECT_GT(w, 0);
  plat::WindowDesc desc;
  desc.title = "Quelmora";
  desc.x = 10;
  desc.y = 0;
  auto window = plat::CreateSystemWindow(desc);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(window->NativeHandle(), nullptr);
  EXPECT_EQ(window->ClientWidth(), 640);
  EXPECT_EQ(window->ClientHeight(), 480);
  EXPECT_FALSE(window->IsFullScreen());

  auto mouse = plat::CreateSystemMouse(window->NativeHandle());
  ASSERT_NE(mouse, nullptr);
  plat::MouseState s;
  EXPECT_FALSE(mouse->GetState(s));  // not acquired yet
  // A click pressed and released between two reads: down in the first read,
  // up in the next, so the frames see both the press and the release.
  if (mouse->Acquire()) {
    mouse->GetState(s);
    plat::NoteButtonPress(0);
    ASSERT_TRUE(mouse->GetState(s));
    EXPECT_NE(s.buttons[0], 0);
    EXPECT_EQ(s.buttons[1], 0);
    ASSERT_TRUE(mouse->GetState(s));
    EXPECT_EQ(s.buttons[0], 0);
  }
  mouse->Unacquire();

  // Pumping the real events never blocks, whatever the window produced.
  plat::Message m;
  for (int i = 0; i < 1000 && plat::Events().Poll(m);) ++i;
  EXPECT_EQ(plat::CreateSystemMouse(nullptr), nullptr);
}

TEST(Window, FullScreenSetsTheDisplayModeOrSaysOnceItCannot) {
  int w = 0, h = 0;
  ASSERT_TRUE(plat::GetDesktopSize(w, h));
  plat::WindowDesc desc;
  desc.title = "Quelmora";
  desc.fullScreen = true;
  desc.modeWidth = w;  // a mode the display has
  desc.modeHeight = h;
  testing::internal::CaptureStderr();
  auto window = plat::CreateSystemWindow(desc);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsFullScreen());
  EXPECT_TRUE(plat::HasOwnDisplayMode(*window));
  window.reset();

  desc.modeWidth = 123;  // no display has this mode
  desc.modeHeight = 45;
  for (int i = 0; i < 2; ++i) {
    window = plat::CreateSystemWindow(desc);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_FALSE(plat::HasOwnDisplayMode(*window));
    window.reset();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "The display mode 123x45 at 32 bits cannot be set; using the desktop's full screen.\n");
}

}  // namespace
