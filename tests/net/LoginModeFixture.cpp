// Fixture of the login mode tests: the real mode loop against the test servers on loopback, driven frame by
// frame by scripted mouse and keys, with the login pictures on disk.
#include "LoginModeFixture.h"

#include "CharacterArt.h"
#include "platform/Clock.h"
#include "support/MusicFades.h"
#include "support/RealTimeWait.h"
#include "ui/UIMsgBoxWnd.h"

#include <cstdio>

namespace logintest {

// The point is 20 pixels right of and below the frame's corner, and the frames repeat 163 pixels
// apart. With the window at (0, 0), frame 2 gives x = 56 + 326 + 20 = 402 and y = 60.
void FrameCentre(UIWindow* w, int i, int* x, int* y) {
  int wx = 0, wy = 0;
  w->GetAbsPos(wx, wy);
  *x = wx + 56 + 163 * i + 20, *y = wy + 40 + 20;
}

std::vector<testserver::ClientPacket> Requests(testserver::TestServer& server, uint16_t id) {
  std::vector<testserver::ClientPacket> out;
  for (const testserver::ClientPacket& p : server.ReceivedCopy())
    if (p.id == id) out.push_back(p);
  return out;
}

// Returning false ends the pump and re-arms the step, so a caller has to poll until false once a
// frame. If the step queues two characters, the calls give true, true, false and the step has run
// once.
bool DrivingEvents::Poll(plat::Message& out) {
  if (!m_stepped) {
    m_stepped = true;
    if (step) step();
  }
  if (queue.empty()) {
    m_stepped = false;
    return false;
  }
  out = queue.front();
  queue.erase(queue.begin());
  return true;
}

void LoginModeTest::SetUp() {
  chdir = std::make_unique<ScopedChdir>(dir.Path());
  std::vector<loginart::Picture> pictures = loginart::LoginPictures();
  for (loginart::Picture& p : loginart::NoticePictures()) pictures.push_back(std::move(p));
  for (const loginart::Picture& p : pictures) {
    std::string path = p.name;
    // Picture names use backslashes; on disk they must become directories, so "a\b.bmp" is written
    // as "a/b.bmp".
    for (char& c : path)
      if (c == '\\') c = '/';
    dir.Write("data/texture/유저인터페이스/" + path, loginart::Encode(p));
  }
  for (const loginart::ArtFile& f : loginart::CharacterFiles({0})) {
    std::string path = f.path;
    for (char& c : path)
      if (c == '\\') c = '/';
    dir.Write("data/" + path, f.bytes);
  }
  // The resource manager outlives the fixture, which is made anew for each test, so the types are
  // registered once per process.
  static bool registered = false;
  if (!registered) RegisterResourceTypes(CResMgr::GetInstance());
  registered = true;
  g_fileMgr.SetReadFolder(true);
  plat::Settings().Clear();
  boxes.quiet = true;
  plat::SetMessageBoxBackend(&boxes);
  plat::SetEventSource(&events);
  g_windowMgr.Reset();
  g_windowMgr.SetScreenSize(640, 480);
  CLoginMode::ForgetPatchNoticeShown();  // each test's run begins as the program's does
  g_language = &language;
  g_hwnd = &window;
  g_windowWidth = 640, g_windowHeight = 480;
  g_isActive = 1;
  g_quit = 0;
  auto device = std::make_unique<plat::ScriptedMouse>();
  // Taken before the move: g_mouse owns the device from then on, and this pointer serves just to
  // push states into it.
  mouse = device.get();
  g_mouse.Init(std::move(device));
  g_mouse.SetScreenSize(640, 480);
  g_mouse.SetPos(0, 0);
  g_modeMgr.Reset();
  // The run ends at the hand-over to the game mode: the game mode's own tests enter maps.
  g_modeMgr.SetModeFactory([](int type) -> std::unique_ptr<CMode> {
    if (type == 1) return nullptr;
    return std::make_unique<CLoginMode>();
  });
}

// The globals set to null here point at members of the fixture, so they must be cleared before it
// is destroyed. The directory is restored last, while dir still exists.
void LoginModeTest::TearDown() {
  qeltest::AwaitMusicFades();  // they sleep on the test's clock
  servers.Stop();
  CConnection::GetInstance()->Disconnect();
  CConnection::GetInstance()->ClearQueues();
  g_windowMgr.Reset();
  g_modeMgr.Reset();
  g_fontMgr.Clear();
  g_mouse.Unacquire();
  g_mouse.Init(std::unique_ptr<plat::MouseDevice>());
  g_hwnd = nullptr;
  g_language = nullptr;
  g_quit = 0;
  g_fileMgr.SetReadFolder(false);
  CResMgr::GetInstance().UnloadAll();
  plat::SetEventSource(nullptr);
  plat::SetMessageBoxBackend(nullptr);
  plat::Settings().Clear();
  ResetClientInfo();
  chdir.reset();
}

void LoginModeTest::StartServers(uint8_t chars, const testserver::Faults& faults) {
  ASSERT_TRUE(servers.Start(0, 0, 0, chars, faults));
  char xml[1024];
  std::snprintf(xml, sizeof xml,
                "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<clientinfo>\n"
                "  <servicetype>america</servicetype>\n  <servertype>primary</servertype>\n"
                "  <connection>\n    <display>Loopback</display>\n    <balloon>test</balloon>\n"
                "    <address>127.0.0.1</address>\n    <port>%u</port>\n    <version>7</version>\n"
                "    <langtype>1</langtype>\n  </connection>\n</clientinfo>\n",
                servers.account.Port());
  // The port comes from the running account server, so the servers start first, then the file is
  // written, then it is loaded.
  dir.Write("data/sclientinfo.xml", xml);
  LoadClientInfo("sclientinfo.xml");
}

void LoginModeTest::RunLogin(int startState, std::function<bool(int)> script, int maxFrames) {
  qeltest::RunawayGuard runaway(maxFrames);
  events.step = [&] {
    if (g_windowMgr.IsModalOpen()) {
      const std::string text = ModalText();
      // A box stays open over many frames, so a text equal to the last one is not added again: A,
      // A, B, A is kept as A, B, A.
      if (boxTexts.empty() || boxTexts.back() != text) boxTexts.push_back(text);
    }
    if (runaway.Step()) {
      ADD_FAILURE() << "the flow did not finish in " << maxFrames << " frames and a minute";
      g_quit = 1;
    } else if (!script(runaway.Frames())) {
      g_quit = 1;
    }
  };
  g_loginStartState = startState;
  g_quit = 0;  // the previous run ended by quitting
  g_modeMgr.Run(0, "");
  // The step refers to this call's locals and parameters, so it must not outlive the call.
  events.step = nullptr;
}

void LoginModeTest::ClickAt(int x, int y) {
  // The queue holds motion: the press and release land where the previous states left the mouse.
  int px = g_mouse.GetX(), py = g_mouse.GetY();
  // With the cursor at x = 100, a queued motion of +30 and a target of 150, the press moves by
  // +20.
  for (const plat::MouseState& s : mouse->states) px += s.dx, py += s.dy;
  mouse->Push(x - px, y - py, true);
  mouse->Push(0, 0, false);
}

// True means that a click was queued, not that the control has reacted. Hidden children and those
// at a negative x are passed over.
bool LoginModeTest::ClickControl(UIWindow* window, int id) {
  if (!window) return false;
  // The last added is drawn on top and takes the clicks.
  const auto& children = window->GetChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    UIWindow* c = *it;
    if (c->GetId() != id || !c->GetShow() || c->GetX() < 0) continue;
    int x = 0, y = 0;
    c->GetAbsPos(x, y);
    ClickAt(x + c->GetWidth() / 2, y + c->GetHeight() / 2);
    return true;
  }
  return false;
}

void LoginModeTest::Type(const std::string& text) {
  // The cast keeps bytes from 0x80 up positive: 0xC4 arrives as 196 even where char is signed.
  for (char c : text) events.queue.push_back({plat::WM_CHAR, static_cast<uint8_t>(c), 0});
}

void LoginModeTest::Key(uint32_t vk) { events.queue.push_back({plat::WM_KEYDOWN, vk, 0}); }

// A modal window of another class also gives an empty string, so emptiness does not prove that no
// modal is open.
std::string LoginModeTest::ModalText() const {
  const auto* box = dynamic_cast<const UIMsgBoxWnd*>(g_windowMgr.GetModalBox());
  return box ? box->GetText() : std::string();
}

}  // namespace logintest
