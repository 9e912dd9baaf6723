// Fuzzes the model reader on raw input and on mutations of a valid model of each version.
#include "FuzzBoxes.h"
#include "FuzzSeed.h"
#include "ModelWriter.h"
#include "res/RsmRes.h"

#include <cstdint>
#include <string>

namespace {

namespace mw = modelwriter;

// Node texture lists hold indices into the model's textures, and a face's texture is a slot in its
// node's list. The root fills two slots and sends its second face to slot 1, so both levels are
// used.
std::string Seed(uint8_t minor) {
  mw::Rsm m;
  m.minor = minor;
  m.textures = {"a.bmp", "b.bmp"};
  m.mainNode = "root";
  mw::RsmNode root = mw::MakeQuadNode("root", "", 1, 0);
  root.textures = {0, 1};
  root.faces[1].texture = 1;
  root.faces[1].smoothGroup = 5;
  root.posKeys = {{0, 1, 2, 3}, {9, 3, 2, 1}};
  root.rotKeys = {{0, 0, 0, 0, 1}, {9, 0, 1, 0, 0}};
  m.mainPosKeys = root.posKeys;
  m.nodes = {root, mw::MakeQuadNode("leaf", "root", 1, 0)};
  m.boxes = {mw::VolumeBox{}};
  return mw::WriteRsm(m);
}

void Check(const std::string& bytes) {
  CRsmRes rsm;
  if (!rsm.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return;
  C3dMatrix m;
  for (const auto& node : rsm.m_nodes) {
    // In the unmutated seed, 4 lies between the root's keys at 0 and 9, so neither key matches
    // exactly.
    node->m_posKeyTrack.GetMatrix(4, m);
    node->m_rotKeyTrack.GetMatrix(4, m);
    // at() throws on a slot outside the node's list, and nothing catches it, so an accepted model
    // with such a face ends the run.
    for (const RsmFace& f : node->m_mesh.faces) (void)node->m_textures.at(f.texture);
  }
  rsm.FindName("leaf");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  static const std::string seeds[] = {Seed(0), Seed(1), Seed(2), Seed(3), Seed(4), Seed(5)};
  Check(std::string(reinterpret_cast<const char*>(data), size));
  // The third byte picks the version, so 8 takes seed 2; inputs under three bytes take seed 5.
  Check(MutateSeed(seeds[size > 2 ? data[2] % 6 : 5], data, size));
  return 0;
}
