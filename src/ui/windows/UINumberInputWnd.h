// The number entry box: a prompt, a number field and OK, which hands the number to the current mode.
#pragma once

#include "ui/UIFrameWnd.h"

class UIEditCtrl;
class UIStaticText;

class UINumberInputWnd : public UIFrameWnd {
 public:
  // The box's own messages.
  enum : int { UM_SET_MODEMSG = 80, UM_SET_NUMBER = 81 };
  static constexpr int kWidth = 182, kHeight = 46;
  static constexpr int kMaxDigits = 6;

  // A box at the 640 x 480 layout point (x, y), added on top, that sends the mode message with the number
  // typed; it shows the prompt and starts with the number.
  static UINumberInputWnd* Open(int x, int y, int modeMsg, const char* prompt, int number);

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIEditCtrl* GetEdit() const { return m_edit; }
  UIStaticText* GetPrompt() const { return m_prompt; }
  int GetModeMsg() const { return m_modeMsg; }
  // The leading decimal digits of a text; 0 when it starts with none.
  static int ReadNumber(const char* text);

 private:
  int m_modeMsg = 0;                 // 0: OK only closes the box
  UIStaticText* m_prompt = nullptr;  // children, owned by the window tree
  UIEditCtrl* m_edit = nullptr;
};
