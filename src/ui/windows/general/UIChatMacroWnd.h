// The chat macros: ten lines sent by Alt and a digit, edited here, kept in the session and the registry.
#pragma once

#include "ui/UIFrameWnd.h"

class UIEditCtrl;
struct UIWndInfo;

class UIChatMacroWnd : public UIFrameWnd {
 public:
  static constexpr int kMacroCount = 10;
  static constexpr int kMaxText = 50;
  static constexpr int kEmotionButton = 217;

  ~UIChatMacroWnd() override;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  void StoreInfo() override;
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // Sets a line's text; line -1 is the line with the keyboard focus (nothing when none has it).
  void SetLineText(const char* text, int line);
  UIEditCtrl* GetLine(int line) const { return m_lines[line]; }
  // Writes the ten lines under the product key's "\ShortCutList\" and makes them the session's.
  void SaveMacros();

 private:
  UIEditCtrl* m_lines[kMacroCount] = {};  // children, owned by the window tree
  UIWndInfo* m_record = nullptr;          // borrowed from the window manager
};
