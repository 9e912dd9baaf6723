// Ray picking through the model quadtree: the leaves a ray meets, in visiting order.
#pragma once

#include "gfx/3dMatrix.h"

#include <vector>

class CModelTree;

class CRayPicker {
 public:
  static constexpr float kRange = 999999.0f;

  void Pick(const ray3d& ray, const CModelTree& root);
  bool HitsBox(const vector3d& boxMin, const vector3d& boxMax) const;
  const std::vector<const CModelTree*>& GetLeaves() const { return m_leaves; }

 private:
  void Collect(const CModelTree& node, int depth);

  std::vector<const CModelTree*> m_leaves;
  vector3d m_origin{0, 0, 0};
  vector3d m_dir{0, 0, 0};
};
