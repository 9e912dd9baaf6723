// Player-character drawing: the eight layers stacked in the image-layout order, with the effect modifiers.
#include "app/Utilities.h"
#include "effect/catalogue/GroundAngles.h"
#include "gfx/3dMatrix.h"
#include "gfx/Renderer.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "res/ActRes.h"
#include "res/File.h"
#include "res/ImfRes.h"
#include "res/PaletteRes.h"
#include "res/Res.h"
#include "res/SprRes.h"
#include "session/Session.h"
#include "session/SkillSounds.h"
#include "world/LocalPlayer.h"
#include "world/Pc.h"
#include "world/PcLook.h"
#include "world/Scene.h"
#include "world/SpriteDraw.h"
#include "world/View.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns a player character's body, head, headgear, weapon and shield sprites into screen quads
// around one projected anchor. CPc::Render picks the black shape, the full stack, the body alone,
// or just a screen position update. DrawLayers fills a LayerPass, gets the stack order, and hands
// each layer to DrawLayer, which settles frame, offset, depth and colour before DrawWithEffects
// emits the quads. The order matters: the head leaves its offset in g_headOffset, and the
// headgears drawn after it add that to their own.
extern int g_frameTicks;

using namespace pclook;

namespace {

// Footprints: the option bit that leaves them, the walking steps between two prints of each kind, the
// least footprint level of the second kind, and a print's life in frames.
constexpr int32_t kFootprintOption = 0x4000;
// Prints fall on the 12th and 24th counted steps of a cycle, one foot each.
constexpr int32_t kFootStepsPlain = 12;
constexpr int32_t kFootStepsMode = 7;
// The level has to be above this value, so 8 is the first that leaves prints.
constexpr uint8_t kFootprintMinLevel = 7;
constexpr int32_t kFootprintLife = 333;

// The head layer's offset from the body: shared by every character and rewritten by each one's head.
int g_headOffset[2] = {0, 0};

// Clamping lets callers run their fade formulas past the end: 255 - 20 * 13 gives -5, which
// becomes alpha 0 instead of wrapping to a nearly opaque value.
uint32_t OverWhite(int alpha) {
  alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
  return (static_cast<uint32_t>(alpha) << 24) | 0xffffffu;
}

// Screen y grows downward, so a positive distance is subtracted and a negative one moves the quad
// down.
void MoveUp(SpriteQuad& q, float d) {
  q.top -= d;
  q.bottom -= d;
}

SpriteQuad Expanded(const SpriteQuad& q, float d) {
  SpriteQuad c = q;
  c.top -= d;
  c.bottom += d;
  // A mirrored quad has left greater than right, so the sign flips to keep it growing outward:
  // left 50, right 10 and d 2 give 52 and 8.
  const float sign = c.left <= c.right ? 1.0f : -1.0f;
  c.left -= d * sign;
  c.right += d * sign;
  return c;
}

// A copy scaled by f about the anchor.
SpriteQuad ScaledAbout(const SpriteQuad& q, float f, float ax, float ay) {
  SpriteQuad c = q;
  c.top = ay + (q.top - ay) * f;
  c.bottom = ay + (q.bottom - ay) * f;
  c.left = ax + (q.left - ax) * f;
  c.right = ax + (q.right - ax) * f;
  return c;
}

// The anchor offset between two motions' first attach points when both have one of the same type.
bool AnchorDelta(const CMotion& from, const CMotion& to, int& dx, int& dy) {
  // On a false return dx and dy stay as the caller set them, and LayerOffset relies on that for
  // its zero default.
  if (from.attachPoints.empty() || to.attachPoints.empty()) return false;
  const CAttachPoint& a = from.attachPoints[0];
  const CAttachPoint& b = to.attachPoints[0];
  if (a.attr != b.attr) return false;
  dx = a.x - b.x;
  dy = a.y - b.y;
  return true;
}

// The pose (action 0 to 7, frame 0) the head and headgear of jobs 4046 to 4048 take in actions 88 and above;
// -1 keeps the current motion.
int TaekwonPose(int action, int frame, int sex) {
  struct Row {
    int action, frame, pose[2];  // pose by sex
  };
  static constexpr Row kRows[] = {
      {88, 3, {-1, 6}}, {88, 4, {6, 5}},  {88, 5, {5, -1}}, {90, 3, {-1, 6}}, {90, 4, {6, 7}},
      {90, 5, {7, -1}}, {92, 3, {-1, 2}}, {92, 4, {2, 1}},  {92, 5, {1, -1}}, {94, 3, {-1, 2}},
      {94, 4, {2, 3}},  {94, 5, {3, -1}}, {96, 1, {0, 0}},  {98, 1, {6, 6}},  {100, 1, {4, 4}},
  };
  // From action 102 on, frame 1 alone has a pose, the same one for both sexes.
  if (action >= 102) return frame == 1 ? 2 : -1;
  // Clearing the low bit lets an odd action share the row of the even one before it: action 89,
  // frame 4, sex 1 finds row 88 and answers pose 5.
  const int pair = action & ~1;
  for (const Row& row : kRows)
    if (row.action == pair && row.frame == frame) return row.pose[sex & 1];
  return -1;
}

// Headgear sprites drawn once more over a few middle and upper headgears, by sex (CP949 stems).
const char* VariantStem(int layer, int id, int sex) {
  // The table is static because the function returns a pointer into one of its strings, which must
  // outlive the call.
  static const std::string kStems[3][2] = {
      {plat::Cp949("악세사리\\여\\여_딥규줍귀"), plat::Cp949("악세사리\\남\\남_딥규줍귀")},
      {plat::Cp949("악세사리\\여\\여_눈가리개"), plat::Cp949("악세사리\\남\\남_눈가리개")},
      {plat::Cp949("악세사리\\여\\여_헬름"), plat::Cp949("악세사리\\남\\남_헬름")}};
  int row = -1;
  if (layer == kPcHeadgearMid && (id == 288 || id == 289)) row = 0;
  if (layer == kPcHeadgearMid && (id == 292 || id == 293)) row = 1;
  if (layer == kPcHeadgearTop && (id == 290 || id == 291)) row = 2;
  return row < 0 ? nullptr : kStems[row][sex & 1].c_str();
}

// Fetches a resource by stem and extension; the cast yields null when the manager returns nothing
// or a resource of another type, so callers test the result before drawing.
template <class T>
const T* Named(const char* stem, const char* ext) {
  char path[kPathSize + 16];
  std::snprintf(path, sizeof path, "%s.%s", stem, ext);
  return dynamic_cast<const T*>(CResMgr::GetInstance().Get(path));
}

// The 1/z of a quad's edges: depth index `index` over the anchor, sloped as the object stands or lies.
void LayerDepth(SpriteQuad& q, const SpriteAnchor& a, int index, const CRenderObject& o) {
  // The index gives each layer its own small step in 1/z, so quads standing at the same anchor do
  // not tie in depth. Top and bottom are computed separately because the slope places them at
  // different distances.
  const float k = static_cast<float>(o.m_zBias + 3 + index) * g_depthStep + g_depthOffset * o.m_pixelRatio;
  const float slope = o.m_isLying ? -g_depthSlopeCot : g_depthSlopeTan;
  q.bottomOow = 1.0f / (a.zv + (q.bottom - a.sy) * slope) + k;
  q.topOow = 1.0f / (a.zv + (q.top - a.sy) * slope) + k;
}

// A clip's colour under the tint and light factors, or the flash colour while flashing.
uint32_t LayerColor(const CSprClip& clip, const float (&factors)[4], const CRenderObject& o) {
  // The flash colour replaces the whole result, alpha included, so tint and light have no effect
  // while it lasts.
  if (o.m_isFlashing && o.m_flashColor != CRenderObject::kNoFlash) return o.m_flashColor;
  const int shifts[4] = {16, 8, 0, 24};  // red, green, blue, alpha
  uint32_t color = 0;
  for (int c = 0; c < 4; ++c) {
    // A factor of 255 leaves a channel as it is, and 128 turns 200 into 100. The clamp keeps a
    // factor above 255 from spilling into the neighbouring channel.
    const int v = static_cast<int>(static_cast<float>(clip.color[c]) * factors[c] / 255.0f);
    color |= static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)) << shifts[c];
  }
  return color;
}

// An empty name, or one that does not resolve to a palette, falls back to the sprite's own
// colours, so the result is usable either way.
const uint32_t* NamedPalette(const std::string& name, const CSprRes& spr) {
  if (!name.empty())
    if (const auto* pal = dynamic_cast<const CPaletteRes*>(CResMgr::GetInstance().Get(name.c_str())))
      return pal->m_pal;
  return spr.m_pal;
}

}  // namespace

// What one DrawLayers call shares between its layers.
struct CPc::LayerPass {
  // Its scale already includes the effect and job scaling when the layers read it.
  SpriteAnchor anchor;
  float xoff = 0;
  float bob = 0;
  float factors[4] = {};
  ScreenBox box;
  // Counts the quads that really reached drawing and serves as the depth index, so a skipped layer
  // leaves no gap.
  int drawn = 0;
  bool any = false;
};

void CPc::Render(const C3dMatrix& view) {
  // Footprints come before the visibility tests, so they are counted even when the figure itself
  // is not drawn.
  if (m_option & kFootprintOption) LeaveFootprints(1);
  if (m_effectState & kEffFootprints) LeaveFootprints(2);
  // A player who sees hidden figures (status 184) sees this otherwise hidden character as a black shape.
  const bool hidden = !(m_isVisible && m_isBodyVisible) && !(m_option & 0x40);
  // Option bit 0x40 is left out of the hidden test above, so a character carrying it gets no black
  // shape.
  if (hidden && PlayerHasStatus(kSeeHiddenStatus)) {
    SetArgb(static_cast<int>(m_color >> 24), 0, 0, 0);
    DrawLayers(view, 0);
    return;
  }
  if (m_isVisible) {
    // Sitting and dead characters normally cast no shadow; job 4048 keeps its shadow while seated.
    const bool seatedShadow = m_stateId == kSit && GetEffectiveJob() == 4048;
    if ((m_stateId != kSit && m_stateId != kDead) || seatedShadow) RenderShadow(view, m_zoom);
    if (m_isBodyVisible) {
      if (IsSpecialActorId(m_aid))
        DrawBodyOnly(view, 0);
      else
        DrawLayers(view, 0);
      return;
    }
  }
  // Reached when the body was not drawn, including the case where just the shadow was; the screen
  // position is still brought up to date.
  UpdateScreenPos(view);
}

// Slot 0 of the result is drawn first. With answers 0 and 1 a figure facing the viewer gets 0, 1,
// 4, 3, 2, 5, 6, 7; one facing away gets 7, 0, 1, 4, 3, 2, 5, 6, with the shield at the very back.
void CPc::GetDrawOrder(bool away, int imf1, int imf0, int (&layers)[kPcLayerCount]) {
  int headSeen = 0, swaps = 0;
  for (int k = 7; k >= 0; --k) {
    int L;
    if (away)
      L = k == 7 ? 7 : (k == 6 ? imf1 : (k == 5 ? imf0 : 6 - k));
    else
      L = k == 7 ? imf1 : (k == 6 ? imf0 : 7 - k);
    int r = L;
    // The head seen before the body puts the body where the middle headgear was.
    if (headSeen == 0 && L == 1) {
      headSeen = 1;
    } else if (headSeen == 1 && L == 0) {
      ++swaps;
      r = 2;
    }
    // With answers 1 and 0 toward the viewer, the body's turn was given to the middle headgear,
    // and the body takes the turn that would have been the headgear's: 1, 4, 0, 3, 2, 5, 6, 7.
    if (swaps == 1 && L == 2) {
      swaps = 2;
      r = 0;
    } else if (r < 0 || r > 7) {
      // A missing entry, such as -1, is drawn as the body, which also keeps the result a valid
      // index into the layer arrays.
      r = 0;
    } else if (r == 2) {
      // Layers 2 and 4 trade places, so the middle headgear is drawn before the top one and the
      // low one comes last of the three.
      r = 4;
    } else if (r == 4) {
      r = 2;
    }
    layers[7 - k] = r;
  }
}

const CImfRes* CPc::LayoutFile() {
  if (m_imfName.empty()) return nullptr;
  CResMgr& res = CResMgr::GetInstance();
  // Both counts are read before the fetch, so a free or a file write that happens during it makes
  // the stored count stale and the next call looks again.
  const uint64_t freed = res.GetFreeCount();
  const uint32_t files = GetFileWriteCount();
  // m_imf is a plain pointer that holds no lock, so any free by the manager may have released it
  // and it has to be fetched anew.
  if (m_imfKnown && m_imfFrees == freed && (m_imf || m_imfFiles == files)) return m_imf;
  m_imf = dynamic_cast<const CImfRes*>(res.Get(m_imfName.c_str()));
  m_imfFrees = freed;
  m_imfFiles = files;
  m_imfKnown = true;
  return m_imf;
}

void CPc::DrawLayers(const C3dMatrix& view, int /*copy*/) {
  LayerPass pass;
  // Leaving here keeps the earlier m_pixelRatio and draws nothing.
  if (!g_renderer || !ProjectSpriteAnchor(view, m_pos, pass.anchor)) return;
  SpriteAnchor& a = pass.anchor;
  // Taken before the effect and job scaling below, so the horizontal offset and the depth bias do
  // not shrink or grow with the picture.
  m_pixelRatio = a.s / 1.34f;
  pass.xoff = g_renderer->GetXScale() * static_cast<float>(m_xOffset) * m_zoom * m_pixelRatio;
  ScaleByEffect(a.s);  // the shrink and grow modes size the picture about its anchor
  const int job = GetEffectiveJob();
  // These jobs are drawn smaller by reducing the anchor's scale alone: three quarters for the
  // first group, 0.82 for the second.
  if (InRange(job, 4023, 4029) || job == 4045)
    a.s *= 0.75f;
  else if (InRange(job, 4030, 4044))
    a.s *= 0.82f;
  if (job == 4048) pass.bob = static_cast<float>(GetBobOffset());
  // The amplitude falls by one per draw, so its decay follows the frame rate rather than game
  // time.
  if (job == 4047 && m_bobAmplitude > 0) --m_bobAmplitude;
  GetColorFactors(pass.factors);
  pass.box.Reset(static_cast<float>(g_renderer->m_width), static_cast<float>(g_renderer->m_height),
                 1.0f / a.zv);
  const CImfRes* imf = LayoutFile();
  // Without a layout the body goes under the head.
  const auto order = [&](int position) {
    return imf ? imf->GetLayerOrder(position, m_curAction, m_curMotion) : (position == 1 ? 0 : 1);
  };
  const int d = m_curAction - m_baseAction;
  // Outside these actions the weapon, its glow and the shield are all skipped, since the test
  // below covers every layer from kPcWeapon up.
  const bool armed = InRange(m_curAction, 32, 39) || InRange(m_curAction, 80, 95);
  int layers[kPcLayerCount];
  // Facings 2 to 5, counted from the base action, are the ones turned away from the viewer.
  GetDrawOrder(d >= 2 && d <= 5, order(1), order(0), layers);
  for (int k = 7; k >= 0; --k) {
    const int r = layers[7 - k];
    if (r >= kPcWeapon && !armed) continue;
    const CActRes* act = m_layerAct[r];
    const CSprRes* spr = m_layerSpr[r];
    // Only the local pointers change, so the character's own head stays loaded, and LayerOffset
    // still hangs the headgears from that head's attach points.
    if (r == kPcHead && (m_option & 0x800)) {
      static const std::string kOrc = plat::Cp949("이팩트\\orcface");
      act = Named<CActRes>(kOrc.c_str(), "act");
      spr = Named<CSprRes>(kOrc.c_str(), "spr");
    }
    if (!act || !spr) continue;
    DrawLayer(pass, r, k, *act, *spr);
    // Other layers pass id 0, which matches no variant.
    const int id = r == kPcHeadgearMid ? m_headgearMid : (r == kPcHeadgearTop ? m_headgearTop : 0);
    if (const char* stem = VariantStem(r, id, m_sex)) {
      const auto* vact = Named<CActRes>(stem, "act");
      const auto* vspr = Named<CSprRes>(stem, "spr");
      // The variant uses the same layer number and stack position as the headgear, so it follows
      // the same offset and blending rules and lands directly after it.
      if (vact && vspr) DrawLayer(pass, r, k, *vact, *vspr);
    }
  }
  EndDraw(pass.any, pass.box, pass.anchor.sx, pass.anchor.sy);
}

bool CPc::LayerMotion(int layer, const CActRes& act, int& action, int& frame, bool& multiFrame) const {
  action = m_curAction;
  frame = m_curMotion;
  multiFrame = false;
  if (InRange(GetEffectiveJob(), 4046, 4048) && layer >= kPcHead && layer <= kPcHeadgearMid &&
      m_curAction >= 88) {
    // These jobs skip the headgear animation below while in such an action, even when the table
    // has no pose and the current motion is kept.
    const int pose = TaekwonPose(m_curAction, m_curMotion, m_sex);
    if (pose >= 0) {
      action = pose;
      frame = 0;
    }
  } else if (layer >= kPcHeadgearLow && layer <= kPcHeadgearMid && m_layerAct[kPcHead]) {
    const int own = act.GetMotionCount(m_curAction);
    const int head = m_layerAct[kPcHead]->GetMotionCount(m_curAction);
    // A headgear counts as animated when it has a whole multiple, at least two, of the head's
    // frames. With 3 head frames and 12 of its own, k is 4, so head frame 2 cycles through frames
    // 8 to 11.
    if (head > 0 && own >= 2 * head && own % head == 0) {
      // A headgear animated within each head frame.
      const int k = own / head;
      float delay = act.GetDelay(0);
      // A zero delay would divide by zero below. With 4 each inner frame lasts 96 ms, so 200 ms
      // into the motion the inner frame is 2.
      if (delay == 0) delay = 4.0f;
      const float t = static_cast<float>(plat::TimeMs() - m_motionStartTime);
      // In 64 bits: both counts come from action files and may each be long; a frame past any is held.
      const int64_t f = int64_t{m_curMotion} * k + static_cast<int>(t / 24.0f / delay) % k;
      frame = static_cast<int>(std::min<int64_t>(f, INT32_MAX));
      multiFrame = true;
    }
  }
  // The frame may come from a pose or from the clock, so it is checked against this layer's own
  // action file before GetMotion is called.
  if (action < 0 || action >= act.GetActionCount()) return false;
  return frame >= 0 && frame < act.GetMotionCount(action);
}

void CPc::LayerOffset(int layer, int action, int frame, const CMotion& motion, int& ox, int& oy) const {
  ox = oy = 0;
  if (layer == kPcHead) {
    if (m_layerAct[kPcBody] && AnchorDelta(m_layerAct[kPcBody]->GetMotion(action, frame), motion, ox, oy)) {
      // Kept for the headgears that follow in the same stack.
      g_headOffset[0] = ox;
      g_headOffset[1] = oy;
    }
  } else if (layer >= kPcHeadgearLow && layer <= kPcHeadgearMid) {
    // The headgear is placed relative to the head and the head relative to the body, so the two
    // offsets add up: a head at (2, -40) and a headgear delta of (1, -3) give (3, -43). Without a
    // matching attach point the headgear just follows the head.
    if (m_layerAct[kPcHead]) AnchorDelta(m_layerAct[kPcHead]->GetMotion(action, frame), motion, ox, oy);
    ox += g_headOffset[0];
    oy += g_headOffset[1];
  }
  SpinOffset(layer, ox, oy, &g_headOffset[0], &g_headOffset[1]);
}

// Later tests override earlier ones: an animated headgear loses its blending flag, but the
// additive effect still wins over that.
uint32_t CPc::LayerFlags(int layer, bool multiFrame) const {
  uint32_t flags = kSpriteOpaque;
  if (layer == kPcHeadgearLow || layer == kPcHeadgearTop) flags = kSpriteBlended;
  if (layer == kPcHeadgearMid) flags = m_headgearMid == 185 ? 0 : kSpriteBlended;
  if (multiFrame) flags = 0;
  if ((m_effectState & kEffAdditive) && layer <= kPcHeadgearMid) flags = kSpriteAdditive;
  if ((m_effectState & kEffRedOutline) && layer == kPcWeapon) flags = kSpriteAdditive;
  return flags;
}

const uint32_t* CPc::LayerPalette(int layer, const CSprRes& spr) const {
  // CPcAfterImage clears m_usePalName, so its body takes the last return even if the source
  // character has a clothes palette.
  if (layer == kPcBody && m_usePalName) return NamedPalette(m_palName, spr);
  if (layer == kPcHead && m_headPalette) return NamedPalette(m_headPalName, spr);
  return spr.m_pal;
}

void CPc::DrawLayer(LayerPass& pass, int layer, int position, const CActRes& act, const CSprRes& spr) {
  int action = 0, frame = 0;
  bool multiFrame = false;
  if (!LayerMotion(layer, act, action, frame, multiFrame)) return;
  const CMotion& motion = act.GetMotion(action, frame);
  // The head is taken from the second clip, so a head motion with a single clip draws nothing;
  // other layers use the first.
  const size_t clipIndex = layer == kPcHead ? 1 : 0;
  if (clipIndex >= motion.clips.size()) return;
  const CSprClip& clip = motion.clips[clipIndex];
  if (clip.sprIndex == -1) return;
  const SprImage* img = spr.GetImage(clip.sprKind, clip.sprIndex);
  if (!img) return;
  int ox = 0, oy = 0;
  // A headgear animated within each head frame hangs from the head's anchor of that head frame.
  LayerOffset(layer, action, multiFrame ? m_curMotion : frame, motion, ox, oy);
  const SpriteAnchor& a = pass.anchor;
  SpriteQuad q;
  if (!SpriteClipEdges(clip, *img, m_zoom * a.s, static_cast<float>(ox), static_cast<float>(oy), a,
                       clip.mirror & 1, q))
    return;
  MoveUp(q, pass.bob);
  SquashByEffect(q.top, q.bottom);
  // An overlay ignores the anchor's distance and gets a flat 1/z near 0.1, separated by stack
  // position instead of by the count of drawn quads.
  if (m_isOverlay)
    q.topOow = q.bottomOow = 0.1f + static_cast<float>(m_zBias + position - 20) * g_depthStep;
  else
    LayerDepth(q, a, pass.drawn, *this);
  // A larger 1/z is nearer, so the weapon is pulled in front of layers at almost the same depth.
  if (layer == kPcWeapon) {
    q.topOow += 0.001f;
    q.bottomOow += 0.001f;
  }
  q.color = LayerColor(clip, pass.factors, *this);
  q.left += pass.xoff;
  q.right += pass.xoff;
  q.angle = GetSpinAngle(static_cast<float>(m_sprAngle + clip.angle));
  q.image = img;
  // The screen box grows from body and head alone, so a long weapon or a wide headgear does not
  // enlarge it.
  if (m_trackScreenBox && layer <= kPcHead) pass.box.Extend(q);
  DrawWithEffects(pass, layer, q, LayerPalette(layer, spr), LayerFlags(layer, multiFrame));
  ++pass.drawn;
  pass.any = true;
  // The glow layer carries the weapon's swing sound.
  if (layer == kPcWeaponGlow && motion.eventId != -1) {
    const char* name = act.GetEventName(motion.eventId);
    if (name && std::strstr(name, ".wav")) std::snprintf(m_pendingSound, sizeof m_pendingSound, "%s", name);
    m_hasPendingSound = 1;
  }
}

// The quad and flags are taken by value, so each effect can alter them for this layer alone. Extra
// copies go out first and the possibly altered quad follows them, which makes the order of the
// blocks part of the look.
void CPc::DrawWithEffects(const LayerPass& pass, int layer, SpriteQuad q, const uint32_t* palette,
                          uint32_t flags) {
  const uint32_t e = m_effectState;
  const float u = EffectSizeUnit();
  const int frame = m_effectFrame;
  const bool rising = e & (0x10000 | 0x20000);
  if ((e & kEffGlow) && layer <= kPcHeadgearMid && !rising) {
    // The phase advances once per layer drawn, not once per frame, so a character with more
    // headgears pulses faster.
    if (++m_glowPhase > 180) m_glowPhase = 0;
    const float sn = GetSin(m_glowPhase);
    const struct {
      float d;
      uint32_t color;
    } copies[2] = {{u * (sn + 3.0f), 0x64ffffffu}, {u * (2.0f * sn + 5.0f), 0x78ffffffu}};
    for (const auto& c : copies) {
      SpriteQuad g = Expanded(q, c.d);
      g.color = c.color;
      // The smaller 1/z puts the glow copies slightly behind the sprite they surround.
      g.topOow -= 0.00005f;
      g.bottomOow -= 0.00005f;
      DrawSpriteQuad(g, palette, kSpriteAdditive);
    }
  }
  if ((e & (kEffAura | kEffGreenOutline)) && !(e & 0x20000)) {
    // When both bits are set, the aura colour wins.
    const uint32_t rgb = (e & kEffAura) ? 0x3737ffu : 0x056405u;
    for (int i = 1; i <= 2; ++i) {
      SpriteQuad c = ScaledAbout(q, 1.0f + 0.01f * static_cast<float>(i), pass.anchor.sx, pass.anchor.sy);
      c.color = (static_cast<uint32_t>(m_auraAlpha) << 24) | rgb;
      // The copies are 1.01 and 1.02 times the size and sit nearer by 0.000025 and 0.00004, so the
      // larger one lies in front.
      const float lift = static_cast<float>(3 * i) * 0.000005f + 0.00001f;
      c.topOow += lift;
      c.bottomOow += lift;
      DrawSpriteQuad(c, palette, kSpriteAdditive);
    }
  }
  if ((e & kEffShiftedCopies) && !rising) {
    // The four copies drift apart as they fade: at frame 10 they are 40 units out with alpha 100,
    // and at frame 30 they are 120 units out and invisible.
    const float o = u * 4.0f * static_cast<float>(frame);
    const float shifts[4][2] = {{o, 0}, {-o, 0}, {0, o}, {0, -o}};
    for (const auto& s : shifts) {
      SpriteQuad c = q;
      c.color = OverWhite((30 - frame) * 5);
      c.left += s[0], c.right += s[0], c.top += s[1], c.bottom += s[1];
      DrawSpriteQuad(c, palette, kSpriteShiftedCopy);
    }
  }
  if ((e & kEffPulseRings) && !rising) {
    if (++m_ringPhase >= 200) m_ringPhase = 0;
    for (int k = 5; k <= 20; k += 5) {
      float ring = static_cast<float>(m_ringPhase) * 0.1f + static_cast<float>(k);
      // The four rings stay 5 apart and wrap at 20, where their alpha reaches 0, so the jump is
      // not seen. At phase 70 they are 12, 17, 2 and 7, with alphas 40, 15, 90 and 65.
      if (ring >= 20) ring -= 20;
      SpriteQuad c = Expanded(q, u * ring);
      c.color = OverWhite(static_cast<int>(100 - 5 * ring));
      c.topOow -= u * ring * 0.000005f + 0.00001f;
      c.bottomOow -= u * ring * 0.000005f + 0.00001f;
      DrawSpriteQuad(c, palette, flags);
    }
    q.color = 0x96ffffffu;
  }
  if (e & kEffJitter) {
    // Each edge gets its own random shift of -5 to 5 units, so the picture is stretched as well as
    // moved.
    q.top += u * static_cast<float>(std::rand() % 11 - 5);
    q.bottom += u * static_cast<float>(std::rand() % 11 - 5);
    q.left += u * static_cast<float>(std::rand() % 11 - 5);
    q.right += u * static_cast<float>(std::rand() % 11 - 5);
  }
  if (e & 0x10000) {
    // At frame 5 the figure is 100 units up with alpha 155; from frame 13 on it is fully
    // transparent.
    q.color = OverWhite(255 - 20 * frame);
    MoveUp(q, u * 20.0f * static_cast<float>(frame));
  }
  if (e & 0x20000) {
    const int b = m_colorLayerLevel;
    // Height and alpha both follow the level: 10 gives 300 units and alpha 0, 17 gives 160 and
    // 119, and 25 puts the figure on its spot at full alpha. Above 25 the height is held at 0.
    const float up = u * static_cast<float>(25 - b) * 20.0f;
    MoveUp(q, up > 0 ? up : 0);
    q.color = OverWhite((b - 10) * 17);
  }
  if (e & kEffTurn60) {
    // Head and headgears keep their colour, while the body and the weapon and shield layers become
    // a faint dark tint.
    if (layer == kPcBody || layer >= kPcWeapon) {
      q.color = 0x1e373737u;
      flags = kSpriteAdditive;
    }
    const CView* view = GetSceneView();
    // The negative value moves the quad down, by 60 at a camera distance of 400. The zero test
    // guards the division.
    if (view && view->m_distance != 0) MoveUp(q, -24000.0f / view->m_distance);
  }
  if ((m_effectState & 0x4) && layer == kPcWeapon) {
    m_weaponCopyToggle ^= 1;
    if (m_weaponCopyToggle) DrawSpriteQuad(q, palette, kSpriteAdditive);
  }
  DrawSpriteQuad(q, palette, flags);
  DrawEffectColorLayers(q, palette);
}

// Unlike DrawLayer, this draws each clip of the body's motion, and it applies none of the job
// scaling, bobbing, spinning or extra copies.
void CPc::DrawBodyOnly(const C3dMatrix& view, int /*copy*/) {
  SpriteAnchor a;
  if (!g_renderer || !ProjectSpriteAnchor(view, m_pos, a)) return;
  m_pixelRatio = a.s / 1.34f;
  const float xoff = g_renderer->GetXScale() * static_cast<float>(m_xOffset) * m_zoom * m_pixelRatio;
  ScaleByEffect(a.s);
  float factors[4];
  GetColorFactors(factors);
  ScreenBox box;
  box.Reset(static_cast<float>(g_renderer->m_width), static_cast<float>(g_renderer->m_height), 1.0f / a.zv);
  const CActRes* act = m_layerAct[kPcBody];
  const CSprRes* spr = m_layerSpr[kPcBody];
  bool any = false;
  if (act && spr && m_curAction < act->GetActionCount() && m_curMotion < act->GetMotionCount(m_curAction)) {
    const CMotion& motion = act->GetMotion(m_curAction, m_curMotion);
    const uint32_t* palette = LayerPalette(kPcBody, *spr);
    int drawn = 0;
    for (const CSprClip& clip : motion.clips) {
      if (clip.sprIndex == -1) continue;
      const SprImage* img = spr->GetImage(clip.sprKind, clip.sprIndex);
      SpriteQuad q;
      if (!img || !SpriteClipEdges(clip, *img, m_zoom * a.s, 0, 0, a, clip.mirror & 1, q)) continue;
      SquashByEffect(q.top, q.bottom);
      // Clips are stepped in depth by the order they are drawn, so later ones do not tie with
      // earlier ones.
      LayerDepth(q, a, drawn, *this);
      q.color = LayerColor(clip, factors, *this);
      q.left += xoff;
      q.right += xoff;
      q.angle = static_cast<float>(m_sprAngle + clip.angle);
      q.image = img;
      if (m_trackScreenBox) box.Extend(q);
      DrawSpriteQuad(q, palette, kSpriteOpaque);
      ++drawn;
      any = true;
    }
  }
  EndDraw(any, box, a.sx, a.sy);
}

void CPc::LeaveFootprints(int kind) {
  // Without elapsed ticks the step counter must not move, or prints would bunch up.
  if (g_frameTicks <= 0) return;
  // Left and right prints by turns: one at n steps, the other at 2n.
  const int32_t n = kind == 1 ? kFootStepsPlain : kFootStepsMode;
  // The counter runs from 1 to 2n and starts over, so with n at 12 the prints come at 12 and 24,
  // and the 25th step counts as 1.
  if (++m_footStepCount > 2 * n) m_footStepCount = 1;
  if (m_footStepCount < 0) m_footStepCount = 0;
  if (m_footStepCount == 0) m_lastFootPos = m_pos;
  if (m_footStepCount != n && m_footStepCount != 2 * n) return;
  const float dx = m_pos.x - m_lastFootPos.x;
  const float dz = m_pos.z - m_lastFootPos.z;
  // Updated before the checks below, so the next direction is measured from this point even if no
  // print is left here.
  m_lastFootPos = m_pos;
  // Someone standing still keeps counting steps but leaves no print, as there is no direction to
  // give it.
  if (dx == 0 && dz == 0) return;
  int direction = AngleFromVector(dx, dz) + 135;
  // One subtraction is enough for an angle below 360: 300 + 135 gives 435, which becomes 75.
  if (direction >= 360) direction -= 360;
  const bool first = m_footStepCount == n;
  int effectId = first ? 326 : 327;
  if (kind != 1) {
    if (m_footprintLevel <= kFootprintMinLevel) return;
    effectId = first ? 447 : 448;
  }
  // The service is an optional hook, so it is tested before the call.
  if (!g_skillEffectServices.addGroundObj) return;
  const float at[3] = {m_lastFootPos.x, m_lastFootPos.y, m_lastFootPos.z};
  g_skillEffectServices.addGroundObj(at, effectId, kFootprintLife, direction);
}
