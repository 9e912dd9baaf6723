// Sprite drawing: sprite quads, the body of a render object with its effect layers, and its ground shadow.
#include "world/SpriteDraw.h"

#include "gfx/Renderer.h"
#include "gfx/SpriteCache.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "res/3dAttr.h"
#include "res/ActRes.h"
#include "res/PaletteRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "session/Session.h"
#include "world/RenderObject.h"
#include "world/Scene.h"
#include "world/View.h"
#include "world/World.h"

#include <cstdio>
#include <cstdlib>

// DrawSpriteQuad hands these flags to the renderer unchanged, so each must equal its combination
// of primitive bits.
static_assert(kSpriteOpaque == (kPrimDepthWrite | kPrimBlended));
static_assert(kSpriteBlended == kPrimBlended);
static_assert(kSpriteAdditive == (kPrimCustomBlend | kPrimBlended));
static_assert(kSpriteShiftedCopy == (kPrim2D | kPrimBlended));

namespace {

// A copy of a quad grown by d on every side; a mirrored quad stays mirrored.
SpriteQuad Expanded(const SpriteQuad& q, float d) {
  SpriteQuad c = q;
  c.top -= d;
  c.bottom += d;
  // A mirrored quad has left greater than right, so growing it outwards takes the opposite signs.
  if (c.left <= c.right) {
    c.left -= d;
    c.right += d;
  } else {
    c.left += d;
    c.right -= d;
  }
  return c;
}

// The alpha is masked, not clamped: 256 would become 0. Callers must bring it into 0 to 255 first.
uint32_t OverWhite(int alpha) { return (static_cast<uint32_t>(alpha & 0xff) << 24) | 0xffffffu; }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The angle is cut to whole degrees, so 12.9 gives the sine of 12.
float Sin(float degrees) { return GetSin(static_cast<int>(degrees)); }

// The shadow picture every object shares, asked of the resource manager once a frame (which keeps it in use,
// as asking per object did) and again whenever the manager freed anything.
struct ShadowPicture {
  // Plain pointers into the resource manager, good only until it frees something; RenderShadow
  // calls Refresh before each use.
  const CActRes* act = nullptr;
  const CSprRes* spr = nullptr;
  // Needed for the first call, when the renderer's frame counter and the free count could both
  // still be 0 and match the fields below.
  bool known = false;
  uint32_t frame = 0;
  uint64_t frees = 0;

  // Needs a renderer, which RenderShadow checks before calling.
  void Refresh() {
    CResMgr& res = CResMgr::GetInstance();
    const uint32_t now = g_renderer->m_frameCounter;
    // Read before the two lookups, so if they make the manager free anything, the next call sees a
    // different count and asks again.
    const uint64_t freed = res.GetFreeCount();
    if (known && frame == now && frees == freed) return;
    act = dynamic_cast<const CActRes*>(res.Get("shadow.act"));
    spr = dynamic_cast<const CSprRes*>(res.Get("shadow.spr"));
    frees = freed;
    frame = now;
    known = true;
  }
};
ShadowPicture g_shadow;

}  // namespace

// Needs a renderer. On false only a.zv has been set, so the caller must not use the rest; on true
// a.zv is above zero and can be divided by.
bool ProjectSpriteAnchor(const C3dMatrix& m, const vector3d& p, SpriteAnchor& a) {
  a.zv = p.x * m.m13 + p.y * m.m23 + p.z * m.m33 + m.m43;
  // Written as a negation so that a depth that is not a number is refused too.
  if (!(a.zv > 0.0f)) return false;
  float oow = 0;
  g_renderer->ProjectVertex(p, m, &a.sx, &a.sy, &oow);
  a.s = g_renderer->GetScreenScale(oow);
  return true;
}

bool SpriteClipEdges(const CSprClip& clip, const SprImage& img, float k, float ox, float oy,
                     const SpriteAnchor& a, bool mirror, SpriteQuad& q) {
  // The offsets are scaled together with the size. A clip at x -20 with a picture 40 wide, zoom 1
  // and k 2 on an anchor at 300 has its edges at 260 and 340, and the far edge then gets one more
  // pixel.
  const float x0 = ox + static_cast<float>(clip.x), y0 = oy + static_cast<float>(clip.y);
  const float w = static_cast<float>(img.width * (1 + img.halfWidth));
  const float h = static_cast<float>(img.height * (1 + img.halfHeight));
  q.top = y0 * clip.zoomY * k + a.sy;
  q.bottom = (y0 + h) * clip.zoomY * k + a.sy + 1;
  const float nearEdge = x0 * clip.zoomX * k + a.sx;
  const float farEdge = (x0 + w) * clip.zoomX * k + a.sx;
  // Mirroring is expressed by left being greater than right, which turns the texture around. Code
  // that needs the lower and upper x must sort them first, as the screen test below does.
  if (mirror) {
    q.left = farEdge + 1;
    q.right = nearEdge;
  } else {
    q.left = nearEdge;
    q.right = farEdge + 1;
  }
  const float lo = q.left < q.right ? q.left : q.right, hi = q.left < q.right ? q.right : q.left;
  return !(q.top >= static_cast<float>(g_renderer->m_height) || q.bottom <= 0 ||
           lo >= static_cast<float>(g_renderer->m_width) || hi <= 0);
}

void ScreenBox::Extend(const SpriteQuad& quad) {
  const float lo = quad.left < quad.right ? quad.left : quad.right;
  const float hi = quad.left < quad.right ? quad.right : quad.left;
  if (lo < minX) minX = lo;
  if (hi > maxX) maxX = hi;
  if (quad.top < minY) minY = quad.top;
  if (quad.bottom > maxY) maxY = quad.bottom;
}

// Turns effect distances into pixels for the camera distance: 400 gives 1, and 200 gives 2.
// Without a view or with a distance of 0 it is 1.
float EffectSizeUnit() {
  const CView* view = GetSceneView();
  return view && view->m_targetDistance != 0 ? 400.0f / view->m_targetDistance : 1.0f;
}

void DrawSpriteQuad(const SpriteQuad& q, const uint32_t* palette, uint32_t flags) {
  // Depths of zero or below, or that are not numbers, draw nothing, as they cannot be turned into
  // a z value below.
  if (!g_renderer || !q.image || !(q.topOow > 0) || !(q.bottomOow > 0)) return;
  SpriteUV uv;
  CTexture* texture = nullptr;
  // A picture with its own colours ignores the palette. Others get one texture for each pair of
  // picture and palette, looked up first and made on a miss; without a palette nothing is drawn.
  if (!q.image->rgba.empty()) {
    texture = GetRgbaSpriteTexture(q.image, &uv);
  } else if (palette) {
    texture = g_renderer->FindSpriteTexture(q.image, palette, &uv);
    if (!texture) texture = g_renderer->AddSpriteTexture(q.image, palette, &uv);
  }
  if (!texture) return;
  RenderQuad* prim = g_renderer->AllocQuad();
  prim->texture = texture;
  prim->SetQuad(q.left, q.top, q.right, q.bottom, 0, 0, q.color, uv.left, uv.top, uv.right, uv.bottom);
  const float topZ = RhwToZ(q.topOow), bottomZ = RhwToZ(q.bottomOow);
  for (int i = 0; i < 4; ++i) {
    ScreenVertex& v = prim->quad[i];
    // Vertices 0 and 1 are the top edge, 2 and 3 the bottom, so the depth runs along the height of
    // the picture.
    v.z = i < 2 ? topZ : bottomZ;
    v.oow = i < 2 ? q.topOow : q.bottomOow;
  }
  // The angle is cut to whole degrees, so less than one degree does not turn the quad. The turn is
  // about the quad's centre, and the negative half width of a mirrored quad keeps it mirrored.
  const int a = static_cast<int>(q.angle);
  if (a != 0) {
    const float cs = GetCos(a), sn = GetSin(a);
    const float cx = (q.left + q.right) * 0.5f, cy = (q.top + q.bottom) * 0.5f;
    const float hw = (q.right - q.left) * 0.5f, hh = (q.bottom - q.top) * 0.5f;
    const float dx[4] = {-hw, hw, -hw, hw}, dy[4] = {-hh, -hh, hh, hh};
    for (int i = 0; i < 4; ++i) {
      prim->quad[i].x = cx + dx[i] * cs - dy[i] * sn;
      prim->quad[i].y = cy + dx[i] * sn + dy[i] * cs;
    }
  }
  // The half pixel is added after the turn, which writes the corners anew from q and would lose
  // it.
  for (ScreenVertex& v : prim->quad) v.x += 0.5f, v.y += 0.5f;
  prim->srcBlend = plat::kBlendSrcAlpha;
  // The test is for equality, so additive drawing needs exactly kSpriteAdditive; the flag joined
  // with other bits would get the ordinary blend.
  prim->destBlend = flags == kSpriteAdditive ? plat::kBlendOne : plat::kBlendInvSrcAlpha;
  g_renderer->AddPrimitive(prim, flags);
}

// Falls back to the sprite's own palette when no name is in use or the name does not lead to a
// palette, so spr must not be null.
const uint32_t* CRenderObject::GetDrawPalette(const CSprRes* spr) const {
  if (m_usePalName && !m_palName.empty())
    if (const auto* pal = dynamic_cast<const CPaletteRes*>(CResMgr::GetInstance().Get(m_palName.c_str())))
      return pal->m_pal;
  return spr->m_pal;
}

// Projects the anchor, then places and draws the clips in order, and ends with EndDraw. When the
// anchor is behind the camera it returns before EndDraw.
void CRenderObject::RenderBody(const C3dMatrix& view, int form) {
  SpriteAnchor a;
  if (!g_renderer || !ProjectSpriteAnchor(view, m_pos, a)) return;
  // Taken before ScaleByEffect changes a.s, so the x offset and the depth offset keep the object's
  // true size while the picture shrinks or grows.
  m_pixelRatio = a.s / 1.34f;
  const float xoff = g_renderer->GetXScale() * static_cast<float>(m_xOffset) * m_zoom * m_pixelRatio;
  ScaleByEffect(a.s);  // the shrink and grow modes size the picture about its anchor
  const CSprRes* spr = m_spr;
  const CActRes* act = m_act;
  if (g_session.m_monsterAppearance == 1 && form == 1) {
    static const int kBorrowedJobs[3] = {1312, 1389, 1272};
    // The day picks the job: day 15 gives 1312, day 16 gives 1389 and day 17 gives 1272. If either
    // file is not found, no clip is drawn.
    const int job = kBorrowedJobs[plat::GetLocalTime().day % 3];
    char path[160];
    std::snprintf(path, sizeof path, "%s\\%s.act", plat::Cp949("몬스터"), g_session.GetJobSpriteName(job));
    act = dynamic_cast<const CActRes*>(CResMgr::GetInstance().Get(path));
    std::snprintf(path, sizeof path, "%s\\%s.spr", plat::Cp949("몬스터"), g_session.GetJobSpriteName(job));
    spr = dynamic_cast<const CSprRes*>(CResMgr::GetInstance().Get(path));
  }
  ScreenBox box;
  box.Reset(static_cast<float>(g_renderer->m_width), static_cast<float>(g_renderer->m_height), 1.0f / a.zv);
  bool drawn = false;
  if (spr && act) {
    float factors[4];
    GetColorFactors(factors);
    const CMotion& motion = act->GetMotion(m_curAction, m_curMotion);
    const uint32_t* palette = GetDrawPalette(spr);
    for (size_t i = 0; i < motion.clips.size(); ++i) {
      const CSprClip& clip = motion.clips[i];
      if (clip.sprIndex == -1) continue;
      SpriteQuad q;
      const ClipPlace place{a, 0, 0, xoff, static_cast<int>(i), 0, true};
      if (!PlaceClip(*spr, clip, place, factors, q)) continue;
      // The box takes the plain clip, before the effects, so glows and rings do not widen it.
      if (m_trackScreenBox) box.Extend(q);
      DrawClipWithEffects(q, clip, palette);
      drawn = true;
    }
  }
  // Reached even when no clip was drawn; the flag tells the two cases apart.
  EndDraw(drawn, box, a.sx, a.sy);
}

// The colour parts are multiplied by the light of the ground, while alpha stays as it is. The
// factors remain on the scale of 0 to 255, which ClipColor divides out.
void CRenderObject::GetColorFactors(float (&factors)[4]) const {
  float light[3] = {1.0f, 1.0f, 1.0f};
  GetGroundLight(light[0], light[1], light[2]);
  factors[0] = static_cast<float>((m_color >> 16) & 0xff) * light[0];
  factors[1] = static_cast<float>((m_color >> 8) & 0xff) * light[1];
  factors[2] = static_cast<float>(m_color & 0xff) * light[2];
  factors[3] = static_cast<float>(m_color >> 24);
}

bool CRenderObject::PlaceClip(const CSprRes& spr, const CSprClip& clip, const ClipPlace& place,
                              const float (&factors)[4], SpriteQuad& q) const {
  const SprImage* img = spr.GetImage(clip.sprKind, clip.sprIndex);
  if (!img) return false;
  if (!SpriteClipEdges(clip, *img, m_zoom * place.anchor.s, place.ox, place.oy, place.anchor, clip.mirror & 1,
                       q))
    return false;
  // The squash must come before SetClipDepth, which works out the depths from the top and bottom
  // edges.
  if (place.squash) SquashByEffect(q.top, q.bottom);
  SetClipDepth(q, place.anchor, place.index);
  q.topOow += place.oowLift;
  q.bottomOow += place.oowLift;
  q.color = ClipColor(clip, factors);
  q.left += place.xoff;
  q.right += place.xoff;
  q.angle = static_cast<float>(m_sprAngle + clip.angle);
  if (m_effectState & kEffSpin) q.angle = GetSpinAngle(q.angle);
  q.image = img;
  return true;
}

// Sets oow, where larger is nearer. An overlay gets a value near 0.1 whatever its distance, so it
// keeps its place as the camera moves.
void CRenderObject::SetClipDepth(SpriteQuad& q, const SpriteAnchor& a, int index) const {
  if (m_isOverlay) {
    q.topOow = q.bottomOow = 0.1f + static_cast<float>(m_zBias + index - 20) * g_depthStep;
    return;
  }
  // Each later clip is one depth step nearer, so clips of one body cover each other in order: with
  // no bias, clip 0 gets 3 steps and clip 2 gets 5.
  const float k = static_cast<float>(m_zBias + 3 + index) * g_depthStep + g_depthOffset * m_pixelRatio;
  // Above the anchor q.top - a.sy is negative. With -50 and a slope of 0.1, a lying picture's top
  // is 5 farther away than the anchor, like the ground, and a standing one's is 5 nearer.
  if (m_isLying) {
    q.bottomOow = 1.0f / (a.zv - (q.bottom - a.sy) * g_depthSlopeCot) + k;
    q.topOow = 1.0f / (a.zv - (q.top - a.sy) * g_depthSlopeCot) + k;
  } else {
    q.bottomOow = 1.0f / (a.zv + (q.bottom - a.sy) * g_depthSlopeTan) + k;
    q.topOow = 1.0f / (a.zv + (q.top - a.sy) * g_depthSlopeTan) + k;
  }
}

uint32_t CRenderObject::ClipColor(const CSprClip& clip, const float (&factors)[4]) const {
  // A flash replaces colour, light and transparency alike with opaque red.
  if (m_isFlashing && m_flashColor != kNoFlash) return 0xffff0000u;
  uint32_t color = 0;
  const int shifts[4] = {16, 8, 0, 24};  // red, green, blue, alpha
  for (int c = 0; c < 4; ++c) {
    // A clip part of 200 with a factor of 192 gives 200 * 192 / 255 = 150. Light above 1 can push
    // the result past 255, hence the clamp.
    const int v = static_cast<int>(static_cast<float>(clip.color[c]) * factors[c] / 255.0f);
    color |= static_cast<uint32_t>(Clamp(v, 0, 255)) << shifts[c];
  }
  return color;
}

// The phase runs through half a sine wave, so the copy grows from 5 units to 6.5 at phase 90 and
// back. It moves on once for each clip drawn.
void CRenderObject::DrawGlowCopy(const SpriteQuad& q, const uint32_t* palette, float angle) {
  if (++m_glowPhase > 180) m_glowPhase = 0;
  SpriteQuad c = Expanded(q, EffectSizeUnit() * (Sin(m_glowPhase) * 1.5f + 5.0f));
  c.angle = angle;
  // A slightly smaller oow puts the glow behind the body.
  c.topOow -= 0.00005f;
  c.bottomOow -= 0.00005f;
  DrawSpriteQuad(c, palette, kSpriteAdditive);
}

// Draws the copies first and the body after them. q is a copy of its own, so the changes made for
// one clip do not reach the caller.
void CRenderObject::DrawClipWithEffects(SpriteQuad q, const CSprClip& clip, const uint32_t* palette) {
  // Only a fully opaque clip writes depth; a translucent one would otherwise hide what is drawn
  // behind it later.
  uint32_t flags = (q.color >> 24) == 255 ? kSpriteOpaque : kSpriteBlended;
  if (m_effectState & kEffAdditive) flags = kSpriteAdditive;
  const float u = EffectSizeUnit();
  const int e = m_effectFrame;
  const float clipAngle = static_cast<float>(m_sprAngle + clip.angle);
  // Reads q at the time of the call but sets the clip's own angle, so these copies do not follow
  // the spin.
  auto copy = [&](float d, uint32_t color, float oowShift) {
    SpriteQuad c = Expanded(q, d);
    c.color = color;
    c.angle = clipAngle;
    c.topOow += oowShift;
    c.bottomOow += oowShift;
    return c;
  };
  if (m_effectState & kEffGlow) DrawGlowCopy(q, palette, clipAngle);
  if (m_effectState & kEffAura) {
    for (int i = 1; i <= 10; ++i) {
      const float d = u * 3.0f * static_cast<float>(i);
      // The rings appear from the inside out and fade from the outside in. Ring 1 shows from frame
      // 56, has alpha 75 at frame 130 and is gone at 235; ring 10 shows only from 101 to 144.
      const int alpha = Clamp(e <= 130 ? e - (5 * i + 50) : (245 - 10 * i) - e, 0, 200);
      DrawSpriteQuad(copy(d, OverWhite(alpha), d * 0.000005f + 0.00001f), palette, kSpriteAdditive);
    }
  }
  if (m_effectState & (kEffGreenOutline | kEffRedOutline)) {
    // kEffRedOutline wins when both bits are set.
    const uint32_t rgb = (m_effectState & kEffRedOutline) ? 0x3737ffu : 0x059b05u;
    for (int i = 1; i <= 2; ++i) {
      const float d = u * static_cast<float>(i);
      DrawSpriteQuad(copy(d, (static_cast<uint32_t>(m_auraAlpha) << 24) | rgb, d * 0.000005f + 0.00001f),
                     palette, kSpriteAdditive);
    }
  }
  if (m_effectState & kEffShiftedCopies) {
    // Four copies move apart as they fade: at frame 10 they are half the picture's height away
    // with alpha 100, and from frame 30 on they are invisible.
    const float o = u * (q.bottom - q.top) * static_cast<float>(e) * 0.05f;
    const int alpha = (30 - e) * 5 < 0 ? 0 : (30 - e) * 5;
    const float shifts[4][2] = {{o, 0}, {-o, 0}, {0, o}, {0, -o}};
    for (const auto& s : shifts) {
      SpriteQuad c = copy(0, OverWhite(alpha), 0.1f);
      c.left += s[0], c.right += s[0], c.top += s[1], c.bottom += s[1];
      DrawSpriteQuad(c, palette, kSpriteShiftedCopy);
    }
  }
  if (m_effectState & kEffPulseRings) {
    if (++m_ringPhase >= 200) m_ringPhase = 0;
    for (int k = 5; k <= 20; k += 5) {
      // Four rings, 5 units apart, grow and start again at 0 on reaching 20. At phase 50 they
      // stand at 10, 15, 0 and 5. The alpha falls to 0 at 20, so the jump back does not show.
      float ring = static_cast<float>(m_ringPhase) * 0.1f + static_cast<float>(k);
      if (ring >= 20) ring -= 20;
      const float d = u * ring;
      DrawSpriteQuad(copy(d, OverWhite(static_cast<int>(100 - 5 * ring)), -(d * 0.000005f + 0.00001f)),
                     palette, flags);
    }
    q.color = 0x96ffffffu;
  }
  // Each edge moves by its own random -10 to 10 units, so the picture stretches as well as shakes.
  if (m_effectState & kEffJitter) {
    q.top += u * static_cast<float>(std::rand() % 21 - 10);
    q.bottom += u * static_cast<float>(std::rand() % 21 - 10);
    q.left += u * static_cast<float>(std::rand() % 21 - 10);
    q.right += u * static_cast<float>(std::rand() % 21 - 10);
  }
  if (m_effectState & kEffTurn60) {
    // Starts from the clip's own angle, so it replaces a spin set by PlaceClip.
    q.angle = clipAngle + 60;
    if (q.angle >= 360) q.angle -= 360;
  }
  // Comes after the other changes, so it overrides the flash colour and the colour set for the
  // rings.
  if (m_effectState & kEffRedOutline) q.color = 0x643737ffu;
  DrawSpriteQuad(q, palette, flags);
  DrawEffectColorLayers(q, palette);
}

void CRenderObject::RenderShadow(const C3dMatrix& view, float scale) {
  if (!m_isShadowOn || m_shadowZoom == 0 || scale == 0 || !g_renderer) return;
  const CWorld* world = GetSceneWorld();
  const C3dAttr* attr = world ? world->GetAttr() : nullptr;
  // The shadow takes the height of the ground, not of the object, so it stays down when the object
  // is in the air.
  const vector3d ground{m_pos.x, attr ? attr->GetHeight(m_pos.x, m_pos.z) : m_pos.y, m_pos.z};
  SpriteAnchor a;
  if (!ProjectSpriteAnchor(view, ground, a)) return;
  g_shadow.Refresh();
  const CActRes* act = g_shadow.act;
  const CSprRes* spr = g_shadow.spr;
  if (!act || !spr) return;
  const CSprClip& clip = act->GetMotion(0, 0).GetClip(0);
  const SprImage* img = spr->GetImage(clip.sprKind, clip.sprIndex);
  if (!img) return;
  SpriteQuad q;
  if (!SpriteClipEdges(clip, *img, scale * m_shadowZoom * a.s, 0, 0, a, false, q)) return;
  q.left += static_cast<float>(m_xOffset);
  q.right += static_cast<float>(m_xOffset);
  q.color = (static_cast<uint32_t>(clip.color[3]) << 24) | (static_cast<uint32_t>(clip.color[0]) << 16) |
            (static_cast<uint32_t>(clip.color[1]) << 8) | clip.color[2];
  q.angle = static_cast<float>(clip.angle);
  // The shadow lies flat, so its depth follows the ground as for a lying body; the small addition
  // lifts it just in front of the ground it would otherwise share a depth with.
  q.bottomOow = 1.0f / (a.zv - (q.bottom - a.sy) * g_depthSlopeCot) + 0.00001f;
  q.topOow = 1.0f / (a.zv - (q.top - a.sy) * g_depthSlopeCot) + 0.00001f;
  q.image = img;
  DrawSpriteQuad(q, spr->m_pal, kSpriteOpaque);
}
