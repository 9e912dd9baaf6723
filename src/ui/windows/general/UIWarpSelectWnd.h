// The warp skill's destination choice: up to four places the server offers, and cancel.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIListBox;

class UIWarpSelectWnd : public UIFrameWnd {
 public:
  // Its own messages.
  enum : int { UM_WARP_ADDENTRY = 27, UM_WARP_SETSKILL = 59 };

  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIListBox* GetList() const { return m_listBox; }
  const std::vector<std::string>& GetEntries() const { return m_entries; }
  // The row a destination shows: the random place, cancel, or the map's display name.
  static std::string ShownText(const std::string& destination);

 private:
  void Answer(const std::string& destination);

  UIListBox* m_listBox = nullptr;  // a child
  int32_t m_skillId = 0;
  std::vector<std::string> m_entries;
};
