// A new name for a skill, typed in a small entry box.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIEditCtrl;

class UISkillNameChangeWnd : public UIFrameWnd {
 public:
  static constexpr int kWidth = 280, kHeight = 48;
  // The window's message with the skill id.
  static constexpr int kSetSkill = 68;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIEditCtrl* GetEdit() const { return m_edit; }
  int32_t GetSkillId() const { return m_skillId; }

 private:
  UIEditCtrl* m_edit = nullptr;  // a child
  int32_t m_skillId = -1;
  std::string m_name;
};
