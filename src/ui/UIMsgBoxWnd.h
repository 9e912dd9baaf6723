// The modal message boxes: text with OK, yes/no or cancel buttons, optionally closing after a countdown.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIMsgBoxWnd : public UIFrameWnd {
 public:
  UIMsgBoxWnd() = default;
  ~UIMsgBoxWnd() override = default;

  // Sizes and places the box and makes its buttons from the type (0 OK, 2 yes/no, 4 cancel).
  void Setup(const char* text, int type, int enterChoice, uint32_t countdownMs);
  void OnDraw() override;
  void OnProcess() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const std::string& GetText() const { return m_text; }
  int GetType() const { return m_type; }

 protected:
  void Layout();

  std::string m_text;
  std::vector<std::string> m_lines;
  int m_type = 0;
  uint32_t m_countdownMs = 0;
  uint32_t m_startMs = 0;
  int m_lastShownSecond = -1;
};

class UICountdownMsgBoxWnd : public UIMsgBoxWnd {
 public:
  void Setup(const char* text, uint32_t timeMs) { UIMsgBoxWnd::Setup(text, 4, 0, timeMs); }
};

// The e-mail entry box of the character-select flow, standing in until its edit control exists.
class UIEmailInputWnd : public UIMsgBoxWnd {
 public:
  // A 280 x 48 box with its yes and no buttons.
  void Setup();
};
