// The password of a private chat room the player wants to join, in the count dialog's small box.
#pragma once

#include "ui/windows/items/UIItemDropCntWnd.h"

#include <cstdint>

class UIChatRoomPasswordWnd : public UIItemDropCntWnd {
 public:
  static constexpr int kWidth = 176, kHeight = 46;
  static constexpr int kMaxPassword = 8;
  // The window's message with the room id.
  static constexpr int kSetRoom = 47;

  void SetShow(int flag) override { UIWindow::SetShow(flag); }
  void OnCreate(int width, int height) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int32_t GetRoomId() const { return m_roomId; }

 private:
  int32_t m_roomId = 0;
};
