// Fuzzes the skeletal-model reader (container checks, the glTF parser and our conversion) and the runtime on
// what loads.
#include "FuzzBoxes.h"
#include "FuzzSeed.h"
#include "GlbWriter.h"
#include "platform/SkelRuntime.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace mw = modelwriter;

// Gives the skeletal-model loader each input in up to three forms: raw, as a mutation of one of
// three generated models, and as the JSON text of a container. Check drops what fails to load or
// holds no model; for the rest it plays the animations, builds a pose at one moment and deforms
// the skinned meshes.
std::string Seed(bool rigid, bool textured) {
  mw::Glb g = mw::MakeBoneChain(3, "b");
  if (textured) {
    mw::GlbTexture t;
    t.name = "t.bmp";
    t.width = 2;
    t.height = 2;
    t.pixels = {1, 2, 3, 4};
    t.alpha = true;
    g.textures = {t};
    g.materials = {{"m", 0, -1}};
    g.meshes[0].groups[0].material = 0;
  }
  if (rigid) {
    g.meshes[0].skinned = false;
    g.meshes[0].bone = 1;
  }
  g.animations = {mw::MakeSwing("s", 3, 1.0f, 1.0f)};
  return mw::WriteGlb(g);
}

void Check(const std::string& bytes) {
  plat::SkelFile file;
  std::string why;
  if (!plat::LoadSkelFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file, why)) return;
  if (file.models.empty()) return;
  plat::SkelInstance instance(file, 0);
  const plat::SkelSkeleton& s = instance.GetSkeleton();
  // The loop count is finite so that playbacks can run out before FreeCompleted is called at the
  // end.
  for (const plat::SkelAnimation& a : file.animations) instance.SetLoopCount(instance.Play(0, a), 2);
  plat::SkelLocalPose local(s.bones.size());
  plat::SkelWorldPose pose(s.bones.size());
  instance.SetClock(0.3f);
  instance.Sample(local);
  pose.Build(s, local);
  for (int m : file.models[0].meshes) {
    const plat::SkelMesh& mesh = file.meshes[static_cast<size_t>(m)];
    const plat::SkelMeshBinding binding = plat::BindMesh(mesh, s, s);
    // at() throws on an index past the vertices, and nothing catches it, so a loaded mesh with a
    // bad index stops the run.
    for (uint32_t i : mesh.indices) (void)mesh.vertices.at(i);
    if (mesh.rigid) continue;
    std::vector<plat::SkelPntVertex> out(mesh.vertices.size());
    plat::DeformVertices(mesh, binding, pose, out.data());
  }
  instance.SetClock(5);
  instance.FreeCompleted();
}

// The input as the JSON chunk of a well-formed container, so the parser
// itself sees arbitrary text.
std::string AsJsonChunk(const uint8_t* data, size_t size) {
  std::string json(reinterpret_cast<const char*>(data), size);
  while (json.size() % 4) json.push_back(' ');
  const uint32_t header[5] = {0x46546C67, 2, static_cast<uint32_t>(20 + json.size()),
                              static_cast<uint32_t>(json.size()), 0x4E4F534A};
  std::string out(reinterpret_cast<const char*>(header), sizeof header);
  return out + json;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  static const std::string seeds[] = {Seed(false, true), Seed(true, false), Seed(false, false)};
  Check(std::string(reinterpret_cast<const char*>(data), size));
  // The third byte picks the seed; shorter inputs take the first one, so data[2] is not read past
  // the end.
  Check(MutateSeed(seeds[size > 2 ? data[2] % 3 : 0], data, size));
  if (size > 0) Check(AsJsonChunk(data, size));
  return 0;
}
