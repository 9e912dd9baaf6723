// Target circles: the rotating circle drawn on the ground cells of an area skill being cast.
#pragma once

#include "world/EffectHolder.h"

#include <cstdint>

class CMagicTarget : public CEffectHolder {
 public:
  // The circle's own messages: its end time and its skill.
  static constexpr int kMsgEndTime = 115;
  static constexpr int kMsgSkill = 117;

  ~CMagicTarget() override;
  // A caster has one circle, that of its last cast: a new cast's circle ends the one before, and a
  // cancelled cast or a caster that leaves ends it here (it goes at the world's next step).
  static void EndCastBy(uint32_t ownerId);
  // The circles of casts still running, one a caster.
  static size_t GetCastCount();

  bool OnProcess() override;
  // 14 (p1 cell x, p2 cell y), 22 (p1 owner id), 115 (p1 end time), 117 (p1 skill id); others to the holder.
  int SendMsg(CGameObject* sender, int msg, intptr_t p1, intptr_t p2, intptr_t p3) override;
  void Render(const C3dMatrix& view) override;

  // The cells per side a skill's circle covers.
  static int SizeOfSkill(int skillId);
  // The texture coordinates of the four corners of the cell in row i, column j of a circle n cells wide,
  // turned by angle (radians) about the circle's centre.
  static void CellUv(int n, float angle, int i, int j, float (&uv)[4][2]);

  uint32_t m_ownerId = 0;
  bool m_ended = false;
  int32_t m_cellX = 0, m_cellY = 0;
  uint32_t m_endTime = 0;
  int32_t m_size = 1;
  float m_angle = 0;      // radians
  float m_angleStep = 0;  // radians per frame
};
