// Target circles: their size by skill, their time and the rotating texture on the ground cells.
#include "world/MagicTarget.h"

#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/Clock.h"
#include "world/ActorMsgIds.h"
#include "world/Ground.h"
#include "world/Scene.h"
#include "world/World.h"

#include <cmath>
#include <unordered_map>

namespace {

struct SkillSize {
  int size;
  int skills[14];
};
const SkillSize kSizes[] = {
    {3, {11, 25, 47, 69, 80, 86, 88, 110, 129, 130, 137, 140, 381, 483}},
    {5, {17, 21, 70, 91, 92, 484}},
    {7, {79, 478}},
    {9, {83, 89}},
    {11, {85}},
};

// The circle of each caster's running cast, by the caster's id (main thread only). A circle leaves when it
// is deleted; the map outlives every world (one may be deleted at exit), so it is never destroyed.
std::unordered_map<uint32_t, CMagicTarget*>& Casts() {
  static auto* casts = new std::unordered_map<uint32_t, CMagicTarget*>;
  return *casts;
}

}  // namespace

CMagicTarget::~CMagicTarget() {
  auto it = Casts().find(m_ownerId);
  if (it != Casts().end() && it->second == this) Casts().erase(it);
}

void CMagicTarget::EndCastBy(uint32_t ownerId) {
  auto it = Casts().find(ownerId);
  if (it == Casts().end()) return;
  it->second->m_ended = true;
  Casts().erase(it);
}

size_t CMagicTarget::GetCastCount() { return Casts().size(); }

int CMagicTarget::SizeOfSkill(int skillId) {
  for (const SkillSize& s : kSizes)
    for (int id : s.skills)
      if (id != 0 && id == skillId) return s.size + 2;
  return 2;
}

int CMagicTarget::SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) {
  switch (msg) {
    case AM_SET_VECTOR:
      m_cellX = static_cast<int32_t>(p1);
      m_cellY = static_cast<int32_t>(p2);
      return 0;
    case AM_SET_KIND: {  // the owner's id: its circle before this one ends
      auto mine = Casts().find(m_ownerId);
      if (mine != Casts().end() && mine->second == this) Casts().erase(mine);
      m_ownerId = static_cast<uint32_t>(p1);
      EndCastBy(m_ownerId);
      Casts()[m_ownerId] = this;
      return 0;
    }
    case kMsgEndTime:
      m_endTime = static_cast<uint32_t>(p1);
      return 0;
    case kMsgSkill:
      m_size = SizeOfSkill(static_cast<int>(p1));
      m_angleStep = 0.5f / static_cast<float>(m_size);
      return 0;
    default:
      return CEffectHolder::SendMsg(sender, msg, p1, p2, p3);
  }
}

bool CMagicTarget::OnProcess() { return !m_ended && m_endTime - plat::TimeMs() <= 0x7fffffffu; }

void CMagicTarget::Render(const C3dMatrix& view) {
  CWorld* world = GetSceneWorld();
  CGround* ground = world ? world->GetGround() : nullptr;
  if (!ground || !g_renderer) return;
  CTexture* texture = g_textureMgr.GetTexture("effect\\magic_target.tga", false);
  const int n = m_size;
  const uint32_t alpha = static_cast<uint32_t>(128 + static_cast<int>(40.0f * std::sin(m_angle))) & 0xff;
  const uint32_t color = (alpha << 24) | 0xffffffu;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      float uv[4][2];
      CellUv(n, m_angle, i, j, uv);
      ground->DrawCellQuad(view, m_cellX + j - n / 2, m_cellY + i - n / 2, color, texture, uv);
    }
  }
  m_angle += m_angleStep;
}

void CMagicTarget::CellUv(int n, float angle, int i, int j, float (&uv)[4][2]) {
  // The texture turns about the circle's true centre: half the size, not the whole cells before it.
  const float h = static_cast<float>(n) * 0.5f;
  const float sn = std::sin(angle), cs = std::cos(angle);
  for (int k = 0; k < 4; ++k) {
    const float a = static_cast<float>(i + (k >> 1)) - h;  // row offset of the corner
    const float b = static_cast<float>(j + (k & 1)) - h;   // column offset
    uv[k][0] = (h + sn * a + cs * b) / static_cast<float>(n);
    uv[k][1] = (h + cs * a - sn * b) / static_cast<float>(n);
  }
}
