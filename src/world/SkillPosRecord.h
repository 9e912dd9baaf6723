// The record of a ground skill placed at a cell, handed by pointer with MM_REQ_USE_SKILL_POS (by the local
// player and the companion scripts) and read by the game mode, which sends the request.
#pragma once

#include <cstdint>

struct SkillPosRecord {
  int32_t skillId = 0, x = 0, y = 0, level = 0;  // level 0: the player's own level of the skill
};
// The placement windows read it as four int32 in this order.
static_assert(sizeof(SkillPosRecord) == 4 * sizeof(int32_t));
