// Fixture of the login mode tests: the real mode loop against the test servers on loopback, driven frame by
// frame by scripted mouse and keys, with the login pictures on disk.
#pragma once

#include "LoginArt.h"
#include "TestServer.h"
#include "app/ClientInfo.h"
#include "app/FrameTimer.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "gfx/FontMgr.h"
#include "net/Connection.h"
#include "net/LoginMode.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "platform/MouseDevice.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "res/File.h"
#include "res/Res.h"
#include "session/Session.h"
#include "support/TempDir.h"
#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

void RegisterResourceTypes(CResMgr& mgr);

namespace logintest {

// An event source that runs the test's step once at the start of every frame's message pump, then hands out
// the window messages the step queued.
class DrivingEvents final : public plat::EventSource {
 public:
  bool Poll(plat::Message& out) override;
  std::function<void()> step;
  std::vector<plat::Message> queue;

 private:
  bool m_stepped = false;
};

// The host's clock with a step the test can add, so a time-out passes without waiting for it.
class SkippingClock final : public plat::Clock {
 public:
  uint32_t NowMs() override { return m_real.NowMs() + m_skip.load(); }
  void SleepMs(uint32_t ms) override { m_real.SleepMs(ms); }
  std::time_t NowSeconds() override { return m_real.NowSeconds(); }
  void Skip(uint32_t ms) { m_skip += ms; }

 private:
  plat::RealClock m_real;
  std::atomic<uint32_t> m_skip{0};
};

// The open window of a class (the manager does not keep the windows made anew at each request).
template <class T>
T* Open() {
  for (UIWindow* w : g_windowMgr.GetWindows())
    if (auto* t = dynamic_cast<T*>(w); t && g_windowMgr.IsInList(w)) return t;
  return nullptr;
}

// The absolute centre of selection frame i of the character select window.
void FrameCentre(UIWindow* w, int i, int* x, int* y);

// The requests of an id a server received, in order.
std::vector<testserver::ClientPacket> Requests(testserver::TestServer& server, uint16_t id);

class LoginModeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the three servers and points the client configuration at the account server.
  void StartServers(uint8_t chars, const testserver::Faults& faults = {});
  // Runs the mode manager from the login mode in the sub-state until the program quits; the script runs once
  // per frame and returns false to quit. A runaway flow ends after maxFrames (and a minute).
  void RunLogin(int startState, std::function<bool(int frame)> script, int maxFrames = 6000);

  // Input for the coming frames: a click is a press in one frame and the release in the next.
  void ClickAt(int x, int y);
  // Clicks the child control with the id of a window (its centre).
  bool ClickControl(UIWindow* window, int id);
  void Type(const std::string& text);
  void Key(uint32_t vk);

  CLoginMode* Mode() const { return dynamic_cast<CLoginMode*>(g_modeMgr.GetLoginMode()); }
  // The text of the open modal box, or empty.
  std::string ModalText() const;

  TempDir dir;
  std::unique_ptr<ScopedChdir> chdir;
  DrivingEvents events;
  plat::ScriptedMouse* mouse = nullptr;
  plat::ScriptedWindow window;
  plat::ScriptedMessageBoxes boxes;
  CLanguage language;
  testserver::Deployment servers;
  std::vector<std::string> boxTexts;  // every modal box text seen, in order
};

}  // namespace logintest
