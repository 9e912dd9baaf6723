// Models "rsx": vertex-animated node trees with per-frame vertices and texture vertices.
#pragma once

#include "gfx/3dMatrix.h"
#include "res/Res.h"
#include "res/RsmRes.h"

#include <cstdint>
#include <memory>
#include <vector>

class ByteReader;
class CRsxRes;
class CTexture;

class CRsxNode {
 public:
  CRsxNode() = default;
  ~CRsxNode();
  CRsxNode(const CRsxNode&) = delete;
  CRsxNode& operator=(const CRsxNode&) = delete;

  // The vertices of a frame (vertex count entries), null outside the frames.
  const vector3d* GetFrameVertices(int frame) const;
  // The texture vertices of a frame; a shared set is frame 0's for every
  // frame. Null outside the frames.
  const RsmTexVertex* GetFrameTexVertices(int frame) const;

  char m_name[128] = {};
  char m_parentName[128] = {};
  CRsxNode* m_parent = nullptr;
  std::vector<CRsxNode*> m_children;
  int32_t m_vertexCount = 0;
  int32_t m_texVertexCount = 0;
  int32_t m_faceCount = 0;
  int32_t m_textureCount = 0;
  int32_t m_frameCount = 0;
  // Frame after frame, back to back as in the file.
  std::vector<vector3d> m_vertices;
  std::vector<RsmTexVertex> m_texVertices;
  std::vector<RsmFace> m_faces;
  std::vector<CTexture*> m_textures;  // locked while the node exists
  int32_t m_sharedTexVertices = 0;
};

class CRsxRes : public CRes {
 public:
  static constexpr uint32_t kMarker = 0x12345678;

  CRes* Clone() const override { return new CRsxRes; }
  bool Load(const char* path) override;
  void Reset() override;
  bool Parse(const uint8_t* data, size_t size);

  std::vector<std::unique_ptr<CRsxNode>> m_nodes;
  int32_t m_frameCount = 0;
  // Header values the client keeps without using them.
  uint8_t m_major = 0, m_minor = 0;
  float m_headerFloat = 0;
  vector3d m_headerVector{};
  int32_t m_headerInt = 0;
  int32_t m_headerBefore = 0, m_headerAfter = 0;

 private:
  bool ParseImage(const uint8_t* data, size_t size);
  bool ReadNode(ByteReader& r, const std::vector<std::array<char, CRsmRes::kNameSize + 1>>& textureNames);
};
