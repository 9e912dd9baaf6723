// Skeletal-model actors: one frame of 50 walking monsters, each posed, deformed, projected and queued.
#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "GlbWriter.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "platform/GpuDevice.h"
#include "res/3dGrannyAnimBank.h"
#include "res/Res.h"
#include "world/3dActor.h"
#include "world/ActorMsgIds.h"
#include "world/Scene.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace mw = modelwriter;

constexpr int kActors = 50;
constexpr int kBones = 30;
constexpr int kRing = 25;  // quads around each bone: 50 triangles, 1,500 in all
// Both motions are loaded into the bank under this number, and their file names carry the same 7.
constexpr int kKind = 7;

// A tube of rings, one per bone, each skinned half to its bone and half to the next: a monster-sized body.
mw::Glb Body() {
  // Only the skeleton of the generated chain is kept: its own vertices and indices are cleared and
  // replaced by the tube's, and group 0 is pointed at the single material set at the end.
  mw::Glb g = mw::MakeBoneChain(kBones, "bone");
  mw::GlbMesh& mesh = g.meshes[0];
  mesh.vertices.clear();
  mesh.groups[0].indices.clear();
  mesh.groups[0].material = 0;
  for (int b = 0; b < kBones; ++b)
    for (int k = 0; k < kRing; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / kRing;
      mw::GlbVertex v;
      v.position = {4 * std::cos(a), static_cast<float>(b), 4 * std::sin(a)};
      v.normal = {std::cos(a), 0, std::sin(a)};
      v.uv = {static_cast<float>(k) / kRing, static_cast<float>(b) / kBones};
      // The last ring has no next bone, so the index is held at 29 and both halves fall on that
      // bone; the weights still add up to 1.
      v.joints = {static_cast<uint8_t>(b), static_cast<uint8_t>(std::min(b + 1, kBones - 1)), 0, 0};
      v.weights = {0.5f, 0.5f, 0, 0};
      mesh.vertices.push_back(v);
    }
  for (int b = 0; b + 1 < kBones; ++b)
    for (int k = 0; k < kRing; ++k) {
      // Vertex k of ring b sits at b * 25 + k, and the modulo closes the ring without a doubled
      // seam vertex. For b = 1, k = 24 the corners are 49 and 25, with 74 and 50 on the ring
      // above.
      const uint32_t i0 = static_cast<uint32_t>(b * kRing + k),
                     i1 = static_cast<uint32_t>(b * kRing + (k + 1) % kRing);
      mesh.groups[0].indices.insert(mesh.groups[0].indices.end(),
                                    {i0, i1, i0 + kRing, i0 + kRing, i1, i1 + kRing});
    }
  mw::GlbTexture skin;
  skin.name = "skin.bmp";
  skin.width = skin.height = 8;
  skin.pixels.assign(64, 0xFF6A8C3Cu);
  g.textures = {skin};
  g.materials = {{"skin", 0, -1}};
  return g;
}

// A file with the animation but no mesh, built on the same bone count and name prefix as the body
// so that the two skeletons agree.
std::string Motion(const char* name) {
  mw::Glb g = mw::MakeBoneChain(kBones, "bone");
  g.meshes.clear();
  g.animations = {mw::MakeSwing(name, kBones, 0.8f, 0.4f)};
  return mw::WriteGlb(g);
}

// The constructor returns early when a step fails and leaves ok false, which must be checked
// before Frame is called.
struct SkeletalScene {
  plat::NativeWindow* window = nullptr;
  fs::path folder;
  plat::ScriptedClock clock{100000};
  CWorld world;
  std::vector<C3dActor*> actors;
  C3dMatrix view{};
  bool ok = false;

  SkeletalScene() {
    if (!benchsupport::OpenHiddenDevice(window)) return;
    char pattern[] = "/tmp/qelbench-XXXXXX";
    if (!mkdtemp(pattern)) return;
    folder = pattern;
    auto write = [&](const std::string& name, const std::string& bytes) {
      fs::create_directories((folder / name).parent_path());
      std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    write("data/model/3dmob/bench_7.gr2", mw::WriteGlb(Body()));
    write("data/model/3dmob_bone/7_stand.gr2", Motion("stand"));
    write("data/model/3dmob_bone/7_move.gr2", Motion("move"));
    // The loads below use relative names, so the working folder has to be changed first.
    fs::current_path(folder);
    if (!g_animBank.LoadFile("model\\3dmob_bone\\7_stand.gr2", kKind, 0) ||
        !g_animBank.LoadFile("model\\3dmob_bone\\7_move.gr2", kKind, 1))
      return;
    plat::SetClock(&clock);
    SetScene(&world, nullptr);
    for (int i = 0; i < kActors; ++i) {
      auto* actor = new C3dActor("bench_7.gr2");
      world.AddActor(actor);
      const int32_t entry[28] = {5000 + i, 1500, 0, 20 + (i % 10) * 6, 20 + (i / 10) * 6, 0, 150};
      actor->SendMsg(nullptr, AM_NEWENTRY, reinterpret_cast<intptr_t>(entry), 0, 0);
      actor->SetState(CGameActor::kWalk);
      // Set after the entry message so that these values stand: actor 23 goes to x = -60, z = 60.
      actor->m_pos = {static_cast<float>(i % 10) * 30 - 150, 0, static_cast<float>(i / 10) * 30};
      actors.push_back(actor);
    }
    view.MakeIdentity();
    view.m43 = 400;
    // All the actors share one model file, so the first one answers for the rest.
    ok = actors[0]->GetBody().HasModel();
  }
  // The scene and the clock are unregistered here because both registrations point at members of
  // this object. The process then steps out of the data folder before deleting it.
  ~SkeletalScene() {
    world.ClearAll();
    SetScene(nullptr, nullptr);
    plat::SetClock(nullptr);
    g_animBank.Clear();
    CResMgr::GetInstance().UnloadAll();
    if (!folder.empty()) {
      std::error_code ec;
      fs::current_path("/tmp", ec);
      fs::remove_all(folder, ec);
    }
  }
  // One frame: the logic step of each actor, then its pose, deformation and triangles.
  void Frame() {
    clock.Advance(16);
    for (C3dActor* actor : actors) actor->OnProcess();
    for (C3dActor* actor : actors) actor->Render(view);
    // The queued triangles are dropped undrawn, so the lists do not grow from frame to frame.
    g_renderer->ClearRenderLists();
  }
};

void BM_SkeletalActors50(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count; the
  // static scene is built once and reused.
  static SkeletalScene scene;
  if (!scene.ok) return state.SkipWithError("no device or model");
  // Ten untimed frames let first-use allocations happen before the counting starts.
  for (int i = 0; i < 10; ++i) scene.Frame();
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load();
    scene.Frame();
    allocs += g_allocations.load() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  // 50 actors x 29 bands between rings x 25 quads x 2 triangles = 72,500 per frame.
  state.counters["triangles"] = static_cast<double>(kActors * (kBones - 1) * kRing * 2);
}
BENCHMARK(BM_SkeletalActors50)->Unit(benchmark::kMicrosecond);

}  // namespace
