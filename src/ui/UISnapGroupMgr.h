// Edge snapping of moving rectangles and the group of panels that move together with their root.
#pragma once

#include <vector>

class UIWindow;

struct UIRectEdges {
  int left[3] = {}, right[3] = {}, top[3] = {}, bottom[3] = {};

  UIRectEdges() = default;
  UIRectEdges(int x, int y, int width, int height);
  static UIRectEdges Of(const UIWindow* window);
  void Swap();
  // The offset that snaps this (moving) rectangle to the target's edges.
  void ComputeSnap(const UIRectEdges& target, int* dx, int* dy) const;
};

struct UISnapNode {
  UIWindow* window = nullptr;
  std::vector<UISnapNode*> sides[4];  // 0 left, 1 top, 2 right, 3 bottom
  int visited = 0;
};

class UISnapGroupMgr {
 public:
  UISnapGroupMgr() = default;
  ~UISnapGroupMgr();
  UISnapGroupMgr(const UISnapGroupMgr&) = delete;
  UISnapGroupMgr& operator=(const UISnapGroupMgr&) = delete;

  void AddRoot(UIWindow* window);
  void AddNode(UIWindow* window);
  void RemoveNode(UIWindow* window);
  void DeleteAll();
  bool IsGrouped(const UIWindow* window) const { return Find(window) != nullptr; }
  bool IsConnectedToRoot(const UIWindow* window);
  // Whether the two windows are linked through the group (false when either has no node).
  bool IsConnected(const UIWindow* a, const UIWindow* b);
  bool IsRootWindow(const UIWindow* window) const { return m_root && m_root->window == window; }
  UIWindow* GetRootWindow() const { return m_root ? m_root->window : nullptr; }
  void SetGroupOrigin(UIWindow* window);
  void ComputeGroupSnap(UIWindow* window, int* dx, int* dy);
  void MoveGroup(UIWindow* window, int dx, int dy);
  void Relink(UIWindow* window);
  void OnWindowResized(UIWindow* window, int dx, int dy, int side);
  // Windows linked to the given one, directly or through others (itself excluded).
  std::vector<UIWindow*> ConnectedWindows(const UIWindow* window);
  const UISnapNode* GetNode(const UIWindow* window) const { return Find(window); }

 private:
  UISnapNode* Find(const UIWindow* window) const;
  void ClearVisited();
  void Walk(UISnapNode* from);
  static void Link(UISnapNode* a, UISnapNode* b);
  void RelinkAll();
  int ChainSum(UISnapNode* n, int side) const;
  bool InTopChainOfRoot(UISnapNode* n);
  void AttachedMove(UISnapNode* n, int dx, int dy, int side);

  UISnapNode* m_root = nullptr;      // one of m_nodes
  std::vector<UISnapNode*> m_nodes;  // owned
};

extern UISnapGroupMgr g_snapGroupMgr;
