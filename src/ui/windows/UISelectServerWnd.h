// The list window of the login flow: services, sub-services or game servers, with OK, Cancel and Exit.
#pragma once

#include "ui/UIFrameWnd.h"

#include <string>

class UITooltipListBox;
class UIBitmapButton;

class UISelectServerWnd : public UIFrameWnd {
 public:
  UISelectServerWnd() = default;
  ~UISelectServerWnd() override = default;

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  // One row and the balloon shown while the mouse rests on it.
  void AddRow(const char* text, const char* balloon);
  UITooltipListBox* GetList() const { return m_list; }
  const UIBitmapButton* GetExit() const { return m_exit; }
  int GetRemembered() const { return m_remembered; }

 private:
  void Choose();

  UITooltipListBox* m_list = nullptr;  // children, owned by the window tree
  UIBitmapButton* m_exit = nullptr;
  int m_remembered = 0;
  int m_message = 0;
  std::string m_valueName;
};
