// Ray picking through the model quadtree: the leaves a ray meets, in visiting order.
#include "world/RayPicker.h"

#include "res/ModelTree.h"

#include <algorithm>
#include <cmath>

// Gathers the quadtree leaves whose boxes a ray meets. Pick drops the last result, stores the ray
// for HitsBox and starts at the root's children without testing the root's own box. Collect
// descends only through children that are hit, so leaves come in child order, not by distance. The
// results are plain pointers into the tree, which must outlive them.
void CRayPicker::Pick(const ray3d& ray, const CModelTree& root) {
  m_leaves.clear();
  m_origin = ray.origin;
  m_dir = ray.dir;
  for (int k = 0; k < 4; ++k) {
    const CModelTree* child = root.GetChild(k);
    if (child && HitsBox(child->m_min, child->m_max)) Collect(*child, 1);
  }
}

void CRayPicker::Collect(const CModelTree& node, int depth) {
  // The caller has already tested this node's box.
  if (depth >= CModelTree::kMaxDepth) {
    m_leaves.push_back(&node);
    return;
  }
  for (int k = 0; k < 4; ++k) {
    const CModelTree* child = node.GetChild(k);
    if (child && HitsBox(child->m_min, child->m_max)) Collect(*child, depth + 1);
  }
}

bool CRayPicker::HitsBox(const vector3d& lo, const vector3d& hi) const {
  const float centre[3] = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
  const float half[3] = {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f};
  const float origin[3] = {m_origin.x, m_origin.y, m_origin.z};
  const float dir[3] = {m_dir.x, m_dir.y, m_dir.z};
  float nearT = -kRange, farT = kRange;
  for (int axis = 0; axis < 3; ++axis) {
    const float q = centre[axis] - origin[axis], e = half[axis], d = dir[axis];
    if (std::fabs(d) <= 0.00001f) {
      // A ray without a component along the axis counts only 70 % of the half width.
      if (q < -0.7f * e || q > 0.7f * e) return false;
    } else {
      const float t1 = (q + e) / d, t2 = (q - e) / d;
      const float tn = std::min(t1, t2), tf = std::max(t1, t2);
      if (axis == 0) {
        nearT = tn > -kRange ? tn : -kRange;
        farT = tf < kRange ? tf : kRange;
      } else {
        nearT = std::max(nearT, tn);
        farT = std::min(farT, tf);
      }
    }
    // The ray must be inside all slabs at once: x over 2 to 5 and y over 6 to 9 leave near 6
    // beyond far 5, a miss. A negative far end means the box lies behind the origin.
    if (nearT > farT || farT < 0) return false;
  }
  // With the origin inside the box nearT is not positive, so the exit distance is checked instead.
  return nearT > 0 ? nearT <= kRange : farT <= kRange;
}
