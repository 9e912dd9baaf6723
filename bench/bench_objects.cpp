// World sprite objects: 500 animated sprite objects stepped by the world and queued for drawing per frame.
#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "gfx/3dDevice.h"
#include "gfx/3dMatrix.h"
#include "gfx/Renderer.h"
#include "platform/GpuDevice.h"
#include "res/ActRes.h"
#include "res/SprRes.h"
#include "world/GameObject.h"
#include "world/RenderObject.h"
#include "world/Scene.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kObjects = 500;
constexpr int kFramesPerAction = 8;

// A render object that animates every tick, as actors and attached sprites do.
class AnimatedSprite : public CRenderObject {
 public:
  AnimatedSprite(CSprRes* spr, CActRes* act) {
    m_spr = spr;
    m_act = act;
    spr->Lock();
    act->Lock();
  }
  // Only the motion is advanced, so the measured step holds no game logic.
  bool OnProcess() override {
    ProcessMotion();
    return true;
  }
};

// The objects in world point at spr and act. Members are destroyed in reverse order, so world,
// declared after them, goes first.
struct Scene {
  plat::NativeWindow* window = nullptr;
  CSprRes spr;
  CActRes act;
  CWorld world;
  C3dMatrix view{};

  bool Open() {
    if (!benchsupport::OpenHiddenDevice(window)) return false;
    for (int i = 1; i < 256; ++i) spr.m_pal[i] = 0x8000u | static_cast<uint32_t>(i * 0x0421);
    // Eight frames of a body and a head clip, in eight directions.
    for (int i = 0; i < kFramesPerAction * 2; ++i) {
      SprImage img;
      // Even images are 40 x 80 bodies and odd ones 24 x 24 heads, 16 in all.
      img.width = static_cast<int16_t>(i % 2 ? 24 : 40);
      img.height = static_cast<int16_t>(i % 2 ? 24 : 80);
      std::vector<uint8_t> pixels(static_cast<size_t>(img.width) * img.height);
      for (size_t p = 0; p < pixels.size(); ++p)
        pixels[p] = (p % 5 == 0) ? 0 : static_cast<uint8_t>(1 + p % 200);
      // Every fifth pixel is 0 and the others are 1 to 200, so the encoder meets many short zero
      // runs instead of a few long ones.
      EncodeZeroRun(pixels.data(), pixels.size(), img.data);
      spr.m_sprites[0].push_back(std::move(img));
    }
    act.m_actions.resize(8);
    // One delay for each of the eight actions; the two lists share their index and need the same
    // length.
    act.m_delays.assign(8, 4.0f);
    for (auto& action : act.m_actions) {
      for (int f = 0; f < kFramesPerAction; ++f) {
        CMotion m;
        m.clips.resize(2);
        // Matches the order in which the images were pushed: frame 3 takes image 6 as body and 7
        // as head.
        m.clips[0].sprIndex = 2 * f;
        m.clips[0].x = -20, m.clips[0].y = -80;
        m.clips[1].sprIndex = 2 * f + 1;
        m.clips[1].x = -12, m.clips[1].y = -100;
        action.push_back(std::move(m));
      }
    }
    view.MakeIdentity();
    // Moves the view 300 units along z, as the objects themselves all stand at z 0.
    view.m43 = 300;
    for (int i = 0; i < kObjects; ++i) {
      auto* o = new AnimatedSprite(&spr, &act);
      // A grid of 25 columns and 20 rows: object 499 is in column 24, row 19, at x 46, y 27.
      o->m_pos = {static_cast<float>(i % 25) * 4 - 50, static_cast<float>(i / 25) * 3 - 30, 0};
      // Steps of 45 degrees spread the objects over eight headings, and the staggered start times
      // below keep their animations out of step.
      o->m_roty = static_cast<float>((i * 45) % 360);
      o->m_motionStartTime = static_cast<uint32_t>(i * 7);
      o->m_trackScreenBox = 1;
      world.AddObject(o);
    }
    SetScene(&world, nullptr);
    return true;
  }
  // Steps first and queues second, so the lists hold this frame's motions. Nothing is drawn here,
  // and the caller has to clear the render lists.
  void Frame() {
    world.Process();
    world.RenderObjects(view);
  }
};

// Opens the scene once, on the first call. A failure is only printed, which is why the benchmark
// tests g_renderer before using the scene.
Scene& TheScene() {
  static Scene scene;
  static bool ok = scene.Open();
  if (!ok) std::fprintf(stderr, "bench_objects: no GL window\n");
  return scene;
}

void BM_SpriteObjectsProcessedAndQueued(benchmark::State& state) {
  Scene& s = TheScene();
  if (!g_renderer) {
    state.SkipWithError("no device");
    return;
  }
  s.Frame();  // warm-up: the sprite cache and the renderer's pools fill
  // DrawScene is never called in this benchmark, so the queued primitives are dropped by hand,
  // here and after each measured frame.
  g_renderer->ClearRenderLists();
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load();
    s.Frame();
    g_renderer->ClearRenderLists();
    // The difference covers the step, the queueing and the clearing; the counter below reports its
    // average per frame.
    allocs += g_allocations.load() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_SpriteObjectsProcessedAndQueued)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
