// Models "rsm": a tree of textured mesh nodes with rest transforms, key-frame tracks and volume boxes.
#pragma once

#include "gfx/3dMatrix.h"
#include "gfx/KeyTrack.h"
#include "res/Res.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ByteReader;
class CRsmRes;
class CTexture;

struct RsmFace {
  uint16_t vertex[3];
  uint16_t texVertex[3];
  uint16_t texture;
  uint16_t padding;
  int32_t unused;
  int32_t smoothGroup;  // 0 to 31
};

struct RsmTexVertex {
  uint32_t color;
  float u, v;
};

// The mesh of one node, prepared at load: vertices in node space, faces
// sorted by texture, face and smoothing-group corner normals.
struct C3dMesh {
  static constexpr int kSmoothGroups = 32;

  int32_t vertexCount = 0;
  int32_t faceCount = 0;
  int32_t texVertexCount = 0;
  std::vector<vector3d> vertices;
  std::vector<vector3d> faceNormals;
  std::vector<std::array<vector3d, 3>> faceVertexNormals;
  std::vector<RsmTexVertex> texVertices;
  std::vector<RsmFace> faces;
  std::array<std::vector<int32_t>, kSmoothGroups> smoothGroups;

  // Face normals, then per smoothing group the normalised sums of the
  // face normals at each shared vertex.
  void ComputeNormals();
};

struct VolumeBox {
  vector3d halfSize;
  vector3d position;
  vector3d rotation;
  int32_t flag;
};

class CRsmNode {
 public:
  explicit CRsmNode(uint8_t alpha) : m_alpha(alpha) {}
  // Unlocks and gives back the node's textures.
  ~CRsmNode();
  CRsmNode(const CRsmNode&) = delete;
  CRsmNode& operator=(const CRsmNode&) = delete;

  char m_name[128] = {};
  char m_parentName[128] = {};
  CRsmNode* m_parent = nullptr;
  std::vector<CRsmNode*> m_children;
  C3dMesh m_mesh;
  std::vector<CTexture*> m_textures;  // locked while the node exists
  vector3d m_position{};
  vector3d m_rotAxis{};
  float m_rotAngle = 0;
  vector3d m_scale{};
  uint8_t m_alpha;
  CPosKeyTrack m_posKeyTrack;
  CRotKeyTrack m_rotKeyTrack;
};

// Links a node list into trees: each node with a parent name hangs under
// the first node of that name. A node whose parent is missing, or lies below
// the node itself (a loop no walk of the tree could leave), stays a root.
template <class Node>
void LinkNodeTree(const std::vector<std::unique_ptr<Node>>& nodes) {
  for (const auto& node : nodes) {
    if (!node->m_parentName[0]) continue;
    Node* parent = nullptr;
    for (const auto& other : nodes) {
      if (std::string_view(other->m_name) == node->m_parentName) {
        parent = other.get();
        break;
      }
    }
    for (Node* up = parent; up; up = up->m_parent) {
      if (up == node.get()) {
        parent = nullptr;
        break;
      }
    }
    if (!parent) continue;
    node->m_parent = parent;
    parent->m_children.push_back(node.get());
  }
}

// A node name of a model file: 40 bytes, of which at most 39 characters are kept.
bool ReadModelNodeName(ByteReader& r, char* out);

class CRsmRes : public CRes {
 public:
  static constexpr int kNameSize = 40;

  CRes* Clone() const override { return new CRsmRes; }
  bool Load(const char* path) override;
  void Reset() override;
  // Reads a model file image; false (after the model's own boxes for a
  // wrong magic or version) when it is not a readable model.
  bool Parse(const uint8_t* data, size_t size);

  // The first node in file order with exactly this name, or null.
  CRsmNode* FindName(std::string_view name) const;

  std::vector<std::unique_ptr<CRsmNode>> m_nodes;
  int32_t m_shadeType = 0;
  int32_t m_animLength = 0;
  std::vector<VolumeBox> m_volumeBoxes;
  uint8_t m_alpha = 255;

 private:
  bool ParseImage(const uint8_t* data, size_t size);
  bool ReadNode(ByteReader& r, uint8_t minor,
                const std::vector<std::array<char, kNameSize + 1>>& textureNames);
};
