// Picture effects: tarot cards, success and failure marks, status pictures, glows and orbs, a clock, a
// target, and flip-book dust, torch and snow pictures that lean toward a source point.
#include "effect/catalogue/PictureCards.h"

#include "effect/Effect.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/PictureEffects.h"
#include "effect/catalogue/RingPulses.h"
#include "effect/primitives/EffectPrimitive.h"
#include "world/EffectHolder.h"
#include "world/LocalPlayer.h"

#include <bit>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace {

// Turns effect ids into picture primitives. A row calls a small case function, which passes a
// texture and a kind to one of the setup functions; these spawn through SpawnCard and fill in
// size, height, tilt and style. Most setups act on frame 0 and only follow the owner on other
// frames, while the case functions add sounds and owner tints on frames of their own. Numbered
// texture series are built once and shared by later launches.
constexpr int kPictureKind = 82;
constexpr int kLatePictureKind = 95;
constexpr int kFlipbookKind = 128;
constexpr int kTorchKind = 133;
constexpr int kSnowKind = 134;
constexpr int32_t kBlended = 5;

// The common start: at the owner, blended, as long-lived as the effect, preset 0, layer 0 alone on.
CEffectPrimitive* SpawnCard(CEffect& e, int kind, std::span<const char* const> textures) {
  // SetupLatePicture relies on this call, as it does not follow the owner itself before it reads
  // the position.
  FollowOwner(e);
  CEffectPrimitive* p = e.SpawnPrimitive(kind, 0, 0, 0);
  if (!p) return nullptr;
  p->m_renderFlag = kBlended;
  p->m_duration = e.m_duration;
  const int n = static_cast<int>(textures.size());
  // The slots are set to the number of textures before loading, because the loop below fills them
  // by index.
  p->SetTextureSlots(n);
  p->m_numTexture = n;
  for (int k = 0; k < n; ++k) p->LoadTexture(k, textures[static_cast<size_t>(k)]);
  p->m_scale = 0;
  // Everything goes off before element 0 is switched on, so single-picture setups need not care
  // about the rest; SetupSnowPictures turns the others on again itself.
  for (PrimElement& el : p->m_element) el.active = 0;
  p->m_element[0].active = 1;
  p->m_element[0].frame = 0;
  return p;
}

// The names of a numbered series, first to last, written once and kept (a launch builds no strings).
class Numbered {
 public:
  Numbered(const char* pattern, int first, int last) {
    // Both ends are included: 1 to 13 gives thirteen names, 01 to 13.
    for (int i = first; i <= last; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, pattern, i);
      m_names.emplace_back(name);
    }
    // The pointers are taken only once all names are stored. A growing vector moves its strings,
    // and a short string keeps its characters inside itself, so pointers taken in the first loop
    // could go stale.
    for (const std::string& name : m_names) m_pointers.push_back(name.c_str());
  }
  std::span<const char* const> Names() const { return m_pointers; }

 private:
  std::vector<std::string> m_names;
  // Points into m_names. A copy of the object would still point at the strings of the original, so
  // the instances are kept as statics and reached by reference or through Names().
  std::vector<const char*> m_pointers;
};

// Built on the first call and shared by the torch picture and flip-book kind 1, which show the
// same series.
const Numbered& TorchRed() {
  static const Numbered names("effect\\torch_red%02d.bmp", 1, 13);
  return names;
}

// The first ext slot carries the bits of a float, so it is read by bit cast and not converted.
float ExtRadius(const CEffect& e) { return std::bit_cast<float>(e.m_extParam[0]); }

// Look of a picture kind: size, height above the effect, style, entry 10 and arc (-1: random).
struct PictureLook {
  float size;
  // Subtracted from the effect's y, because smaller y is higher.
  float lift;
  uint8_t style;
  float entry10;
  int arc;
};

PictureLook LookOf(int8_t k, float r) {
  // Zero, a negative size and NaN all fail the test and give the fallback. For kind 12, a size of
  // 50 becomes 60, and no size gives 120.
  auto scaled = [r](float by, float fallback) { return r > 0 ? r * by : fallback; };
  switch (k) {
    case 1:
      return {8, 30, 0, 1, 120};
    case 2:
      return {10, 10, 2, 0, 135};
    case 3:
      return {8, 30, 3, 2, 155};
    case 4:
      return {6, 30, 0, 0, 135};
    case 10:
    case 11:
      return {scaled(0.7f, 70), 0, 10, 0, -1};
    case 12:
      return {scaled(1.2f, 120), 0, 12, 0, -1};
    case 13:
      return {scaled(3.0f, 300), 0, 12, 0, -1};
    case 14:
      return {scaled(1, 30), 0, 4, 0, -1};
    case 15:
      return {scaled(1, 30), 0, 15, 0, -1};
    case 16:
      return {scaled(0.9f, 9.5f), 0, 5, 0, -1};
    case 17:
      // Always 85 percent of kind 16, with the fallback too (9.5 becomes about 8.1), so the two
      // nest when drawn together as in GlowRing.
      return {scaled(0.9f, 9.5f) * 0.85f, 0, 5, 0, -1};
    case 18:
      return {scaled(0.9f, 9.0f), 0, 5, 0, -1};
    case 19:
      return {8, 30, 15, 0, -1};
    case 20:
      return {2.4f, 30, 0, 0, 135};
    case 21:
      return {24, 10, 4, 0, 90};
    case 22:
      return {4, 30, 16, 0, 135};
    default:
      // Also used for kind 0, which ThunderCase passes and which has no case of its own.
      return {5, 10, 2, 0, 135};
  }
}

// The lean of a picture from the launch point: the direction from the effect toward it.
int LeanFrom(const CEffect& e) {
  // The difference runs from the launch point to the effect. Callers add about 180 degrees to turn
  // the picture the other way.
  return AngleFromVector(e.m_pos.x - e.m_launchOffset.x, e.m_pos.z - e.m_launchOffset.z);
}

// Passes the name through EffectFileName before the setup, so the rows can give plain literals.
bool OnePicture(CEffect& e, const char* texture, int8_t kind) {
  SetupPictureEffect(e, EffectFileName(texture), kind);
  return true;
}

bool ThunderCase(CEffect& e) {
  SetupPictureEffect(e, "effect\\thunder_center.bmp", 0);
  // Runs on every call, whatever the frame, so any limit on the frame has to come from
  // SetupThunderCenter.
  for (int i = 0; i < 80; ++i) SetupThunderCenter(e, "effect\\white02.bmp");
  return true;
}

// The card number is a template argument, so each card is a function of its own whose address fits
// a row. N = 3 loads Tarot03.tga.
template <int N>
bool Tarot(CEffect& e) {
  char name[32];
  std::snprintf(name, sizeof name, "effect\\Tarot%02d.tga", N);
  SetupPictureEffect(e, name, 1);
  return true;
}

bool MarkCase(CEffect& e, const char* sound, const char* picture) {
  if (e.m_frame == 0) {
    // Follows the owner before the sound, which is played at the effect's position; the picture
    // setup would do so only afterwards.
    FollowOwner(e);
    PlaySoundAtEffect(e, sound);
  }
  SetupPictureEffect(e, picture, 3);
  return true;
}

bool Case676(CEffect& e) {
  SetupPictureEffect(e, "effect\\tiliz_evol##clock.bmp", 4);
  // The sound comes ten frames after the picture, which is spawned on frame 0.
  if (e.m_frame == 10) PlaySoundAtEffect(e, "effect\\EF_OruOmerete.wav");
  return true;
}

bool Orbs(CEffect& e, const char* const (&textures)[4]) {
  // Matched by index with the textures, so the order of the name arrays decides the sizes: with an
  // ext size of 100, about 120, 300, 70 and 70.
  static constexpr int8_t kKinds[4] = {12, 13, 11, 10};
  for (int i = 0; i < 4; ++i) SetupPictureEffect(e, EffectFileName(textures[i]), kKinds[i]);
  return true;
}
constexpr const char* kOrbs681[4] = {"effect\\구체2.bmp", "effect\\구체3.bmp", "effect\\구체4.bmp",
                                     "effect\\구체5.bmp"};
constexpr const char* kOrbs700[4] = {"effect\\구체12.bmp", "effect\\구체3.bmp", "effect\\구체14.bmp",
                                     "effect\\구체15.bmp"};

bool GlowRing(CEffect& e, const char* glow, uint8_t ghosts) {
  // Three pictures lie on the same spot: a backing of kind 18, then the glow twice, the second a
  // little smaller.
  SetupPictureEffect(e, "effect\\b.bmp", 18);
  SetupPictureEffect(e, glow, 16);
  SetupPictureEffect(e, glow, 17);
  SetupGhostRing(e, ghosts);
  return true;
}

// Sounds at the listener itself, wherever the effect is.
void PlaySoundAtListener(CEffect& e, const char* name) {
  // PlaySoundAtEffect takes its place from the effect, so the position is swapped for the player's
  // and put back afterwards; without that the effect itself would jump. With no player, the sound
  // plays at the effect.
  const vector3d at = e.m_pos;
  if (const CLocalPlayer* player = GetEffectPlayer()) e.m_pos = player->m_pos;
  PlaySoundAtEffect(e, name);
  e.m_pos = at;
}

bool Case787(CEffect& e) {
  SetupTorchPicture(e, 0);
  return true;
}

bool Case791(CEffect& e) {
  if (e.m_frame == 0) PlaySoundAtListener(e, "ofo_rirap_attack.wav");
  // The owner is tested on each call, and without one only the tint is skipped; the sound and the
  // snow do not depend on it.
  if (e.m_frame >= 6 && e.m_frame <= 40 && e.m_owner) {
    e.m_owner->m_effectState |= kEffGlow;
    // Even frames tint the owner blue with additive drawing and odd frames set white, so the owner
    // flickers from frame 6 to frame 40.
    if (e.m_frame % 2 == 0) {
      e.m_owner->m_effectState |= kEffAdditive;
      e.m_owner->SetArgb(-1, 0, 0, 255);
    } else {
      e.m_owner->SetArgb(-1, 255, 255, 255);
    }
  }
  // Spawns three snow primitives on frame 0, each with its own random sizes and tilts.
  for (int i = 0; i < 3; ++i) SetupSnowPictures(e, 0);
  return true;
}

// The kind is a template argument for the same reason as in Tarot: it gives each texture series a
// function that fits a row.
template <uint8_t K>
bool Flipbook(CEffect& e) {
  SetupFlipbookPicture(e, K);
  return true;
}

// Cases without arguments are entered by address; the others are wrapped in lambdas that capture
// nothing and fix the arguments.
constexpr EffectSetupRow kRows[] = {
    {348, {&ThunderCase, kLivesItsLife}},
    {381, {&ThunderCase, kLivesItsLife}},
    {523, {&Tarot<1>, kLivesItsLife}},
    {524, {&Tarot<2>, kLivesItsLife}},
    {525, {&Tarot<3>, kLivesItsLife}},
    {526, {&Tarot<4>, kLivesItsLife}},
    {527, {&Tarot<5>, kLivesItsLife}},
    {528, {&Tarot<6>, kLivesItsLife}},
    {529, {&Tarot<7>, kLivesItsLife}},
    {530, {&Tarot<8>, kLivesItsLife}},
    {531, {&Tarot<9>, kLivesItsLife}},
    {532, {&Tarot<10>, kLivesItsLife}},
    {533, {&Tarot<11>, kLivesItsLife}},
    {534, {&Tarot<12>, kLivesItsLife}},
    {535, {&Tarot<13>, kLivesItsLife}},
    {536, {&Tarot<14>, kLivesItsLife}},
    {554, {[](CEffect& e) { return OnePicture(e, "effect\\freeze_a.bmp", 2); }, kLivesItsLife}},
    {610, {[](CEffect& e) { return MarkCase(e, "_heal_effect.wav", "effect\\success.bmp"); }, kLivesItsLife}},
    {611, {[](CEffect& e) { return MarkCase(e, "caramel_die.wav", "effect\\failed.bmp"); }, kLivesItsLife}},
    {676, {&Case676, kLivesItsLife}},
    {681, {[](CEffect& e) { return Orbs(e, kOrbs681); }, kLivesItsLife}},
    {689, {&Flipbook<0>, kLivesItsLife}},
    {690, {&Flipbook<1>, kLivesItsLife}},
    {691, {&Flipbook<2>, kLivesItsLife}},
    {693, {[](CEffect& e) { return OnePicture(e, "effect\\glow01.bmp", 14); }, kLivesItsLife}},
    {694, {[](CEffect& e) { return OnePicture(e, "effect\\glow02.bmp", 14); }, kLivesItsLife}},
    {696, {&Flipbook<3>, kLivesItsLife}},
    {700, {[](CEffect& e) { return Orbs(e, kOrbs700); }, kLivesItsLife}},
    {701, {[](CEffect& e) { return OnePicture(e, "effect\\glow11.bmp", 15); }, kLivesItsLife}},
    {702, {[](CEffect& e) { return OnePicture(e, "effect\\glow12b .bmp", 14); }, kLivesItsLife}},
    {710, {[](CEffect& e) { return GlowRing(e, "effect\\glow02.bmp", 5); }, kLivesItsLife}},
    {712, {[](CEffect& e) { return GlowRing(e, "effect\\glow03.bmp", 7); }, kLivesItsLife}},
    {755, {[](CEffect& e) { return OnePicture(e, "effect\\마법진1-3.bmp", 19); }, kLivesItsLife}},
    {787, {&Case787, kLivesItsLife}},
    {788, {[](CEffect& e) { return OnePicture(e, "effect\\베놈_상태.bmp", 22); }, kLivesItsLife}},
    {789, {[](CEffect& e) { return OnePicture(e, "effect\\빙결_상태.bmp", 22); }, kLivesItsLife}},
    {790, {[](CEffect& e) { return OnePicture(e, "effect\\발화_상태.bmp", 22); }, kLivesItsLife}},
    {791, {&Case791, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> PictureCardSetupRows() { return kRows; }

void SetupPictureEffect(CEffect& e, const char* texture, int8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  // SpawnCard takes a list, so the single name is wrapped in an array of one.
  const char* const textures[] = {texture};
  CEffectPrimitive* p = SpawnCard(e, kPictureKind, textures);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  // The ext size matters only for kinds 10 to 18; the others have fixed sizes.
  const PictureLook look = LookOf(kind, ExtRadius(e));
  el.radius = look.size;
  el.aux[1].y = e.m_pos.y - look.lift;
  el.flag[2] = look.style;
  el.value[10] = look.entry10;
  // A negative arc in the look asks for a random one, and any other value is used as it stands.
  el.arc = static_cast<int16_t>(look.arc >= 0 ? look.arc : RandomIn(0, 359));
  el.value[8] = 0;
  el.alpha = 0;
  el.pos.x = e.m_pos.x;
  el.pos.z = e.m_pos.z;
  el.angle = static_cast<int16_t>(RandomIn(0, 359));
  el.flag[0] = 0;
  // The clock (picture kind 4) is filed as kind 1.
  el.flag[4] = static_cast<uint8_t>(kind == 4 ? 1 : kind);
}

void SetupLatePicture(CEffect& e, const char* texture) {
  // Until frame 35 this returns at once and does not even follow the owner.
  if (e.m_frame != 35) return;
  const char* const textures[] = {texture};
  CEffectPrimitive* p = SpawnCard(e, kLatePictureKind, textures);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  el.radius = 22;
  el.value[8] = 0;
  el.alpha = 0;
  el.pos.x = e.m_pos.x;
  el.pos.z = e.m_pos.z;
  el.aux[1].y = e.m_pos.y - 8;
  el.angle = static_cast<int16_t>(RandomIn(0, 359));
  el.arc = 135;
  el.flag[0] = 0;
  el.flag[2] = 2;
  el.value[10] = 0;
}

void SetupTorchPicture(CEffect& e, uint8_t style) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  CEffectPrimitive* p = SpawnCard(e, kTorchKind, TorchRed().Names());
  if (!p) return;
  PrimElement& el = p->m_element[0];
  // The height comes from the effect, while x and z below come from the launch point, so the torch
  // stands at the source but level with the effect.
  const float height = e.m_pos.y - 12;
  el.radius = 12;
  el.aux[1].y = height;
  el.flag[2] = 4;
  el.value[10] = 0;
  el.arc = 135;
  el.value[8] = 0;
  el.alpha = 0;
  p->m_offset = e.m_launchOffset;
  int tilt = LeanFrom(e) + 180;
  // Brings the sum back into the circle: a lean of 200 gives 380 and then 20. One subtraction is
  // enough for a lean below 360.
  if (tilt > 359) tilt -= 360;
  el.tilt = static_cast<int16_t>(tilt);
  el.pos = {e.m_launchOffset.x, height, e.m_launchOffset.z};
  el.angle = static_cast<int16_t>(RandomIn(0, 359));
  el.flag[0] = 0;
  el.flag[4] = style;
}

void SetupSnowPictures(CEffect& e, uint8_t style) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  static constexpr const char* kSnow[] = {"effect\\E9_snow.tga", "effect\\E9_snow01.tga",
                                          "effect\\E9_snow02.tga", "effect\\E9_snow03.tga"};
  CEffectPrimitive* p = SpawnCard(e, kSnowKind, kSnow);
  if (!p) return;
  p->m_offset = e.m_launchOffset;
  const float height = e.m_pos.y - 12;
  // Uses every element, not just the one SpawnCard left on, so each gets its own frame and active
  // flag here.
  for (PrimElement& el : p->m_element) {
    el.frame = 0;
    el.active = 1;
    el.radius = 2.5f + 0.08f * static_cast<float>(RandomIn(0, 20));
    el.aux[1].y = height;
    el.flag[2] = static_cast<uint8_t>(RandomIn(0, 3));
    el.value[10] = 0;
    el.arc = static_cast<int16_t>(RandomIn(0, 359));
    el.value[8] = 0;
    el.alpha = 0;
    // Adds 160 to 200 degrees, which spreads the flakes up to 20 degrees either side of the exact
    // opposite direction. A lean of 200 with a draw of 40 gives 400, wrapped to 40.
    int tilt = LeanFrom(e) + 160 + RandomIn(0, 40);
    if (tilt > 359) tilt -= 360;
    el.tilt = static_cast<int16_t>(tilt);
    el.pos = {e.m_launchOffset.x, height, e.m_launchOffset.z};
    el.angle = static_cast<int16_t>(RandomIn(0, 359));
    el.flag[0] = 3;
    el.flag[4] = style;
    // Gives a value from 40 to 60, different for each element.
    el.flag[5] = static_cast<uint8_t>(60 - RandomIn(0, 20));
  }
}

void SetupFlipbookPicture(CEffect& e, uint8_t kind) {
  FollowOwner(e);
  if (e.m_frame != 0) return;
  // These series are made on the first launch that reaches this point, whatever its kind, and
  // reused from then on.
  static const Numbered kDust("effect\\dust%02d.bmp", 1, 9);
  static const Numbered kTorchGreen("effect\\torch_green%02d.bmp", 1, 13);
  static const Numbered kTorchViolet("effect\\torch_violet%02d.bmp", 1, 13);
  static constexpr const char* kStick[] = {
      "effect\\lord_stick_a.bmp",        "effect\\lord_stick_b.bmp",        "effect\\lord_stick_c.bmp",
      "effect\\lord_stick_e.bmp",        "effect\\lord_stick_f.bmp",        "effect\\lord_stick_g.bmp",
      "effect\\lord_stick_h.bmp",        "effect\\lord_stick_plazma_a.bmp", "effect\\lord_stick_plazma_b.bmp",
      "effect\\lord_stick_plazma_c.bmp", "effect\\lord_blast_stick_a.bmp"};
  // The starting choice, kept for any kind other than 0 to 3. All the lists have static storage,
  // so the span stays valid while SpawnCard loads from it.
  std::span<const char* const> textures = kStick;
  switch (kind) {
    case 0:
      textures = kDust.Names();
      break;
    case 1:
      textures = TorchRed().Names();
      break;
    case 2:
      textures = kTorchGreen.Names();
      break;
    case 3:
      textures = kTorchViolet.Names();
      break;
    default:
      break;
  }
  CEffectPrimitive* p = SpawnCard(e, kFlipbookKind, textures);
  if (!p) return;
  PrimElement& el = p->m_element[0];
  const float r = ExtRadius(e);
  // Zero, negative and NaN sizes fall back to 20; other values are used unscaled.
  el.radius = r > 0 ? r : 20.0f;
  el.aux[1].y = e.m_pos.y - 10;
  el.flag[2] = 4;
  const bool stick = kind == 4;
  el.arc = stick ? 120 : 135;
  el.value[10] = stick ? 1.0f : 0.0f;
  el.value[8] = 0;
  // Starts partly visible, whereas the other setups here start at alpha 0.
  el.alpha = kind == 0 ? 100 : 130;
  el.pos.x = e.m_pos.x;
  el.pos.z = e.m_pos.z;
  el.angle = static_cast<int16_t>(RandomIn(0, 359));
  el.flag[0] = 0;
  el.flag[4] = kind;
}
