// Plain colour bars under characters: the casting bar, the HP bar and the HP/SP double bar.
#pragma once

#include "ui/UIWindow.h"

#include <cstdint>

struct BarColor {
  int32_t red = 0, green = 0, blue = 0;
  uint32_t Ref() const;
};

// The mouse passes through every bar of the family.
class UIBarBase : public UIWindow {
 public:
  bool IsHitTestable() const override { return false; }
  void OnDraw() override {}

  static constexpr BarColor m_back{20, 25, 155};
  static constexpr BarColor m_track{68, 68, 68};
  static constexpr BarColor m_bar{22, 234, 37};
  static constexpr BarColor m_track2{68, 68, 68};
  static constexpr BarColor m_bar2{29, 101, 219};

 protected:
  // Background, then the track inside a one-pixel border.
  void DrawTrack();
  // The bar filled to p percent of the width, less the border.
  void FillBar(int32_t percent, int y, int height, uint32_t color);
};

class UICastBar : public UIBarBase {
 public:
  void OnDraw() override;
  void SetValue(int32_t current, int32_t maximum);

 protected:
  int32_t m_current = 0, m_maximum = 100;
};

class UIHpBar : public UIBarBase {
 public:
  void OnDraw() override;
  void SetValue(int32_t current, int32_t maximum);

  static constexpr BarColor m_low{234, 22, 22};

 protected:
  int32_t m_current = 0, m_maximum = 0;
};

// HP above SP of the player, the homunculus or the mercenary; redrawn whenever the player's data change.
class UIHpSpBar : public UIBarBase {
 public:
  // The kind is fixed when the bar is made: 0 the player, 1 the homunculus, 2 the mercenary.
  explicit UIHpSpBar(int32_t kind = 0) : m_kind(kind) {}
  bool RefreshOnDataChange() const override { return true; }
  void OnDraw() override;

  static constexpr BarColor m_low{234, 22, 22};
  const int32_t m_kind;
};
