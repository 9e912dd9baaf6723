// Sample models: town buildings and props (one with turning sails), a vertex-animated banner and a skeletal
// monster with its motions.
#include "GlbWriter.h"
#include "ModelWriter.h"
#include "SampleData.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace mw = modelwriter;

constexpr float kPi = 3.14159265f;

// A 16 x 16 texture of two colours in a pattern.
std::string Texture(uint32_t a, uint32_t b, int stripe) {
  std::vector<uint32_t> rgb(256);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      rgb[static_cast<size_t>(y * 16 + x)] = ((x / stripe + y / stripe) % 2) ? a : b;
  return MakeBmp24(16, 16, rgb);
}

// An open box (four walls and a roof) of the given half size and height.
mw::RsmNode Box(const std::string& name, const std::string& parent, float half, float height, int32_t wall,
                int32_t roof) {
  mw::RsmNode n;
  n.name = name;
  n.parent = parent;
  n.textures = {wall, roof};
  const float h = -height;  // up is negative y on the map
  n.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half},
                {-half, h, -half}, {half, h, -half}, {half, h, half}, {-half, h, half}};
  n.texVertices = {{0xFFFFFFFF, 0, 1}, {0xFFFFFFFF, 1, 1}, {0xFFFFFFFF, 1, 0}, {0xFFFFFFFF, 0, 0}};
  auto quad = [&](uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t texture, int32_t group) {
    mw::Face f1, f2;
    f1.vertex[0] = a, f1.vertex[1] = b, f1.vertex[2] = c;
    f2.vertex[0] = a, f2.vertex[1] = c, f2.vertex[2] = d;
    f1.texVertex[0] = f2.texVertex[0] = 0;
    f1.texVertex[1] = 1, f1.texVertex[2] = 2;
    f2.texVertex[1] = 2, f2.texVertex[2] = 3;
    f1.texture = f2.texture = texture;
    f1.smoothGroup = f2.smoothGroup = group;
    n.faces.push_back(f1);
    n.faces.push_back(f2);
  };
  quad(0, 1, 5, 4, 0, 0);
  quad(1, 2, 6, 5, 0, 1);
  quad(2, 3, 7, 6, 0, 2);
  quad(3, 0, 4, 7, 0, 3);
  quad(4, 5, 6, 7, 1, 4);
  return n;
}

void AddRsm(const std::string& name, const mw::Rsm& model) {
  AddToSampleArchive("model\\town\\" + name, mw::WriteRsm(model));
}

void AddTownModels() {
  AddToSampleArchive("texture\\town\\wall.bmp", Texture(0xC8B496, 0xB4A082, 4));
  AddToSampleArchive("texture\\town\\roof.bmp", Texture(0x8C3228, 0x782820, 2));
  AddToSampleArchive("texture\\town\\wood.bmp", Texture(0x8C6E46, 0x7A5E3A, 8));
  AddToSampleArchive("texture\\town\\leaf.bmp", Texture(0x3C8C32, 0x2E7828, 3));

  mw::Rsm house;
  house.textures = {"town\\wall.bmp", "town\\roof.bmp"};
  house.mainNode = "house";
  house.nodes = {Box("house", "", 10, 12, 0, 1)};
  mw::VolumeBox box;
  box.halfSize = {10, 6, 10};
  box.position = {0, -6, 0};
  house.boxes = {box};
  AddRsm("house.rsm", house);

  mw::Rsm well = house;
  well.textures = {"town\\wall.bmp", "town\\wood.bmp"};
  well.mainNode = "well";
  well.nodes = {Box("well", "", 3, 3, 0, 1)};
  AddRsm("well.rsm", well);

  mw::Rsm tree;
  tree.textures = {"town\\wood.bmp", "town\\leaf.bmp"};
  tree.mainNode = "trunk";
  tree.nodes = {Box("trunk", "", 1, 8, 0, 0), Box("crown", "trunk", 5, 6, 1, 1)};
  tree.nodes[1].offset[10] = -8;  // the crown sits on the trunk
  AddRsm("tree.rsm", tree);

  // The windmill's sails turn a full round every 120 frames.
  mw::Rsm mill;
  mill.animLength = 120;
  mill.textures = {"town\\wall.bmp", "town\\roof.bmp", "town\\wood.bmp"};
  mill.mainNode = "tower";
  mill.nodes = {Box("tower", "", 6, 20, 0, 1), mw::MakeQuadNode("sails", "tower", 9, 2)};
  mw::RsmNode& sails = mill.nodes[1];
  sails.textures = {2};
  for (auto& v : sails.vertices) v = {v[0], v[2], 0};  // upright, facing the street
  sails.position = {0, -18, -7};
  for (int k = 0; k <= 4; ++k) {
    const float half = static_cast<float>(k) * kPi / 4;  // a quarter turn per key
    sails.rotKeys.push_back({k * 30, 0, 0, std::sin(half), std::cos(half)});
  }
  AddRsm("windmill.rsm", mill);

  mw::Rsm fence;
  fence.minor = 4;
  fence.textures = {"town\\wood.bmp"};
  fence.mainNode = "fence";
  fence.nodes = {Box("fence", "", 8, 2, 0, 0)};
  fence.nodes[0].textures = {0, 0};
  AddRsm("fence.rsm", fence);

  // A banner of three frames and the model description that names it.
  mw::Rsx banner;
  banner.frameCount = 3;
  banner.textures = {"town\\roof.bmp"};
  banner.mainNode = "cloth";
  mw::RsxNode cloth;
  cloth.name = "cloth";
  cloth.textures = {0};
  cloth.vertexCount = 3;
  // The free corner flaps up and down over the frames.
  for (int f = 0; f < 3; ++f) {
    cloth.vertices.push_back({0, 0, 0});
    cloth.vertices.push_back({4, static_cast<float>(f), 0});
    cloth.vertices.push_back({0, 6, 0});
  }
  cloth.texVertexCount = 3;
  cloth.texVertices.assign(3, mw::TexVertex{});
  cloth.faces = {mw::Face{}};
  banner.nodes = {cloth};
  AddToSampleArchive("model\\town\\banner.rsx", mw::WriteRsx(banner));
  mw::Rma desc;
  desc.models = {"town\\banner.rsx"};
  desc.actions = {{0, 4, 0, 2, {0, 1, 2}, 0}};
  AddToSampleArchive("model\\town\\banner.rma", mw::WriteRma(desc));
}

// The monster of kind 0: an eight-bone body with a textured skin, its stand
// motion in the model file and the other motions in the bone folder.
void AddMonster() {
  mw::Glb body = mw::MakeBoneChain(8, "spine");
  mw::GlbTexture skin;
  skin.name = "idenirag_skin.bmp";
  skin.width = 8;
  skin.height = 8;
  for (int i = 0; i < 64; ++i) skin.pixels.push_back((i / 8 + i) % 2 ? 0xFF6A8C3Cu : 0xFF4A6C2Cu);
  body.textures = {skin};
  body.materials = {{"skin", 0, -1}};
  body.meshes[0].groups[0].material = 0;
  for (auto& v : body.meshes[0].vertices)
    for (float& c : v.position) c *= 6;  // a monster's size on the map
  mw::Glb stand = body;
  stand.animations = {mw::MakeSwing("stand", 8, 2.0f, 0.1f)};
  AddToSampleArchive("model\\3dmob\\Idenirag90_0.gr2", mw::WriteGlb(stand));
  const struct {
    const char* name;
    float seconds, angle;
  } motions[] = {
      {"move", 0.8f, 0.4f}, {"attack", 0.6f, 1.2f}, {"dead", 1.0f, kPi / 2}, {"damage", 0.3f, 0.5f}};
  for (const auto& m : motions) {
    mw::Glb bones = mw::MakeBoneChain(8, "spine");
    bones.meshes.clear();
    bones.animations = {mw::MakeSwing(m.name, 8, m.seconds, m.angle)};
    AddToSampleArchive(std::string("model\\3dmob_bone\\0_") + m.name + ".gr2", mw::WriteGlb(bones));
  }

  // The guild flag that start-up preloads: a pole and a waving cloth.
  mw::Glb flag = mw::MakeBoneChain(4, "flag");
  flag.textures = {skin};
  flag.textures[0].name = "guildflag.bmp";
  flag.materials = {{"cloth", 0, -1}};
  flag.meshes[0].groups[0].material = 0;
  flag.animations = {mw::MakeSwing("wave", 4, 1.5f, 0.3f)};
  AddToSampleArchive("model\\3dmob\\guildflag90_1.gr2", mw::WriteGlb(flag));
}

}  // namespace

void AddSampleModels() {
  AddTownModels();
  AddMonster();
}
