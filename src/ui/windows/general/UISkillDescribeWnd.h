// The skill description box: one skill's description lines, the learning conditions only for the jobs they
// name; also the hover box the skill tree moves beside the mouse.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UITextViewer;

// Window message of the description box: (skill id, upgradable flag, level, hover flag); -1 when that skill
// is shown already.
enum : int { UM_SET_SKILLINFO = 61 };

class UISkillDescribeWnd : public UIFrameWnd {
 public:
  UISkillDescribeWnd() = default;
  ~UISkillDescribeWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  // The hover box lets the mouse through to the skills under it.
  bool IsHitTestable() const override { return !m_hoverBox; }
  bool IsDirectDraw(UIBoxRect*) override { return true; }
  void DirectDraw() override;

  const std::string& GetSkillName() const { return m_skillName; }
  const UITextViewer* GetViewer() const { return m_textViewer; }
  const UIBitmapButton* GetCloseButton() const { return m_closeButton; }

  // Whether a job, or a job it inherits from, is the job whose decimal text is given.
  static bool JobInheritsFrom(int32_t job, const std::string& ancestor);

 private:
  int ShowSkill(int32_t skillId, int32_t upgradable, int32_t level, int32_t hover);

  UIBitmapButton* m_closeButton = nullptr;  // children, owned by the window tree
  UITextViewer* m_textViewer = nullptr;
  std::string m_skillName;
  bool m_hoverBox = false;
};
