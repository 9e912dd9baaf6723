// The short notice of an item picked up or gained: its icon, name and count, for five seconds after the last.
#pragma once

#include "session/ItemInfo.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIAcquireItemWnd : public UIFrameWnd {
 public:
  static constexpr int kHeight = 32;
  static constexpr uint32_t kShownMs = 5000;
  // The window's messages: the identified flag, the notice (Tibi flag, count, item id text) and the item.
  enum : int { kSetIdentified = 76, kSetNotice = 36, kSetItem = 34 };

  bool IsHitTestable() const override { return false; }
  void OnCreate(int width, int height) override { FitWidth(); }
  void OnProcess() override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  const std::string& GetNoticeText() const { return m_text; }
  const ItemInfo& GetItem() const { return m_item; }
  // The window width for a notice text of that pixel width.
  static int WidthFor(int textWidth);

 private:
  void SetNotice(int tibi, int32_t count, const char* itemIdText);
  void FitWidth();

  std::string m_iconName;  // the item id text of the icon
  bool m_hasIcon = false;
  std::string m_text;
  uint32_t m_updateTime = 0;
  int m_tibi = 0;
  ItemInfo m_item;
  uint8_t m_identified = 0;
};
