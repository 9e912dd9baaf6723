// The chat bans this client recorded against one account on the current server, and the game master's
// actions on that account: give a ban, lift it with its records, or shorten it.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstddef>
#include <cstdint>

class UIChatProhibitListWnd : public UIFrameWnd {
 public:
  // The window's own messages and controls.
  enum : int { UM_SET_ACCOUNT = 34, kAction = 202 };
  // The ban that lifts every ban at once, in minutes.
  static constexpr int kLiftAll = 30000;

  void OnCreate(int width, int height) override;
  void OnProcess() override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  uint32_t GetAccount() const { return m_account; }

 private:
  void OpenActions();
  void RunAction(int row);

  uint32_t m_account = 0;
  size_t m_seenRecords = 0;
};
