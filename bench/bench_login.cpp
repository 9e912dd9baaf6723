// The login screens' frame cost: the notice picture and the character select window with three characters
// drawn from their sprites, redrawn every frame on the headless GL device.
#include "CharacterArt.h"
#include "LoginArt.h"
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "net/LoginMode.h"
#include "net/LoginProtocol.h"
#include "platform/GpuDevice.h"
#include "platform/Settings.h"
#include "res/File.h"
#include "res/Res.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/UISelectCharWnd.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

void RegisterResourceTypes(CResMgr& mgr);

namespace {

namespace fs = std::filesystem;

benchmark::State* g_state = nullptr;

// The login pictures and the characters' sprites in a data folder of their own, the working folder of the
// run.
struct Fixture {
  std::string folder;
  Fixture() {
    char tmpl[] = "/tmp/qel_bench_login.XXXXXX";
    folder = mkdtemp(tmpl) ? tmpl : "/tmp";
    std::vector<loginart::Picture> pictures = loginart::LoginPictures();
    for (loginart::Picture& p : loginart::NoticePictures()) pictures.push_back(std::move(p));
    for (const loginart::Picture& p : pictures)
      Write("texture/유저인터페이스/" + p.name, loginart::Encode(p));
    for (const loginart::ArtFile& f : loginart::CharacterFiles({0})) Write(f.path, f.bytes);
    if (chdir(folder.c_str()) != 0) std::fprintf(stderr, "cannot enter %s\n", folder.c_str());
    g_fileMgr.SetReadFolder(true);
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void Write(std::string name, const std::string& bytes) {
    for (char& c : name)
      if (c == '\\') c = '/';
    const fs::path path = fs::path(folder) / "data" / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

// The login mode of the benchmark: its run is the measured loop over the select window's frames.
class BenchLoginMode : public CLoginMode {
 public:
  int Run() override {
    auto& chars = Protocol().Data().chars;
    for (uint8_t i = 0; i < 3; ++i) {
      CharacterInfo c;
      c.charId = 1000 + i;
      c.slot = i;
      c.hairStyle = static_cast<uint16_t>(1 + i);
      c.baseLevel = 10;
      std::snprintf(c.name, sizeof c.name, "Bench%u", i);
      chars.push_back(c);
    }
    g_windowMgr.RemoveAllWindows();
    UIWindow* select = g_windowMgr.MakeWindow(5);
    for (auto _ : *g_state) {
      g_windowMgr.ProcessInput();
      if (g_state->range(0)) select->Invalidate();
      g_windowMgr.OnProcess();
      g_renderer->Clear();
      g_windowMgr.RenderNotice();
      g_windowMgr.Render();
      g_renderer->DrawScene();
    }
    EndLoop();
    SendMsg(MM_QUIT, 0, 0, 0);
    return 1;
  }
};

void BM_CharSelectFrame(benchmark::State& state) {
  static Fixture fixture;
  plat::NativeWindow* window = plat::CreateHiddenGlWindow(640, 480);
  if (!window || g_3dDevice.Create(window, nullptr, kDeviceBackBuffer) != kD3dOk) {
    state.SkipWithError("no GL device");
    return;
  }
  g_renderer = g_3dDevice.CreateRenderer();
  g_windowMgr.SetScreenSize(640, 480);
  RegisterResourceTypes(CResMgr::GetInstance());
  g_state = &state;
  g_modeMgr.SetModeFactory([](int) -> std::unique_ptr<CMode> { return std::make_unique<BenchLoginMode>(); });
  g_modeMgr.Reset();  // the runner calls the benchmark more than once, and each run ends by quitting
  g_modeMgr.Run(0, "");
  g_modeMgr.SetModeFactory(nullptr);
  g_windowMgr.Reset();
  g_3dDevice.DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  g_3dDevice.Destroy();
  plat::DestroyGlWindow(window);
}
// Argument 1 redraws the select window's surface every frame (a slot changing, the headgears animating); 0 is
// the idle screen, whose window surface is drawn once and only shown again.
BENCHMARK(BM_CharSelectFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
