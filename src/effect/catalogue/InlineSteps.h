// The small steps an effect takes on its own around (or instead of) its routines: sounds on chosen frames,
// camera shakes, owner tints and flickers, owner draw modes with their counters, and owner turns.
//
// Every effect case that does more than call its routine is made of these: a sound at the owner on one
// frame, a flicker of a colour and white over a window of frames, a draw-mode bit added when clear with
// its counter written from the frame, a facing step. Draw-mode bits live in the owner's m_effectState and
// are cleared by the engine after each draw, so a case that wants a mode sets its bit on every frame and
// adds it only when it is clear: the first effect dispatched in a step owns the mode's counter. Colours
// are not cleared that way: the colour of a window's last frame stays on the owner. Every call does
// nothing when the effect has no owner, so routines may call them without checking.
#pragma once

#include <cstdint>

class CEffect;
class CRenderObject;

// The counter a draw-mode bit reads beside it on the owner.
enum class DrawCounter : uint8_t {
  kNone,
  kTime,       // m_effectFrame: squash, spin, hop, white flash, halo, drifting copies, rise
  kShrink,     // m_shrinkLevel (bit 0x10)
  kGrow,       // m_growLevel (bit 0x400)
  kCopyAlpha,  // m_auraAlpha: alpha of the glow copies (bits 0x2, 0x800 on characters, 0x80000)
  kGlowPhase,  // m_colorLayerLevel: phase of the blue and red glows (0x4000, 0x40000, 0x20000)
  kFootprint,  // m_footprintLevel (bit 0x8000)
};

// Where a sound plays: at the owner (the effect moves there first), at the
// effect's own position, or at the listener (full loudness wherever it is).
enum class SoundPlace : uint8_t { kOwner, kEffect, kListener };

// The effect's position becomes its owner's, then the sound plays there.
void PlaySoundAtOwner(CEffect& effect, const char* name);
// Plays name on the frame given (m_frame), at the place given, height y.
void SoundOnFrame(CEffect& effect, int frame, const char* name, float y = 0,
                  SoundPlace place = SoundPlace::kOwner);

// The owner's colour, its alpha kept.
void TintOwner(CEffect& effect, int red, int green, int blue);
// The owner's alpha alone.
void SetOwnerAlpha(CEffect& effect, int alpha);
// A random colour (three values 0 to 254 drawn blue, green, red).
void TintOwnerRandomly(CEffect& effect);
// Frames first to last: even frames set bit 0x1 and the colour, odd frames
// white; with pulse bit 0x8 on every frame of the window too.
void FlickerOwner(CEffect& effect, int first, int last, int red, int green, int blue, bool pulse = false);
// Frames first to last: the colour on even frames and white on odd ones, no draw bit.
void AlternateOwnerTint(CEffect& effect, int first, int last, int red, int green, int blue);

// Adds a draw-mode bit to the owner when it is clear; true when it was
// clear (the caller then owns the mode's counter in this step).
bool AddOwnerDrawBit(CEffect& effect, uint32_t bit);
// Writes a draw-mode counter of the owner (bytes keep the low 8 bits).
void SetOwnerDrawCounter(CEffect& effect, DrawCounter counter, int value);
// Adds the bit when clear and, only then, writes its counter.
void SetOwnerDrawMode(CEffect& effect, uint32_t bit, DrawCounter counter, int value);

// The owner's facing grows by degrees; above 360, 360 is taken off once.
void TurnOwner(CEffect& effect, float degrees);

// Sound name on frame (at the owner, height y), then the ".str" animation;
// its result is the animation's (false once it has ended).
bool SoundThenAniClip(CEffect& effect, int frame, const char* name, float y = 0);
