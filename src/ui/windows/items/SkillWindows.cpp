// The skill windows made by window id (the shortcut bar, the skill tree, the companion skill lists and the
// skill description) and what they share: whose list a skill id belongs to, its icon and one list row.
#include "ui/windows/items/SkillWindows.h"

#include "app/ClientInfo.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/MsgIds.h"
#include "app/MsgStr.h"
#include "res/BitmapRes.h"
#include "session/Session.h"
#include "ui/ColorRef.h"
#include "ui/SkinMgr.h"
#include "ui/UIFrameWnd.h"
#include "ui/WindowIds.h"
#include "ui/windows/general/UISkillDescribeWnd.h"
#include "ui/windows/items/UIHomunSkillListWnd.h"
#include "ui/windows/items/UIShortCutWnd.h"
#include "ui/windows/items/UISkillListWnd.h"

#include <cstdio>

namespace {

// Creates the skill windows by id and gives them shared helpers. A skill id's numeric range
// decides both which session list its record is read from and which drag message it uses, so
// GetOwnedSkill and SkillDragMessage must test the same ranges. DrawSkillRow paints one row from
// the skill record plus the caller's SkillRowLook and keeps no state of its own.
constexpr uint32_t kBlack = 0, kRed = ColorRef(255, 0, 0), kBlue = ColorRef(0, 0, 255),
                   kGrey = ColorRef(120, 120, 120);
constexpr int32_t kPercentSpSkill = 2039;  // its SP is a share of the maximum

const char* LevelLabel() { return g_serviceType == 12 ? "Nv :" : "Lv :"; }

}  // namespace

UIWindow* MakeSkillWindow(int windowId) {
  switch (windowId) {
    case WID_SHORT_CUT:
      return new UIShortCutWnd();
    case WID_SKILL_LIST:
      return new UISkillListWnd();
    case WID_SKILL_DESCRIBE:
      return new UISkillDescribeWnd();
    case WID_HOMUN_SKILL_LIST:
      return new UIHomunSkillListWnd(UIHomunSkillListWnd::kHomunculus);
    case WID_MERC_SKILL_LIST:
      return new UIHomunSkillListWnd(UIHomunSkillListWnd::kMercenary);
    default:
      return nullptr;
  }
}

// Both ends are included. Ids between the two ranges, such as 8017 or 8199, count as the player's
// own.
bool IsHomunSkillId(int32_t skillId) { return skillId >= 8000 && skillId <= 8016; }
bool IsMercSkillId(int32_t skillId) { return skillId >= 8200 && skillId <= 8240; }

SkillInfo GetOwnedSkill(int32_t skillId) {
  if (IsHomunSkillId(skillId)) return g_session.GetHomunSkill(skillId);
  if (IsMercSkillId(skillId)) return g_session.GetMercSkill(skillId);
  return g_session.GetSkill(skillId);
}

int SkillDragMessage(int32_t skillId) {
  if (IsHomunSkillId(skillId)) return MM_DRAG_SKILL2;
  if (IsMercSkillId(skillId)) return MM_DRAG_SKILL3;
  return MM_DRAG_SKILL;
}

CBitmapRes* LoadSkillIcon(const char* idName) {
  char path[256];
  return LoadUIBitmap(CSession::GetItemBmpPath(idName, path, sizeof path));
}

intptr_t SendSkillGameMsg(int message, intptr_t val1, intptr_t val2, intptr_t val3) {
  CMode* mode = g_modeMgr.GetGameMode();
  return mode ? mode->SendMsg(message, val1, val2, val3) : 0;
}

void DrawSkillRow(UIWindow& w, int y, const SkillInfo& skill, const SkillRowLook& look) {
  // Painted first so that the icon and texts land on top of it. Level 0 is tested before the SP
  // cost, so an unlearned skill gets the unlearned colour even if it costs nothing.
  if (look.highlight) {
    // The chip tells an unlearned skill and one without SP cost from the rest.
    const uint32_t chip = skill.m_level == 0    ? SkinColorRef(10, 2)
                          : skill.m_spCost == 0 ? SkinColorRef(14, 2)
                                                : SkinColorRef(6, 2);
    w.FillRect(104, y + 2, 164, 28, chip);
  }
  CBitmapRes* icon = LoadSkillIcon(skill.m_idName);
  // The fallback is tried only after the skill's own icon fails to load.
  if (!icon && look.fallbackIcon) icon = LoadSkillIcon(look.fallbackIcon);
  if (look.greyIcon && skill.m_level == 0)
    w.DrawBitmapGray(44, y + 4, icon, true);
  else
    w.DrawBitmap(44, y + 4, icon, true);
  char text[64];
  if (skill.m_level > 0) {
    const uint32_t levelColor = look.raised ? kBlue : kBlack;
    // With a chosen level the row reads "chosen / learned": useLevel 3 of level 5 gives a red 3
    // and then "/ 5", while 5 of 5 is black. Pending moves the number from x 149 to 137, and the
    // slash text follows 19 pixels to its right.
    if (look.useLevel > 0) {
      w.DrawText(look.pending ? 113 : 124, y + 17, LevelLabel(), 0, 0, 12, kBlack);
      std::snprintf(text, sizeof text, "%2d", look.useLevel);
      const int x = look.pending ? 137 : 149;
      w.DrawText(x, y + 17, text, 0, 0, 12, look.useLevel == skill.m_level ? kBlack : kRed);
      std::snprintf(text, sizeof text, "/ %2d", skill.m_level);
      w.DrawText(x + 19, y + 17, text, 0, 0, 12, levelColor);
    } else {
      w.DrawText(113, y + 17, LevelLabel(), 0, 0, 12, kBlack);
      std::snprintf(text, sizeof text, "%d", skill.m_level);
      w.DrawText(137, y + 17, text, 0, 0, 12, levelColor);
    }
    // Target kind 0 shows message 286 where the others show their SP, so look.sp is ignored for
    // it.
    if (skill.m_targetKind == 0) {
      w.DrawText(212, y + 17, MsgStr(286), 0, 0, 12, kBlack);
    } else {
      std::snprintf(text, sizeof text, skill.m_skillId == kPercentSpSkill ? "Sp : %d%%" : "Sp : %d", look.sp);
      w.DrawText(212, y + 17, text, 0, 0, 12, kBlack);
    }
  }
  // Drawn outside the level test, so an unlearned skill still shows its name, in grey and without
  // level or SP.
  w.DrawText(112, y + 5, skill.GetDisplayName(), 0, 0, 12, skill.m_level > 0 ? kBlack : kGrey);
}
