// Glowing monster copies: a monster's sprite drawn with a green glow around it, as copies that wander apart
// on the screen or as copies scattered on the ground. A wandering primitive keeps four elements of three
// copies each: value[0..5] the wander directions and value[6..11] their targets, aux[1], pos and aux[2] the
// copies' screen offsets, flag[0] the mode. A scattered one keeps its glow choice in element 0's flag[1].
#include "effect/primitives/MonsterGlows.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "gfx/Renderer.h"
#include "platform/Rand.h"
#include "res/ActRes.h"
#include "res/SprRes.h"
#include "world/SpriteDraw.h"

#include <algorithm>

namespace {

// Each of the three copies has two directions, one per screen axis. The target of direction d sits
// kDirections slots further on, so value[2] heads for value[8].
constexpr int kDirections = 6;
constexpr float kTurnStep = 2;
constexpr int kFadeFrames = 30;
constexpr uint8_t kBrightMode = 2;
constexpr int kBrightRise = 3, kBrightTop = 100, kDimRise = 1, kDimTop = 10, kFade = 3;
constexpr int kScatterFrames = 50, kScatterStep = 5, kScatterTop = 150;
constexpr float kLean = 0.16f;
// These are added to one over the depth, where a larger value is nearer. In both kinds the glow
// ends up 0.0001 in front of its sprite: 0.0002 over 0.0001 when wandering, 0.0001 over 0 when
// scattered.
constexpr float kSpriteLift = 0.0001f, kWanderGlowLift = 0.0002f, kScatterGlowLift = 0.0001f;
constexpr float kWanderGlowGrow = 2, kScatterGlowGrow = 1;
constexpr uint32_t kScatterColours[3] = {0x01FF01u, 0x33FF33u, 0x65FF65u};

// Moves by plain comparison, not by the shorter way round the circle. The test for arrival comes
// before the wrap, so crossing 0 or 360 cannot upset it: from 1 toward 0 the angle becomes -1, a
// new target is drawn, and the angle then wraps to 359.
void StepDirection(float& d, float& target) {
  if (target > d) {
    d += kTurnStep;
    if (d >= target) target = static_cast<float>(plat::Rand() % 360);
  } else {
    d -= kTurnStep;
    if (d <= target) target = static_cast<float>(plat::Rand() % 360);
  }
  if (d < 0) d += 360;
  if (d >= 360) d -= 360;
}

// Closes a step of either kind after m_alpha has been set. The drawing goes through the trail
// records, and both renders return early while there are none.
void EndOfStep(CEffectPrimitive& p) {
  p.UpdateAlpha();
  p.PushTrail();
  p.AdvanceSpriteFrame();
}

struct Copy {
  float dx, dy;  // screen offset in pixels
  // Applies to the sprite alone. The glow's alpha is passed to DrawCopies separately, so a dimmed
  // copy can keep a full glow.
  uint32_t alpha;
};

// Each clip of the current motion at every trail record: the sprite, then its glow grown on every side.
void DrawCopies(const CEffectPrimitive& p, const C3dMatrix& view, const Copy* copies, int n, float grow,
                float spriteLift, float glowLift, uint32_t alpha, uint32_t glow) {
  const CSprRes* spr = p.GetSpr();
  const CActRes* act = p.GetAct();
  if (!spr || !act || !g_renderer) return;
  const CMotion& motion = act->GetMotion(p.m_curAction, p.m_curMotion);
  const auto width = static_cast<float>(g_renderer->m_width),
             height = static_cast<float>(g_renderer->m_height);
  // The clamp keeps the loop inside m_trail whatever the counter holds.
  const int trail = std::clamp(p.m_numTrail, 0, CEffectPrimitive::kMaxTrail);
  for (int t = 0; t < trail; ++t) {
    const TrailRecord& rec = std::as_const(p.m_trail)[t];
    SpriteAnchor a;
    if (!ProjectSpriteAnchor(view, rec.pos, a)) continue;
    const float k = rec.scale * a.s;
    for (size_t c = 0; c < motion.clips.size(); ++c) {
      const CSprClip& clip = motion.GetClip(static_cast<int>(c));
      const SprImage* img = spr->GetImage(clip.sprKind, clip.sprIndex);
      if (!img) continue;
      // A halfWidth of 0 leaves the stored width and 1 doubles it, so a 32 pixel image is laid out
      // as 64. The height follows the same rule.
      const auto w = static_cast<float>(img->width * (1 + img->halfWidth));
      const auto h = static_cast<float>(img->height * (1 + img->halfHeight));
      const auto cx = static_cast<float>(clip.x), cy = static_cast<float>(clip.y);
      for (int i = 0; i < n; ++i) {
        // The offset is added after projection, so a copy strays by the same number of pixels at
        // any distance or scale.
        const float sx = a.sx + copies[i].dx, sy = a.sy + copies[i].dy;
        const float top = sy + cy * k * clip.zoomY, bottom = sy + (cy + h) * k * clip.zoomY;
        const float left = sx + cx * k * clip.zoomX, right = sx + (cx + w) * k * clip.zoomX;
        if (top >= height || bottom <= 0 || left >= width || right <= 0) continue;
        const bool mirrored = (clip.mirror & 1) != 0;
        SpriteQuad q;
        q.top = top;
        q.bottom = bottom;
        // Swapping the edges flips the picture, and the glow must then widen with its signs
        // swapped too. Edges 100 and 140 with a grow of 2 give 98 and 142, or 142 and 98 when
        // mirrored.
        q.left = mirrored ? right : left;
        q.right = mirrored ? left : right;
        // Depth changes with height from the anchor, so the quad leans. With zv 200, an edge 50
        // pixels above the anchor gets depth 192 and is nearer than the anchor itself.
        const float topOow = 1.0f / ((top - sy) * kLean + a.zv),
                    bottomOow = 1.0f / ((bottom - sy) * kLean + a.zv);
        q.topOow = topOow + spriteLift;
        q.bottomOow = bottomOow + spriteLift;
        q.angle = static_cast<float>(clip.angle) + p.m_rotation;
        q.image = img;
        q.color = (copies[i].alpha & 0xFFu) << 24 | static_cast<uint32_t>(clip.color[0]) << 16 |
                  static_cast<uint32_t>(clip.color[1]) << 8 | clip.color[2];
        DrawSpriteQuad(q, spr->m_pal, kSpriteOpaque);
        SpriteQuad g = q;
        g.top = top - grow;
        g.bottom = bottom + grow;
        g.left = mirrored ? right + grow : left - grow;
        g.right = mirrored ? left - grow : right + grow;
        g.topOow = topOow + glowLift;
        g.bottomOow = bottomOow + glowLift;
        g.color = (alpha & 0xFFu) << 24 | glow;
        DrawSpriteQuad(g, spr->m_pal, kSpriteAdditive);
      }
    }
  }
}

}  // namespace

unsigned WanderingGlowColour(int mode) { return mode == kBrightMode ? 0x0AFF0Au : 0x64FF64u; }
unsigned ScatteredGlowColour(int choice) { return kScatterColours[std::clamp(choice, 0, 2)]; }

bool ProcessWanderingSprites(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (!e.active) continue;
    ++e.frame;
    if (e.frame < kFadeFrames) {
      // m_alpha belongs to the whole primitive, yet each active element adds its own step. Four
      // active bright elements therefore raise it by 12 a frame, and the fade below multiplies in
      // the same way.
      if (e.flag[0] == kBrightMode)
        p.m_alpha = std::min<float>(p.m_alpha + kBrightRise, kBrightTop);
      else
        p.m_alpha = std::min<float>(p.m_alpha + kDimRise, kDimTop);
    }
    if (e.frame > p.m_duration - kFadeFrames) p.m_alpha = std::max<float>(p.m_alpha - kFade, 0);
    for (int d = 0; d < kDirections; ++d) StepDirection(e.value[d], e.value[d + kDirections]);
    const float s = e.radius;
    // The radius is the step in pixels. Each axis follows its own angle, so a copy curves about
    // instead of flying straight, and the differing signs help to part the copies.
    e.aux[1].x += s * CosDeg(e.value[0]);
    e.aux[1].y += s * SinDeg(e.value[1]);
    e.pos.x -= s * CosDeg(e.value[2]);
    e.pos.y += s * SinDeg(e.value[3]);
    e.aux[2].x -= s * CosDeg(e.value[4]);
    e.aux[2].y -= s * SinDeg(e.value[5]);
  }
  EndOfStep(p);
  return true;
}

bool ProcessScatteredSprites(CEffectPrimitive& p) {
  for (PrimElement& e : p.m_element) {
    if (!e.active) continue;
    ++e.frame;
    // The rise has priority when the two windows overlap. With a duration of 80 the fade could
    // begin at frame 31, but frames up to 49 still rise and it starts at 50.
    if (e.frame < kScatterFrames)
      p.m_alpha = std::min<float>(p.m_alpha + kScatterStep, kScatterTop);
    else if (e.frame > p.m_duration - kScatterFrames)
      p.m_alpha = std::max<float>(p.m_alpha - kScatterStep, 0);
  }
  EndOfStep(p);
  return true;
}

void RenderWanderingSprites(CEffectPrimitive& p, const C3dMatrix& view) {
  if (p.m_alpha <= 0 || p.m_numTrail <= 0) return;
  const auto alpha = static_cast<uint32_t>(TruncToInt(p.m_alpha));
  for (const PrimElement& e : p.m_element) {
    if (!e.active) continue;
    // The middle copy is drawn at half strength: at alpha 100 the sprites get 100, 50 and 100,
    // while all three glows get 100.
    const Copy copies[3] = {
        {e.aux[1].x, e.aux[1].y, alpha}, {e.pos.x, e.pos.y, alpha / 2}, {e.aux[2].x, e.aux[2].y, alpha}};
    DrawCopies(p, view, copies, 3, kWanderGlowGrow, kSpriteLift, kWanderGlowLift, alpha,
               WanderingGlowColour(e.flag[0]));
  }
}

void RenderScatteredSprites(CEffectPrimitive& p, const C3dMatrix& view) {
  if (p.m_alpha <= 0 || p.m_numTrail <= 0) return;
  const auto alpha = static_cast<uint32_t>(TruncToInt(p.m_alpha));
  for (const PrimElement& e : p.m_element) {
    if (!e.active) continue;
    // With no screen offset, the sprite lands exactly on the projected position of each trail
    // record.
    const Copy copy{0, 0, alpha};
    DrawCopies(p, view, &copy, 1, kScatterGlowGrow, 0, kScatterGlowLift, alpha,
               ScatteredGlowColour(e.flag[1]));
  }
}
