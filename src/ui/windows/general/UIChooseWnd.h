// The NPC's menu: one row per choice, answered with the choice's number or, on Cancel, with 255.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIListBox;
struct UIWndInfo;

class UIChooseWnd : public UIFrameWnd {
 public:
  // Its own messages.
  enum : int { UM_CHOOSE_ADD_ROW = 27 };
  // The click guard the dialogue windows share (milliseconds).

  void StoreInfo() override;
  void OnCreate(int width, int height) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  UIListBox* GetList() const { return m_list; }
  const std::vector<int32_t>& GetChoices() const { return m_choices; }
  int32_t GetNpcId() const { return m_npcId; }
  // The text a row shows for a menu piece: an item link's item name, or the piece itself.
  static std::string RowText(const char* piece);

 private:
  void AddRow(const char* text);
  void WidenFor(int rowWidth);
  void Answer();

  int32_t m_rowCounter = -1;
  std::vector<int32_t> m_choices;
  UIListBox* m_list = nullptr;   // a child
  UIWindow* m_ok = nullptr;      // a child
  UIWindow* m_cancel = nullptr;  // a child
  int32_t m_npcId = 0;
  UIWndInfo* m_wndInfo = nullptr;  // borrowed from the window manager
};
