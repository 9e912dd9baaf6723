// Mouse input of the game mode: the frame's input order, the cursor snap, the ground click and the world
// cursor.
#include "app/Mouse.h"
#include "app/MsgIds.h"
#include "game/GameMode.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "res/3dAttr.h"
#include "session/Session.h"
#include "ui/UIWindowMgr.h"
#include "ui/WindowIds.h"
#include "world/ActorFactory.h"
#include "world/ActorMsgIds.h"
#include "world/AiHost.h"
#include "world/GameActor.h"
#include "world/LocalPlayer.h"
#include "world/PickTree.h"
#include "world/RayPicker.h"
#include "world/View.h"
#include "world/World.h"

namespace {

constexpr uint32_t kEmblemRequestMs = 5000;
constexpr uint32_t kWindowRefreshMs = 1000;
constexpr uint32_t kWalkRepeatMs = 225;
constexpr uint32_t kWalkHoldMs = 600;
constexpr uint32_t kWalkUnblockMs = 5000;
// The hover cell's colours: a walkable cell, a cell of type 5 and a blocked cell (type 1, or off the grid).
constexpr int kBlockedCell = 1, kCliffCell = 5;
constexpr uint32_t kHoverColor = 0x6600ffaa, kHoverCliffColor = 0xfeffff00, kHoverBlockedColor = 0xfeff0000;

bool IsPressed(int state) { return state == CMouse::kPressed || state == CMouse::kDoubleClick; }
bool IsDown(int state) { return state != CMouse::kUp && state != CMouse::kReleased; }

}  // namespace

int CGameMode::PrimaryState() const { return g_mouse.GetButtonState(g_mouse.IsSwapped() ? 1 : 0); }
int CGameMode::SecondaryState() const { return g_mouse.GetButtonState(g_mouse.IsSwapped() ? 0 : 1); }

bool CGameMode::IsWorldClickBlocked() const {
  for (int id : {WID_EXCHANGE, WID_ITEM_STORE, WID_MAIL_WRITE, WID_MAIL_READ, WID_AUCTION})
    if (g_windowMgr.FindWindow(id)) return true;
  return false;
}

void CGameMode::ProcessInput() {
  g_mouse.Update();
  g_pickShiftHeld = (g_windowMgr.GetModifiers() & kModShift) != 0;
  const uint32_t skillsChosenBefore = m_skillSelectCount;
  int ui = g_windowMgr.ProcessInput();
  g_windowMgr.OnProcess();
  if (!m_world || !m_world->GetAttr()) return;
  UpdateNameWindows();
  HideHelpBalloon();
  ProcessCameraInput(ui);

  const uint32_t now = plat::TimeMs();
  if (!m_emblemQueue.empty() && now - m_lastEmblemRequest >= kEmblemRequestMs) {
    m_lastEmblemRequest = now;
    SendMsg(MM_REQ_GUILD_0151, m_emblemQueue.front(), 0, 0);
  }
  if (now - m_lastWindowRefresh >= kWindowRefreshMs) {
    m_lastWindowRefresh = now;
    g_windowMgr.InvalidateList();
  }
  // A press that a window took, of either button, is the windows' until its release: dragged out over the
  // world it neither walks nor attacks, and a click on a see-through window (the chat log) never reaches
  // the ground or an actor under it (no actor menu from a secondary click there). Without a press the world
  // still sees through such a window (names, the cursor).
  const int buttonsNow[2] = {PrimaryState(), SecondaryState()};
  for (int b = 0; b < 2; ++b) {
    if (IsPressed(buttonsNow[b])) m_pressOnWindow[b] = ui != 0;
    if (buttonsNow[b] == CMouse::kUp) m_pressOnWindow[b] = false;
  }
  if (m_pressOnWindow[0] || m_pressOnWindow[1])
    ui = 1;
  else if (ui == 2)
    ui = 0;

  if (m_skillSelectMode && !g_session.m_isWheelUsed) {
    if (g_mouse.GetDZ() > 0) SendMsg(MM_SKILL_LEVEL_UP, 1, 0, 0);
    if (g_mouse.GetDZ() < 0) SendMsg(MM_SKILL_LEVEL_DOWN, 1, 0, 0);
  }
  g_session.m_isWheelUsed = 0;

  const int primary = PrimaryState();
  const int mouseX = g_mouse.GetX(), mouseY = g_mouse.GetY();
  if (primary == CMouse::kReleased) {
    SendPlayerMsg(AM_ATTACK_RELEASE, 0, 0, 0);
    SendMsg(MM_DROP_DRAGGED_ITEM, mouseX, mouseY, 0);
    g_windowMgr.DeleteWindow(WID_POPUP_MENU);
    m_releasedSinceAttack = 1;
  }

  const PickBox* pick = g_pickTree.Find(static_cast<float>(mouseX), static_cast<float>(mouseY));
  if (!g_windowMgr.FindWindow(WID_EXCHANGE)) OpenActorMenu(pick, ui);
  CursorSnap(ui, pick);

  // The ground click publishes the hover cell again while the mouse is over the ground.
  if (m_view) m_view->m_hoverCell.hidden = true;
  int result = ui;
  if (!m_npcBusy1 && !m_isPlayerDead && !IsWorldClickBlocked()) {
    result = GroundClick(ObjectClicks(ui, pick));
    WorldCursor();
  } else if (pick && ui == 0) {
    SelectActor(pick->id);
  }
  m_prevPickedId = pick ? static_cast<int>(pick->id) : -1;

  if (IsPressed(primary)) {
    // The press used the skill that waited, or let it go; a skill that this very press chose on a window
    // (a double click on the shortcut bar or the skill list) waits for the next click.
    if (m_skillSelectCount == skillsChosenBefore) SendMsg(MM_CLEAR_SKILL_SELECT, 0, 0, 0);
    if (m_walkBlocked && now - m_walkBlockTime > kWalkUnblockMs) m_walkBlocked = 0;
    m_lastWalkClickTime = now;
  }
  if (result == 0) {
    if (m_skillSelectMode)
      SetCursor(10);
    else if (!IsDown(SecondaryState()))
      SetCursor(0);
  }
  m_prevMouseX = mouseX;
  m_prevMouseY = mouseY;
}

void CGameMode::CursorSnap(int ui, const PickBox* pick) {
  m_cursorOffsetX = m_cursorOffsetY = 0;
  if (ui == 1 || !pick) return;
  const bool actorSkill = m_skillSelectMode == 2 || m_skillSelectMode == 4;
  g_session.m_isMonsterSnap =
      actorSkill ? g_session.m_monsterSnapOn_Skill : g_session.m_monsterSnapOn_NoSkill;
  bool snap;
  if (m_skillSelectId == 231 && m_skillSelectMode)
    snap = pick->kind == 4 && pick->job >= 6001 && pick->job <= 6047;
  else
    snap = (g_session.m_isMonsterSnap && pick->job >= 1001 && pick->job <= 2060) ||
           (g_session.m_isItemSnap && pick->kind == 1);
  if (!snap) return;
  m_cursorOffsetX = (pick->left + pick->right) * 0.5f - static_cast<float>(g_mouse.GetX());
  m_cursorOffsetY = (pick->top + pick->bottom) * 0.5f - static_cast<float>(g_mouse.GetY());
}

bool CGameMode::PickGroundCell(int screenX, int screenY, int* cellX, int* cellY) const {
  const C3dAttr* attr = m_world ? m_world->GetAttr() : nullptr;
  if (!attr || !m_view || !g_renderer) return false;
  ray3d ray{};
  g_renderer->GetPickRay(static_cast<float>(screenX), static_cast<float>(screenY), m_view->m_eye,
                         m_view->m_invViewMatrix, &ray);
  ray.length = CRayPicker::kRange;
  CRayPicker picker;
  picker.Pick(ray, m_world->GetModelTree());
  float best = CRayPicker::kRange;
  bool hit = false;
  for (const CModelTree* leaf : picker.GetLeaves()) {
    const int32_t* r = leaf->m_attrRect;
    for (int y = r[1]; y <= r[3]; ++y) {
      for (int x = r[0]; x <= r[2]; ++x) {
        const float t = attr->RayTestCell(ray, x, y);
        if (t < best) {
          best = t;
          *cellX = x;
          *cellY = y;
          hit = true;
        }
      }
    }
  }
  return hit;
}

int CGameMode::GroundClick(int r) {
  if (m_skillSelectMode >= 2 && m_skillSelectMode <= 4) return r;
  int cellX = 0, cellY = 0;
  if (!PickGroundCell(g_mouse.GetX(), g_mouse.GetY(), &cellX, &cellY)) return r;
  const int primary = PrimaryState();
  const int mods = g_windowMgr.GetModifiers();
  const uint32_t now = plat::TimeMs();
  if (IsPressed(primary)) {
    if ((mods & kModAlt) && CompanionOrderOnCell(cellX, cellY)) return r;
    // A plain press drops the companions' armed orders.
    g_session.m_homunMotionRequest = 0;
    for (CompanionOrder& order : m_companionOrders) order.armed = order.skipGroundClick = 0;
    const CGameActor* merc = ActiveCompanion(1);
    if (m_skillSelectMode == 1 && m_skillSelectId >= 8200 && m_skillSelectId <= 8240 && merc &&
        (merc->m_stateId == CGameActor::kStand || merc->m_stateId == CGameActor::kWalk ||
         merc->m_stateId == CGameActor::kHurt)) {
      AiCommand command;
      command.word[0] = 8;
      command.word[1] = cellX;
      command.word[2] = cellY;
      command.word[3] = m_skillSelectLevel;
      command.word[4] = m_skillSelectId;
      GiveCompanionCommand(1, command, false);
      return 1;
    }
    if (m_skillSelectMode == 1 && (r == 0 || r == 2)) {
      SendPlayerMsg(AM_PROCEED_GROUNDSKILL, m_skillSelectId, cellX, cellY);
      SendPlayerMsg(AM_SET_SKILL_LEVEL, m_skillSelectLevel, 0, 0);
      return 1;
    }
  }
  if ((mods & kModCtrl) || m_walkBlocked || r == 1 || m_drag.m_dragSource != DRAG_NONE) return r;
  if (g_session.m_isCellHighlightOn) PublishHoverCell(cellX, cellY);

  const CLocalPlayer* player = m_world->GetPlayer();
  const int state = player ? player->m_stateId : 0;
  const bool busy = state == CGameActor::kAttack || state == CGameActor::kPickUp;
  const bool press =
      IsPressed(primary) && !IsDown(SecondaryState()) && now - m_lastWalkClickTime > kWalkRepeatMs;
  const bool hold =
      primary == CMouse::kHeld && now - m_lastWalkClickTime > kWalkHoldMs && m_releasedSinceAttack && !busy;
  if (!press && !hold) return r;
  m_lastWalkClickTime = now;
  if ((mods & kModShift) || g_windowMgr.FindWindow(WID_CHAT_ROOM) || state == CGameActor::kSit) {
    SendPlayerMsg(AM_LOOK_AT_CELL, cellX, cellY, 0);
    return r;
  }
  // A blocked or held cell walks to the nearest reachable cell toward it.
  if (!IsReachableFreeCell(cellX, cellY) && !FindReachableCellNear(&cellX, &cellY)) return r;
  g_windowMgr.DeleteWindow(WID_POPUP_MENU);
  SendPlayerMsg(AM_CLICK_CELL, cellX, cellY, 0);
  return r;
}

void CGameMode::PublishHoverCell(int cellX, int cellY) {
  if (!m_view) return;
  const C3dAttr* attr = m_world->GetAttr();
  const AttrCell* cell = attr->GetCell(cellX, cellY);
  const int type = cell ? cell->type : C3dAttr::kOutsideType;
  HoverCell& hover = m_view->m_hoverCell;
  hover.x = cellX;
  hover.y = cellY;
  hover.hidden = false;
  hover.color = type == kCliffCell     ? kHoverCliffColor
                : type == kBlockedCell ? kHoverBlockedColor
                                       : kHoverColor;
}

void CGameMode::WorldCursor() {
  const uint32_t target = g_follow.aid ? g_follow.aid : m_isEngaged ? m_lastAttackedAid : 0;
  if (!target) {
    SendMsg(MM_CURSOR_CLEAR, 0, 0, 0);
    return;
  }
  CGameActor* actor = FindActor(target);
  if (!actor) return;
  ShowHoverName(actor);
  if (actor->m_job == 45)
    SendMsg(MM_CURSOR_CLEAR, 0, 0, 0);
  else
    SendMsg(MM_CURSOR_SET, static_cast<int>(actor->m_pos.x), static_cast<int>(actor->m_pos.z), 0);
}
