// Gauges: the percentage progress bar, the HP and SP gauges drawn from pictures and the skin-coloured ratio
// bar.
#pragma once

#include "ui/UIWindow.h"

#include <cstdint>

// Whose values an HP or SP gauge (or bar) shows.
enum : int { kGaugePlayer = 0, kGaugeHomun = 1, kGaugeMerc = 2 };

struct GaugeValues {
  int32_t hp = 0, maxHp = 0, sp = 0, maxSp = 0;
};
// The session's HP and SP of the player, the homunculus or the mercenary.
GaugeValues GetGaugeValues(int kind);

class UIGauge : public UIWindow {
 public:
  // A percentage from 0 to 100.
  void SetValue(float percent);
  float GetValue() const { return m_value; }

 protected:
  float m_value = 0.0f;
};

class UIProgressBar : public UIGauge {
 public:
  void OnCreate(int width, int height) override;
  void OnDraw() override;

  static constexpr int kTextHeight = 16;  // the percentage's font height (font kind 1)

  int32_t m_backRed = 142, m_backGreen = 142, m_backBlue = 142;
  int32_t m_barRed = 42, m_barGreen = 75, m_barBlue = 143;
};

// HP (UIHpGauge) or SP (UISpGauge) of the owner chosen by kind.
class UIHpGauge : public UIWindow {
 public:
  void OnDraw() override;
  int32_t m_kind = kGaugePlayer;

 protected:
  void DrawGauge(int32_t current, int32_t maximum);
};

class UISpGauge : public UIHpGauge {
 public:
  void OnDraw() override;
};

// A value against its maximum, both owned by the caller.
class UIRatioGauge : public UIWindow {
 public:
  // The owner keeps the values alive as long as the gauge; no redraw.
  void SetValuePointers(const int32_t* current, const int32_t* maximum) {
    m_current = current;
    m_maximum = maximum;
  }
  int32_t GetCurrent() const { return m_current ? *m_current : 0; }
  int32_t GetMaximum() const { return m_maximum ? *m_maximum : 0; }

  uint8_t m_noWarning = 0;  // 1 = never turn red

 protected:
  const int32_t* m_current = nullptr;
  const int32_t* m_maximum = nullptr;
};

class UIRatioBar : public UIRatioGauge {
 public:
  void OnDraw() override;
  // Shows the percentage with one decimal in the help balloon.
  void OnMouseHover(int x, int y) override;
};
