// Writers of models "rsm" and "rsx" and model descriptions "rma" for tests, fuzz seeds and sample data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace modelwriter {

using Vec3 = std::array<float, 3>;

struct Face {
  uint16_t vertex[3] = {0, 1, 2};
  uint16_t texVertex[3] = {0, 1, 2};
  uint16_t texture = 0;
  int32_t unused = 0;
  int32_t smoothGroup = 0;  // not stored by version 1.1
};

struct TexVertex {
  uint32_t color = 0xFFFFFFFF;  // not stored by version 1.1
  float u = 0, v = 0;
};

struct PosKey {
  int32_t frame;
  float x, y, z;
};

struct RotKey {
  int32_t frame;
  float x, y, z, w;  // the quaternion as stored
};

struct RsmNode {
  std::string name;
  std::string parent;
  std::vector<int32_t> textures;  // indices into the model's texture names
  std::array<float, 12> offset = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  Vec3 position{};
  float rotAngle = 0;
  Vec3 rotAxis{0, 0, 1};
  Vec3 scale{1, 1, 1};
  std::vector<Vec3> vertices;
  std::vector<TexVertex> texVertices;
  std::vector<Face> faces;
  std::vector<PosKey> posKeys;  // stored per node from version 1.5
  std::vector<RotKey> rotKeys;
};

struct VolumeBox {
  Vec3 halfSize{}, position{}, rotation{};
  int32_t flag = 0;  // stored from version 1.3
};

struct Rsm {
  uint8_t major = 1, minor = 5;
  int32_t animLength = 0;
  int32_t shadeType = 2;
  uint8_t alpha = 255;  // stored from version 1.4
  std::vector<std::string> textures;
  std::string mainNode;
  std::vector<RsmNode> nodes;
  std::vector<PosKey> mainPosKeys;  // stored after the nodes before version 1.5
  std::vector<VolumeBox> boxes;     // stored from version 1.2 (the count always)
};

std::string WriteRsm(const Rsm& model);

// A square of two faces in the y = 0 plane, for tests and samples.
RsmNode MakeQuadNode(const std::string& name, const std::string& parent, float size, int32_t texture);

// A house-like box of the given half size and height (four walls and a
// roof, ten faces), its faces on one texture.
Rsm MakeBoxModel(float half, float height, const std::string& texture);
// A size x size 24-bit BMP of one colour (0xRRGGBB).
std::string SolidBmp24(int size, uint32_t rgb);
// The files of the n distinct generated models that the large generated
// maps place: (data-relative path with '/', bytes), models and textures.
std::vector<std::pair<std::string, std::string>> GeneratedModelFiles(int n);

struct RsxNode {
  uint32_t startMarker = 0x12345678, endMarker = 0x12345678;
  std::string name;
  std::string parent;
  std::vector<int32_t> textures;
  int32_t vertexCount = 0;
  std::vector<Vec3> vertices;  // frame count x vertex count, frame after frame
  int32_t texVertexCount = 0;
  int32_t shared = 1;
  std::vector<TexVertex> texVertices;  // one set when shared, else one per frame
  std::vector<Face> faces;
};

struct Rsx {
  char magic[4] = {'G', 'R', 'S', 'X'};
  uint8_t major = 1, minor = 3;
  float headerFloat = 0;  // 1.2 and later
  Vec3 headerVector{};    // 1.2 and later
  int32_t headerInt = 0;  // 1.3 only
  int32_t headerBefore = 0, headerAfter = 0;
  int32_t frameCount = 1;
  std::vector<std::string> textures;
  std::string mainNode;
  std::vector<RsxNode> nodes;
};

std::string WriteRsx(const Rsx& model);

struct RmaAction {
  int32_t number = 0;
  int32_t third = 4, first = 0, second = 0;  // written in file order: third, first, second
  std::vector<int32_t> frames;
  int model = 0;  // the "#rsxname" line the action follows
};

struct Rma {
  std::vector<std::string> models;
  std::vector<RmaAction> actions;
  float interiorZoom = 1.0f, shadowZoom = 1.0f;
  int32_t interiorOffsetX = 0, interiorOffsetY = 0;
  int32_t interiorFrames[2] = {};
};

// Model lines, each followed by its actions, then the interior and shadow
// values; lines end with CR LF.
std::string WriteRma(const Rma& description);

}  // namespace modelwriter
