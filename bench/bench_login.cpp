// The login screens' frame cost: the character select window with three characters, redrawn every frame on
// the headless GL device.
#include "app/ModeMgr.h"
#include "app/Mouse.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "net/LoginMode.h"
#include "net/LoginProtocol.h"
#include "platform/GpuDevice.h"
#include "platform/Settings.h"
#include "res/Res.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/windows/UISelectCharWnd.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

void RegisterResourceTypes(CResMgr& mgr);

namespace {

benchmark::State* g_state = nullptr;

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
      select->Invalidate();
      g_windowMgr.OnProcess();
      g_renderer->Clear();
      g_windowMgr.Render();
      g_renderer->DrawScene();
    }
    EndLoop();
    SendMsg(MM_QUIT, 0, 0, 0);
    return 1;
  }
};

void BM_CharSelectFrame(benchmark::State& state) {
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
  g_modeMgr.Run(0, "");
  g_modeMgr.SetModeFactory(nullptr);
  g_windowMgr.Reset();
  g_3dDevice.DestroyRenderer(g_renderer);
  g_renderer = nullptr;
  g_3dDevice.Destroy();
  plat::DestroyGlWindow(window);
}
BENCHMARK(BM_CharSelectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
