// Skeletal models: sampling one pose of a 60-bone model (animation sampling and world pose), and skinning its
// mesh.
#include "GlbWriter.h"
#include "platform/SkelRuntime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kBones = 60;

// Builds the test model in memory and reads it back through the real loader, so no file on disk is
// needed. When loading fails, ok stays false and the reason goes to stderr; both benchmarks test
// ok before they touch file.
struct Model {
  plat::SkelFile file;
  bool ok = false;
  Model() {
    namespace mw = modelwriter;
    mw::Glb g = mw::MakeBoneChain(kBones, "bone");
    // Translation, rotation and scale keys on every bone, ten keys each.
    mw::GlbAnimation a;
    a.name = "walk";
    for (int b = 0; b < kBones; ++b) {
      for (auto path : {mw::GlbChannel::Translation, mw::GlbChannel::Rotation, mw::GlbChannel::Scale}) {
        mw::GlbChannel ch;
        ch.bone = b;
        ch.path = path;
        // Key times run from 0.0 to 0.9 s. Values are appended flat, four numbers for a rotation
        // key and three for the others, so a channel ends with ten times and 40 or 30 values.
        for (int k = 0; k < 10; ++k) {
          ch.times.push_back(0.1f * static_cast<float>(k));
          if (path == mw::GlbChannel::Rotation)
            ch.values.insert(ch.values.end(), {0, 0, 0.05f * static_cast<float>(k), 1});
          else if (path == mw::GlbChannel::Scale)
            ch.values.insert(ch.values.end(), {1, 1, 1});
          else
            ch.values.insert(ch.values.end(), {0, 1, 0.01f * static_cast<float>(k)});
        }
        a.channels.push_back(ch);
      }
    }
    // The assignment replaces the whole list, so animation 0 of the loaded file is the walk that
    // the sampling benchmark plays.
    g.animations = {a};
    const std::string bytes = mw::WriteGlb(g);
    std::string why;
    ok = plat::LoadSkelFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file, why);
    if (!ok) std::fprintf(stderr, "bench_model: %s\n", why.c_str());
  }
};

// Built on the first call and then shared read-only by both benchmarks, which keeps the writing
// and loading out of their timed loops.
const Model& TheModel() {
  static Model model;
  return model;
}

// What the skeletal actor does per frame: set the clock, sample the
// animation into the local pose and build the world pose.
void BM_SamplePose60Bones(benchmark::State& state) {
  const Model& m = TheModel();
  if (!m.ok) return state.SkipWithError("model did not load");
  plat::SkelInstance instance(m.file, 0);
  instance.SetLoopCount(instance.Play(0, m.file.animations[0]), 0);
  const plat::SkelSkeleton& s = instance.GetSkeleton();
  // Both poses are sized from the skeleton's bone count and reused, so creating them is not
  // measured.
  plat::SkelLocalPose local(s.bones.size());
  plat::SkelWorldPose pose(s.bones.size());
  float clock = 0;
  for (auto _ : state) {
    // Steps of 16 ms pass the last key at 0.9 s on the 57th iteration (57 x 0.016 = 0.912), after
    // which the loop setting above matters.
    clock += 0.016f;
    instance.SetClock(clock);
    instance.Sample(local);
    // Build reads the local pose, so it has to follow Sample.
    pose.Build(s, local);
    benchmark::DoNotOptimize(pose.composite.data());
  }
}
BENCHMARK(BM_SamplePose60Bones)->Unit(benchmark::kMicrosecond);

void BM_SkinMesh60Bones(benchmark::State& state) {
  const Model& m = TheModel();
  if (!m.ok) return state.SkipWithError("model did not load");
  plat::SkelInstance instance(m.file, 0);
  const plat::SkelSkeleton& s = instance.GetSkeleton();
  plat::SkelLocalPose local(s.bones.size());
  plat::SkelWorldPose pose(s.bones.size());
  // The pose is made once, with no animation started; the loop below times only the vertex
  // deformation.
  instance.Sample(local);
  pose.Build(s, local);
  const plat::SkelMesh& mesh = m.file.meshes[0];
  const plat::SkelMeshBinding binding = plat::BindMesh(mesh, s, s);
  std::vector<plat::SkelPntVertex> out(mesh.vertices.size());
  for (auto _ : state) {
    plat::DeformVertices(mesh, binding, pose, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  // Items are vertices, so the reported rate is vertices skinned per second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh.vertices.size()));
}
BENCHMARK(BM_SkinMesh60Bones)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
