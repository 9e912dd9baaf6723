// The small gauge windows over actors: a framed bar filled in proportion to its two values.
#include "ui/UIActorGauge.h"

#include <algorithm>

void UIActorGauge::SetValues(int32_t current, int32_t maximum) {
  maximum = std::max<int32_t>(maximum, 1);
  current = std::clamp<int32_t>(current, 0, maximum);
  if (current == m_current && maximum == m_maximum) return;
  m_current = current;
  m_maximum = maximum;
  Invalidate();
}

int UIActorGauge::GetFillWidth() const {
  const int inner = std::max(m_w - 2, 0);
  return static_cast<int>(static_cast<int64_t>(inner) * m_current / m_maximum);
}

void UIActorGauge::OnDraw() {
  FillRect(0, 0, m_w, m_h, kFrame);
  if (m_w <= 2 || m_h <= 2) return;
  FillRect(1, 1, m_w - 2, m_h - 2, kBack);
  const int fill = GetFillWidth();
  if (fill > 0) FillRect(1, 1, fill, m_h - 2, m_kind == kCastBar ? kCastFill : kHpFill);
}
