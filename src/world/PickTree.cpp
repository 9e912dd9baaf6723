// The screen pick tree: the clickable boxes of the last drawn frame and the object under the mouse.
#include "world/PickTree.h"

#include <cstdint>

CPickTree g_pickTree;

namespace {

// A screen coordinate as a whole pixel for choosing a child: a box drawn close before the eye may reach past
// what an int holds (it counts from the nearest int), and one of no number counts from 0.
int WholePixel(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return INT32_MAX;
  if (v <= -2147483520.0f) return INT32_MIN;
  return static_cast<int>(v);
}

}  // namespace

CPickTree::~CPickTree() { Clear(); }

void CPickTree::Reset(int depth, int left, int top, int right, int bottom) {
  Clear();
  m_right = right;
  m_bottom = bottom;
  if (depth != 1) return;
  const int hx = right / 2, hy = bottom / 2;
  const int rects[4][4] = {{left, top, hx, hy},
                           {hx + 1, top, right, hy},
                           {hx + 1, hy + 1, right, bottom},
                           {left, hy + 1, hx, bottom}};
  for (int i = 0; i < 4; ++i) {
    m_children[i] = std::make_unique<CPickTree>();
    CPickTree& c = *m_children[i];
    c.m_right = rects[i][2];
    c.m_bottom = rects[i][3];
  }
}

void CPickTree::Clear() {
  m_boxes.clear();
  for (auto& child : m_children) child.reset();
}

int CPickTree::ChildFor(int x, int y) const {
  const bool right = x > m_right / 2, below = y > m_bottom / 2;
  if (right && below) return 2;
  if (right) return 1;
  if (below) return 3;
  return 0;
}

void CPickTree::Insert(const PickBox& box) {
  CPickTree* node = this;
  const int x = WholePixel(box.left), y = WholePixel(box.top);
  while (!node->IsLeaf()) node = node->m_children[node->ChildFor(x, y)].get();
  node->m_boxes.push_back(box);
}

void CPickTree::Insert(std::unique_ptr<PickBox> box) {
  if (box) Insert(*box);
}

const PickBox* CPickTree::BestOfLeaf(float x, float y) const {
  float best = 0.0f;
  const PickBox* result = nullptr;
  for (const PickBox& box : m_boxes) {
    if (!(box.left < x && x < box.right && box.top < y && y < box.bottom)) continue;
    const float sum = box.score1 + box.score2;
    if (sum > best) {
      best = sum;
      result = &box;
    }
  }
  return result;
}

const PickBox* CPickTree::Find(float x, float y) const {
  if (IsLeaf()) return BestOfLeaf(x, y);
  const int first = ChildFor(static_cast<int>(x), static_cast<int>(y));
  if (const PickBox* hit = m_children[first]->Find(x, y)) return hit;
  for (int i = 0; i < 4; ++i) {
    if (i == first) continue;
    if (const PickBox* hit = m_children[i]->Find(x, y)) return hit;
  }
  return nullptr;
}

size_t CPickTree::GetBoxCount() const {
  size_t n = m_boxes.size();
  for (const auto& child : m_children) {
    if (child) n += child->GetBoxCount();
  }
  return n;
}
