// The world's use of the model quadtree: filing instances, cell rectangles and vertical bounds.
#include "res/ModelTree.h"

#include "res/3dAttr.h"
#include "world/3dModelInstance.h"
#include "world/Ground.h"

#include <algorithm>
#include <cmath>

namespace {

float Dot(const vector3d& a, const vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
vector3d Cross(const vector3d& a, const vector3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Ancestors are marked too, because ComputeBounds descends only into dirty children; a dirty leaf
// under a clean parent would not be reached.
void MarkDirtyUp(CModelTree* node) {
  for (; node; node = node->GetParent()) node->m_dirty = 1;
}

// Grows the node's and its ancestors' vertical range to hold lo..hi.
void WidenUp(CModelTree* node, float lo, float hi) {
  // The loop goes on past a node that already holds the range, so each ancestor is checked for
  // itself.
  for (; node; node = node->GetParent()) {
    if (lo >= node->m_min.y && hi <= node->m_max.y) continue;
    node->m_min.y = std::min(node->m_min.y, lo);
    node->m_max.y = std::max(node->m_max.y, hi);
    node->m_centre.y = (node->m_max.y + node->m_min.y) * 0.5f;
    node->m_halfSize.y = node->m_max.y - node->m_centre.y;
  }
}

}  // namespace

// Separating axis test between the node's upright box and the instance's oriented box: they
// overlap unless some axis shows a gap between their projections. Fifteen axes are tried, three of
// the world, three of the instance and nine cross products of the two sets.
bool CModelTree::Overlaps(const C3dModelInstance& m) const {
  // The node's height counts as reaching the instance's: a leaf whose range
  // was made from the ground before a model arrived (streamed in, or a
  // trap's) still takes a model standing above or below it, and then grows.
  const float minY = std::min(m_min.y, m.m_boundsMin.y), maxY = std::max(m_max.y, m.m_boundsMax.y);
  const vector3d centre{(m_min.x + m_max.x) * 0.5f, (minY + maxY) * 0.5f, (m_min.z + m_max.z) * 0.5f};
  const float half[3] = {(m_max.x - m_min.x) * 0.5f, (maxY - minY) * 0.5f, (m_max.z - m_min.z) * 0.5f};
  const vector3d d{m.m_obbCenter.x - centre.x, m.m_obbCenter.y - centre.y, m.m_obbCenter.z - centre.z};
  const vector3d world[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  auto separates = [&](const vector3d& axis) {
    // ra and rb are the half lengths of the two boxes projected on the axis. There is a gap when
    // the centres lie further apart than ra + rb; the small tolerance lets touching boxes count as
    // overlapping.
    const float ra = half[0] * std::fabs(axis.x) + half[1] * std::fabs(axis.y) + half[2] * std::fabs(axis.z);
    float rb = 0;
    for (int i = 0; i < 3; ++i) rb += m.m_obbHalf[i] * std::fabs(Dot(m.m_obbAxis[i], axis));
    return std::fabs(Dot(d, axis)) - (ra + rb) > 0.000001f;
  };
  for (const vector3d& a : world)
    if (separates(a)) return false;
  for (const vector3d& a : m.m_obbAxis)
    if (separates(a)) return false;
  // Parallel edges give a zero cross product. Both sides of the test are then 0, so such an axis
  // separates nothing.
  for (const vector3d& a : world)
    for (const vector3d& b : m.m_obbAxis)
      if (separates(Cross(a, b))) return false;
  return true;
}

// Instances are stored only in nodes at kMaxDepth. One that spans several leaves is filed in each
// of them, and one that overlaps no child is filed nowhere.
void CModelTree::Insert(C3dModelInstance* instance, int depth) {
  if (depth >= kMaxDepth) {
    m_instances.push_back(instance);
    MarkDirtyUp(this);
    // The view culls by this box: it must hold every instance filed here.
    WidenUp(this, instance->m_boundsMin.y, instance->m_boundsMax.y);
    return;
  }
  for (auto& child : m_children)
    if (child && child->Overlaps(*instance)) child->Insert(instance, depth + 1);
}

// Searches every leaf instead of asking Overlaps, since a leaf's range or the instance's box may
// have changed after the insertion and the test could miss a leaf that holds it.
void CModelTree::Remove(C3dModelInstance* instance, int depth) {
  if (depth >= kMaxDepth) {
    const auto end = std::remove(m_instances.begin(), m_instances.end(), instance);
    // Leaves that did not hold the instance stay clean, which spares ComputeBounds the work on
    // them.
    if (end != m_instances.end()) {
      m_instances.erase(end, m_instances.end());
      MarkDirtyUp(this);
    }
    return;
  }
  for (auto& child : m_children)
    if (child) child->Remove(instance, depth + 1);
}

// Stores the ground cells under each node as first x, first y, last x, last y. The ground is kept
// by pointer for ComputeBounds, so it must outlive that use. Every node visited becomes dirty.
void CModelTree::SetGroundCells(const CGround* ground, int depth) {
  m_ground = ground;
  ground->WorldToCell(m_min.x, m_min.z, &m_groundRect[0], &m_groundRect[1]);
  ground->WorldToCell(m_max.x, m_max.z, &m_groundRect[2], &m_groundRect[3]);
  m_dirty = 1;
  if (depth >= kMaxDepth) return;
  for (auto& child : m_children)
    if (child) child->SetGroundCells(ground, depth + 1);
}

void CModelTree::SetAttrCells(const C3dAttr* attr, int depth) {
  m_attr = attr;
  const float size = static_cast<float>(attr->GetCellSize());
  // The grid's origin lies in the middle of the map, hence the added half width. The floor matters
  // left of it: with cells of 5 units and a width of 100, x = -7 gives -2 + 50 = 48, where
  // truncation would give 49.
  m_attrRect[0] = static_cast<int32_t>(std::floor(m_min.x / size)) + attr->m_width / 2;
  m_attrRect[1] = static_cast<int32_t>(std::floor(m_min.z / size)) + attr->m_height / 2;
  m_attrRect[2] = static_cast<int32_t>(std::floor(m_max.x / size)) + attr->m_width / 2;
  m_attrRect[3] = static_cast<int32_t>(std::floor(m_max.z / size)) + attr->m_height / 2;
  if (depth >= kMaxDepth) return;
  for (auto& child : m_children)
    if (child) child->SetAttrCells(attr, depth + 1);
}

// Recomputes the vertical range of dirty leaves from ground, attribute heights and filed
// instances. Inner nodes do no sum of their own; each leaf carries its result up to the root.
void CModelTree::ComputeBounds(int depth) {
  m_dirty = 0;
  if (depth < kMaxDepth) {
    for (auto& child : m_children)
      if (child && child->m_dirty) child->ComputeBounds(depth + 1);
    return;
  }
  // The range starts inverted so that the first real height replaces both ends.
  float lo = 999999.0f, hi = -999999.0f;
  if (m_ground)
    m_ground->GetHeightRange(m_groundRect[0], m_groundRect[1], m_groundRect[2], m_groundRect[3], &lo, &hi);
  if (m_attr) {
    float alo = 999999.0f, ahi = -999999.0f;
    m_attr->GetHeightRange({m_attrRect[0], m_attrRect[1], m_attrRect[2], m_attrRect[3]}, &alo, &ahi);
    lo = std::min(lo, alo);
    hi = std::max(hi, ahi);
  }
  for (const C3dModelInstance* m : m_instances) {
    lo = std::min(lo, m->m_boundsMin.y);
    hi = std::max(hi, m->m_boundsMax.y);
  }
  m_min.y = lo;
  m_max.y = hi;
  // The leaf's range was just replaced, but its ancestors are only widened: they do not narrow
  // when a leaf's range shrinks.
  for (CModelTree* node = this; node; node = node->m_parent) {
    node->m_min.y = std::min(node->m_min.y, lo);
    node->m_max.y = std::max(node->m_max.y, hi);
    node->m_centre.y = (node->m_max.y + node->m_min.y) * 0.5f;
    node->m_halfSize = {node->m_max.x - node->m_centre.x, node->m_max.y - node->m_centre.y,
                        node->m_max.z - node->m_centre.z};
  }
}

// Takes over bounds computed earlier for a tree of the same layout. Clearing m_dirty keeps
// ComputeBounds from working them out again; a child present in only one of the trees is skipped.
void CModelTree::CopyBounds(const CModelTree& stored, int depth) {
  m_min = stored.m_min;
  m_max = stored.m_max;
  m_centre = stored.m_centre;
  m_halfSize = stored.m_halfSize;
  m_dirty = 0;
  if (depth >= kMaxDepth) return;
  for (int k = 0; k < 4; ++k)
    if (m_children[k] && stored.m_children[k]) m_children[k]->CopyBounds(*stored.m_children[k], depth + 1);
}

// The children are owned and go with their subtrees; the instances are held by plain pointer and
// are only forgotten, not deleted.
void CModelTree::DeleteChildren() {
  for (auto& child : m_children) child.reset();
  m_instances.clear();
}
