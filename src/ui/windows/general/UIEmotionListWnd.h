// The emotion list: the emotion icons in a grid; a click puts the emotion's chat command into the chat line,
// or into the focused line of the macro window.
#pragma once

#include "ui/UIFrameWnd.h"

#include <array>

struct UIWndInfo;

class UIEmotionListWnd : public UIFrameWnd {
 public:
  static constexpr int kEmotionCount = 49;
  static constexpr int kIconId = 217;
  static constexpr int kLeft = 11, kTop = 28, kPitch = 47, kIconSize = 40;

  void OnCreate(int width, int height) override;
  void OnProcess() override;
  void OnDraw() override;
  void StoreInfo() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // The icon under a point of the window (it may lie outside 0 to 48).
  int CellAt(int x, int y) const;
  int GetCell() const { return m_cell; }
  const char* GetCommand(int emotion) const { return m_commands[static_cast<size_t>(emotion)].data(); }
  // The message of each emotion's chat command.
  static int CommandMsg(int emotion);

 private:
  int Columns() const { return (m_w - kLeft) / kPitch; }

  std::array<std::array<char, 32>, kEmotionCount> m_commands{};
  int m_cell = -1;
  UIWndInfo* m_record = nullptr;  // borrowed from the window manager
};
