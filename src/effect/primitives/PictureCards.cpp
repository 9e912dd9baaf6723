// Picture cards: one camera-facing card per element record that breathes, turns in its own plane and is
// tinted or layered by its colour kind (tarot cards, status pictures, flip-book dust and torches).
#include "effect/primitives/PictureCards.h"

#include "effect/primitives/EffectAngles.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/ElementSteps.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int16_t kBlendAdd = 0;
constexpr int16_t kBlendAlpha = 1;

struct Layer {
  int16_t blend;
  int32_t red, green, blue;
};

// The additive layers that colour kinds 2 to 15 stack: kind 2 all six, the
// higher kinds fewer, from the end of the list.
constexpr Layer kStack[6] = {{kBlendAdd, 130, 130, 250}, {kBlendAdd, 255, 255, 255},
                             {kBlendAdd, 125, 255, 125}, {kBlendAdd, 150, 150, 150},
                             {kBlendAdd, 50, 50, 50},    {kBlendAdd, 51, 153, 153}};
constexpr Layer kPlain = {kBlendAlpha, 255, 255, 255};
constexpr Layer kBright = {kBlendAdd, 255, 255, 255};
constexpr Layer kBlues[2] = {{kBlendAdd, 5, 5, 255}, {kBlendAdd, 155, 155, 255}};
constexpr Layer kGreens[2] = {{kBlendAdd, 5, 255, 5}, {kBlendAdd, 155, 255, 155}};
constexpr Layer kReds[2] = {{kBlendAdd, 255, 5, 5}, {kBlendAdd, 255, 155, 155}};

struct Layers {
  const Layer* first;
  int count;
};

// Takes the colour kind from flag[2], which is separate from the motion kind in flag[4]. The
// pointers refer to constant tables and stay valid. Kinds without an entry, such as 1 or 11, get a
// count of 0 and are not drawn.
Layers LayersOf(int kind) {
  switch (kind) {
    case 0:
    case 3:
    case 16:
      return {&kPlain, 1};
    case 2:
      return {kStack, 6};
    case 4:
      return {kStack + 1, 5};
    // Offset and count add up to 6 for each of the stacked kinds, so a run ends exactly at the end
    // of kStack. Keep that sum when adding one.
    case 5:
      return {kStack + 2, 4};
    case 10:
      return {kStack + 3, 3};
    case 12:
      return {kStack + 4, 2};
    case 15:
      return {kStack + 5, 1};
    case 17:
      return {&kBright, 1};
    case 18:
      return {kBlues, 2};
    case 19:
      return {kGreens, 2};
    case 20:
      return {kReds, 2};
    default:
      return {nullptr, 0};
  }
}

void ClampAlpha(PrimElement& e) { e.alpha = static_cast<int16_t>(std::clamp<int>(e.alpha, 0, 255)); }

// The cap also pulls down an alpha already above it: 230 with a cap of 220 becomes 220.
void AddCapped(PrimElement& e, int by, int cap) {
  e.alpha = static_cast<int16_t>(std::min(e.alpha + by, cap));
}

// The alpha of card kinds 0 to 22 before frame 300.
void CardAlpha(PrimElement& e, int kind) {
  switch (kind) {
    case 0:
      e.alpha = static_cast<int16_t>(e.alpha + 1);
      break;
    case 1:
    case 3:
      // From alpha 0 the card reaches 220 at frame 22, holds, then loses 5 a frame from frame 200
      // and is gone at frame 243.
      if (e.frame >= 200)
        e.alpha = static_cast<int16_t>(std::max(e.alpha - 5, 0));
      else
        AddCapped(e, 10, 220);
      break;
    case 22:
      AddCapped(e, 10, 220);
      break;
    case 20:
      AddCapped(e, 5, 200);
      break;
    case 16:
    case 17:
    case 18:
      e.alpha = 100;
      break;
    case 10:
    case 11:
    case 12:
      e.alpha = 150;
      break;
    case 14:
      e.alpha = 50;
      break;
    case 13:
    case 15:
    case 19:
    case 21:
      e.alpha = 250;
      break;
    default:
      if (kind > 22) e.alpha = 250;  // 2 and 4 to 9 keep theirs
      break;
  }
}

void CardTurn(PrimElement& e, int kind) {
  const bool even = e.frame % 2 == 0;
  switch (kind) {
    case 11:
    case 12:
    case 16:
    case 17:
      // One degree every second frame makes a full turn last 720 frames.
      if (even) e.arc = WrapDegrees(e.arc - 1);
      break;
    case 18:
      e.arc = WrapDegrees(static_cast<int>(e.arc));
      break;
    case 10:
    case 13:
    case 14:
    case 15:
    case 19:
      if (even) e.arc = WrapDegrees(e.arc + 1);
      break;
    default:
      // The late fade of kinds below 10, once CardAlpha has stopped running. A card still at 255
      // loses 1 a frame from frame 301 and vanishes at frame 555.
      if (kind < 10 && e.frame > 300 && e.alpha > 0) e.alpha = static_cast<int16_t>(e.alpha - 1);
      break;
  }
}

}  // namespace

void RenderPictureCard(CEffectPrimitive& p, const C3dMatrix& view) {
  int count = 0;
  for (const PrimElement& e : p.m_element) {
    if (e.active != 1 || e.alpha < 1) continue;
    const Layers layers = LayersOf(e.flag[2]);
    if (!layers.count) continue;
    // The card breathes by 5 percent: radius 10 swings between 9.5 and 10.5 as value[8] goes
    // round.
    const float s = e.radius + e.radius * 0.05f * TableSin(static_cast<int>(e.value[8]));
    int steps[3] = {0, 0, 0};
    ShapeSteps(e.value[10], steps);
    vector3d c[4];
    int a = WrapDegrees(static_cast<int>(e.arc));
    for (int k = 0; k < 4; ++k) {
      if (k > 0) a = WrapDegrees(a + steps[k - 1]);
      c[k] = {TableCos(a) * s, 0, TableSin(a) * s};
      // These shifts are made in the card's own plane, so they must come before TurnToCamera.
      if (e.flag[2] == 3) c[k].x += 3.1f, c[k].z += 6.0f;
      if (e.flag[2] > 16) c[k].z += 6.0f;
    }
    TurnToCamera(p, c, e.pos);
    for (int i = 0; i < layers.count; ++i) {
      const Layer& l = layers.first[i];
      p.EmitTriangle(count, e.alpha, c[1], c[0], c[3], c[2], view, l.blend, static_cast<int8_t>(e.flag[0]), 1,
                     l.red, l.green, l.blue, 0, 1, 0, 1, 0);
    }
  }
}

// Steps element 0 alone, while the render draws every active element. The alpha, turn and clamp
// run in that order, so whatever the first two do, the render sees 0 to 255.
bool ProcessPictureCard(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  PrimElement& e = p.m_element[0];
  if (e.active != 1) return true;
  ++e.frame;
  const int kind = e.flag[4];
  if (e.frame < 300) CardAlpha(e, kind);
  if (kind == 2 && e.frame > 40) {
    // From alpha 0 at frame 40 this climbs to 168 at frame 61 and is back at 0 by frame 82.
    // ClampAlpha then stops the continuing subtraction from running below zero.
    e.alpha = static_cast<int16_t>(e.frame < 62 ? e.alpha + 8 : e.alpha - 8);
    if (e.alpha > 0) e.radius += 0.7f;  // the card grows while it shows
  }
  CardTurn(e, kind);
  ClampAlpha(e);
  e.value[8] = WrapDegrees(e.value[8] + 2.0f);
  // The card follows its owner across the ground, but its height comes from aux[1].y.
  e.pos = {p.m_pos.x, e.aux[1].y, p.m_pos.z};
  return true;
}

// Stays where it was placed, as x and z are not updated. value[8] is wrapped without being
// advanced, so the size holds still. From alpha 0 it is full at frame 26 and empty at frame 115,
// and it remains active after that.
bool ProcessFadingCard(CEffectPrimitive& p) {
  FaceCamera(p);
  PrimElement& e = p.m_element[0];
  if (e.active != 1) return true;
  ++e.frame;
  e.value[8] = WrapDegrees(e.value[8]);
  if (e.frame <= 30)
    AddCapped(e, 10, 255);
  else
    e.alpha = static_cast<int16_t>(std::max(e.alpha - 3, 0));
  e.pos.y = e.aux[1].y;
  return true;
}

bool ProcessFlipCard(CEffectPrimitive& p) {
  FaceCamera(p);
  FollowEffect(p);
  PrimElement& e = p.m_element[0];
  if (e.active != 1) return true;
  ++e.frame;
  const int period = e.flag[4] != 0 ? 6 : 8;
  if (e.frame % period == 0) {
    // Shows the next texture and returns to the first after the last: three textures with a period
    // of 8 repeat every 24 frames.
    ++e.flag[0];
    if (e.flag[0] >= p.m_numTexture) e.flag[0] = 0;
  }
  ClampAlpha(e);
  e.pos = {p.m_pos.x, e.aux[1].y, p.m_pos.z};
  return true;
}
