// Resets the shell's globals around a test and installs scripted stand-ins.
#pragma once

#include "app/ClientInfo.h"
#include "app/FrameTimer.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/RegistrySettings.h"
#include "gfx/FontMgr.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "session/Session.h"
#include "support/MusicFades.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"

#include <gtest/gtest.h>

// Gives a shell test a known start: SetUp puts the scripted clock, events, message boxes and
// window behind the platform hooks and sets the shell's globals to fixed values, and TearDown
// takes them out again. The scripted objects are members, so the hooks must let go of them before
// the fixture is destroyed. A derived fixture that overrides SetUp or TearDown has to call these
// versions. Send hands a message directly to WndProc, so its effect can be checked as soon as it
// returns.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetClock(&clock);
    plat::SetEventSource(&events);
    boxes.quiet = true;
    plat::SetMessageBoxBackend(&boxes);
    plat::Settings().Clear();
    g_windowMgr.Reset();
    g_language = &language;
    g_session.m_isBattleMode = g_session.m_isBattleChat = g_session.m_isBattleChatOnce = 0;
    g_movieHooks = {};
    g_registry = {};
    g_serviceType = 0;
    g_serverType = 1;
    g_quit = 0;
    g_isActive = 1;
    g_needRestore = 0;
    g_windowWidth = 640;
    g_windowHeight = 480;
    g_hwnd = &window;
    g_frameSkip = 1;
    g_mouse.SetPos(0, 0);
    g_mouse.SetScreenSize(640, 480);
    g_modeMgr.Reset();
    g_modeMgr.SetModeFactory(nullptr);
  }
  void TearDown() override {
    qeltest::AwaitMusicFades();  // they sleep on the scripted clock
    g_windowMgr.Reset();
    g_fontMgr.Clear();  // before the font library's exit-time clean-up
    g_mouse.Unacquire();
    g_hwnd = nullptr;
    g_language = nullptr;
    plat::Settings().Clear();
    plat::SetMessageBoxBackend(nullptr);
    plat::SetEventSource(nullptr);
    // The clock is released last, so the steps above still run on scripted time.
    plat::SetClock(nullptr);
  }
  intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return WndProc(&window, message, wParam, lParam);
  }

  plat::ScriptedClock clock{100000};
  plat::ScriptedEvents events;
  plat::ScriptedMessageBoxes boxes;
  plat::ScriptedWindow window;
  CLanguage language;
};
