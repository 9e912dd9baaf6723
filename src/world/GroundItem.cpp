// Ground items: placing from the entry record, the drop and glint, and the pick box.
#include "world/GroundItem.h"

#include "app/MsgFormat.h"
#include "app/MsgStr.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "res/3dAttr.h"
#include "session/ItemInfo.h"
#include "session/Session.h"
#include "world/ActorMsgIds.h"
#include "world/Cells.h"
#include "world/PickTree.h"
#include "world/Scene.h"
#include "world/World.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// A glint lasts two units of 24 ms out of every 92.
constexpr int kGlintPeriod = 92;
constexpr int kGlintStart = 90;
// The drop's fall: y = t (kFallPull t + speed) + start, t in units of 24 ms.
constexpr float kFallPull = 0.083f;
// The pick box sits in front of the item's own depth.
constexpr float kPickDepthLift = 300.0f;
// The least pick size, in screen pixels at 640 wide.
constexpr int kPickSize = 34;

const C3dAttr* SceneAttr() {
  const CWorld* world = GetSceneWorld();
  return world ? world->GetAttr() : nullptr;
}

float GroundHeightAt(float x, float z) {
  const C3dAttr* attr = SceneAttr();
  return attr ? attr->GetHeight(x, z) : 0.0f;
}

}  // namespace

CGroundItem::CGroundItem() {
  m_trackScreenBox = 1;
  m_isShadowOn = 1;
  m_zoom = 1.0f;
  m_flashColor = 0xffffff00u;
}

CGroundItem::~CGroundItem() = default;

int CGroundItem::SendMsg(CGameObject*, int msg, intptr_t p1, intptr_t, intptr_t) {
  if (msg == AM_NEWENTRY && p1) Place(*reinterpret_cast<const GroundItemEntry*>(p1));
  return 0;
}

void CGroundItem::Place(const GroundItemEntry& entry) {
  char idText[sizeof entry.idText];
  std::snprintf(idText, sizeof idText, "%.*s", static_cast<int>(sizeof idText - 1), entry.idText);
  m_itemAid = entry.objectId;
  std::snprintf(m_label, sizeof m_label, "%s", idText);

  CellGrid::Of(SceneAttr())
      .CellSubToWorld(entry.cellX, entry.cellY, entry.subX, entry.subY, &m_pos.x, &m_pos.z);
  m_pos.y = GroundHeightAt(m_pos.x, m_pos.z);
  if (entry.dropped == 1) {
    m_isFalling = 1;
    m_fallSpeed = kFallSpeed;
    m_pos.y -= kFallLift;
  } else {
    m_isFalling = 0;
  }
  m_fallStartY = m_pos.y;

  const std::string path = CSession::GetItemSpritePath(idText, entry.identified != 0);
  SetSpr((path + ".spr").c_str());
  SetAct((path + ".act").c_str());

  ItemInfo info;
  info.m_itemName = idText;
  info.m_isIdentified = entry.identified;
  FormatMsg(m_label, sizeof m_label, MsgStr(183), {info.GetDisplayName(), entry.count});
  m_motionStartTime = plat::TimeMs();
}

bool CGroundItem::OnProcess() {
  const float t = static_cast<float>(plat::TimeMs() - m_motionStartTime) / 24.0f;
  const int unit = static_cast<int>(t) % kGlintPeriod;
  m_isFlashing = (unit == kGlintStart || unit == kGlintStart + 1) ? 1 : 0;
  if (m_isFalling) {
    const float ground = GroundHeightAt(m_pos.x, m_pos.z);
    m_pos.y = t * (kFallPull * t + m_fallSpeed) + m_fallStartY;
    if (m_pos.y > ground) {
      m_pos.y = ground;
      m_isFalling = 0;
    }
  }
  return true;
}

void CGroundItem::Render(const C3dMatrix& view) {
  if (!m_isVisible) return;
  RenderShadow(view, m_zoom * 0.4f);
  RenderBody(view, 0);
}

int MinimumPickSize(int base) {
  const float scale = g_renderer && g_renderer->GetXScale() > 0 ? g_renderer->GetXScale() : 1.0f;
  return static_cast<int>(scale * static_cast<float>(base));
}

void InsertMinimumPickBox(const ScreenBox& box, float depthLift, const PickBoxFields& fields, int minSize) {
  PickBox pick;
  pick.left = std::min(box.minX, box.maxX);
  pick.right = std::max(box.minX, box.maxX);
  pick.top = box.minY;
  pick.bottom = box.maxY;
  pick.score1 = pick.score2 = box.oow + depthLift;
  pick.id = fields.id;
  pick.job = fields.job;
  pick.kind = fields.kind;
  pick.extra = fields.extra;
  // The sides are whole numbers only below the least size: a box drawn close before the eye may span more
  // than an int holds (and one of no number never grows).
  const float width = pick.right - pick.left;
  if (width < static_cast<float>(minSize)) {
    const int grow = (minSize - static_cast<int>(width)) / 2;
    pick.left -= static_cast<float>(grow);
    pick.right += static_cast<float>(grow);
  }
  const float height = pick.bottom - pick.top;
  if (height < static_cast<float>(minSize)) {
    const int grow = (minSize - static_cast<int>(height)) / 2;
    pick.top -= static_cast<float>(grow);
    pick.bottom += static_cast<float>(grow);
  }
  g_pickTree.Insert(pick);
}

void CGroundItem::UpdatePickBox(const ScreenBox& box, float screenX, float screenY) {
  InsertMinimumPickBox(box, kPickDepthLift, PickBoxFields{m_itemAid, kPickJob, 1, 0},
                       MinimumPickSize(kPickSize));
  SetScreenPos(screenX, screenY);
}
