// Test fixture of the window framework: scripted clock and mouse, a fresh window manager on a temp settings
// store.
#pragma once

#include "app/Globals.h"
#include "app/Mouse.h"
#include "app/Sound.h"
#include "gfx/FontMgr.h"
#include "platform/Clock.h"
#include "platform/MouseDevice.h"
#include "platform/Settings.h"
#include "session/Session.h"
#include "support/MusicFades.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A window that logs the calls it gets as short texts ("down 5 6").
class LogWindow : public UIWindow {
 public:
  explicit LogWindow(std::vector<std::string>* log = nullptr, const char* name = "w")
      : m_log(log), m_name(name) {}
  void OnLBtnDown(int x, int y) override { Add("down", x, y); }
  void OnLBtnDblClk(int x, int y) override { Add("dbl", x, y); }
  void OnLBtnUp(int x, int y) override { Add("up", x, y); }
  void OnRBtnDown(int x, int y) override { Add("rdown", x, y); }
  void OnMouseMove(int x, int y) override { Add("move", x, y); }
  void OnDraw() override {
    ++draws;
    ClearSurface(fill);
  }
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t v1, intptr_t v2, intptr_t v3,
                   intptr_t v4) override {
    messages.push_back(message);
    if (message == UM_COMMAND) commands.push_back(static_cast<int>(v1));
    return UIWindow::SendMsg(sender, message, v1, v2, v3, v4);
  }
  bool CanGetFocus() const override { return focusable; }

  int draws = 0;
  uint32_t fill = 0x00FF0000;
  bool focusable = false;
  std::vector<int> messages, commands;

 private:
  void Add(const char* what, int x, int y) {
    if (m_log) m_log->push_back(m_name + " " + what + " " + std::to_string(x) + " " + std::to_string(y));
  }
  std::vector<std::string>* m_log;
  std::string m_name;
};

class UITest : public ::testing::Test {
 public:
  void SetUp() override {
    plat::SetClock(&clock);
    // A music fade sleeps on the scripted clock from its own thread: it would move the time between two
    // presses of a double click. Window tests hear no music.
    savedBgmVolume = g_soundOptions.bgmVolume.exchange(0);
    plat::Settings().Clear();
    g_windowMgr.Reset();
    g_windowMgr.SetScreenSize(640, 480);
    auto device = std::make_unique<plat::ScriptedMouse>();
    mouse = device.get();
    g_mouse.Init(std::move(device));
    g_mouse.SetScreenSize(640, 480);
    g_mouse.SetPos(0, 0);
    g_isActive = 1;
    g_quit = 0;
  }
  void TearDown() override {
    // A window test's mode may have started a music fade: it sleeps on this test's clock.
    qeltest::AwaitMusicFades();
    g_windowMgr.Reset();
    g_mouse.Unacquire();
    g_mouse.Init(std::unique_ptr<plat::MouseDevice>());
    g_fontMgr.Clear();
    plat::Settings().Clear();
    plat::SetClock(nullptr);
    g_soundOptions.bgmVolume = savedBgmVolume;
    g_quit = 0;
  }

  // One frame with the mouse moved to (x, y) and the buttons as given.
  int Frame(int x, int y, bool left = false, bool right = false, int wheel = 0) {
    mouse->Push(x - g_mouse.GetX(), y - g_mouse.GetY(), left, right, wheel);
    g_mouse.Update();
    clock.Advance(16);
    return g_windowMgr.ProcessInput();
  }
  void Click(int x, int y) {
    Frame(x, y, true);
    Frame(x, y, false);
  }

  plat::ScriptedClock clock{100000};
  plat::ScriptedMouse* mouse = nullptr;
  int savedBgmVolume = 0;
};

// A window of the given size at (x, y), added on top.
template <typename T = LogWindow>
T* AddAt(int x, int y, int w, int h, T* window) {
  window->Create(w, h);
  window->Move(x, y);
  g_windowMgr.AddWindow(window);
  return window;
}
