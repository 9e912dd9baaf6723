// The account-merge choice: every character of the merged accounts in a grid with a check box; the checked
// ones (at most nine) are kept and the list goes to the character server.
#pragma once

#include "net/LoginRecords.h"
#include "ui/UIFrameWnd.h"
#include "ui/windows/UICharPreview.h"

#include <cstdint>
#include <vector>

class UICheckBox;
class UICharInfoPanelWnd;

class UISelCharForIntegrationWnd : public UIFrameWnd {
 public:
  static constexpr int kMaxSlots = 18;
  static constexpr int kMaxKept = 9;

  void OnCreate(int width, int height) override;
  void OnDestroy() override;
  void OnDraw() override;
  void OnMouseMove(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetColumns() const { return m_columns; }
  int GetCheckedCount() const { return m_checkedCount; }
  UICheckBox* GetCheckBox(int slot) const {
    return slot >= 0 && slot < static_cast<int>(m_checkBoxes.size()) ? m_checkBoxes[slot] : nullptr;
  }
  bool IsSlotEmpty(int slot) const { return slot < 0 || slot >= kMaxSlots || m_empty[slot]; }
  // The hover panel while the pointer is over a character.
  UICharInfoPanelWnd* GetPanel() const;

 private:
  const CharacterInfo* Record(int slot) const;
  void Confirm();
  void DropPanel();

  CharSlotView m_views[kMaxSlots];
  uint16_t m_topHeadgear[kMaxSlots] = {};
  bool m_empty[kMaxSlots] = {};
  uint32_t m_madeTime = 0;
  std::vector<UICheckBox*> m_checkBoxes;  // children, owned by the window tree
  int m_checkedCount = 0;
  int m_columns = 6;
  int m_count = 0;
  UICharInfoPanelWnd* m_panel = nullptr;  // a top-level window the manager owns
};
