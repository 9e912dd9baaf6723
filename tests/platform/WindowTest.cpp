// The real window on the test's display, and its mouse device.
#include "platform/Events.h"
#include "platform/InputInject.h"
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

// The system's text input hands on a key's character with Alt or Ctrl held; such a key is a shortcut and
// types nothing, unless it is the layout's AltGr level (reported as right Alt, on some systems with Ctrl).
TEST(Window, AltOrCtrlWithAKeyTypesNothingButAltGrCharactersDo) {
  auto window = plat::CreateSystemWindow({});
  ASSERT_NE(window, nullptr);
  struct Case {
    char letter;
    plat::TypedAlt alt;
    const char* text;
    int typed;  // the WM_CHAR expected, -1 for none
    bool ctrl = false;
  } cases[] = {
      {'a', plat::TypedAlt::None, "a", 'a'},
      {'a', plat::TypedAlt::Left, "a", -1},  // a hot key
      {'a', plat::TypedAlt::Left, "A", -1},
      {'a', plat::TypedAlt::Right, "a", -1},   // right Alt as plain Alt
      {'q', plat::TypedAlt::Right, "@", '@'},  // right Alt as AltGr
      {'e', plat::TypedAlt::Left, "\xE2\x82\xAC", -1},
      {'-', plat::TypedAlt::None, "-", '-'},
      {'-', plat::TypedAlt::None, "-", -1, true},  // an emotion shortcut
      {'1', plat::TypedAlt::None, "1", -1, true},
      {'=', plat::TypedAlt::None, "=", -1, true},
      {'e', plat::TypedAlt::None, "e", 0x05, true},  // only the letter's control character
      {'q', plat::TypedAlt::Right, "@", '@', true},  // AltGr reported with Ctrl
      {'q', plat::TypedAlt::Right, "q", -1, true},
  };
  plat::Message m;
  while (plat::Events().Poll(m)) {
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.letter << " " << c.text);
    ASSERT_TRUE(plat::InjectTypedKey(c.letter, c.alt, c.text, c.ctrl));
    int typed = -1, keys = 0;
    while (plat::Events().Poll(m)) {
      if (m.message == plat::WM_CHAR) typed = static_cast<int>(m.wParam);
      if (m.message == plat::WM_KEYDOWN || m.message == plat::WM_SYSKEYDOWN) ++keys;
    }
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(keys, 1);
  }
}

// An Alt hot key whose press gives no text of its own (the layout types nothing with Alt) swallows no later
// text: the line typed after it, whenever it comes, arrives whole.
TEST(Window, AnAltHotKeyWithoutTextLeavesTheNextTypedTextAlone) {
  auto window = plat::CreateSystemWindow({});
  ASSERT_NE(window, nullptr);
  plat::Message m;
  while (plat::Events().Poll(m)) {
  }
  ASSERT_TRUE(plat::InjectKey("Left Alt", true));
  ASSERT_TRUE(plat::InjectKey("U", true));
  ASSERT_TRUE(plat::InjectKey("U", false));
  ASSERT_TRUE(plat::InjectKey("Left Alt", false));
  ASSERT_TRUE(plat::InjectText("Sword"));
  std::string typed;
  while (plat::Events().Poll(m))
    if (m.message == plat::WM_CHAR) typed += static_cast<char>(m.wParam);
  EXPECT_EQ(typed, "Sword");
}

TEST(Window, WheelTurnsWhileTheMouseIsReleasedAreDropped) {
  auto window = plat::CreateSystemWindow({});
  ASSERT_NE(window, nullptr);
  auto mouse = plat::CreateSystemMouse(window->NativeHandle());
  ASSERT_NE(mouse, nullptr);
  plat::Message m;
  auto pump = [&] {
    while (plat::Events().Poll(m)) {
    }
  };
  mouse->Unacquire();
  ASSERT_TRUE(plat::InjectWheelEvent(2));
  pump();
  ASSERT_TRUE(plat::InjectWheelEvent(1));  // still queued when the mouse comes back
  if (!mouse->Acquire()) GTEST_SKIP() << "the display gives no relative mouse";
  plat::MouseState s;
  ASSERT_TRUE(mouse->GetState(s));
  EXPECT_EQ(s.dz, 0) << "turns made while released";
  ASSERT_TRUE(plat::InjectWheelEvent(1));
  pump();
  ASSERT_TRUE(mouse->GetState(s));
  EXPECT_EQ(s.dz, 120);
  mouse->Unacquire();
}

// A tablet, a remote desktop or a tool that places the pointer moves the system pointer without relative
// motion: the read reports where it was placed, once, and a resting pointer is not placed again.
TEST(Window, APointerPlacedWithoutMotionIsReadAtItsPlace) {
  auto window = plat::CreateSystemWindow({});
  ASSERT_NE(window, nullptr);
  auto mouse = plat::CreateSystemMouse(window->NativeHandle());
  ASSERT_NE(mouse, nullptr);
  if (!mouse->Acquire()) GTEST_SKIP() << "the display gives no relative mouse";
  plat::MouseState s;
  ASSERT_TRUE(mouse->GetState(s));
  struct Place {
    int x, y;
  };
  for (const Place& at : {Place{100, 50}, Place{612, 401}, Place{3, 470}}) {
    ASSERT_TRUE(plat::PlaceSystemPointer(at.x, at.y, window->NativeHandle()));
    ASSERT_TRUE(mouse->GetState(s));
    EXPECT_TRUE(s.placed) << at.x << "," << at.y;
    EXPECT_EQ(s.x, at.x);
    EXPECT_EQ(s.y, at.y);
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 480);
    EXPECT_EQ(s.dx, 0);
    ASSERT_TRUE(mouse->GetState(s));
    EXPECT_FALSE(s.placed) << "a pointer that rests";
  }
  // The input script's relative motion moves the drawn pointer only: the system pointer stays put.
  ASSERT_TRUE(plat::InjectMouseMove(20, 20, 17, -30));
  ASSERT_TRUE(mouse->GetState(s));
  EXPECT_FALSE(s.placed);
  EXPECT_EQ(s.dx, 17);
  mouse->Unacquire();
}

}  // namespace
