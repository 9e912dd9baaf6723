// Models "rsx": vertex-animated node trees with per-frame vertices and texture vertices.
#include "res/RsxRes.h"

#include "app/ErrorMsg.h"
#include "gfx/Texture.h"
#include "res/ByteReader.h"
#include "res/File.h"

#include <cstring>

namespace {

constexpr size_t kNameSize = CRsmRes::kNameSize;
using TextureNames = std::vector<std::array<char, kNameSize + 1>>;

bool ReadCount(ByteReader& r, int32_t& count) { return r.I32(count) && count >= 0; }

bool ReadMarker(ByteReader& r) {
  uint32_t marker;
  if (!r.U32(marker)) return false;
  if (marker == CRsxRes::kMarker) return true;
  ErrorMsg("data corrupt");
  return false;
}

bool ReadTexVertex(ByteReader& r, RsmTexVertex& tv) { return r.U32(tv.color) && r.F32(tv.u) && r.F32(tv.v); }

}  // namespace

CRsxNode::~CRsxNode() {
  for (CTexture* texture : m_textures) {
    texture->Unlock();
    g_textureMgr.ReleaseTexture(texture);
  }
}

const vector3d* CRsxNode::GetFrameVertices(int frame) const {
  if (frame < 0 || frame >= m_frameCount || m_vertexCount == 0) return nullptr;
  return m_vertices.data() + static_cast<size_t>(frame) * static_cast<size_t>(m_vertexCount);
}

const RsmTexVertex* CRsxNode::GetFrameTexVertices(int frame) const {
  if (frame < 0 || frame >= m_frameCount || m_texVertexCount == 0) return nullptr;
  if (m_sharedTexVertices) return m_texVertices.data();
  return m_texVertices.data() + static_cast<size_t>(frame) * static_cast<size_t>(m_texVertexCount);
}

bool CRsxRes::Load(const char* path) {
  CFile file;
  if (!file.Open(path, 0)) return false;
  return Parse(file.GetBuffer(), file.GetLength());
}

void CRsxRes::Reset() { m_nodes.clear(); }

bool CRsxRes::Parse(const uint8_t* data, size_t size) {
  Reset();
  if (ParseImage(data, size)) return true;
  // Nothing of a failed read stays, but its textures are only unlocked, not freed: the ground, the other
  // models and the effects draw textures of the same names through plain pointers for as long as the map
  // lasts. The manager's purge at the next map change frees those nobody uses.
  for (const auto& node : m_nodes) {
    for (CTexture* texture : node->m_textures) texture->Unlock();
    node->m_textures.clear();
  }
  Reset();
  return false;
}

bool CRsxRes::ParseImage(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  // The magic is not compared: every producer of these files wrote its own.
  if (!r.Skip(4) || !r.U8(m_major) || !r.U8(m_minor)) return false;
  if (m_major == 1 && m_minor >= 2) {
    if (!r.F32(m_headerFloat) || !r.F32(m_headerVector.x) || !r.F32(m_headerVector.y) ||
        !r.F32(m_headerVector.z))
      return false;
  }
  if (m_major == 1 && m_minor == 3 && !r.I32(m_headerInt)) return false;
  if (!r.I32(m_headerBefore) || !r.I32(m_frameCount) || !r.I32(m_headerAfter) || !r.Skip(16)) return false;
  if (m_frameCount < 0) return false;
  int32_t textureCount;
  if (!ReadCount(r, textureCount) || !r.Fits(static_cast<uint64_t>(textureCount), kNameSize)) return false;
  TextureNames names(static_cast<size_t>(textureCount));
  for (auto& name : names)
    if (!r.Text(name.data(), kNameSize)) return false;
  // Every texture of the table is made once up front, whether or not a node uses it.
  for (const auto& name : names) g_textureMgr.GetTexture(name.data(), false);
  char mainName[kNameSize + 1];
  int32_t nodeCount;
  if (!ReadModelNodeName(r, mainName) || !ReadCount(r, nodeCount)) return false;
  // A node takes at least its markers, names and four counts.
  if (!r.Fits(static_cast<uint64_t>(nodeCount), 8 + 2 * kNameSize + 20)) return false;
  for (int32_t n = 0; n < nodeCount; ++n)
    if (!ReadNode(r, names)) return false;

  LinkNodeTree(m_nodes);
  return true;
}

bool CRsxRes::ReadNode(ByteReader& r, const TextureNames& textureNames) {
  // Listed at once: a node that fails half read goes with the others, giving its textures back the same way.
  CRsxNode& node = *m_nodes.emplace_back(std::make_unique<CRsxNode>());
  node.m_frameCount = m_frameCount;
  if (!ReadMarker(r)) return false;
  if (!ReadModelNodeName(r, node.m_name) || !ReadModelNodeName(r, node.m_parentName) ||
      !ReadCount(r, node.m_textureCount) || !r.Fits(static_cast<uint64_t>(node.m_textureCount), 4))
    return false;
  for (int32_t t = 0; t < node.m_textureCount; ++t) {
    int32_t index;
    if (!r.I32(index) || index < 0 || static_cast<size_t>(index) >= textureNames.size()) return false;
    CTexture* texture = g_textureMgr.GetTexture(textureNames[static_cast<size_t>(index)].data(), false);
    texture->Lock();
    node.m_textures.push_back(texture);
  }
  const uint64_t frames = static_cast<uint64_t>(m_frameCount);
  if (!ReadCount(r, node.m_vertexCount) || !r.Fits(frames * static_cast<uint64_t>(node.m_vertexCount), 12))
    return false;
  node.m_vertices.resize(static_cast<size_t>(frames * static_cast<uint64_t>(node.m_vertexCount)));
  for (vector3d& v : node.m_vertices)
    if (!r.F32(v.x) || !r.F32(v.y) || !r.F32(v.z)) return false;
  if (!ReadCount(r, node.m_texVertexCount) || !r.I32(node.m_sharedTexVertices)) return false;
  const uint64_t sets = node.m_sharedTexVertices ? 1 : frames;
  if (!r.Fits(sets * static_cast<uint64_t>(node.m_texVertexCount), 12)) return false;
  node.m_texVertices.resize(static_cast<size_t>(sets * static_cast<uint64_t>(node.m_texVertexCount)));
  for (RsmTexVertex& tv : node.m_texVertices)
    if (!ReadTexVertex(r, tv)) return false;
  if (!ReadCount(r, node.m_faceCount) || !r.Fits(static_cast<uint64_t>(node.m_faceCount), 24)) return false;
  node.m_faces.resize(static_cast<size_t>(node.m_faceCount));
  for (RsmFace& f : node.m_faces) {
    for (uint16_t& v : f.vertex)
      if (!r.U16(v)) return false;
    for (uint16_t& v : f.texVertex)
      if (!r.U16(v)) return false;
    if (!r.U16(f.texture) || !r.U16(f.padding) || !r.I32(f.unused) || !r.I32(f.smoothGroup)) return false;
  }
  return ReadMarker(r);
}
