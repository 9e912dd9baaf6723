// Floating icons, ring swarms and twirls: long-lived status marks over or around the owner.
#include "effect/catalogue/FloatingIcons.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/primitives/EffectPrimitive.h"

#include <cstdio>
#include <string>

namespace {

// Spawns one long-lived primitive on the effect's frame 0 and fills in its elements, the layers
// that make up the mark; later steps only follow the owner. SpawnMark does the common part and
// switches every layer off, then each setup turns on the layers it needs and gives them random
// angles or places so that copies don't look alike. The primitive kind selects the family of mark,
// and a small kind or preset number selects the variant. The rows bind effect ids to a texture and
// such a number.
constexpr int kIconKind = 47;
constexpr int kSwarmKind = 48;
constexpr int kPairKind = 49;
constexpr int kTwirlKind = 50;
constexpr int32_t kBlended = 5;

// The common start: at the owner, blended, as long-lived as the effect, every layer off.
CEffectPrimitive* SpawnMark(CEffect& e, int kind, const char* texture) {
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  // Assigned rather than added, so any render flags the primitive started with are dropped.
  p->m_renderFlag = kBlended;
  // Copied once at the spawn; changing the effect's duration later doesn't reach the primitive
  // through this code.
  p->m_duration = e.m_duration;
  p->SetTextureSlots(1);
  p->LoadTexture(0, texture);
  // Callers rely on this: they set up only the layers they use, and the rest stay off.
  for (PrimElement& el : p->m_element) el.active = 0;
  return p;
}

// Kinds 2, 5 and 8 ignore the texture passed in and draw one at random; the others use it, with
// null turned into an empty name. The caller asks on frame 0 only, so the choice holds for the
// life of the mark.
const char* IconPicture(const char* texture, uint8_t kind) {
  switch (kind) {
    case 5: {
      static constexpr const char* kGems[3] = {"effect\\레드보헤렌.bmp", "effect\\블루보헤렌.bmp",
                                               "effect\\옐로우보헤렌.bmp"};
      // Both bounds of RandomIn count, so the upper one must be the last index of the array: 2 for
      // three pictures, 7 for eight.
      return EffectFileName(kGems[RandomIn(0, 2)]);
    }
    case 2:
      return RandomIn(0, 1) == 0 ? "effect\\melody_a.bmp" : "effect\\melody_b.bmp";
    case 8: {
      static constexpr const char* kSpells[8] = {
          "effect\\spell_01.bmp", "effect\\spell_02.bmp", "effect\\spell_03.bmp", "effect\\spell_04.bmp",
          "effect\\spell_05.bmp", "effect\\spell_06.bmp", "effect\\spell_07.bmp", "effect\\spell_08.bmp"};
      return kSpells[RandomIn(0, 7)];
    }
    default:
      return texture ? texture : "";
  }
}

// Gives the void setup the bool result that the table's function type asks for, as do the two
// wrappers below.
bool Icon(CEffect& e, const char* texture, uint8_t kind) {
  SetupFloatingIcon(e, texture, kind);
  return true;
}

bool Swarm(CEffect& e, const char* texture, uint8_t kind) {
  SetupRingSwarm(e, texture, kind);
  return true;
}

bool Twirl(CEffect& e, const char* texture, int8_t preset) {
  SetupTwirl(e, texture, preset);
  return true;
}

// Icon rows with an empty texture use kinds 2, 5 or 8, for which IconPicture chooses the file.
// Other rows may share a kind and differ only in the picture, such as 286 and 291.
constexpr EffectSetupRow kRows[] = {
    {277, {[](CEffect& e) { return Swarm(e, "effect\\ring_blue.tga", 0); }, kLivesItsLife}},
    {278, {[](CEffect& e) { return Icon(e, "effect\\zz.bmp", 1); }, kLivesItsLife}},
    {279, {[](CEffect& e) { return Icon(e, "effect\\pocket.bmp", 3); }, kLivesItsLife}},
    {280, {[](CEffect& e) { return Twirl(e, "effect\\twirl.bmp", 8); }, kLivesItsLife}},
    {281, {[](CEffect& e) { return Icon(e, "", 2); }, kLivesItsLife}},
    {282, {[](CEffect& e) { return Icon(e, "effect\\twirl.bmp", 7); }, kLivesItsLife}},
    {283, {[](CEffect& e) { return SetupPicturePair(e, "effect\\safeline.bmp", 0), true; }, kLivesItsLife}},
    {284, {[](CEffect& e) { return Icon(e, "", 5); }, kLivesItsLife}},
    {285, {[](CEffect& e) { return Twirl(e, "effect\\twirl.bmp", 4); }, kLivesItsLife}},
    {286, {[](CEffect& e) { return Icon(e, "effect\\melody_b.bmp", 0); }, kLivesItsLife}},
    {287, {[](CEffect& e) { return Swarm(e, "effect\\ring_red.tga", 1); }, kLivesItsLife}},
    {288, {[](CEffect& e) { return Icon(e, "", 8); }, kLivesItsLife}},
    {289, {[](CEffect& e) { return Icon(e, "effect\\bepa_otore.bmp", 6); }, kLivesItsLife}},
    {290, {[](CEffect& e) { return Swarm(e, "effect\\ring_red.tga", 0); }, kLivesItsLife}},
    {291, {[](CEffect& e) { return Icon(e, "effect\\melody_a.bmp", 0); }, kLivesItsLife}},
    {292, {[](CEffect& e) { return Swarm(e, "effect\\magic_green.tga", 2); }, kLivesItsLife}},
    {293, {[](CEffect& e) { return Icon(e, "effect\\kiss.bmp", 4); }, kLivesItsLife}},
    {294, {[](CEffect& e) { return Swarm(e, "effect\\safeline.bmp", 4); }, kLivesItsLife}},
    {370, {[](CEffect& e) { return Icon(e, "effect\\cross_old.bmp", 9); }, kLivesItsLife}},
    {674, {[](CEffect& e) { return Icon(e, "effect\\curse.bmp", 6); }, kLivesItsLife}},
    {783, {[](CEffect& e) { return Twirl(e, "effect\\slash01.tga", 8); }, kLivesItsLife}},
    {784,
     {[](CEffect& e) { return Twirl(e, EffectFileName("effect\\썬더스톰파티클.tga"), 8); }, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> FloatingIconSetupRows() { return kRows; }

void SetupFloatingIcon(CEffect& e, const char* texture, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnMark(e, kIconKind, IconPicture(texture, kind));
  if (!p) return;
  p->m_scale = 0;
  PrimElement& el = p->m_element[0];
  el.active = 1;
  el.frame = 0;
  // Sizes by kind: 1 gets 5, 4 gets 15, 6 gets 8, 9 gets 1.5 and the rest 3.
  el.radius = kind == 1 ? 5.0f : kind == 4 ? 15.0f : kind == 6 ? 8.0f : kind == 9 ? 1.5f : 3.0f;
  el.value[8] = 0;
  el.alpha = 200;
  el.pos.x = e.m_pos.x;
  el.pos.z = e.m_pos.z;
  // The height goes into aux[1].y while x and z go into pos. All three are taken from the effect
  // on frame 0, after FollowOwner has run.
  el.aux[1].y = e.m_pos.y - 6;
  el.angle = static_cast<int16_t>(RandomIn(0, 359));
  el.arc = 45;
  el.flag[0] = 0;
  // The default, kept by kinds 0, 1, 2, 4 and 8; the switch below replaces it for the others.
  el.flag[2] = 2;
  el.value[7] = 0;
  switch (kind) {
    case 4:
      el.value[9] = 10;
      break;
    case 2:
      // The other notes of the melody.
      for (int i = 1; i < 4; ++i) {
        p->m_element[i].active = 1;
        // These layers are on but start fully transparent, unlike the first one at alpha 200.
        p->m_element[i].alpha = 0;
      }
      break;
    case 3:
      el.flag[2] = 3;
      break;
    case 5:
    case 6:
      el.flag[2] = 4;
      break;
    case 7:
      el.flag[2] = 7;
      break;
    case 9:
      el.flag[2] = 9;
      el.flag[3] = 6;
      break;
    default:
      break;
  }
}

// Kind 0 uses two layers at the effect's own height; any other kind uses one, raised by 5.
void SetupPicturePair(CEffect& e, const char* texture, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnMark(e, kPairKind, texture);
  if (!p) return;
  const int layers = kind == 0 ? 2 : 1;
  for (int i = 0; i < layers; ++i) {
    PrimElement& el = p->m_element[i];
    el.active = 1;
    // A random starting frame for each layer keeps the two of a pair from running in step.
    el.frame = RandomIn(0, 10);
    el.radius =
        kind == 0 ? static_cast<float>(RandomIn(5, 10)) : 3.0f + 0.1f * static_cast<float>(RandomIn(0, 19));
    el.value[8] = 0;
    el.alpha = 0;
    el.pos.x = e.m_pos.x;
    el.pos.z = e.m_pos.z;
    el.aux[1].y = kind == 0 ? e.m_pos.y : e.m_pos.y - 5;
    el.arc = 45;
    el.flag[0] = 0;
    el.flag[2] = 2;
    el.value[7] = 0;
    el.flag[1] = kind;
  }
}

// Kind 0 scatters four faint layers, kinds 1 and 2 put four on the sides of a small square, and
// any other kind uses two on fixed axes.
void SetupRingSwarm(CEffect& e, const char* texture, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnMark(e, kSwarmKind, texture);
  if (!p) return;
  p->m_scale = 0;
  for (int i = 0; i < 4; ++i) {
    PrimElement& el = p->m_element[i];
    el.frame = 0;
    if (kind == 0) {
      el.active = 1;
      el.arc = static_cast<int16_t>(RandomIn(0, 359));
      // Offsets run from -20 to 19 on both axes, with pos left at zero.
      el.aux[1].x = static_cast<float>(RandomIn(-20, 19));
      el.aux[1].z = static_cast<float>(RandomIn(-20, 19));
      el.pos.x = el.pos.z = 0;
      el.alpha = 15;
    } else if (kind == 1 || kind == 2) {
      el.active = 1;
      el.arc = static_cast<int16_t>(RandomIn(0, 359));
      if (i < 2) {
        // aux[1] and pos hold opposite points through the centre. A draw of 5 gives x 2 at z -3,
        // and pos becomes -2 at z 3. The first two layers vary along x, the last two along z.
        el.aux[1].x = static_cast<float>(RandomIn(0, 6)) - 3.0f;
        el.aux[1].z = -3;
        el.pos.x = -el.aux[1].x;
        el.pos.z = 3;
      } else {
        el.aux[1].x = -3;
        el.aux[1].z = static_cast<float>(RandomIn(0, 6)) - 3.0f;
        el.pos.x = 3;
        el.pos.z = -el.aux[1].z;
      }
      el.alpha = 50;
      el.value[0] = kind;
    } else {
      // Layers 2 and 3 are filled in like layer 1 but stay switched off.
      el.active = i < 2 ? 1 : 0;
      el.arc = static_cast<int16_t>(RandomIn(0, 359));
      if (i == 0) {
        el.aux[1].x = 6, el.aux[1].z = 0;
        el.pos.x = -6, el.pos.z = 0;
      } else {
        el.aux[1].x = 0, el.aux[1].z = -6;
        el.pos.x = 0, el.pos.z = 6;
      }
      el.alpha = 100;
      el.value[0] = kind;
    }
  }
}

void SetupTwirl(CEffect& e, const char* texture, int8_t preset) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnMark(e, kTwirlKind, texture);
  if (!p) return;
  // m_scale carries the preset number here, where icons and swarms store 0.
  p->m_scale = preset;
  PrimElement& el = p->m_element[0];
  // Clears the element's whole value and flag arrays, so nothing left in them can affect the
  // twirl.
  for (float& v : el.value) v = 0;
  for (uint8_t& f : el.flag) f = 0;
  el.active = 1;
  el.frame = 0;
  el.arc = 315;
  // Random spread keeps twirls apart: width 25 to 34, alpha 41 to 50, and any whole degree for
  // angle and mode.
  el.width = 25.0f + static_cast<float>(RandomIn(0, 9));
  el.angle = static_cast<int16_t>(RandomIn(0, 359));
  el.alpha = static_cast<int16_t>(50 - RandomIn(0, 9));
  el.tilt = 90;
  el.mode = static_cast<int16_t>(RandomIn(0, 359));
  el.pos.y = 0;
}
