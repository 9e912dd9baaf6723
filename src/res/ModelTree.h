// The world's model quadtree: nodes of boxes six levels deep, as a world file of version 2.1 stores them.
#pragma once

#include "gfx/3dMatrix.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class ByteReader;

class CModelTree {
 public:
  static constexpr int kMaxDepth = 5;
  // 1 + 4 + 16 + 64 + 256 + 1024 nodes of twelve floats.
  static constexpr size_t kNodeCount = 1365;
  static constexpr size_t kNodeBytes = 48;

  // Sets the y range to -1000000..1000000 and the centre to the middle of
  // the x and z ranges (centre y 0); below the deepest level it makes the
  // four children (lower x lower z, upper x lower z, lower x upper z, upper
  // x upper z) and subdivides them.
  void Subdivide(int depth);
  // Reads this node's box (maximum, minimum, half size, centre) and then its
  // children's in child order; false, with the reader where it stopped, when
  // the bytes run out.
  bool ReadBoxes(ByteReader& reader, int depth);

  CModelTree* GetParent() const { return m_parent; }
  // Null below the deepest level.
  CModelTree* GetChild(int index) const { return m_children[index].get(); }

  vector3d m_min{0, 0, 0};
  vector3d m_max{0, 0, 0};
  vector3d m_centre{0, 0, 0};
  vector3d m_halfSize{0, 0, 0};

 private:
  CModelTree* m_parent = nullptr;  // borrowed: the parent owns this node
  std::unique_ptr<CModelTree> m_children[4];
};
