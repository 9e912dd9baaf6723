// Effect engine frame cost on the headless GL device: 300 running effects with 5,000 live primitives (ring
// bands, flat rings, wedges, screen quads and sprite particles) stepped and emitted, then flushed, against
// the raw draw of the same triangles; 5,000 of the picture, card, quad, ring and glow kinds stepped and
// emitted; and every effect id at once on 100 actors.
#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "EffectMix.h"
#include "SpriteWriter.h"
#include "effect/Effect.h"
#include "effect/catalogue/InlineEffects.h"
#include "effect/primitives/EffectPrimitive.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/GpuDevice.h"
#include "platform/Rand.h"
#include "res/Res.h"
#include "world/EffectHolder.h"
#include "world/GameActor.h"
#include "world/Scene.h"
#include "world/View.h"
#include "world/World.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern int g_frameTicks;

namespace {

namespace fs = std::filesystem;
namespace sw = spritewriter;

constexpr int kEffects = 300;
// The effect the primitives are spawned in: one that only counts its frames, so the population is the
// mix alone.
constexpr int kContainerEffect = 105;
using effectmix::kPrimitives;
using effectmix::kRingTextures;
constexpr float kDepth = 300.0f;

// An owner that only stands there.
class Owner : public CEffectHolder {
 public:
  bool OnProcess() override { return true; }
  void Render(const C3dMatrix&) override {}
};

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A 24-bit BMP of one colour with a lighter middle.
std::string Bmp(int n, uint32_t rgb) {
  const int pitch = (n * 3 + 3) & ~3;
  std::string s(54 + static_cast<size_t>(pitch) * n, '\0');
  auto put32 = [&s](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
  };
  s[0] = 'B', s[1] = 'M';
  put32(2, static_cast<uint32_t>(s.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(n));
  put32(22, static_cast<uint32_t>(n));
  s[26] = 1, s[28] = 24;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const uint32_t c = (x > n / 4 && x < 3 * n / 4) ? rgb | 0x404040 : rgb;
      const size_t at = 54 + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 3;
      s[at] = static_cast<char>(c), s[at + 1] = static_cast<char>(c >> 8),
      s[at + 2] = static_cast<char>(c >> 16);
    }
  return s;
}

struct Scene {
  plat::NativeWindow* window = nullptr;
  std::string folder;
  std::unique_ptr<CWorld> world;
  std::unique_ptr<CView> view;

  bool Open() {
    if (!benchsupport::OpenHiddenDevice(window)) return false;
    char dir[] = "/tmp/bench_effects.XXXXXX";
    if (!mkdtemp(dir)) return false;
    folder = dir;
    WriteData();
    if (chdir(folder.c_str()) != 0) return false;
    world = std::make_unique<CWorld>();
    view = std::make_unique<CView>(world.get());
    view->m_viewMatrix.MakeIdentity();
    SetScene(world.get(), view.get());
    g_frameTicks = 1;
    g_isEffectOn = 1;
    plat::SRand(1);
    Populate();
    for (int i = 0; i < 8; ++i) Frame(true);  // pools, lists and the sprite cache warm
    return true;
  }
  void WriteData() {
    const fs::path data = fs::path(folder) / "data";
    const uint32_t colours[kRingTextures] = {0x3060C0, 0xC0A020, 0x30A040, 0xA03090};
    for (int t = 0; t < kRingTextures; ++t)
      WriteFile(data / "texture" / "effect" / ("bench" + std::to_string(t) + ".bmp"), Bmp(32, colours[t]));
    sw::Sprite spr;
    spr.palette = sw::SamplePalette();
    for (int m = 0; m < 4; ++m) {
      sw::PalImage img{static_cast<int16_t>(10 + m), 12, {}};
      img.pixels.assign(static_cast<size_t>(img.width) * img.height, static_cast<uint8_t>(1 + m));
      spr.palImages.push_back(img);
    }
    const sw::Act act = sw::FlipBookAct(spr.palImages, 4.0f);
    WriteFile(data / "sprite" / "bench" / "spark.spr", sw::WriteSpr(spr));
    WriteFile(data / "sprite" / "bench" / "spark.act", sw::WriteAct(act));
  }
  void Populate() {
    std::vector<CEffect*> effects;
    for (int i = 0; i < kEffects; ++i) {
      auto* owner = new Owner;
      owner->m_pos = {static_cast<float>(i % 20) * 3.6f - 34, static_cast<float>(i / 20) * 3.2f - 20, kDepth};
      world->AddObject(owner);
      CEffect* effect = owner->LaunchEffect(kContainerEffect, 0, 0, 0, 0);
      effect->m_duration = CEffect::kUntilStopped;
      float oow = 0;
      g_renderer->ProjectVertex(owner->m_pos, view->m_viewMatrix, &effect->m_screenPos.x,
                                &effect->m_screenPos.y, &oow);
      effects.push_back(effect);
    }
    effectmix::Populate(effects);
  }
  // One frame: every object stepped, then queued for drawing; flush or not.
  void Frame(bool flush) {
    world->Process();
    world->RenderObjects(view->m_viewMatrix);
    if (flush)
      g_renderer->DrawScene();
    else
      g_renderer->ClearRenderLists();
  }
};

// Kept to the end of the process: the run ends without tearing the scene down.
Scene* TheScene() {
  static Scene* scene = new Scene;
  static bool ok = scene->Open();
  if (!ok) std::fprintf(stderr, "bench_effects: no GL window\n");
  return ok ? scene : nullptr;
}

Scene* SceneOrSkip(benchmark::State& state) {
  Scene* s = TheScene();
  if (!s) state.SkipWithError("no device");
  return s;
}

// Steps and emission: the effects' CPU cost per frame, no flush.
void BM_EffectsStepAndEmit(benchmark::State& state) {
  Scene* s = SceneOrSkip(state);
  if (!s) return;
  uint64_t allocs = 0, frames = 0, triangles = 0, quads = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load();
    s->world->Process();
    s->world->RenderObjects(s->view->m_viewMatrix);
    allocs += g_allocations.load() - before;
    triangles += g_renderer->GetTriangleCount();
    quads += g_renderer->GetQuadCount();
    ++frames;
    state.PauseTiming();
    g_renderer->ClearRenderLists();
    state.ResumeTiming();
  }
  state.counters["primitives"] = static_cast<double>(s->world->GetObjects().size() - 2 * kEffects);
  state.counters["triangles"] = static_cast<double>(triangles) / frames;
  state.counters["quads"] = static_cast<double>(quads) / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
}
BENCHMARK(BM_EffectsStepAndEmit)->Unit(benchmark::kMillisecond);

// The flush of one frame's effect triangles and quads through the renderer's lists.
void BM_EffectsFlush(benchmark::State& state) {
  Scene* s = SceneOrSkip(state);
  if (!s) return;
  plat::GpuDevice& gpu = g_3dDevice.Gpu();
  uint64_t draws = 0, binds = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s->world->Process();
    s->world->RenderObjects(s->view->m_viewMatrix);
    gpu.Finish();
    state.ResumeTiming();
    gpu.ResetStats();
    g_renderer->ClearEx(true);
    g_renderer->DrawScene();
    gpu.Finish();
    draws += gpu.Stats().drawCalls;
    binds += gpu.Stats().textureBinds;
    ++frames;
  }
  state.counters["draw_calls"] = static_cast<double>(draws) / frames;
  state.counters["texture_binds"] = static_cast<double>(binds) / frames;
}
BENCHMARK(BM_EffectsFlush)->Unit(benchmark::kMillisecond);

// The same triangles drawn raw: one triangle list per texture.
void BM_EffectsRawDraw(benchmark::State& state) {
  Scene* s = SceneOrSkip(state);
  if (!s) return;
  s->world->Process();
  s->world->RenderObjects(s->view->m_viewMatrix);
  std::map<CTexture*, std::vector<ScreenVertex>> byTexture;
  for (size_t i = 0; i < g_renderer->GetTriangleCount(); ++i) {
    const RenderTriangle& t = g_renderer->GetTriangle(i);
    auto& v = byTexture[t.texture];
    v.insert(v.end(), t.v, t.v + 3);
  }
  for (size_t i = 0; i < g_renderer->GetQuadCount(); ++i) {
    const RenderQuad& q = g_renderer->GetQuad(i);
    auto& v = byTexture[q.texture];
    for (int k : {0, 1, 2, 2, 1, 3}) v.push_back(q.quad[k]);
  }
  g_renderer->ClearRenderLists();
  std::vector<std::pair<unsigned, std::vector<ScreenVertex>>> lists;
  for (auto& [texture, verts] : byTexture) lists.emplace_back(texture ? texture->PrepareForDraw() : 0, verts);
  plat::GpuDevice& gpu = g_3dDevice.Gpu();
  // Drawn as the renderer draws blended lists: blended, depth tested but not
  // written (overlapping effects all show), trilinear, alpha test at 1.
  plat::GpuState st;
  st.blend = 1;
  st.zWrite = 0;
  st.mipFilter = 1;
  st.alphaTest = 1;
  st.alphaRef = 1;
  uint64_t draws = 0, frames = 0;
  for (auto _ : state) {
    gpu.ResetStats();
    gpu.Clear(0xFF000000, true, true);
    for (auto& [id, verts] : lists) {
      gpu.SetState(st);
      gpu.SetTexture(0, id);
      gpu.Draw(plat::kPrimTriangleList, verts.data(), static_cast<int>(verts.size()), sizeof(ScreenVertex),
               nullptr, 0);
      gpu.FlushBatch();
    }
    gpu.Finish();
    draws += gpu.Stats().drawCalls;
    ++frames;
  }
  state.counters["draw_calls"] = static_cast<double>(draws) / frames;
}
BENCHMARK(BM_EffectsRawDraw)->Unit(benchmark::kMillisecond);

// The picture, card, quad, ring, square, puff, wisp and glow kinds: 5,000 live primitives over 300 effects,
// stepped and emitted in a world of their own (the flush benchmarks above keep theirs).
void BM_EffectKindsStepAndEmit(benchmark::State& state) {
  Scene* s = SceneOrSkip(state);
  if (!s) return;
  static constexpr int kKinds[] = {33, 45, 49,  58, 59,  123, 42, 47, 53, 87, 116, 127, 82, 95, 128, 9,
                                   15, 16, 20,  22, 117, 10,  12, 13, 14, 24, 30,  31,  34, 36, 50,  57,
                                   60, 63, 110, 26, 28,  39,  67, 88, 27, 29, 80,  35,  99, 32, 68};
  CWorld world;
  CView view(&world);
  view.m_viewMatrix.MakeIdentity();
  SetScene(&world, &view);
  std::vector<CEffect*> effects;
  for (int i = 0; i < kEffects; ++i) {
    auto* owner = new Owner;
    owner->m_pos = {static_cast<float>(i % 20) * 3.6f - 34, static_cast<float>(i / 20) * 3.2f - 20, kDepth};
    world.AddObject(owner);
    CEffect* effect = owner->LaunchEffect(kContainerEffect, 0, 0, 0, 0);
    effect->m_duration = CEffect::kUntilStopped;
    effects.push_back(effect);
  }
  for (int i = 0; i < kPrimitives; ++i) {
    CEffect& e = *effects[static_cast<size_t>(i % kEffects)];
    CEffectPrimitive* p = e.SpawnPrimitive(kKinds[static_cast<size_t>(i) % std::size(kKinds)], 0, 0, 0);
    p->m_duration = CEffect::kUntilStopped;
    p->m_renderFlag = 5;
    p->SetTextureSlots(1);
    p->LoadTexture(0, ("effect\\bench" + std::to_string(i % kRingTextures) + ".bmp").c_str());
    p->m_widthSize = p->m_heightSize = 4;
    p->m_radius = 4;
    p->m_outerRadius = 6;
    p->m_innerRadius = 3;
    p->m_headingSpeed = 2;
    for (PrimElement& el : p->m_element) {
      el.active = 1;
      el.alpha = 150;
      el.arc = 360;
      el.width = 5;
      el.radius = 4;
      el.pos = e.m_pos;
      el.flag[2] = 7;
      el.flag[4] = 6;
      el.value[1] = 0.2f;
      for (int j = 1; j <= 10; ++j) el.value[j] = 120;
    }
    p->ResetTrail();
  }
  // Pools and lists warm: the mix needs the most records for its runs some frames in, not in the first.
  for (int i = 0; i < 60; ++i) {
    world.Process();
    world.RenderObjects(view.m_viewMatrix);
    g_renderer->ClearRenderLists();
  }
  uint64_t allocs = 0, frames = 0, triangles = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load();
    world.Process();
    world.RenderObjects(view.m_viewMatrix);
    allocs += g_allocations.load() - before;
    triangles += g_renderer->GetTriangleCount();
    ++frames;
    state.PauseTiming();
    g_renderer->ClearRenderLists();
    state.ResumeTiming();
  }
  state.counters["primitives"] = static_cast<double>(world.GetObjects().size() - 2 * kEffects);
  state.counters["triangles"] = static_cast<double>(triangles) / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  world.ClearAll();
  SetScene(s->world.get(), s->view.get());
}
// Always the same 300 frames: the mix changes over its life, so runs of other lengths would not compare.
BENCHMARK(BM_EffectKindsStepAndEmit)->Unit(benchmark::kMillisecond)->Iterations(300);

using benchsupport::ThreadCpuMs;

// Every effect id launched once on each of 100 actors at the same moment, on the generated sample data:
// the peak CPU of one frame's step and emission while they run, the allocations per frame after the
// launches, and the heap in use before the launches and after the last effect has ended (the endless ones
// stopped after kFrames).
// The heap in use, large blocks (given their own mappings) included.
size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// The ids given launched on every actor; `takes` says which ids of a range count.
void RunEffectIdsOn100Actors(benchmark::State& state, bool (*takes)(int id)) {
  Scene* s = SceneOrSkip(state);
  if (!s) return;
  // QEL_EVERY_EFFECT_RUN="actors,frames" shortens the run while looking for a cost; QEL_EFFECT_IDS="a-b"
  // launches only the ids from a to b.
  int actorCount = 100, frameCount = 900, firstId = 0, lastId = CEffect::kLastEffectId - 1;
  if (const char* run = std::getenv("QEL_EVERY_EFFECT_RUN"))
    std::sscanf(run, "%d,%d", &actorCount, &frameCount);
  if (const char* range = std::getenv("QEL_EFFECT_IDS")) std::sscanf(range, "%d-%d", &firstId, &lastId);
  std::vector<int> ids;
  for (int id = firstId; id <= lastId; ++id)
    if (takes(id)) ids.push_back(id);
  const fs::path data = fs::path(s->folder) / "samples";
  if (!benchsupport::WriteSampleData(data.string()) || chdir(data.c_str()) != 0) {
    state.SkipWithError("the sample data could not be written");
    return;
  }
  double peakMs = 0, laterPeakMs = 0, allocsPerFrame = 0, steadyMs = 0;
  int framesRun = 0;
  size_t heapBefore = 0, heapAfter = 0, effectsAtPeak = 0;
  int peakFrame = 0;
  for (auto _ : state) {
    CWorld world;
    CView view(&world);
    view.m_viewMatrix.MakeIdentity();
    SetScene(&world, &view);
    heapBefore = HeapInUse();
    std::vector<CGameActor*> actors;
    for (int i = 0; i < actorCount; ++i) {
      auto* actor = new CGameActor;
      actor->m_pos = {static_cast<float>(i % 10) * 7.0f - 32, static_cast<float>(i / 10) * 5.0f - 22, kDepth};
      world.AddActor(actor);
      actors.push_back(actor);
    }
    for (CGameActor* actor : actors)
      for (int id : ids) actor->LaunchEffect(id, 0, 0, 0, 0);
    uint64_t allocs = 0;
    framesRun = 0;
    steadyMs = 0;
    for (int frame = 0; frame < frameCount && world.GetObjects().size() > static_cast<size_t>(actorCount);
         ++frame) {
      const double start = ThreadCpuMs();
      const uint64_t before = g_allocations.load();
      world.Process();
      world.RenderObjects(view.m_viewMatrix);
      const double ms = ThreadCpuMs() - start;
      if (frame > 0)
        allocs += g_allocations.load() - before, steadyMs += ms, laterPeakMs = std::max(laterPeakMs, ms);
      ++framesRun;
      if (ms > peakMs) peakMs = ms, effectsAtPeak = world.GetObjects().size(), peakFrame = frame;
      state.PauseTiming();
      g_renderer->ClearRenderLists();
      state.ResumeTiming();
    }
    allocsPerFrame = framesRun > 1 ? static_cast<double>(allocs) / (framesRun - 1) : 0;
    steadyMs = framesRun > 1 ? steadyMs / (framesRun - 1) : 0;
    world.ClearAll();
    CResMgr::GetInstance().UnloadAll();
    heapAfter = HeapInUse();
    SetScene(s->world.get(), s->view.get());
  }
  state.counters["peak_frame_ms"] = peakMs;
  state.counters["objects_at_peak"] = static_cast<double>(effectsAtPeak);
  state.counters["peak_frame"] = peakFrame;
  state.counters["later_peak_ms"] = laterPeakMs;  // the peak of the frames after the first
  state.counters["ids"] = static_cast<double>(ids.size());
  state.counters["mean_later_frame_ms"] = steadyMs;
  state.counters["frames"] = framesRun;
  state.counters["allocs_per_frame"] = allocsPerFrame;
  state.counters["heap_before_kb"] = static_cast<double>(heapBefore) / 1024;
  state.counters["heap_after_kb"] = static_cast<double>(heapAfter) / 1024;
}
void BM_EveryEffectIdOn100Actors(benchmark::State& state) {
  RunEffectIdsOn100Actors(state, [](int) { return true; });
}
BENCHMARK(BM_EveryEffectIdOn100Actors)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same for the ids coded in the effect step itself (sounds, draw modes and tints on their frames, the
// ".str" animation and the few primitives they spawn), without the catalogue's routines.
bool IsInlineId(int id) {
  for (auto rows : {InlineEffectSetupRows(), InlineRangeEffectSetupRows()})
    for (const EffectSetupRow& row : rows)
      if (row.effectId == id) return true;
  return false;
}
void BM_InlineEffectIdsOn100Actors(benchmark::State& state) { RunEffectIdsOn100Actors(state, &IsInlineId); }
BENCHMARK(BM_InlineEffectIdsOn100Actors)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
