// Skeletal-model files: skeletons, meshes, materials, embedded textures and bone animations read from glTF
// binaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Row-vector 4 x 4 matrix, translation in elements 12 to 14.
struct SkelMatrix {
  float m[16];
  static SkelMatrix Identity();
};

struct SkelTransform {
  float t[3] = {0, 0, 0};
  float r[4] = {0, 0, 0, 1};  // quaternion x, y, z, w
  float s[3] = {1, 1, 1};
};

// Scale, then rotation, then translation.
SkelMatrix ComposeTransform(const SkelTransform& x);
// a first, then b.
SkelMatrix Multiply(const SkelMatrix& a, const SkelMatrix& b);
// The inverse of an affine matrix; the identity for a singular one.
SkelMatrix InverseAffine(const SkelMatrix& m);
// Splits an affine matrix into scale, rotation and translation.
SkelTransform DecomposeAffine(const SkelMatrix& m);

struct SkelBone {
  std::string name;
  int parent = -1;  // always below the bone's own index
  SkelTransform rest;
  SkelMatrix inverseBind;  // model space at rest to bone space
};

struct SkelSkeleton {
  std::vector<SkelBone> bones;
  int FindBone(const std::string& name) const;
};

// The 32-byte vertex that drawing uses.
struct SkelPntVertex {
  float position[3];
  float normal[3];
  float uv[2];
};
static_assert(sizeof(SkelPntVertex) == 32);

struct SkelVertex {
  SkelPntVertex pnt;
  uint16_t bones[4];  // mesh bone slots
  float weights[4];
};

struct SkelTriGroup {
  int material;  // index into the mesh's material list
  int firstTriangle;
  int triangleCount;
};

struct SkelMesh {
  std::string name;
  // Rigid meshes follow one bone and hold model-space rest positions;
  // deformable ones are skinned over their bone slots.
  bool rigid = true;
  std::vector<std::string> boneSlots;  // bone names, looked up in a skeleton when bound
  std::vector<SkelVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<SkelTriGroup> groups;
  std::vector<int> materials;  // indices into the file's materials
};

struct SkelMaterial {
  int colorTexture = -1;  // index into the file's textures
};

struct SkelTexture {
  std::string fileName;
  bool colorMap = false;  // used as the colour map of a material
  int imageCount = 0;     // 1 with pixels, 0 when the image could not be read
  int width = 0, height = 0;
  bool hasAlpha = false;
  std::vector<uint8_t> rgba;  // 8-bit red, green, blue, alpha per texel
};

struct SkelModel {
  static constexpr int skeleton = 0;  // a file is read into one skeleton, which its model uses
  std::vector<int> meshes;
};

struct SkelCurve {
  enum class Mode { Step, Linear, CubicSpline };
  Mode mode = Mode::Linear;
  std::vector<float> times;   // ascending
  std::vector<float> values;  // per key: 3 or 4 floats, three times that for cubic splines
};

struct SkelTrack {
  std::string bone;
  SkelCurve translation, rotation, scale;
};

struct SkelAnimation {
  float duration = 0;
  std::vector<SkelTrack> tracks;
};

struct SkelFile {
  std::vector<SkelTexture> textures;
  std::vector<SkelMaterial> materials;
  std::vector<SkelSkeleton> skeletons;
  std::vector<SkelMesh> meshes;
  std::vector<SkelModel> models;
  std::vector<SkelAnimation> animations;
};

// Larger files are refused before they are parsed.
constexpr size_t kMaxSkelFileSize = 16u << 20;

// Reads a glTF binary image. False with the reason in error when the image
// is not a well-formed file this runtime can use.
bool LoadSkelFile(const uint8_t* data, size_t size, SkelFile& out, std::string& error);

}  // namespace plat
