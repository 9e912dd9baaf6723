// A* search over the attribute grid and the timed walking paths it builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class C3dAttr;

// One cell of a path: where the walker is and when it arrives there.
struct PathStep {
  int32_t x = 0;
  int32_t y = 0;
  int32_t dir = 0;
  uint32_t time = 0;  // milliseconds of the server clock the walker uses
};

// Cell offset of a step in each direction 0..7; even directions are straight.
extern const int kDirDx[8];
extern const int kDirDy[8];

class CPathInfo {
 public:
  // Room for the steps of a usual walk, so that walking, which the zone packets start thousands of times a
  // frame, does not allocate.
  static constexpr size_t kReservedSteps = 32;
  CPathInfo() { m_steps.reserve(kReservedSteps); }

  // The step the walker heads for at `time`: writes that step's arrival time
  // and cell and returns the index of the step it comes from; -1 once the
  // path is over (the last step is written) and, writing nothing, when the
  // path has no steps or no start time.
  int GetPosition(uint32_t time, uint32_t* arrival, float* x, float* y) const;
  // Only for a path with steps.
  uint32_t GetEndTime() const { return m_steps.back().time; }
  bool IsEmpty() const { return m_steps.empty(); }
  size_t GetStepCount() const { return m_steps.size(); }
  const PathStep& GetStep(size_t index) const { return m_steps[index]; }
  void Clear() { m_steps.clear(); }

  std::vector<PathStep> m_steps;
  float m_startX = 0.0f;
  float m_startY = 0.0f;
};

class CPathFinder {
 public:
  // The search's only limit: paths longer than this pool allows fail rather
  // than growing memory.
  static constexpr int kMaxNodes = 149;

  // The grid of all later searches (null: every search fails).
  void SetAttr(const C3dAttr* attr);
  // A grid given directly as its walkable cells, for tools and benchmarks.
  void SetGrid(int width, int height, const std::vector<uint8_t>& walkable);
  // Fills `path` and returns true when the goal can be reached; false, with
  // the path untouched, when start and goal are one cell, when no path
  // exists or when the node pool runs out. Sub-cells run 0..15.
  bool FindPath(uint32_t startTime, int startX, int startY, int subX, int subY, int goalX, int goalY,
                int msPerCell, CPathInfo* path);
  bool IsWalkable(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_width && y < m_height && m_walkable[x + y * m_width];
  }

 private:
  struct Node {
    int32_t x, y;
    int32_t parent;  // node index, -1 for the start
    int32_t g, f;
    uint8_t state;  // 0 unseen, 1 open, 2 closed
    uint8_t dir;
  };
  int NodeAt(int x, int y);
  void BuildPath(int goalNode, uint32_t startTime, int startX, int startY, int subX, int subY, int msPerCell,
                 CPathInfo* path) const;

  int m_width = 0;
  int m_height = 0;
  std::vector<uint8_t> m_walkable;
  int m_nodeCount = 0;
  Node m_nodes[kMaxNodes] = {};
  // Cell number -> node of the current search. A cell's entry counts only
  // when its stamp is the current search's, so a search never clears the
  // whole index.
  std::vector<uint32_t> m_cellStamp;
  std::vector<uint8_t> m_cellNode;
  uint32_t m_stamp = 0;
  std::vector<int32_t> m_open;  // binary heap of node indices, smallest f on top
};

extern CPathFinder g_pathFinder;
