// The screen pick tree: the clickable boxes of the last drawn frame and the object under the mouse.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One clickable screen box, registered by an object while it draws.
struct PickBox {
  float left = 0, top = 0;
  float score1 = 0;
  float right = 0, bottom = 0;
  float score2 = 0;
  uint32_t id = 0;    // account id, ground item id or skill unit id
  int32_t job = 0;    // ground items use 25018
  int32_t kind = 0;   // 0 actor, 1 ground item, 2 skill unit, 3 pet, 4 homunculus or mercenary
  int32_t extra = 0;  // the inserter's own value (actors: the hostility mark)
};

class CPickTree {
 public:
  CPickTree() = default;
  virtual ~CPickTree();
  CPickTree(const CPickTree&) = delete;
  CPickTree& operator=(const CPickTree&) = delete;

  // Empties the tree and, with depth 1, splits the rectangle into four leaves.
  void Reset(int depth, int left, int top, int right, int bottom);
  // Drops every box and the children: the node becomes one leaf. The boxes' room stays for the next
  // frame's boxes.
  void Clear();
  // Files a copy of the box.
  void Insert(const PickBox& box);
  void Insert(std::unique_ptr<PickBox> box);
  // The box of the largest score sum that strictly contains (x, y), or null; valid until the next
  // Insert, Clear or Reset.
  const PickBox* Find(float x, float y) const;

  bool IsLeaf() const { return !m_children[0]; }
  size_t GetBoxCount() const;

 private:
  int ChildFor(int x, int y) const;
  const PickBox* BestOfLeaf(float x, float y) const;

  int m_right = 0, m_bottom = 0;
  std::array<std::unique_ptr<CPickTree>, 4> m_children;
  std::vector<PickBox> m_boxes;
};

extern CPickTree g_pickTree;
