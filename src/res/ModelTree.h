// The world's model quadtree: nodes of boxes six levels deep, as a world file of version 2.1 stores them.
#pragma once

#include "gfx/3dMatrix.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ByteReader;
class C3dAttr;
class C3dModelInstance;
class CGround;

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

  // The world's operations on the tree (built with the world).
  // Files the instance in every leaf below whose box its oriented box overlaps.
  void Insert(C3dModelInstance* instance, int depth);
  void Remove(C3dModelInstance* instance, int depth);
  void SetGroundCells(const CGround* ground, int depth);
  void SetAttrCells(const C3dAttr* attr, int depth);
  // Leaves take their vertical range from the ground, the grid and their
  // instances, and widen their ancestors by it.
  void ComputeBounds(int depth);
  void CopyBounds(const CModelTree& stored, int depth);
  void DeleteChildren();
  // Whether the instance's oriented box overlaps this node's box.
  bool Overlaps(const C3dModelInstance& instance) const;
  const std::vector<C3dModelInstance*>& GetInstances() const { return m_instances; }
  const CGround* GetGround() const { return m_ground; }
  const C3dAttr* GetAttr() const { return m_attr; }

  CModelTree* GetParent() const { return m_parent; }
  // Null below the deepest level.
  CModelTree* GetChild(int index) const { return m_children[index].get(); }

  vector3d m_min{0, 0, 0};
  vector3d m_max{0, 0, 0};
  vector3d m_centre{0, 0, 0};
  vector3d m_halfSize{0, 0, 0};
  int32_t m_dirty = 1;  // the vertical bounds must be recomputed
  // Ground cells and attribute cells under the node: first x, first y, last x, last y.
  int32_t m_groundRect[4] = {};
  int32_t m_attrRect[4] = {};

 private:
  CModelTree* m_parent = nullptr;  // borrowed: the parent owns this node
  std::unique_ptr<CModelTree> m_children[4];
  std::vector<C3dModelInstance*> m_instances;  // leaves only; the world owns them
  const CGround* m_ground = nullptr;
  const C3dAttr* m_attr = nullptr;
};
