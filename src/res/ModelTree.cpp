// The world's model quadtree: nodes of boxes six levels deep, as a world file of version 2.1 stores them.
#include "res/ModelTree.h"

#include "res/ByteReader.h"

// Subdivide derives each box from the x and z ranges already set on its node, so the root's must
// be set first; ReadBoxes then overwrites the boxes parent first, creating no nodes itself.
void CModelTree::Subdivide(int depth) {
  m_min.y = -1000000.0f;
  m_max.y = 1000000.0f;
  m_centre = {(m_min.x + m_max.x) * 0.5f, 0.0f, (m_min.z + m_max.z) * 0.5f};
  m_halfSize = {(m_max.x - m_min.x) * 0.5f, 1000000.0f, (m_max.z - m_min.z) * 0.5f};
  if (depth >= kMaxDepth) return;
  for (int k = 0; k < 4; ++k) {
    auto child = std::make_unique<CModelTree>();
    child->m_parent = this;
    // Bit 0 of k picks the x half, bit 1 the z half: with x from -100 to 100, child 1 spans 0 to
    // 100.
    const bool upperX = (k & 1) != 0, upperZ = (k & 2) != 0;
    child->m_min.x = upperX ? m_centre.x : m_min.x;
    child->m_max.x = upperX ? m_max.x : m_centre.x;
    child->m_min.z = upperZ ? m_centre.z : m_min.z;
    child->m_max.z = upperZ ? m_max.z : m_centre.z;
    child->Subdivide(depth + 1);
    m_children[k] = std::move(child);
  }
}

bool CModelTree::ReadBoxes(ByteReader& reader, int depth) {
  vector3d* parts[4] = {&m_max, &m_min, &m_halfSize, &m_centre};
  for (vector3d* v : parts)
    if (!reader.F32(v->x) || !reader.F32(v->y) || !reader.F32(v->z)) return false;
  if (depth >= kMaxDepth) return true;
  // A null child consumes no bytes, so a root not yet subdivided reads just its own 48.
  for (auto& child : m_children)
    if (child && !child->ReadBoxes(reader, depth + 1)) return false;
  return true;
}
