// The capture slot machine: an animation the player starts with one click, slowed by the server's answer
// until it rests on the result's picture; the window closes itself two seconds later.
#pragma once

#include "ui/UIFrameWnd.h"

#include <cstdint>

class UISlotMachineWnd : public UIFrameWnd {
 public:
  // Value 1 = 0: the target (value 2); otherwise the result frame to stop on (value 2).
  static constexpr int UM_SLOTMACHINE = 80;
  static constexpr int kRestMs = 2000;

  ~UISlotMachineWnd() override = default;
  void OnCreate(int width, int height) override {}
  void OnProcess() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;

  int GetAction() const { return m_action; }
  int GetFrame() const { return m_playedOut ? m_resultFrame : m_drawCount / m_speedDivisor; }
  int GetSpeedDivisor() const { return m_speedDivisor; }
  int GetResultFrame() const { return m_resultFrame; }
  uint32_t GetTarget() const { return m_target; }
  bool IsAtRest() const;

 private:
  // Ends the spin on the result, as if it had come up.
  void PlayOut();

  int m_speedDivisor = 1;  // one animation frame every this many draws
  int m_action = 0;        // 0 waiting, 1 spinning
  int m_drawCount = 0;     // draws since the current loop began
  uint32_t m_target = 0;
  int m_resultFrame = -1;  // -1: none yet
  int m_stopThreshold = 10000;
  bool m_rested = false;  // the time it first came to rest is held
  uint32_t m_restTime = 0;
  bool m_clicked = false;
  bool m_answered = false;   // the server's answer came
  bool m_playedOut = false;  // the spin could not come up on the result and rests on it
};
