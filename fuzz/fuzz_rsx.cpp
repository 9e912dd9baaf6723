// Fuzzes the vertex-animated model reader on raw input and on mutations of a valid model of each version.
#include "FuzzBoxes.h"
#include "FuzzSeed.h"
#include "ModelWriter.h"
#include "res/RsxRes.h"

#include <cstdint>
#include <string>

namespace {

namespace mw = modelwriter;

std::string Seed(uint8_t minor, int32_t shared) {
  mw::Rsx m;
  m.minor = minor;
  m.frameCount = 2;
  m.textures = {"a.bmp"};
  mw::RsxNode n;
  n.name = "root";
  n.textures = {0};
  n.vertexCount = 3;
  // Two frames of three vertices need six entries. Texture vertices follow the same count unless
  // shared is set, when one set of three serves both frames.
  n.vertices.assign(6, {1, 2, 3});
  n.texVertexCount = 3;
  n.shared = shared;
  n.texVertices.assign(shared ? 3 : 6, mw::TexVertex{});
  n.faces = {mw::Face{}};
  mw::RsxNode leaf = n;
  leaf.name = "leaf";
  leaf.parent = "root";
  m.nodes = {n, leaf};
  return mw::WriteRsx(m);
}

void Check(const std::string& bytes) {
  CRsxRes rsx;
  if (!rsx.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return;
  for (const auto& node : rsx.m_nodes) {
    // Frames run from one before the first to one past the last, so a count of 2 asks for -1, 0, 1
    // and 2. The cap at 4 keeps a huge mutated count from stretching the loop.
    for (int f = -1; f <= node->m_frameCount && f < 4; ++f) {
      const vector3d* v = node->GetFrameVertices(f);
      // A frame may come back null. Otherwise its last vertex is read, the first one missing if
      // the block were a vertex short.
      if (v && node->m_vertexCount > 0) (void)v[node->m_vertexCount - 1].x;
      const RsmTexVertex* t = node->GetFrameTexVertices(f);
      if (t && node->m_texVertexCount > 0) (void)t[node->m_texVertexCount - 1].u;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  static const std::string seeds[] = {Seed(1, 1), Seed(2, 0), Seed(3, 1), Seed(3, 0)};
  Check(std::string(reinterpret_cast<const char*>(data), size));
  // A third byte of 6 picks index 2, the shared minor 3 seed; inputs under three bytes use the
  // unshared one.
  Check(MutateSeed(seeds[size > 2 ? data[2] % 4 : 3], data, size));
  return 0;
}
