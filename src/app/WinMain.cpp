// Program start-up and shut-down in their fixed orders.
#include "app/WinMain.h"

#include "app/ClientInfo.h"
#include "app/CrashReport.h"
#include "app/ErrorMsg.h"
#include "app/FrameTimer.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "app/MovieHost.h"
#include "app/MsgStr.h"
#include "app/OpeningMovie.h"
#include "app/RegistrySettings.h"
#include "app/Scheduler.h"
#include "app/Services.h"
#include "app/Sound.h"
#include "gfx/3dDevice.h"
#include "gfx/3dMatrix.h"
#include "gfx/FontMgr.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "net/Connection.h"
#include "platform/HostPath.h"
#include "platform/InstanceLock.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "platform/TextInput.h"
#include "platform/Window.h"
#include "res/3dGrannyAnimBank.h"
#include "res/File.h"
#include "res/Res.h"
#include "session/Session.h"
#include "ui/SkinMgr.h"
#include "ui/UIWindowMgr.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// HasLaunchWord looks for these as plain substrings. "2qel2" is spelled out again in
// ReadLaunchSwitches, so a change to it has to be made in both places.
constexpr const char* kLaunchWords[] = {"1qel1", "1tis1", "1gld1", "2qel2", "1eve1", "1pk1"};
constexpr const char* kDefaultLauncherMessage = "Please run Quelmora.exe";

// Held until the process ends.
plat::InstanceLock g_instanceLock;

}  // namespace

// False means that start-up goes on with the present launcher: there is no patcher file, the user
// did not press OK, the file failed the privacy check, or the rename failed.
bool ReplaceLauncher() {
  const char* patcher = GetPatcherFileName();
  if (!patcher || !*patcher || !plat::HostFileExists(patcher)) return false;
  const char* exe = GetLauncherExeName();
  char text[512];
  std::snprintf(text, sizeof text,
                g_serviceType == 12 ? "%s foi modificada. Clique em Ok para continuar."
                                    : "%s is changed. Press ok to restart",
                exe);
  // The question comes before the first file operation, so any other answer leaves both files as
  // they were, and the next start asks again while the patcher file exists.
  if (plat::ShowMessageBox(text, "Alert", plat::BoxButtons::OkCancel) != plat::BoxAnswer::Ok) return false;

  namespace fs = std::filesystem;
  const fs::path exePath = plat::HostPath(exe), patcherPath = plat::HostPath(patcher);
  // Only a file this user placed, that nobody else could have changed, is
  // swapped in and started.
  if (!plat::IsPrivateRegularFile(patcherPath.string())) {
    plat::LogWarning("%s is not a private regular file; the launcher is not replaced", patcher);
    return false;
  }
  std::error_code ec;
  // A write-protected launcher could otherwise resist removal. Each of these three calls sets ec
  // anew, so the test below sees only the rename's result. A launcher that is already gone makes
  // this call fail, yet the rename can still succeed.
  fs::permissions(exePath, fs::perms::owner_write, fs::perm_options::add, ec);
  fs::remove(exePath, ec);
  fs::rename(patcherPath, exePath, ec);
  if (ec) return false;
  plat::StartDetached({fs::absolute(exePath, ec).string()});
  return true;
}

namespace {

// Reads the video and sound settings; while they are missing, runs the
// setup step once (this program with --setup) and reads them again.
bool LoadSettingsWithSetup(const std::string& settingsPath) {
  if (LoadRegistrySettings()) return true;
  std::string self = plat::ExecutablePath();
  int code = -1;
  // The second process gets the same settings path, so RunSetup writes the very file that is
  // loaded below. main handles --setup before it calls WinMain, so no launch word is needed.
  bool ran = !self.empty() && plat::RunAndWait({self, "--setup", "--settings", settingsPath}, code);
  if (ran && code == 0) {
    // The setup wrote the file from another process, so this process's store still holds what it
    // read earlier. Without the reload the second attempt would miss the same values.
    plat::Settings().Load(settingsPath);
    if (LoadRegistrySettings()) return true;
  }
  ErrorMsg("The video and sound settings are missing and the setup could not write them.");
  return false;
}

// Runs once the mode loop has returned. Users of a resource go before the resource itself, and the
// settings are saved last so that whatever the earlier steps put into the store reaches the file.
void ShutDown() {
  ShutdownSound();
  g_windowMgr.DeleteWallpaper();
  CConnection::GetInstance()->Disconnect();
  StopNetwork();
  g_windowMgr.RemoveAllWindows();
  g_windowMgr.SaveWndInfo();
  g_session.SaveOptions();
  CResMgr::GetInstance().UnloadAll();
  g_animBank.Clear();
  g_textureMgr.ReleaseAll();
  // Fonts go before the font library's own exit-time clean-up.
  g_fontMgr.Clear();
  // The renderer was created by the device, so it goes back while the device still exists.
  if (g_renderer) g_3dDevice.DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  // The stored function presents through g_3dDevice. It is cleared before the device is destroyed,
  // so that nobody can call it afterwards.
  g_presentLastFrame = nullptr;
  g_3dDevice.Destroy();
  g_fileMgr.RemoveAllArchives();
  g_mouse.Unacquire();
  PumpMessages();
  DestroyMainWindow();
  GetGameScheduler().Clear();
  plat::Settings().Save();
}

}  // namespace

// A word counts wherever it stands, even inside a longer argument, and case matters. An empty
// command line gives false, which makes WinMain show the launcher message and end.
bool HasLaunchWord(std::string_view commandLine) {
  for (const char* w : kLaunchWords) {
    if (commandLine.find(w) != std::string_view::npos) return true;
  }
  return false;
}

// The first "/account:" decides. In "1qel1 /account:my.xml pc" the switch is found at 6 and is 9
// bytes long, so the rest starts at 15 as "my.xml pc" and is cut at the blank to "my.xml".
std::string AccountFileName(std::string_view commandLine) {
  constexpr std::string_view kSwitch = "/account:";
  size_t at = commandLine.find(kSwitch);
  if (at == std::string_view::npos) return "sclientinfo.xml";
  std::string_view rest = commandLine.substr(at + kSwitch.size());
  size_t end = rest.find_first_of(" \t");
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  if (rest.size() > 255) rest = rest.substr(0, 255);
  return std::string(rest);
}

// The order of the tests matters: s is settled first for 0, 4, 8, 9, 12 and 6, and only then does
// the last line apply. There 2 and 3 give 2 for every t, while other values need t to be 0 or 5.
// So (6, 5) gives 2, (3, 7) gives 2 and (1, 7) gives 0.
int LoginStartState(int s, int t) {
  if (s == 0) return 0;
  if (s == 4 || s == 8 || s == 9 || s == 12) return 1;
  if (s == 6) return t == 0 ? 1 : t == 5 ? 2 : 0;
  return (t == 0 || t == 5 || s == 2 || s == 3) ? 2 : 0;
}

// The listed service types may run several copies at once. A value that is not listed, a newly
// added one included, is held to a single copy until it gets a case here.
bool NeedsSingleInstance(int s) {
  switch (s) {
    case 0:
    case 1:
    case 3:
    case 5:
    case 9:
    case 10:
    case 12:
    case 14:
    case 15:
    case 18:
      return false;
    default:
      return true;
  }
}

// The path is handed only to Load, and Save takes none, so Load has to come first even when the
// file does not exist yet. The result becomes the process's exit code, which LoadSettingsWithSetup
// tests for 0.
int RunSetup(const std::string& settingsPath) {
  plat::SettingsStore& store = plat::Settings();
  store.Load(settingsPath);
  WriteDefaultVideoSoundSettings(store, 1);
  if (!store.Save()) {
    plat::LogError("cannot write the settings file %s", settingsPath.c_str());
    return 1;
  }
  return 0;
}

void ReadLaunchSwitches(std::string_view commandLine) {
  // The variant is written only when the word is present and otherwise keeps its value, whereas
  // the launch flag below is set to 1 or 0 on each call.
  if (commandLine.find("2qel2") != std::string_view::npos) g_launchVariant = 2;
  g_session.m_launchFlag = commandLine.find("pc") != std::string_view::npos ? 1 : 0;
}

int WinMain(const std::string& commandLine, const StartOptions& options) {
  InstallCrashReport();

  if (!HasLaunchWord(commandLine)) {
    const char* message = GetLauncherMessage();
    ErrorMsg(message && *message ? message : kDefaultLauncherMessage);
    return 0;
  }
  ReadLaunchSwitches(commandLine);

  g_fileMgr.AddArchive("sdata.kbf");
  std::string configName = AccountFileName(commandLine);
  LoadClientInfo(configName.c_str());
  SetCrashReportKorean(g_serviceType == 0);

  // Done before the instance lock, the window and the network are set up, so a restart has none of
  // them to undo and the new process does not compete with this one for the lock.
  if (ReplaceLauncher()) return 0;

  ConnectSessionServices();
  g_session.Init();

  if (!LoadSettingsWithSetup(options.settingsPath)) return 1;

  // Floating-point precision, the timer period and COM need nothing here:
  // floats run on SSE and the clock is already in milliseconds.
  ResetFrameTimer();

  // The lock is tried only for service types that need it, because && stops at the first false.
  if (NeedsSingleInstance(g_serviceType) && !g_instanceLock.Acquire("Global\\Surface")) return 1;

  g_session.Start();
  // A null link means there is no stored choice to take over, so the current value stays.
  if (g_optionLinks.isSoundOn) g_soundOptions.soundOn = *g_optionLinks.isSoundOn;
  if (g_optionLinks.requestedSkinName) g_skinMgr.SetSavedSkinName(*g_optionLinks.requestedSkinName);
  CResMgr::GetInstance().LoadNameTable("resNameTable.txt");

  if (!CreateMainWindow()) return 1;
  plat::Ime().SetContext(true);

  // Sound mode 0 skips the initialisation, so running without sound is no error.
  if (g_registry.soundMode != 0 && !InitSound()) {
    ErrorMsg("Audio System Init Failed");
    return 1;
  }
  DisplayModeDesc mode;
  // Width and height fall back separately. Full screen with a stored 1024 by 0 asks for 1024 by
  // g_windowHeight, and windowed mode uses the window's size for both.
  mode.width =
      g_registry.isFullScreen && g_registry.width ? g_registry.width : static_cast<uint32_t>(g_windowWidth);
  mode.height = g_registry.isFullScreen && g_registry.height ? g_registry.height
                                                             : static_cast<uint32_t>(g_windowHeight);
  // Only a negative result is a failure.
  if (g_3dDevice.Create(g_hwnd->NativeHandle(), &mode, g_registry.isFullScreen ? 7 : 6) < 0) {
    ErrorMsg("Cannot init d3d OR kbf file has problem.");
    return 1;
  }
  g_renderer = g_3dDevice.CreateRenderer();
  g_presentLastFrame = [] { g_3dDevice.Present(true); };
  if (!StartNetwork()) return 1;

  SetFrameRate(60);
  g_hwnd->Focus();
  if (g_registry.isFullScreen) plat::ShowSystemCursor(false);

  g_mouse.Init(g_hwnd);
  if (g_registry.isFullScreen && g_registry.width && g_registry.height)
    g_mouse.SetScreenSize(static_cast<int>(g_registry.width), static_cast<int>(g_registry.height));
  else
    g_mouse.SetScreenSize(g_windowWidth, g_windowHeight);

  // The renderer's own size wins over the window's, so the interface is laid out for the surface
  // that is really drawn.
  g_windowMgr.SetScreenSize(g_renderer ? g_renderer->m_width : g_windowWidth,
                            g_renderer ? g_renderer->m_height : g_windowHeight);
  g_windowMgr.LoadWndInfo();
  g_windowMgr.LoadChatOptions();
  g_animBank.Init();
  g_animBank.SetJobNames([](int32_t job) { return g_session.GetJobDisplayName(job); });
  g_animBank.LoadFile("model\\3dmob\\guildflag90_1.gr2", 5, 0);
  SetGameModeQuery([] { return g_modeMgr.GetGameMode() != nullptr; });
  g_skinMgr.ListSkins();
  InitTrigTables();

  // Has to be set before the mode loop below starts in the login mode.
  g_loginStartState = LoginStartState(g_serviceType, g_serverType);

  WindowMoviePump moviePump;
  DeviceMovieSink movieSink;
  ConnectMovieHooks();
  SetMovieHost(&moviePump, &movieSink);
  PlayOpeningMovie(1);
  // The host was given the addresses of two local objects, so they are withdrawn as soon as the
  // movie is over and cannot be used after WinMain returns.
  SetMovieHost(nullptr, nullptr);

  g_modeMgr.Run(0, "login.rsw");

  ShutDown();
  return 0;
}
