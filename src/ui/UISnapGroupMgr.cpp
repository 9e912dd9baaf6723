// Edge snapping of moving rectangles and the group of panels that move together with their root.
#include "ui/UISnapGroupMgr.h"

#include "ui/UIWindow.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Works out how far a moving rectangle must shift to meet another one's edges, and keeps a graph
// of windows whose edges touch. Nodes hold neighbour lists for their four sides, and group moves,
// connection tests and resizes walk those lists. Links are made only where edges coincide exactly,
// so they go stale once a window moves and have to be rebuilt. The walks share the nodes' visited
// marks, which must be cleared before a new walk begins.
constexpr int kReach = 10;

bool Near(int a, int b) { return std::abs(a - b) <= kReach; }
// Both ends are inclusive, so spans that merely touch overlap: 0..50 and 50..80 do.
bool Overlap(int a0, int a1, int b0, int b1) { return a0 <= b1 && b0 <= a1; }

}  // namespace

// Each edge holds its own coordinate first, then the start and end of its span along the other
// axis.
UIRectEdges::UIRectEdges(int x, int y, int w, int h)
    : left{x, y, y + h}, right{x + w, y, y + h}, top{y, x, x + w}, bottom{y + h, x, x + w} {}

UIRectEdges UIRectEdges::Of(const UIWindow* w) {
  return w ? UIRectEdges(w->GetX(), w->GetY(), w->GetWidth(), w->GetHeight()) : UIRectEdges();
}

// Exchanging opposite edges makes ComputeSnap line up equal sides where it would otherwise join
// facing ones.
void UIRectEdges::Swap() {
  std::swap(left, right);
  std::swap(top, bottom);
}

// A right edge at 95 and a target's left edge at 100 give dx 5. With no edge within reach both
// offsets are 0.
void UIRectEdges::ComputeSnap(const UIRectEdges& e, int* dx, int* dy) const {
  int sx = 0, sy = 0;
  // Spans come from the edge triples, so they hold after a Swap too.
  if (Overlap(left[1], left[2], e.left[1], e.left[2])) {
    bool matched = true;
    if (Near(right[0], e.left[0]))
      sx = e.left[0] - right[0];
    else if (Near(left[0], e.right[0]))
      sx = e.right[0] - left[0];
    else
      matched = false;
    // Once side by side, the rectangles may also line up their tops or, failing that, their
    // bottoms.
    if (matched) {
      if (Near(top[0], e.top[0]))
        sy = e.top[0] - top[0];
      else if (Near(bottom[0], e.bottom[0]))
        sy = e.bottom[0] - bottom[0];
    }
  }
  // This runs second, so at a corner, where both blocks match, stacking replaces the vertical
  // offset found above.
  if (Overlap(top[1], top[2], e.top[1], e.top[2])) {
    bool stacked = true;
    if (Near(bottom[0], e.top[0]))
      sy = e.top[0] - bottom[0];
    else if (Near(top[0], e.bottom[0]))
      sy = e.bottom[0] - top[0];
    else
      stacked = false;
    if (stacked) {
      if (Near(left[0], e.left[0]))
        sx = e.left[0] - left[0];
      else if (Near(right[0], e.right[0]))
        sx = e.right[0] - right[0];
    }
  }
  if (dx) *dx = sx;
  if (dy) *dy = sy;
}

UISnapGroupMgr::~UISnapGroupMgr() { DeleteAll(); }

UISnapNode* UISnapGroupMgr::Find(const UIWindow* window) const {
  if (!window) return nullptr;
  for (UISnapNode* n : m_nodes)
    if (n->window == window) return n;
  return nullptr;
}

// The new root gets no links here, so windows added before it are joined to it only by a later
// relink.
void UISnapGroupMgr::AddRoot(UIWindow* window) {
  if (!window || m_root || Find(window)) return;
  m_root = new UISnapNode{window};
  m_nodes.push_back(m_root);
}

void UISnapGroupMgr::AddNode(UIWindow* window) {
  if (!window || Find(window)) return;
  auto* node = new UISnapNode{window};
  // Linking comes before the push, so the new node is never compared with itself.
  for (UISnapNode* n : m_nodes) Link(node, n);
  m_nodes.push_back(node);
}

void UISnapGroupMgr::RemoveNode(UIWindow* window) {
  UISnapNode* node = Find(window);
  if (!node) return;
  if (m_root == node) m_root = nullptr;
  m_nodes.erase(std::find(m_nodes.begin(), m_nodes.end(), node));
  // Neighbours still point at the node, so it has to leave their lists before it is deleted.
  for (UISnapNode* n : m_nodes)
    for (auto& side : n->sides) side.erase(std::remove(side.begin(), side.end(), node), side.end());
  delete node;
}

// Frees the nodes only; the windows they point to are left alone.
void UISnapGroupMgr::DeleteAll() {
  for (UISnapNode* n : m_nodes) delete n;
  m_nodes.clear();
  m_root = nullptr;
}

void UISnapGroupMgr::ClearVisited() {
  for (UISnapNode* n : m_nodes) n->visited = 0;
}

// Marks whatever can be reached from the node. Marking at the push, not at the pop, puts each node
// on the stack once even where links form a ring.
void UISnapGroupMgr::Walk(UISnapNode* from) {
  std::vector<UISnapNode*> stack{from};
  from->visited = 1;
  while (!stack.empty()) {
    UISnapNode* n = stack.back();
    stack.pop_back();
    for (auto& side : n->sides)
      for (UISnapNode* m : side)
        if (!m->visited) {
          m->visited = 1;
          stack.push_back(m);
        }
  }
}

bool UISnapGroupMgr::IsConnected(const UIWindow* a, const UIWindow* b) {
  UISnapNode* na = Find(a);
  UISnapNode* nb = Find(b);
  if (!na || !nb) return false;
  ClearVisited();
  Walk(na);
  return nb->visited != 0;
}

bool UISnapGroupMgr::IsConnectedToRoot(const UIWindow* window) {
  if (!m_root || m_root->window == window) return false;
  return IsConnected(window, m_root->window);
}

// The result is a separate list in the order the nodes were added, so callers can move windows
// while going through it.
std::vector<UIWindow*> UISnapGroupMgr::ConnectedWindows(const UIWindow* window) {
  std::vector<UIWindow*> out;
  UISnapNode* start = Find(window);
  if (!start) return out;
  ClearVisited();
  Walk(start);
  for (UISnapNode* n : m_nodes)
    if (n->visited && n != start) out.push_back(n->window);
  return out;
}

void UISnapGroupMgr::SetGroupOrigin(UIWindow* window) {
  if (!m_root || m_root->window != window) return;
  for (UIWindow* w : ConnectedWindows(window)) w->SaveDragOrigin();
}

// On entry dx and dy hold the intended move, on return the snap offset. For a window that is not
// the root they come back as 0.
void UISnapGroupMgr::ComputeGroupSnap(UIWindow* window, int* dx, int* dy) {
  const int mx = dx ? *dx : 0, my = dy ? *dy : 0;
  int gx = 0, gy = 0;
  if (m_root && m_root->window == window) {
    for (UIWindow* w : ConnectedWindows(window)) {
      // The member moves first because ComputeSnapOffset is given the window and no delta.
      w->MoveByDelta(mx, my);
      int sx = 0, sy = 0;
      g_windowMgr.ComputeSnapOffset(w, &sx, &sy, 1);
      // The larger shift wins on each axis by itself: 3 and -7 give -7, and x and y may come from
      // different windows.
      if (std::abs(sx) > std::abs(gx)) gx = sx;
      if (std::abs(sy) > std::abs(gy)) gy = sy;
    }
  }
  if (dx) *dx = gx;
  if (dy) *dy = gy;
}

void UISnapGroupMgr::MoveGroup(UIWindow* window, int dx, int dy) {
  if (!m_root || m_root->window != window) return;
  for (UIWindow* w : ConnectedWindows(window)) {
    w->MoveByDelta(dx, dy);
    g_windowMgr.RegisterSnapRect(w);
  }
}

void UISnapGroupMgr::Link(UISnapNode* a, UISnapNode* b) {
  // Old links go first, so linking a pair again neither doubles an entry nor keeps one that no
  // longer holds.
  for (auto& side : a->sides) side.erase(std::remove(side.begin(), side.end(), b), side.end());
  for (auto& side : b->sides) side.erase(std::remove(side.begin(), side.end(), a), side.end());
  if (a == b) return;
  const UIRectEdges ea = UIRectEdges::Of(a->window), eb = UIRectEdges::Of(b->window);
  int s = -1;
  const bool vspan = Overlap(ea.left[1], ea.left[2], eb.left[1], eb.left[2]);
  const bool hspan = Overlap(ea.top[1], ea.top[2], eb.top[1], eb.top[2]);
  // Left and right are tried before top and bottom, so windows touching only at a corner become
  // side neighbours. A pair gets one side at most.
  if (ea.left[0] == eb.right[0] && vspan)
    s = 0;
  else if (ea.right[0] == eb.left[0] && vspan)
    s = 2;
  else if (ea.top[0] == eb.bottom[0] && hspan)
    s = 1;
  else if (ea.bottom[0] == eb.top[0] && hspan)
    s = 3;
  if (s < 0) return;
  a->sides[s].push_back(b);
  // The opposite side is two further on: bottom 3 gives (3 + 2) % 4 = 1, top.
  b->sides[(s + 2) % 4].push_back(a);
}

void UISnapGroupMgr::RelinkAll() {
  for (UISnapNode* a : m_nodes)
    for (UISnapNode* b : m_nodes) Link(a, b);
}

// The window only decides whether to act; the links of the whole group are rebuilt.
void UISnapGroupMgr::Relink(UIWindow* window) {
  if (Find(window)) RelinkAll();
}

// Adds up heights from the node along one side, its own included: 100 with 40 and 60 beyond it
// gives 200. Neighbours of zero height are passed over, and the last one listed with a height
// continues the chain.
int UISnapGroupMgr::ChainSum(UISnapNode* n, int side) const {
  int sum = n->window->GetHeight();
  // Bounded by the node count: lists built at different moments could loop.
  for (size_t steps = 0; steps < m_nodes.size(); ++steps) {
    UISnapNode* next = nullptr;
    for (UISnapNode* m : n->sides[side])
      if (m->window->GetHeight() > 0) next = m;
    if (!next) break;
    sum += next->window->GetHeight();
    n = next;
  }
  return sum;
}

bool UISnapGroupMgr::InTopChainOfRoot(UISnapNode* n) {
  if (!m_root) return false;
  std::vector<UISnapNode*> stack(m_root->sides[1].begin(), m_root->sides[1].end());
  // A list of its own, because AttachedMove is using the visited marks when it calls this.
  std::vector<UISnapNode*> seen;
  while (!stack.empty()) {
    UISnapNode* m = stack.back();
    stack.pop_back();
    if (m == n) return true;
    if (std::find(seen.begin(), seen.end(), m) != seen.end()) continue;
    seen.push_back(m);
    stack.insert(stack.end(), m->sides[1].begin(), m->sides[1].end());
  }
  return false;
}

void UISnapGroupMgr::AttachedMove(UISnapNode* n, int dx, int dy, int side) {
  if (side < 0 || side > 3 || n->visited) return;
  n->visited = 1;
  const int up = ChainSum(n, 1), down = ChainSum(n, 3);
  const int screenH = g_windowMgr.GetRendererHeight();
  // True when the stack above the node starts exactly at y 0, leaving no room upwards.
  const bool topFull = n->window->GetY() + n->window->GetHeight() == up;
  // Taking dy back tests the place before the change: y 500, dy 20, down 120 and a screen of 600
  // give 500 - 20 + 120 = 600, so the bottom was reached.
  const bool bottomFull = n->window->GetY() - dy + down == screenH;
  if (!topFull && !(n == m_root && !bottomFull)) {
    if (side == 3) {
      if ((n != m_root && InTopChainOfRoot(n)) || bottomFull) {
        // With the bottom taken, or the root below, the change goes upwards: the window itself
        // shifts by -dy and the ones above follow.
        dy = -dy;
        side = 1;
        n->window->UIWindow::Move(n->window->GetX() + dx, n->window->GetY() + dy);
        g_windowMgr.RegisterSnapRect(n->window);
      } else {
        // Nothing below to keep: the docked windows below follow.
      }
    }
  }
  std::vector<UISnapNode*> stack(n->sides[side].begin(), n->sides[side].end());
  while (!stack.empty()) {
    UISnapNode* m = stack.front();
    stack.erase(stack.begin());
    // A window touching two moved ones is queued twice but must shift once.
    if (m->visited) continue;
    m->visited = 1;
    m->window->UIWindow::Move(m->window->GetX() + dx, m->window->GetY() + dy);
    g_windowMgr.RegisterSnapRect(m->window);
    stack.insert(stack.end(), m->sides[side].begin(), m->sides[side].end());
  }
}

void UISnapGroupMgr::OnWindowResized(UIWindow* window, int dx, int dy, int side) {
  ClearVisited();
  UISnapNode* n = Find(window);
  if (!n) return;
  // The neighbours are found through the links from before the resize, so relinking has to wait
  // until they have moved.
  AttachedMove(n, dx, dy, side);
  RelinkAll();
}
