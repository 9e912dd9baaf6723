// The reason asked for before the player leaves the guild (window 75) or before a member is expelled
// (window 76).
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIEditCtrl;
class UIStaticText;

class UIGuildLeaveReasonWnd : public UIFrameWnd {
 public:
  static constexpr int kReasonMax = 39;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIEditCtrl* GetEdit() const { return m_edit; }

 protected:
  std::string Reason() const;

  UIEditCtrl* m_edit = nullptr;  // children, owned by the window tree
  UIStaticText* m_prompt = nullptr;
};

class UIGuildExpelReasonWnd : public UIGuildLeaveReasonWnd {
 public:
  void OnCreate(int width, int height) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

 private:
  // The expelled member: guild id, account id, character id.
  int32_t m_ids[3] = {};
};
