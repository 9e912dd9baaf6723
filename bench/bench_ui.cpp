// Window manager frame cost: 40 open windows, 20 of them repainting text every frame, on the headless GL
// device.
#include "gfx/3dDevice.h"
#include "gfx/DrawSurface.h"
#include "gfx/FontMgr.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/GpuDevice.h"
#include "ui/UIFrameWnd.h"
#include "ui/UIWindowMgr.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

// A panel with a few lines of text; a busy one repaints every frame.
class TextPanel : public UIFrameWnd {
 public:
  explicit TextPanel(bool busy) : m_busy(busy) {}
  void OnProcess() override {
    if (m_busy) {
      ++m_frame;
      Invalidate();
    }
  }
  void OnDraw() override {
    ++draws;
    ClearSurface(0x00302820);
    DrawBox(0, 0, m_w, m_h, 0x00A09080);
    char line[64];
    for (int i = 0; i < 4; ++i) {
      std::snprintf(line, sizeof line, "Line %d of frame %d: some text", i, m_frame);
      DrawText(6, 4 + 16 * i, line, 0, 0, 12, 0x00FFFFFF);
    }
  }
  int draws = 0;

 private:
  bool m_busy;
  int m_frame = 0;
};

struct Scene {
  plat::NativeWindow* window = nullptr;
  TextPanel* idle = nullptr;
  bool Open() {
    window = plat::CreateHiddenGlWindow(800, 600);
    if (!window || g_3dDevice.Create(window, nullptr, kDeviceBackBuffer) != kD3dOk) return false;
    g_renderer = g_3dDevice.CreateRenderer();
    g_windowMgr.SetScreenSize(800, 600);
    for (int i = 0; i < 40; ++i) {
      auto* w = new TextPanel(i % 2 == 0);
      w->Create(200, 80);
      w->UIWindow::Move((i % 4) * 200, (i / 4) * 60);
      g_windowMgr.AddWindow(w);
      if (i == 1) idle = w;
    }
    return true;
  }
  void Close() {
    g_windowMgr.RemoveAllWindows();
    g_fontMgr.Clear();
    g_textureMgr.ReleaseAll();
    g_3dDevice.DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_3dDevice.Destroy();
    plat::DestroyGlWindow(window);
  }
};

double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void BM_WindowMgrFrame(benchmark::State& state) {
  Scene scene;
  if (!scene.Open()) {
    state.SkipWithError("no GL window");
    return;
  }
  int frames = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double start = CpuMs();
    g_windowMgr.ProcessInput();
    g_windowMgr.OnProcess();
    g_renderer->Clear();
    g_windowMgr.Render();
    cpu += CpuMs() - start;
    g_renderer->DrawScene();
    ++frames;
  }
  state.counters["ui_cpu_ms_per_frame"] = frames ? cpu / frames : 0;
  state.counters["idle_window_redraws"] = scene.idle->draws - 1;  // its first paint only
  scene.Close();
}
BENCHMARK(BM_WindowMgrFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
