// Models "rsm": a tree of textured mesh nodes with rest transforms, key-frame tracks and volume boxes.
#include "res/RsmRes.h"

#include "app/ErrorMsg.h"
#include "gfx/Texture.h"
#include "platform/CodePage.h"
#include "res/ByteReader.h"
#include "res/File.h"
#include "res/MapLimits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kVertexSize = 12;
constexpr size_t kNodeMinSize = 2 * CRsmRes::kNameSize + 4 + 48 + 12 + 4 + 12 + 12 + 4 + 4 + 4 + 4;

bool ReadVector(ByteReader& r, vector3d& v) { return r.F32(v.x) && r.F32(v.y) && r.F32(v.z); }

vector3d Sub(const vector3d& a, const vector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

vector3d Cross(const vector3d& a, const vector3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Scales to unit length; a zero vector stays zero.
vector3d Normalised(const vector3d& v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (len == 0.0f) return v;
  return {v.x / len, v.y / len, v.z / len};
}

// A count field that must be at least 0 and leave room for its records.
bool ReadCount(ByteReader& r, size_t recordSize, int32_t& count) {
  return r.I32(count) && count >= 0 && r.Fits(static_cast<uint64_t>(count), recordSize);
}

// The numbers of a model's geometry are held as they are read: the world multiplies them into positions
// it turns into ground cells. Positions and vertices lie within the map's reach, turning and scaling factors
// within the largest model scale; NaN and the infinities take what leaves a thing where it is.
vector3d HoldPosition(const vector3d& v) {
  return {HoldMapCoordinate(v.x), HoldMapCoordinate(v.y), HoldMapCoordinate(v.z)};
}

float HoldFactor(float v, float fallback) {
  return HoldMapFloat(v, -kMaxModelScale, kMaxModelScale, fallback);
}

vector3d HoldFactors(const vector3d& v, float fallback) {
  return {HoldFactor(v.x, fallback), HoldFactor(v.y, fallback), HoldFactor(v.z, fallback)};
}

// The node's offset matrix: three rows of turning and scaling (the identity's value for a lost entry), then
// a translation.
void HoldOffsetMatrix(float (&m)[12]) {
  for (int i = 0; i < 9; ++i) m[i] = HoldFactor(m[i], i % 4 == 0 ? 1.0f : 0.0f);
  for (int i = 9; i < 12; ++i) m[i] = HoldMapCoordinate(m[i]);
}

void HoldKeys(CPosKeyTrack& track) {
  for (PosKey& k : track.GetKeys()) {
    const vector3d p = HoldPosition({k.x, k.y, k.z});
    k.x = p.x, k.y = p.y, k.z = p.z;
  }
}

// A turn with any lost component turns nothing.
void HoldKeys(CRotKeyTrack& track) {
  for (RotKey& k : track.GetKeys()) {
    Quaternion& q = k.q;
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
      q = {0.0f, 0.0f, 0.0f, 1.0f};
      continue;
    }
    for (float* c : {&q.x, &q.y, &q.z, &q.w}) *c = HoldFactor(*c, 0.0f);
  }
}

}  // namespace

void C3dMesh::ComputeNormals() {
  faceNormals.resize(faces.size());
  faceVertexNormals.resize(faces.size());
  for (size_t f = 0; f < faces.size(); ++f) {
    const vector3d& p = vertices[faces[f].vertex[0]];
    const vector3d& q = vertices[faces[f].vertex[1]];
    const vector3d& r = vertices[faces[f].vertex[2]];
    faceNormals[f] = Normalised(Cross(Sub(r, q), Sub(r, p)));
  }
  for (auto& group : smoothGroups) group.clear();
  for (size_t f = 0; f < faces.size(); ++f)
    smoothGroups[static_cast<size_t>(faces[f].smoothGroup)].push_back(static_cast<int32_t>(f));

  // Per group, each vertex sums the normals of the group's faces that use
  // it (a face counts once even when it names the vertex twice).
  std::vector<vector3d> sums(vertices.size(), vector3d{0, 0, 0});
  for (const auto& group : smoothGroups) {
    for (int32_t f : group) {
      const RsmFace& face = faces[static_cast<size_t>(f)];
      const vector3d& n = faceNormals[static_cast<size_t>(f)];
      for (int c = 0; c < 3; ++c) {
        const uint16_t k = face.vertex[c];
        if ((c > 0 && k == face.vertex[0]) || (c == 2 && k == face.vertex[1])) continue;
        sums[k] = {sums[k].x + n.x, sums[k].y + n.y, sums[k].z + n.z};
      }
    }
    for (int32_t f : group) {
      const RsmFace& face = faces[static_cast<size_t>(f)];
      for (int c = 0; c < 3; ++c)
        faceVertexNormals[static_cast<size_t>(f)][c] = Normalised(sums[face.vertex[c]]);
    }
    for (int32_t f : group)
      for (uint16_t k : faces[static_cast<size_t>(f)].vertex) sums[k] = {0, 0, 0};
  }
}

CRsmNode::~CRsmNode() {
  for (CTexture* texture : m_textures) {
    texture->Unlock();
    g_textureMgr.ReleaseTexture(texture);
  }
}

bool CRsmRes::Load(const char* path) {
  CFile file;
  if (!file.Open(path, 0)) return false;
  return Parse(file.GetBuffer(), file.GetLength());
}

void CRsmRes::Reset() {
  m_nodes.clear();
  m_volumeBoxes.clear();
}

CRsmNode* CRsmRes::FindName(std::string_view name) const {
  for (const auto& node : m_nodes)
    if (name == node->m_name) return node.get();
  return nullptr;
}

bool ReadModelNodeName(ByteReader& r, char* out) {
  if (!r.Text(out, CRsmRes::kNameSize)) return false;
  out[CRsmRes::kNameSize - 1] = 0;
  return true;
}

bool CRsmRes::Parse(const uint8_t* data, size_t size) {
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

bool CRsmRes::ParseImage(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  char magic[4];
  if (!r.Bytes(magic, 4)) return false;
  if (std::memcmp(magic, "VXSM", 4) != 0) {
    // The boxes name no file: once in the run, not at each load of each broken model (every map change).
    ErrorMsgOnce(plat::Cp949("잘못된 포맷의 모델파일임."));
    return false;
  }
  uint8_t major, minor;
  if (!r.U8(major) || !r.U8(minor)) return false;
  if (major != 1 || minor > 5) {
    ErrorMsgOnce(plat::Cp949("지원되지 않는 버젼입니다. 내용물이 깨져있을 수 있습니다"));
    return false;
  }
  if (!r.I32(m_animLength) || !r.I32(m_shadeType)) return false;
  m_alpha = 255;
  if (minor >= 4 && !r.U8(m_alpha)) return false;
  int32_t textureCount;
  if (!r.Skip(16) || !ReadCount(r, kNameSize, textureCount)) return false;
  std::vector<std::array<char, kNameSize + 1>> textureNames(static_cast<size_t>(textureCount));
  for (auto& name : textureNames)
    if (!r.Text(name.data(), kNameSize)) return false;

  char mainName[kNameSize + 1];
  int32_t nodeCount;
  if (!ReadModelNodeName(r, mainName) || !ReadCount(r, kNodeMinSize, nodeCount)) return false;
  m_nodes.reserve(static_cast<size_t>(nodeCount));
  for (int32_t n = 0; n < nodeCount; ++n) {
    if (!ReadNode(r, minor, textureNames)) {
      DebugTrace("rsm: node %d is damaged", n);
      return false;
    }
  }
  if (minor < 5) {
    // Only the main node moves before 1.5; its keys follow the nodes.
    CRsmNode* main = FindName(mainName);
    CPosKeyTrack dropped;
    if (!(main ? main->m_posKeyTrack : dropped).Load(r)) return false;
    if (main) HoldKeys(main->m_posKeyTrack);
  }
  LinkNodeTree(m_nodes);

  int32_t boxCount;
  if (!r.I32(boxCount)) return false;
  if (minor >= 2) {
    const size_t boxSize = minor >= 3 ? 40 : 36;
    if (boxCount < 0 || !r.Fits(static_cast<uint64_t>(boxCount), boxSize)) return false;
    m_volumeBoxes.resize(static_cast<size_t>(boxCount));
    for (VolumeBox& box : m_volumeBoxes) {
      box.flag = 0;
      if (!ReadVector(r, box.halfSize) || !ReadVector(r, box.position) || !ReadVector(r, box.rotation))
        return false;
      if (minor >= 3) {
        if (!r.I32(box.flag)) return false;
        if (box.flag == 0) {
          box.halfSize.x += 3.0f;
          box.halfSize.z += 3.0f;
        }
      }
    }
  }
  return true;
}

bool CRsmRes::ReadNode(ByteReader& r, uint8_t minor,
                       const std::vector<std::array<char, kNameSize + 1>>& textureNames) {
  // Listed at once: a node that fails half read goes with the others, giving its textures back the same way.
  CRsmNode& node = *m_nodes.emplace_back(std::make_unique<CRsmNode>(m_alpha));
  int32_t textureCount;
  if (!ReadModelNodeName(r, node.m_name) || !ReadModelNodeName(r, node.m_parentName) ||
      !ReadCount(r, 4, textureCount))
    return false;
  for (int32_t t = 0; t < textureCount; ++t) {
    int32_t index;
    if (!r.I32(index) || index < 0 || static_cast<size_t>(index) >= textureNames.size()) return false;
    CTexture* texture = g_textureMgr.GetTexture(textureNames[static_cast<size_t>(index)].data(), false);
    texture->Lock();
    node.m_textures.push_back(texture);
  }
  float m[12];
  for (float& v : m)
    if (!r.F32(v)) return false;
  if (!ReadVector(r, node.m_position) || !r.F32(node.m_rotAngle) || !ReadVector(r, node.m_rotAxis) ||
      !ReadVector(r, node.m_scale))
    return false;
  HoldOffsetMatrix(m);
  node.m_position = HoldPosition(node.m_position);
  node.m_rotAngle = HoldMapFloat(node.m_rotAngle, -kMapReach, kMapReach, 0.0f);
  node.m_rotAxis = HoldFactors(node.m_rotAxis, 0.0f);
  node.m_scale = HoldFactors(node.m_scale, 1.0f);

  C3dMesh& mesh = node.m_mesh;
  if (!ReadCount(r, kVertexSize, mesh.vertexCount)) return false;
  // Faces name vertices with 16 bits: more could never be drawn.
  if (mesh.vertexCount > 65536) return false;
  mesh.vertices.resize(static_cast<size_t>(mesh.vertexCount));
  for (vector3d& v : mesh.vertices) {
    vector3d p;
    if (!ReadVector(r, p)) return false;
    v = HoldPosition({m[0] * p.x + m[3] * p.y + m[6] * p.z + m[9],
                      m[1] * p.x + m[4] * p.y + m[7] * p.z + m[10],
                      m[2] * p.x + m[5] * p.y + m[8] * p.z + m[11]});
  }
  const bool shortRecords = minor == 1;
  if (!ReadCount(r, shortRecords ? 8 : 12, mesh.texVertexCount)) return false;
  mesh.texVertices.resize(static_cast<size_t>(mesh.texVertexCount));
  for (RsmTexVertex& tv : mesh.texVertices) {
    tv.color = 0xFFFFFFFFu;
    if ((!shortRecords && !r.U32(tv.color)) || !r.F32(tv.u) || !r.F32(tv.v)) return false;
  }
  if (!ReadCount(r, shortRecords ? 20 : 24, mesh.faceCount)) return false;
  mesh.faces.resize(static_cast<size_t>(mesh.faceCount));
  for (RsmFace& f : mesh.faces) {
    for (uint16_t& v : f.vertex)
      if (!r.U16(v)) return false;
    for (uint16_t& v : f.texVertex)
      if (!r.U16(v)) return false;
    f.smoothGroup = 0;
    if (!r.U16(f.texture) || !r.U16(f.padding) || !r.I32(f.unused) ||
        (!shortRecords && !r.I32(f.smoothGroup)))
      return false;
    // Indices past their tables would be read out of bounds when drawn.
    for (int c = 0; c < 3; ++c)
      if (f.vertex[c] >= mesh.vertices.size() || f.texVertex[c] >= mesh.texVertices.size()) return false;
    if (f.texture >= node.m_textures.size()) return false;
    // A group outside the 32 smoothing groups joins group 0.
    if (f.smoothGroup < 0 || f.smoothGroup >= C3dMesh::kSmoothGroups) f.smoothGroup = 0;
  }
  std::stable_sort(mesh.faces.begin(), mesh.faces.end(),
                   [](const RsmFace& a, const RsmFace& b) { return a.texture < b.texture; });
  mesh.ComputeNormals();
  if (minor >= 5 && !node.m_posKeyTrack.Load(r)) return false;
  if (!node.m_rotKeyTrack.Load(r)) return false;
  HoldKeys(node.m_posKeyTrack);
  HoldKeys(node.m_rotKeyTrack);
  return true;
}
