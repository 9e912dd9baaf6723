// Gauges: the percentage progress bar, the HP and SP gauges drawn from pictures and the skin-coloured ratio
// bar.
#include "ui/UIGauge.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "platform/CodePage.h"
#include "session/Session.h"
#include "ui/ColorRef.h"
#include "ui/SkinMgr.h"
#include "ui/UIFrameWnd.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A part of a gauge picture of a colour: "gzeblue_left.bmp" and so on.
std::string GaugePicture(const char* color, const char* part) {
  return std::string(plat::Cp949("유저인터페이스\\basic_interface\\gze")) + color + part + ".bmp";
}

// A bar's filled width, cut toward zero; never beyond the control (values may be far out of range).
int FillWidth(float w, int limit) {
  if (!(w < static_cast<float>(limit))) return limit;
  return w > 0.0f ? static_cast<int>(w) : 0;
}

uint32_t SkinColor(int x, int y) {
  int r = 0, g = 0, b = 0;
  g_skinMgr.GetSkinColor(x, y, &r, &g, &b);
  return ColorRef(r, g, b);
}

}  // namespace

GaugeValues GetGaugeValues(int kind) {
  const CSession& s = g_session;
  switch (kind) {
    case kGaugeHomun:
      return {s.m_homunHp, s.m_homunMaxHp, s.m_homunSp, s.m_homunMaxSp};
    case kGaugeMerc:
      return {s.m_mercHp, s.m_mercMaxHp, s.m_mercSp, s.m_mercMaxSp};
    default:
      return {s.m_hp, s.m_maxHp, s.m_sp, s.m_maxSp};
  }
}

void UIGauge::SetValue(float percent) {
  m_value = percent;
  Invalidate();
}

void UIProgressBar::OnCreate(int, int) {
  // The bar holds its percentage whole: the font's cell may be taller than the bar was laid out for.
  GrowTo(m_w, GetLineHeight("100%", 1, kTextHeight));
}

void UIProgressBar::OnDraw() {
  FillRect(0, 0, m_w, m_h, 0x00FFFF00);
  FillRect(1, 1, m_w - 2, m_h - 2, ColorRef(m_backRed, m_backGreen, m_backBlue));
  if (m_value != 0.0f) {
    FillRect(1, 1, FillWidth(static_cast<float>(m_w - 2) * m_value * 0.01f, m_w), m_h - 2,
             ColorRef(m_barRed, m_barGreen, m_barBlue));
  }
  char text[24];
  const float shown = m_value > -1e9f && m_value < 1e9f ? m_value : 0.0f;
  std::snprintf(text, sizeof text, "%3ld%%", static_cast<long>(shown));
  DrawText((m_w >> 1) - 20, std::max(0, std::min((m_h >> 1) - 7, m_h - GetLineHeight(text, 1, kTextHeight))),
           text, 0, 1, kTextHeight, 0x0000FFFF);
}

void UIHpGauge::DrawGauge(int32_t current, int32_t maximum) {
  // A current value above its maximum keeps the last picture.
  if (maximum < current) return;
  // The picture names, built once: the gauge repaints whenever the values change.
  static const std::string kNames[2][3] = {
      {GaugePicture("blue", "_left"), GaugePicture("blue", "_mid"), GaugePicture("blue", "_right")},
      {GaugePicture("red", "_left"), GaugePicture("red", "_mid"), GaugePicture("red", "_right")}};
  DrawBitmap(0, 0, LoadUIBitmap(plat::Cp949("유저인터페이스\\basic_interface\\gze_bg.bmp")), false);
  if (maximum == 0) return;
  const double p = current * 100.0 / maximum;
  if (p == 0.0) return;
  const std::string* names = kNames[p >= 25.0 ? 0 : 1];
  const int n = (m_w - 8) * static_cast<int>(p) / 100;
  DrawBitmap(0, 0, LoadUIBitmap(names[0].c_str()), true);
  const CBitmapRes* mid = LoadUIBitmap(names[1].c_str());
  for (int i = 0; i < n; ++i) DrawBitmap(4 + i, 0, mid, true);
  DrawBitmap(n + 4, 0, LoadUIBitmap(names[2].c_str()), true);
}

void UIHpGauge::OnDraw() {
  const GaugeValues v = GetGaugeValues(m_kind);
  DrawGauge(v.hp, v.maxHp);
}

void UISpGauge::OnDraw() {
  const GaugeValues v = GetGaugeValues(m_kind);
  DrawGauge(v.sp, v.maxSp);
}

void UIRatioBar::OnDraw() {
  if (!m_current || !m_maximum || *m_maximum < *m_current) return;
  ClearSurface(SkinColor(26, 2));
  FillRect(1, 1, m_w - 2, m_h - 2, SkinColor(30, 2));
  if (*m_maximum == 0) return;
  const float r = static_cast<float>(*m_current) / static_cast<float>(*m_maximum);
  if (r == 0.0f) return;
  const uint32_t color = (m_noWarning == 0 && r * 100.0f < 25.0f) ? ColorRef(255, 0, 0) : SkinColor(2, 6);
  FillRect(1, 1, FillWidth(r * static_cast<float>(m_w - 2), m_w), m_h - 2, color);
}

void UIRatioBar::OnMouseHover(int, int) {
  if (!m_current || !m_maximum || *m_maximum < *m_current || *m_maximum == 0) return;
  const double x = static_cast<double>(*m_current) / *m_maximum * 100.0;
  if (!(x > -1e9 && x < 1e9)) return;
  const int whole = static_cast<int>(x);
  const int tenth = static_cast<int>((x - whole) * 10);
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d %%", whole, tenth);
  int sx = 0, sy = -16;
  GetAbsPos(sx, sy);
  if (CMode* mode = g_modeMgr.GetCurMode()) mode->ShowHelpBalloon(text, sx, sy, 0xFFFFFFFF);
}
