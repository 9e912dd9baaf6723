// The skill windows made by window id (the shortcut bar, the skill tree, the companion skill lists and the
// skill description) and what they share: whose list a skill id belongs to, its icon and one list row.
#pragma once

#include "session/SkillInfo.h"

#include <cstdint>

class UIWindow;
class CBitmapRes;

// Window message of the skill lists: use this record (a SkillInfo) at its chosen level.
enum : int { UM_USE_SKILL_ENTRY = 58 };

// A new window of one of the skill window ids; null for other ids.
UIWindow* MakeSkillWindow(int windowId);

bool IsHomunSkillId(int32_t skillId);
bool IsMercSkillId(int32_t skillId);
// The skill of that id from the list its range belongs to: the homunculus's, the mercenary's or the
// player's (invalid when the list does not hold it).
SkillInfo GetOwnedSkill(int32_t skillId);
// The drag message of a skill of that id: the player's, the homunculus's or the mercenary's.
int SkillDragMessage(int32_t skillId);
// A skill's icon "유저인터페이스\item\<id name>.bmp"; null when missing.
CBitmapRes* LoadSkillIcon(const char* idName);

// A mode message to the game mode while it runs; 0 otherwise.
intptr_t SendSkillGameMsg(int message, intptr_t val1 = 0, intptr_t val2 = 0, intptr_t val3 = 0);

// One row of a skill list at y (the row's top): the icon at (44, y + 4), the display name, the levels and
// the SP. useLevel is the level shown as chosen (0: the skill has no per-level SP); sp the SP shown.
struct SkillRowLook {
  int32_t useLevel = 0;
  int32_t sp = 0;
  bool pending = false;    // levels raised but not applied: the use level moves left
  bool greyIcon = false;   // unlearned skills draw their icon grey
  bool raised = false;     // the level is above the applied one: drawn in blue
  bool highlight = false;  // the hovered or selected row: the skin's row colour behind its texts
  const char* fallbackIcon = nullptr;
};
void DrawSkillRow(UIWindow& window, int y, const SkillInfo& skill, const SkillRowLook& look);
