// The small gauge windows over actors: the cast-time bar, the HP gauge and the companion gauge.
#pragma once

#include "ui/UIWindow.h"

#include <cstdint>

class UIActorGauge : public UIWindow {
 public:
  enum Kind : int { kCastBar = 0, kHpGauge = 1, kHomunGauge = 2, kMercGauge = 3 };

  explicit UIActorGauge(int kind = kCastBar) : m_kind(kind) {}
  bool IsHitTestable() const override { return false; }
  void OnDraw() override;

  // Shows current of maximum; a maximum below 1 counts as 1 and current is kept within 0..maximum.
  void SetValues(int32_t current, int32_t maximum);
  int32_t GetCurrent() const { return m_current; }
  int32_t GetMaximum() const { return m_maximum; }
  int GetKind() const { return m_kind; }
  // The filled width inside the frame for the values shown.
  int GetFillWidth() const;

  // Colours of the filled part by kind (COLORREF).
  static constexpr uint32_t kCastFill = 0x0000D000u;
  static constexpr uint32_t kHpFill = 0x000000E0u;
  static constexpr uint32_t kFrame = 0x00101010u;
  static constexpr uint32_t kBack = 0x00505050u;

 private:
  int m_kind;
  int32_t m_current = 0;
  int32_t m_maximum = 1;
};
