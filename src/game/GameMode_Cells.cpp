// Cells of the map's attribute grid, the searches for a reachable free cell, and following another actor.
#include "app/Mouse.h"
#include "game/GameMode.h"
#include "platform/Clock.h"
#include "res/3dAttr.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/PathFinder.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The fixed order in which searches try the cells around a cell.
constexpr int kAround[8][2] = {{1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}};

}  // namespace

namespace {
// Built afresh for each conversion, so it follows the current map; with no world the grid is made
// from a null attribute.
CellGrid GridOf(const CWorld* world) { return CellGrid::Of(world ? world->GetAttr() : nullptr); }
}  // namespace

void CGameMode::CellToWorld(int cellX, int cellY, float* x, float* z) const {
  GridOf(m_world.get()).CellToWorld(cellX, cellY, x, z);
}
void CGameMode::CellSubToWorld(int cellX, int cellY, int subX, int subY, float* x, float* z) const {
  GridOf(m_world.get()).CellSubToWorld(cellX, cellY, subX, subY, x, z);
}
void CGameMode::WorldToCell(float x, float z, int* cellX, int* cellY) const {
  GridOf(m_world.get()).WorldToCell(x, z, cellX, cellY);
}
void CGameMode::WorldToCellSub(float x, float z, int* cellX, int* cellY, int* subX, int* subY) const {
  GridOf(m_world.get()).WorldToCellSub(x, z, cellX, cellY, subX, subY);
}

// The range is a square, not a circle: (10, 10) and (13, 12) are within 3 but not within 2, and a
// diagonal step counts as 1.
bool CGameMode::IsWithinRange(int x1, int y1, int x2, int y2, int range) {
  return std::abs(x1 - x2) <= range && std::abs(y1 - y2) <= range;
}

bool CGameMode::CanReach(int cellX, int cellY, int subX, int subY, int targetX, int targetY) const {
  CPathInfo scratch;
  // Only the answer counts; the scratch path's timing (150 per cell) does not.
  return g_pathFinder.FindPath(g_session.GetServerTime(), cellX, cellY, subX, subY, targetX, targetY, 150,
                               &scratch);
}

bool CGameMode::IsCellHeld(int x, int y) const {
  for (const auto& [aid, cell] : m_actorCells)
    if (cell.x == x && cell.y == y) return true;
  return false;
}

namespace {

// Valid and walkable: types 1 and 5 block.
bool IsWalkableCell(const CWorld* world, int x, int y) {
  // No world, no attribute grid and no such cell all count as blocked, so callers need no bounds
  // check of their own.
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  const AttrCell* cell = attr ? attr->GetCell(x, y) : nullptr;
  return cell && cell->type != 1 && cell->type != 5;
}

}  // namespace

// Stricter than walkable: there must be a player, the cell must not be the one the player stands
// on, a path must lead there, and no entry of m_actorCells may hold it.
bool CGameMode::IsReachableFreeCell(int x, int y) const {
  const CWorld* world = m_world.get();
  const CGameActor* player = world ? world->GetPlayer() : nullptr;
  if (!player || !IsWalkableCell(world, x, y)) return false;
  int px, py, sx, sy;
  WorldToCellSub(player->m_pos.x, player->m_pos.z, &px, &py, &sx, &sy);
  if (px == x && py == y) return false;
  if (!CanReach(px, py, sx, sy, x, y)) return false;
  return !IsCellHeld(x, y);
}

// Takes the target cell in x and y and walks from it in a straight line toward the player, trying
// each cell and its neighbours. The two values change only when the result is true.
bool CGameMode::FindReachableCellNear(int* x, int* y) const {
  const CWorld* world = m_world.get();
  const CGameActor* player = world ? world->GetPlayer() : nullptr;
  if (!player) return false;
  int px, py, sx, sy;
  WorldToCellSub(player->m_pos.x, player->m_pos.z, &px, &py, &sx, &sy);
  const int tx = *x, ty = *y;
  const int dx = px - tx, dy = py - ty;
  // The longer axis leads, so each step moves one cell along it and the line has no gaps; a tie
  // goes to x.
  const bool alongY = std::abs(dx) < std::abs(dy);
  // The longer difference is 0 only when both cells are the same. Leaving here also keeps the
  // divisions below from dividing by 0.
  if ((alongY ? dy : dx) == 0) return false;
  const int steps = std::abs(alongY ? dy : dx);
  const int sign = (alongY ? dy : dx) > 0 ? 1 : -1;
  // Starts on the target cell and stops one short of the player's. Target (10, 10) and player (14,
  // 12) give (10, 10), (11, 10), (12, 11) and (13, 11); the division rounds toward the target.
  for (int i = 0; i < steps; ++i) {
    int cx, cy;
    if (alongY) {
      cy = ty + i * sign;
      cx = tx + ((cy - ty) * dx) / dy;
    } else {
      cx = tx + i * sign;
      cy = ty + ((cx - tx) * dy) / dx;
    }
    // Pass -1 tries the line's own cell, and passes 0 to 7 its neighbours in the fixed order.
    for (int n = -1; n < 8; ++n) {
      const int nx = cx + (n < 0 ? 0 : kAround[n][0]), ny = cy + (n < 0 ? 0 : kAround[n][1]);
      // Walkability and holders are tested first, so a path search is run at most once per call.
      if (!IsWalkableCell(world, nx, ny) || IsCellHeld(nx, ny)) continue;
      // The first free candidate decides, reachable or not.
      if (!CanReach(px, py, sx, sy, nx, ny)) return false;
      *x = nx;
      *y = ny;
      return true;
    }
  }
  return false;
}

// Moves x and y one cell toward the target, diagonally if both differ: (5, 5) toward (9, 2) gives
// (6, 4). If that cell is blocked, the start's neighbours are tried in the fixed order, whatever
// their direction. There is no success result, so a caller that needs a walkable cell must test
// it.
void CGameMode::StepToward(int targetX, int targetY, int* x, int* y) const {
  const int x0 = *x, y0 = *y;
  *x = x0 + (targetX > x0) - (targetX < x0);
  *y = y0 + (targetY > y0) - (targetY < y0);
  if (IsWalkableCell(m_world.get(), *x, *y)) return;
  for (const auto& d : kAround) {
    *x = x0 + d[0];
    *y = y0 + d[1];
    if (IsWalkableCell(m_world.get(), *x, *y)) return;
  }
}

// Picks the cell that lies the given number of cells from point 2 in the direction of point 1, at
// 5 world units each: from (10, 0) toward (30, 0), distance 3 gives x 25. Only walkability counts
// here, not paths or holders.
void CGameMode::FindFreeCellAway(float x1, float z1, float x2, float z2, int* cellX, int* cellY,
                                 int distance) const {
  float ux = x1 - x2, uz = z1 - z2;
  const float length = std::sqrt(ux * ux + uz * uz);
  // Two equal points have no direction; skipping the division leaves the vector at 0, so the
  // search starts from point 2's own cell.
  if (length > 0) ux /= length, uz /= length;
  int cx, cy;
  WorldToCell(x2 + ux * 5.0f * distance, z2 + uz * 5.0f * distance, &cx, &cy);
  *cellX = cx;
  *cellY = cy;
  if (IsWalkableCell(m_world.get(), cx, cy)) return;
  for (const auto& d : kAround) {
    *cellX = cx + d[0];
    *cellY = cy + d[1];
    if (IsWalkableCell(m_world.get(), *cellX, *cellY)) return;
  }
}

bool CGameMode::HasId(uint32_t id) const {
  return std::find(m_idList.begin(), m_idList.end(), id) != m_idList.end();
}

// Removes the first match only; an id that is not listed changes nothing.
void CGameMode::RemoveId(uint32_t id) {
  auto it = std::find(m_idList.begin(), m_idList.end(), id);
  if (it != m_idList.end()) m_idList.erase(it);
}

// A value of -1 leaves that time as it is, so either one can be set alone.
void CGameMode::SetFollowTimes(int lastMoveTime, int missingTime) {
  if (lastMoveTime != -1) g_follow.lastMoveTime = static_cast<uint32_t>(lastMoveTime);
  if (missingTime != -1) g_follow.missingTime = static_cast<uint32_t>(missingTime);
}

void CGameMode::UpdateFollow() {
  if (g_follow.aid == 0) return;
  const int button = g_mouse.IsSwapped() ? g_mouse.GetRBtn() : g_mouse.GetLBtn();
  // Any press stops following, except the one that began it, which runs on until the button is up.
  if (button == CMouse::kUp) {
    g_follow.startPress = 0;
  } else if (!g_follow.startPress) {
    g_follow = {};
    return;
  }
  const uint32_t now = plat::TimeMs();
  CGameActor* actor = m_world ? m_world->GetActorByAid(g_follow.aid) : nullptr;
  if (!actor) {
    // The first miss starts the clock, and following ends once the actor has been gone for more
    // than 10 seconds. A miss at 5000 ends it after 15000; a return before then clears the clock
    // below.
    if (g_follow.missingTime == 0) g_follow.missingTime = now;
    if (now - g_follow.missingTime > 10000) g_follow = {};
    return;
  }
  g_follow.missingTime = 0;
  if (now - g_follow.lastMoveTime <= 1000) return;
  // Stamped before the move is tried, so a failed attempt also waits out the full second and path
  // searches stay rare.
  g_follow.lastMoveTime = now;
  int x, y;
  WorldToCell(actor->m_pos.x, actor->m_pos.z, &x, &y);
  CGameActor* player = m_world->GetPlayer();
  if (!player) return;
  // A player who sits or is in a chat room only turns to face the actor and keeps following.
  if (g_windowMgr.FindWindow(WID_CHAT_ROOM) || player->m_stateId == CGameActor::kSit) {
    player->SendMsg(nullptr, AM_LOOK_AT_CELL, x, y, 0);
    return;
  }
  // If the actor's own cell will not do, the second call replaces x and y with a nearby one. If
  // that fails too, nothing is sent until the next try a second later.
  if (IsReachableFreeCell(x, y) || FindReachableCellNear(&x, &y)) {
    if (g_windowMgr.FindWindow(WID_POPUP_MENU)) g_windowMgr.DeleteWindow(WID_POPUP_MENU);
    player->SendMsg(nullptr, AM_CLICK_CELL, x, y, 0);
  }
}
