// A* search over the attribute grid and the timed walking paths it builds.
#include "world/PathFinder.h"

#include "app/ErrorMsg.h"
#include "res/3dAttr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Finds walking routes over a grid of walkable cells and turns them into steps with arrival times.
// SetAttr or SetGrid supplies the grid; until then no start cell is in range and FindPath fails.
// FindPath runs A* on a fixed pool of nodes, BuildPath follows the parent links back from the goal
// to fill the CPathInfo, and GetPosition later reads that path by time. Node pool, heap and cell
// index belong to the finder, so one instance can run only one search at a time. The direction
// tables must keep diagonals on odd numbers, because search and timing both test dir & 1.
const int kDirDx[8] = {0, -1, -1, -1, 0, 1, 1, 1};
const int kDirDy[8] = {1, 1, 0, -1, -1, -1, 0, 1};

CPathFinder g_pathFinder;

namespace {

// Neighbours are visited in this direction order; the order decides which of
// two equally short paths is found.
constexpr int kVisitOrder[8] = {5, 6, 7, 0, 1, 2, 3, 4};
// Types 1 and 5 cannot be entered.
bool IsWalkableType(int32_t type) { return type != 1 && type != 5; }

}  // namespace

// Each interval includes its start and excludes its end. With step times 1000, 1150 and 1300, time
// 1150 already heads for step 2 and returns 1, while time 1300 returns -1.
int CPathInfo::GetPosition(uint32_t time, uint32_t* arrival, float* x, float* y) const {
  const size_t n = m_steps.size();
  if (n == 0 || m_steps[0].time == 0) return -1;
  auto write = [&](const PathStep& s) {
    *arrival = s.time;
    *x = static_cast<float>(s.x);
    *y = static_cast<float>(s.y);
  };
  // Before the start time the walker already heads for step 1; a path of one step can only give
  // step 0.
  if (time < m_steps[0].time) {
    write(m_steps[n > 1 ? 1 : 0]);
    return 0;
  }
  for (size_t k = 0; k + 1 < n; ++k) {
    if (m_steps[k].time <= time && time < m_steps[k + 1].time) {
      write(m_steps[k + 1]);
      return static_cast<int>(k);
    }
  }
  write(m_steps[n - 1]);
  return -1;
}

void CPathFinder::SetAttr(const C3dAttr* attr) {
  if (!attr || attr->m_width <= 0 || attr->m_height <= 0) {
    SetGrid(0, 0, {});
    return;
  }
  // The vector starts as all zeros, so a cell that m_cells has no entry for stays blocked.
  std::vector<uint8_t> walkable(static_cast<size_t>(attr->m_width) * attr->m_height);
  for (size_t i = 0; i < walkable.size() && i < attr->m_cells.size(); ++i)
    walkable[i] = IsWalkableType(attr->m_cells[i].type) ? 1 : 0;
  SetGrid(attr->m_width, attr->m_height, walkable);
}

// A list shorter than width times height turns the grid into an empty one, so IsWalkable never
// reads past its end.
void CPathFinder::SetGrid(int width, int height, const std::vector<uint8_t>& walkable) {
  const size_t cells = width > 0 && height > 0 ? static_cast<size_t>(width) * height : 0;
  if (walkable.size() < cells) {
    width = height = 0;
  }
  m_width = cells ? width : 0;
  m_height = cells ? height : 0;
  m_walkable.assign(walkable.begin(), walkable.begin() + static_cast<std::ptrdiff_t>(m_width * m_height));
  m_cellStamp.assign(m_walkable.size(), 0);
  m_cellNode.assign(m_walkable.size(), 0);
  // Stamp 0 means never seen: FindPath raises the stamp before its first NodeAt, so these fresh
  // entries cannot match.
  m_stamp = 0;
  // A node enters the heap at most once per search, so this capacity is enough and searching never
  // allocates.
  m_open.reserve(kMaxNodes);
}

// The node of a cell, taken from the pool on first sight; -1 when the pool is used up.
int CPathFinder::NodeAt(int x, int y) {
  // There is no range check here; callers pass only a start inside the grid or a cell that
  // IsWalkable accepted.
  const size_t cell = static_cast<size_t>(x) + static_cast<size_t>(y) * m_width;
  if (m_cellStamp[cell] == m_stamp) return m_cellNode[cell];
  if (m_nodeCount >= kMaxNodes) return -1;
  const int index = m_nodeCount++;
  m_nodes[index] = Node{x, y, -1, 0, 0, 0, 0};
  m_cellStamp[cell] = m_stamp;
  // The index fits in a byte only while kMaxNodes stays at 256 or below.
  m_cellNode[cell] = static_cast<uint8_t>(index);
  return index;
}

bool CPathFinder::FindPath(uint32_t startTime, int startX, int startY, int subX, int subY, int goalX,
                           int goalY, int msPerCell, CPathInfo* path) {
  if (startX == goalX && startY == goalY) return false;
  // The start only has to lie inside the grid and may be blocked. The goal is not checked: a
  // blocked one is never reached, so the search ends with an empty heap or a full pool.
  if (!path || startX < 0 || startY < 0 || startX >= m_width || startY >= m_height) {
    DebugTrace("find path failed : no path found");
    return false;
  }
  // A new stamp empties the cell index; on wrap-around the stamps restart.
  if (++m_stamp == 0) {
    std::fill(m_cellStamp.begin(), m_cellStamp.end(), 0);
    m_stamp = 1;
  }
  m_nodeCount = 0;
  m_open.clear();
  // The standard heap keeps its largest element on top, so comparing with > brings the smallest f
  // there.
  auto byF = [this](int32_t a, int32_t b) { return m_nodes[a].f > m_nodes[b].f; };

  const int start = NodeAt(startX, startY);
  m_nodes[start].state = 1;
  m_nodes[start].f = 10 * (std::abs(startX - goalX) + std::abs(startY - goalY));
  m_open.push_back(start);

  for (;;) {
    if (m_open.empty()) {
      DebugTrace("find path failed : no path found");
      return false;
    }
    std::pop_heap(m_open.begin(), m_open.end(), byF);
    const int current = m_open.back();
    m_open.pop_back();
    const Node cur = m_nodes[current];
    // The goal is tested when it leaves the heap, not when first seen, so a cheaper way into it
    // found in between still counts.
    if (cur.x == goalX && cur.y == goalY) {
      BuildPath(current, startTime, startX, startY, subX, subY, msPerCell, path);
      return true;
    }
    for (int dir : kVisitOrder) {
      const int dx = kDirDx[dir], dy = kDirDy[dir];
      const int nx = cur.x + dx, ny = cur.y + dy;
      if (!IsWalkable(nx, ny)) continue;
      const bool diagonal = dir & 1;
      // A diagonal step never cuts the corner of a blocked cell.
      if (diagonal && (!IsWalkable(cur.x + dx, cur.y) || !IsWalkable(cur.x, cur.y + dy))) continue;
      const int g = cur.g + (diagonal ? 14 : 10);
      // The estimate counts 20 for a diagonal neighbour that costs 14 to reach, so it pulls the
      // search towards the goal but does not promise the cheapest path.
      const int h = 10 * (std::abs(nx - goalX) + std::abs(ny - goalY));
      const int index = NodeAt(nx, ny);
      if (index < 0) {
        DebugTrace("find path aborted : buffer overflow");
        return false;
      }
      Node& node = m_nodes[index];
      if (node.state == 0) {
        node = Node{nx, ny, current, g, g + h, 1, static_cast<uint8_t>(dir)};
        m_open.push_back(index);
        std::push_heap(m_open.begin(), m_open.end(), byF);
      } else if (g < node.g) {
        node.parent = current;
        node.g = g;
        node.f = g + h;
        node.dir = static_cast<uint8_t>(dir);
        if (node.state == 1) {
          // A lower f can only move a node up, so sifting it within the heap's front part is
          // enough. A reopened node is open without being queued, hence the check for end.
          auto it = std::find(m_open.begin(), m_open.end(), index);
          if (it != m_open.end()) std::push_heap(m_open.begin(), it + 1, byF);
        } else {
          // Reopened but not queued again: its better cost only reaches the
          // cells that are still expanded through it later.
          node.state = 1;
        }
      }
    }
    m_nodes[current].state = 2;
  }
}

// Needs at least two nodes on the chain, since step 1 is read below; FindPath ensures this by
// refusing equal start and goal.
void CPathFinder::BuildPath(int goalNode, uint32_t startTime, int startX, int startY, int subX, int subY,
                            int msPerCell, CPathInfo* path) const {
  // Sub-cell 8 is the cell's centre: cell 10 with sub-cell 8 gives 10.0, with sub-cell 0 gives
  // 9.5. Cell 0 skips the half-cell shift, so the start never becomes negative.
  path->m_startX = startX == 0 ? subX / 16.0f : static_cast<float>(startX) - 0.5f + subX / 16.0f;
  path->m_startY = startY == 0 ? subY / 16.0f : static_cast<float>(startY) - 0.5f + subY / 16.0f;
  int n = 0;
  for (int i = goalNode; i >= 0; i = m_nodes[i].parent) ++n;
  path->m_steps.resize(static_cast<size_t>(n));
  int k = n - 1;
  for (int i = goalNode; i >= 0; i = m_nodes[i].parent, --k) {
    PathStep& step = path->m_steps[static_cast<size_t>(k)];
    step.x = m_nodes[i].x;
    step.y = m_nodes[i].y;
    step.dir = m_nodes[i].dir;
  }
  // The start has no step into it; it faces where the walk goes.
  path->m_steps[0].dir = path->m_steps[1].dir;
  path->m_steps[0].time = startTime;
  // The first leg is timed by its true length from the sub-cell start. At 150 ms per cell, going
  // from x 9.5 straight to cell 11 takes 225 ms.
  const double dx = path->m_steps[1].x - path->m_startX;
  const double dy = path->m_steps[1].y - path->m_startY;
  path->m_steps[1].time =
      startTime + static_cast<uint32_t>(static_cast<int64_t>(std::sqrt(dx * dx + dy * dy) * msPerCell));
  // Truncated once, so each later diagonal step adds the same time: 150 ms per cell gives 212.
  const uint32_t diagonal = static_cast<uint32_t>(static_cast<int64_t>(msPerCell * 1.414));
  for (size_t s = 2; s < path->m_steps.size(); ++s) {
    const PathStep& prev = path->m_steps[s - 1];
    PathStep& step = path->m_steps[s];
    step.time = prev.time + ((step.dir & 1) ? diagonal : static_cast<uint32_t>(msPerCell));
  }
}
