// The e-mail entry box of a character delete: the confirmation text the character server checks, typed into
// a masked edit and handed to the login mode on OK.
#pragma once

#include "ui/UIFrameWnd.h"

class UIEditCtrl;

class UIEmailInputWnd : public UIFrameWnd {
 public:
  static constexpr int kWidth = 280, kHeight = 48;
  static constexpr int kMaxLength = 49;

  UIEmailInputWnd() = default;
  ~UIEmailInputWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIEditCtrl* GetEdit() const { return m_edit; }
  // The line over the edit: the Korean service confirms with the account password, the others with the
  // e-mail address.
  static const char* GetPrompt();

 private:
  UIEditCtrl* m_edit = nullptr;  // a child, owned by the window tree
};
