// Plain colour bars under characters: the casting bar, the HP bar and the HP/SP double bar.
#include "ui/UIBarBase.h"

#include "ui/ColorRef.h"
#include "ui/UIGauge.h"

#include <algorithm>
#include <cstdint>

namespace {

// Whole-number percentage; 0 for a maximum of 0. A bar shows nothing to all of its width: a value above its
// maximum (an HP the server sends before the raised maximum) fills it, one below nothing leaves it empty.
int32_t Percent(int32_t current, int32_t maximum) {
  if (maximum == 0) return 0;
  const int64_t p = static_cast<int64_t>(current) * 100 / maximum;
  return static_cast<int32_t>(std::clamp<int64_t>(p, 0, 100));
}

}  // namespace

uint32_t BarColor::Ref() const { return ColorRef(red, green, blue); }

void UIBarBase::DrawTrack() {
  ClearSurface(m_back.Ref());
  FillRect(1, 1, m_w - 2, m_h - 2, m_track.Ref());
}

void UIBarBase::FillBar(int32_t percent, int y, int height, uint32_t color) {
  // Formed in single precision and cut only at the end: 1 % of 60 pixels is
  // 0.6 - 2, an empty bar.
  const float w = static_cast<float>(percent) * static_cast<float>(m_w) * 0.01f - 2.0f;
  FillRect(1, y, static_cast<int>(w), height, color);
}

void UICastBar::SetValue(int32_t current, int32_t maximum) {
  m_current = current;
  m_maximum = maximum;
  Invalidate();
}

void UICastBar::OnDraw() {
  DrawTrack();
  if (m_maximum == 0) return;
  const int32_t p = Percent(m_current, m_maximum);
  if (p != 0) FillBar(p, 1, m_h - 2, m_bar.Ref());
}

void UIHpBar::SetValue(int32_t current, int32_t maximum) {
  m_current = current;
  m_maximum = maximum;
  Invalidate();
}

void UIHpBar::OnDraw() {
  DrawTrack();
  if (m_maximum == 0) return;
  const int32_t p = Percent(m_current, m_maximum);
  if (p != 0) FillBar(p, 1, m_h - 2, (p < 25 ? m_low : m_bar).Ref());
}

void UIHpSpBar::OnDraw() {
  GaugeValues v = GetGaugeValues(m_kind);
  if (v.maxHp < 1) v.maxHp = 1;
  if (v.maxSp < 1) v.maxSp = 1;
  const int32_t p = Percent(v.hp, v.maxHp), q = Percent(v.sp, v.maxSp);
  ClearSurface(m_back.Ref());
  const int h2 = (m_h - 3) / 2;
  FillRect(1, 1, m_w - 2, h2, m_track.Ref());
  FillRect(1, m_h / 2 + 1, m_w - 2, h2, m_track2.Ref());
  if (p != 0) FillBar(p, 1, h2, (p < 25 ? m_low : m_bar).Ref());
  if (q != 0) FillBar(q, m_h / 2 + 1, h2, m_bar2.Ref());
}
