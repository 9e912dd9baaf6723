// The tip of the day (window 38): one tip of the service's tip file at a time, with back and next, and the
// check box that decides whether the window opens at the first map of a run.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UICheckBox;
class UITextViewer;

class UITipOfTheDayWnd : public UIFrameWnd {
 public:
  enum Control : int { ID_SHOW_AT_START = 147, ID_NEXT = 152, ID_BACK = 180 };

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetTipIndex() const { return m_tipIndex; }
  int GetShowAtStart() const { return m_showAtStart; }
  UITextViewer* GetViewer() const { return m_textViewer; }
  UICheckBox* GetCheckBox() const { return m_checkBox; }

 private:
  void ShowTip();
  void Step(int delta);

  UITextViewer* m_textViewer = nullptr;
  UICheckBox* m_checkBox = nullptr;
  int m_tipIndex = 0;
  int m_showAtStart = 0;
};
