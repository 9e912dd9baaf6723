// Writer of skeletal-model files (glTF binaries with skeleton, skinned and rigid meshes, PNG textures and
// animations).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace modelwriter {

struct GlbBone {
  std::string name;
  int parent = -1;  // an earlier bone
  std::array<float, 3> t{0, 0, 0};
  std::array<float, 4> r{0, 0, 0, 1};
  std::array<float, 3> s{1, 1, 1};
};

struct GlbVertex {
  std::array<float, 3> position{};
  std::array<float, 3> normal{0, 0, 1};
  std::array<float, 2> uv{};
  std::array<uint8_t, 4> joints{};  // bone indices (skinned meshes)
  std::array<float, 4> weights{1, 0, 0, 0};
};

struct GlbGroup {
  int material = -1;
  std::vector<uint32_t> indices;
};

struct GlbMesh {
  std::string name;
  bool skinned = true;  // else rigid on the bone below
  int bone = 0;         // the bone a rigid mesh hangs on
  std::vector<GlbVertex> vertices;
  std::vector<GlbGroup> groups;  // one primitive each, sharing the vertices
};

struct GlbTexture {
  std::string name;  // the texture's file name
  int width = 1, height = 1;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
  bool alpha = false;            // written as RGBA, else RGB
};

struct GlbMaterial {
  std::string name;
  int texture = -1;  // colour map: index into the textures
  int normalTexture = -1;
};

struct GlbChannel {
  int bone = 0;
  enum Path { Translation, Rotation, Scale } path = Rotation;
  std::string interpolation = "LINEAR";
  std::vector<float> times;
  std::vector<float> values;  // 3 or 4 per key (three times that for CUBICSPLINE)
};

struct GlbAnimation {
  std::string name;
  std::vector<GlbChannel> channels;
};

struct Glb {
  std::vector<GlbBone> bones;
  std::vector<GlbMesh> meshes;
  std::vector<GlbMaterial> materials;
  std::vector<GlbTexture> textures;
  std::vector<GlbAnimation> animations;
  bool inverseBindMatrices = true;  // else the skin gives none
};

std::string WriteGlb(const Glb& model);

// A PNG file of the pixels (RGBA or RGB, no interlacing).
std::string WritePng(int width, int height, const std::vector<uint32_t>& pixels, bool alpha);

// A chain of bones along +y, each a child of the one before, one unit apart,
// with a skinned box mesh on them; the sample monster and the benchmarks'
// skeleton.
Glb MakeBoneChain(int boneCount, const std::string& prefix);
// One animation turning every bone of a chain about z over the duration.
GlbAnimation MakeSwing(const std::string& name, int boneCount, float seconds, float angle);

}  // namespace modelwriter
