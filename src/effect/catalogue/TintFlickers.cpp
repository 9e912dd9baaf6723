// Owner tints and flicker: a steady or deepening tint, random colours, or a flicker between a colour and
// white over a window of frames. None restores the owner's colour afterwards: the last tint stays.
#include "effect/catalogue/TintFlickers.h"

#include "effect/Effect.h"
#include "effect/catalogue/AniClipEffects.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "effect/catalogue/OwnerDrawModes.h"
#include "world/EffectHolder.h"

namespace {

// Changes the colour and draw mode of an effect's owner, frame by frame. The table maps each
// effect id to a handler that compares m_frame with its window, adds draw bits where it needs
// them, and sets the tint again on each frame it covers. Plain flickers share FlickerCase and
// differ by their row in kFlickers, while the others have a function of their own. All handlers
// return true, so none of them ends its effect through the result.
struct Rgb {
  int red, green, blue;
};
constexpr Rgb kWhite{255, 255, 255};

void Tint(CEffect& e, const Rgb& c) { TintOwner(e, c.red, c.green, c.blue); }

// Three draws of 0 to 254: blue, then green, then red.
void RandomTint(CEffect& e) {
  // Separate statements fix the order of the draws. Written as arguments of one call, their order
  // would be up to the compiler.
  const int blue = RandomIn(0, 254);
  const int green = RandomIn(0, 254);
  const int red = RandomIn(0, 254);
  TintOwner(e, red, green, blue);
}

// The window's first and last frames, its colour and an optional sound. Rows without a sound carry
// a null pointer, and FlickerCase tests that before the sound frame.
struct FlickerRow {
  int effectId;
  int first, last;
  Rgb color;
  bool pulse;
  int soundFrame;
  const char* sound;
  bool soundAtOwner;
};

// An id needs a row here as well as an entry in kRows; with the entry alone FlickerCase finds
// nothing and the effect does nothing.
constexpr FlickerRow kFlickers[] = {
    {500, 0, 30, {0, 0, 255}, true, -1, nullptr, false},
    {502, 0, 140, {250, 250, 100}, true, 0, "effect\\EF_BeginSpell.wav", true},
    {505, 10, 35, {250, 250, 100}, false, 0, "effect\\zibozu_pokigililu.wav", false},
    {521, 10, 50, {255, 0, 0}, true, -1, nullptr, false},
    {538, 0, 30, {0, 255, 0}, true, -1, nullptr, false},
    {599, 5, 25, {250, 250, 100}, false, 5, "effect\\EF_BeginSpell.wav", false},
    {768, 0, 30, {255, 0, 255}, true, -1, nullptr, false},
};

// Finds its settings by the effect's id, which lets one function serve seven ids. The loop runs on
// after a match, so a second row with the same id would be applied too.
bool FlickerCase(CEffect& e) {
  for (const FlickerRow& row : kFlickers) {
    if (row.effectId != e.m_effectId) continue;
    if (row.sound && e.m_frame == row.soundFrame) {
      if (row.soundAtOwner)
        PlaySoundAtOwner(e, row.sound);
      else
        PlaySoundAtEffect(e, row.sound);
    }
    // Called on each frame, also outside the window; the limits are passed along for the callee to
    // use.
    FlickerOwner(e, row.first, row.last, row.color.red, row.color.green, row.color.blue, row.pulse);
  }
  return true;
}

// Both ends count, so 30 to 60 covers 31 frames.
bool InWindow(int f, int first, int last) { return f >= first && f <= last; }

// Has no window: bit and tint are applied again on each frame the effect lives.
bool HeldRose(CEffect& e) {
  AddOwnerDrawBit(e, kEffAdditive);
  Tint(e, {255, 100, 100});
  return true;
}

bool HeldStraw(CEffect& e) {
  if (e.m_frame == 0) PlaySoundAtEffect(e, "effect\\todepa_oromomoltopopu.wav");
  Tint(e, {255, 255, 160});
  StepAniClip(e);
  return true;
}

// Red and green fall by one a frame, from 205 at frame 0 to 6 at frame 199, while blue stays full.
// The window also keeps the value from going negative, which would happen from frame 206.
bool DeepeningBlue(CEffect& e) {
  const int v = 205 - e.m_frame;
  if (InWindow(e.m_frame, 0, 199)) Tint(e, {v, v, 255});
  return true;
}

bool RandomBlinkWithShake(CEffect& e) {
  const int f = e.m_frame;
  if (f == 25) PlaySoundAtOwner(e, EffectFileName("effect\\루뱀 즌규넝.wav"));
  // The shake falls on the first frame of the colour window, five frames after the sound.
  if (f == 30) ShakeCamera(0);
  if (InWindow(f, 30, 60)) {
    AddOwnerDrawBit(e, kEffAdditive);
    RandomTint(e);
  }
  return true;
}

bool AmberWindow(CEffect& e) {
  if (InWindow(e.m_frame, 40, 70)) {
    AddOwnerDrawBit(e, kEffAdditive);
    Tint(e, {200, 150, 50});
  }
  return true;
}

bool GuardBlink(CEffect& e) {
  const int f = e.m_frame;
  if (f == 0) PlaySoundAtOwner(e, "effect\\uteki_guard.wav");
  if (InWindow(f, 0, 29)) {
    AddOwnerDrawBit(e, kEffGlow);
    // A cycle of six frames, three dim and three bright, which fits five times into the 30 frames.
    Tint(e, f % 6 < 3 ? Rgb{100, 100, 100} : Rgb{250, 250, 250});
  }
  StepAniClip(e);
  return true;
}

// Sets both draw bits, where HeldRose sets just the additive one.
bool HeldPink(CEffect& e) {
  AddOwnerDrawBit(e, kEffAdditive);
  AddOwnerDrawBit(e, kEffGlow);
  Tint(e, {255, 89, 182});
  return true;
}

bool ProvokeColours(CEffect& e) {
  const int f = e.m_frame;
  if (f == 25) PlaySoundAtOwner(e, "effect\\annavonn_provoke.wav");
  if (InWindow(f, 0, 60)) RandomTint(e);
  return true;
}

bool TremblingRed(CEffect& e) {
  const int f = e.m_frame;
  if (f == 20) PlaySoundAtOwner(e, "effect\\ef_hit6.wav");
  // The owner is tested here because the next lines write to its fields directly.
  if (InWindow(f, 21, 59) && e.m_owner) {
    // Set whatever the word holds: the trembling counter follows this effect's frame.
    e.m_owner->m_effectState |= kEffJitter;
    e.m_owner->m_effectFrame = static_cast<uint16_t>(f);
    // Even frames are red and odd ones white: the window opens white at 21 and closes white at 59.
    Tint(e, f % 2 == 0 ? Rgb{250, 50, 50} : kWhite);
  }
  return true;
}

bool Concentration(CEffect& e) {
  const int f = e.m_frame;
  if (InWindow(f, 10, 40)) {
    // The tint covers each frame of the window, but the additive bit is added on even frames only,
    // so the brightness alternates while the colour holds.
    if (f % 2 == 0) AddOwnerDrawBit(e, kEffAdditive);
    Tint(e, {155, 155, 255});
  }
  if (f == 0) PlaySoundAtEffect(e, "effect\\jm_kerabotinmutu.wav");
  // Outside the window test, so that the animation advances on all frames.
  StepAniClip(e);
  return true;
}

constexpr EffectSetupRow kRows[] = {
    {368, {&HeldRose, kLivesItsLife}},      {369, {&HeldStraw, kLivesItsLife}},
    {379, {&DeepeningBlue, kLivesItsLife}}, {380, {&RandomBlinkWithShake, kLivesItsLife}},
    {385, {&AmberWindow, kLivesItsLife}},   {392, {&GuardBlink, kLivesItsLife}},
    {396, {&HeldPink, kLivesItsLife}},      {403, {&ProvokeColours, kLivesItsLife}},
    {500, {&FlickerCase, kLivesItsLife}},   {502, {&FlickerCase, kLivesItsLife}},
    {505, {&FlickerCase, kLivesItsLife}},   {521, {&FlickerCase, kLivesItsLife}},
    {538, {&FlickerCase, kLivesItsLife}},   {599, {&FlickerCase, kLivesItsLife}},
    {602, {&TremblingRed, kLivesItsLife}},  {750, {&Concentration, kLivesItsLife}},
    {768, {&FlickerCase, kLivesItsLife}},
};

}  // namespace

std::span<const EffectSetupRow> TintFlickerSetupRows() { return kRows; }
