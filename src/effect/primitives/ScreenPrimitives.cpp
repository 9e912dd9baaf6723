// Screen-space primitive kinds: quads, orbiting quads, diamonds, wedges and flat rings in pixels over the
// effect's screen anchor, and the status icon with its countdown gauge.
#include "effect/primitives/ScreenPrimitives.h"

#include "effect/Effect.h"
#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "platform/Rand.h"
#include "ui/UIWindowMgr.h"

#include <algorithm>
#include <cstdint>

namespace {

// Screen kinds lie in front of the scene.
constexpr float kScreenZ = 0.000001f;
constexpr float kScreenOow = 0.999999f;
constexpr uint32_t kScreenList = 1;  // blended, whatever m_renderFlag says

// Flags of m_flags for these kinds.
constexpr uint32_t kStandOnPos =
    0x1;  // quads: bottom edge on m_pos; wedges: growth stops at 0; rings: no cap
constexpr uint32_t kGrowthStops = 0x2;  // from frame m_changeInterval on
constexpr uint32_t kAbsolute = 0x4;     // m_anchorOffset is the screen position
constexpr uint32_t kWanders = 0x8;

// Status icons: the mark in m_element[0].active and "no gauge" in its frame.
constexpr uint8_t kStatusIconMark = 'b';
constexpr int32_t kNoGauge = 999;
constexpr uint32_t kGaugeBack = 0x993333FFu;
constexpr uint32_t kGaugeFill = 0x99FFFFFFu;
// The gauge shrinks over the last 120 seconds, one pixel per 4 seconds.
constexpr int kGaugeSeconds = 120;

struct Point {
  float x, y;
};

// One screen triangle of the primitive on the blended list.
void Triangle(int& count, const Point (&p)[3], const float (&uv)[6], const uint32_t (&color)[3],
              CTexture* texture) {
  if (count >= CEffectPrimitive::kMaxTriangles || !g_renderer) return;
  ++count;
  RenderTriangle t;  // the default blend pair
  for (int i = 0; i < 3; ++i)
    t.v[i] = {p[i].x, p[i].y, kScreenZ, kScreenOow, color[i], 0xFF000000u, uv[2 * i], uv[2 * i + 1]};
  t.texture = texture;
  g_renderer->AddTriangle(t, kScreenList);
}

void Triangle(int& count, const Point (&p)[3], const float (&uv)[6], uint32_t color, CTexture* texture) {
  Triangle(count, p, uv, {color, color, color}, texture);
}

// An upright strip from top to bottom of the right edge, as two triangles.
void Strip(int& count, Point top, Point bottom, float x0, float x1, float yTop, float yBottom, uint32_t color,
           CTexture* texture) {
  const Point lt{top.x + x0, yTop}, rt{top.x + x1, yTop}, lb{bottom.x + x0, yBottom},
      rb{bottom.x + x1, yBottom};
  Triangle(count, {lb, lt, rb}, {0, 1, 0, 0, 1, 1}, color, texture);
  Triangle(count, {rb, lt, rt}, {1, 1, 0, 0, 1, 0}, color, texture);
}

// Whole seconds left of the status the icon shows, or kNoGauge.
int32_t SecondsLeft(int32_t statusId) {
  const uint32_t now = plat::TimeMs();
  for (const StatusIconInfo& s : g_windowMgr.m_statusIcons) {
    if (s.statusId != statusId) continue;
    if (static_cast<int32_t>(s.endTime - now) <= 0) return kNoGauge;
    if (s.endTime == StatusIconInfo::kNoEnd || s.endTime == 0) return kNoGauge;
    return static_cast<int32_t>(s.endTime / 1000 - now / 1000);
  }
  return kNoGauge;
}

void FollowAnchor(CEffectPrimitive& p) {
  const CEffect& e = *p.m_ownerEffect;
  p.m_pos.x = e.m_screenPos.x + p.m_anchorOffset.x;
  p.m_pos.y = e.m_screenPos.y + p.m_anchorOffset.y;
}

// Takes a next value unless it holds the keep mark.
void Take(float next, float& value) {
  if (next != CEffectPrimitive::kKeep) value = next;
}

}  // namespace

bool ProcessScreenQuad(CEffectPrimitive& p) {
  PrimElement& icon = p.m_element[0];
  if (icon.active == kStatusIconMark) icon.frame = SecondsLeft(icon.angle);
  if (p.m_frame == p.m_changeFrame) {
    Take(p.m_nextWidthSpeed, p.m_widthSpeed);
    Take(p.m_nextHeightSpeed, p.m_heightSpeed);
    Take(p.m_nextSpeed, p.m_speed);
    Take(p.m_nextWidthAccel, p.m_widthAccel);
    Take(p.m_nextHeightAccel, p.m_heightAccel);
    Take(p.m_nextAccel, p.m_accel);
  }
  if (p.m_flags & kAbsolute) {
    p.m_pos.x = p.m_anchorOffset.x;
    p.m_pos.y = p.m_anchorOffset.y;
  } else {
    FollowAnchor(p);
  }
  p.m_speed += p.m_accel;
  p.m_rotationSpeed += p.m_rotationAccel;
  p.m_widthSpeed += p.m_widthAccel;
  p.m_heightSpeed += p.m_heightAccel;
  if ((p.m_flags & kGrowthStops) && p.m_frame >= p.m_changeInterval)
    p.m_widthAccel = p.m_widthSpeed = p.m_heightAccel = p.m_heightSpeed = 0;
  p.m_rotation += p.m_rotationSpeed;
  p.m_widthSize += p.m_widthSpeed;
  p.m_heightSize += p.m_heightSpeed;
  p.m_offset.x += SinDeg(p.m_heading) * p.m_speed;
  p.m_offset.y -= CosDeg(p.m_heading) * p.m_speed;
  // Red wraps (one frame after it left the range); green and blue stop at the ends.
  if (p.m_red > 255)
    p.m_red = 0;
  else if (p.m_red < 0)
    p.m_red = 255;
  else
    p.m_red += p.m_redSpeed;
  p.m_green = std::clamp(p.m_green + p.m_greenSpeed, 0, 255);
  p.m_blue = std::clamp(p.m_blue + p.m_blueSpeed, 0, 255);
  p.m_pos.x += p.m_offset.x;
  p.m_pos.y += p.m_offset.y;
  if ((p.m_flags & kWanders) && p.m_changeInterval > 0 && p.m_frame % p.m_changeInterval == 0) {
    p.m_heading += static_cast<float>(plat::Rand() % 16 - 8);
    p.m_changeInterval = plat::Rand() % 10 + 10;
  }
  p.UpdateAlpha();
  return p.AdvanceTextureFrame();
}

bool ProcessOrbitQuad(CEffectPrimitive& p) {
  const CEffect& e = *p.m_ownerEffect;
  p.m_origin.x = e.m_screenPos.x + p.m_anchorOffset.x;
  p.m_origin.y = e.m_screenPos.y + p.m_anchorOffset.y;
  p.m_radiusSpeed += p.m_radiusAccel;
  p.m_headingSpeed += p.m_headingAccel;
  p.m_widthSpeed += p.m_widthAccel;
  p.m_heightSpeed += p.m_heightAccel;
  p.m_rotationSpeed += p.m_rotationAccel;
  p.m_radius += p.m_radiusSpeed;
  p.m_heading += p.m_headingSpeed;
  p.m_rotation += p.m_rotationSpeed;
  p.m_widthSize += p.m_widthSpeed;
  p.m_heightSize += p.m_heightSpeed;
  p.m_pos.x = p.m_origin.x + SinDeg(p.m_heading) * p.m_radius;
  p.m_pos.y = p.m_origin.y - CosDeg(p.m_heading) * p.m_radius;
  p.UpdateAlpha();
  return p.AdvanceTextureFrame();
}

bool ProcessWedge(CEffectPrimitive& p) {
  FollowAnchor(p);
  if ((p.m_flags & kStandOnPos) && p.m_heightSize <= 0) p.m_heightSpeed = p.m_heightAccel = 0;
  if (p.m_frame == p.m_changeFrame) {
    p.m_heightSpeed = p.m_nextHeightSpeed;
    p.m_headingSpeed = p.m_nextSpeed;
    p.m_headingAccel = p.m_nextAccel;
  }
  if (p.m_heightSize < 0) {  // the wedge bounces back out
    p.m_heightSpeed = -p.m_heightSpeed;
    p.m_heightSize = 0;
  }
  p.m_headingSpeed += p.m_headingAccel;
  p.m_heightSpeed += p.m_heightAccel;
  p.m_heading += p.m_headingSpeed;
  p.m_heightSize += p.m_heightSpeed;
  p.m_arcAngle += p.m_widthSpeed;
  p.UpdateAlpha();
  return true;
}

bool ProcessFlatRing(CEffectPrimitive& p) {
  FollowAnchor(p);
  p.m_radiusSpeed += p.m_radiusAccel;
  p.m_radius += p.m_radiusSpeed;
  p.m_scale = p.m_radius;
  if (!(p.m_flags & kStandOnPos) && p.m_radius >= p.m_outerRadius) p.m_scale = p.m_outerRadius;
  p.UpdateAlpha();
  return true;
}

void RenderScreenQuad(CEffectPrimitive& p, const C3dMatrix&) {
  const float w = p.m_widthSize, h = p.m_heightSize;
  const float top = (p.m_flags & kStandOnPos) ? -2 * h : -h, bottom = (p.m_flags & kStandOnPos) ? 0 : h;
  const float cs = CosDeg(p.m_rotation), sn = SinDeg(p.m_rotation);
  auto turn = [&](float x, float y) {
    return Point{x * cs - y * sn + p.m_pos.x - 0.5f, x * sn + y * cs + p.m_pos.y - 0.5f};
  };
  const Point lb = turn(-w, bottom), lt = turn(-w, top), rb = turn(w, bottom), rt = turn(w, top);
  int count = 0;
  CTexture* texture = p.GetTexture(p.m_curMotion);
  Triangle(count, {lb, lt, rb}, {0, 1, 0, 0, 1, 1}, p.m_argb, texture);
  Triangle(count, {rb, lt, rt}, {1, 1, 0, 0, 1, 0}, p.m_argb, texture);
  const PrimElement& icon = p.m_element[0];
  if (icon.active != kStatusIconMark || icon.frame == kNoGauge) return;
  float g = static_cast<float>(kGaugeSeconds - icon.frame);
  if (g > 0) g *= 0.25f;
  g = std::clamp(g, 1.0f, 31.0f);
  CTexture* white = p.GetTexture(1);
  Strip(count, rt, rb, 3, 7, rt.y, rb.y, kGaugeBack, white);
  Strip(count, rt, rb, 4, 6, rt.y + g, rb.y - 1, kGaugeFill, white);
  p.m_argb = kGaugeFill;  // until the next alpha step
}

void RenderDiamond(CEffectPrimitive& p, const C3dMatrix&) {
  const float w = p.m_widthSize / 2, h = p.m_heightSize / 2, k = h * 5 / 6;
  const float cs = CosDeg(p.m_rotation), sn = SinDeg(p.m_rotation);
  auto turn = [&](float x, float y) {
    return Point{x * cs - y * sn + p.m_pos.x, x * sn + y * cs + p.m_pos.y};
  };
  const Point bottom = turn(0, h), top = turn(0, -h);
  constexpr uint32_t kWhite = 0xFFFFFFFFu;
  int count = 0;
  CTexture* texture = p.GetTexture(p.m_curMotion);
  // The left tip sits h/6 above the centre line, the right one h/6 below.
  Triangle(count, {turn(-w, k - h), bottom, top}, {0, 0.5f, 0.5f, 1, 0.5f, 0}, {p.m_argb, kWhite, p.m_argb},
           texture);
  Triangle(count, {turn(w, h - k), bottom, top}, {1, 0.5f, 0.5f, 1, 0.5f, 0}, {p.m_argb, kWhite, p.m_argb},
           texture);
}

void RenderWedge(CEffectPrimitive& p, const C3dMatrix&) {
  auto at = [&](float a) {
    const int d = TruncToInt(a);
    return Point{p.m_pos.x + TableCos(d) * p.m_heightSize, p.m_pos.y - TableSin(d) * p.m_heightSize};
  };
  int count = 0;
  Triangle(count,
           {Point{p.m_pos.x, p.m_pos.y}, at(p.m_heading - p.m_arcAngle), at(p.m_heading + p.m_arcAngle)},
           {0.5f, 0, 1, 1, 0, 1}, p.m_argb, p.GetTexture(0));
}

void RenderFlatRing(CEffectPrimitive& p, const C3dMatrix&) {
  const float step = p.m_arcAngle;
  // Two records a segment: a step below 360 / 256 would not fit (nor end).
  if (!(step >= 360.0f / (CEffectPrimitive::kMaxTriangles / 2))) return;
  const float rIn = p.m_radius - p.m_scale, rOut = p.m_radius;
  auto at = [&](float t, float r) {
    const int d = TruncToInt(t);
    return Point{p.m_pos.x + TableCos(d) * r, p.m_pos.y - TableSin(d) * r};
  };
  CTexture* texture = p.GetTexture(0);
  int count = 0;
  float u = 0;
  for (float a = 0; a <= 360 - step; a += step) {
    const Point in0 = at(a, rIn), out0 = at(a, rOut), in1 = at(a + step, rIn), out1 = at(a + step, rOut);
    Triangle(count, {in0, out1, out0}, {u, 1, u + 0.25f, 0, u, 0}, p.m_argb, texture);
    Triangle(count, {in0, in1, out1}, {u, 1, u + 0.25f, 1, u + 0.25f, 0}, p.m_argb, texture);
    u += 0.25f;
    if (u >= 1.0f) u = 0;
  }
}
