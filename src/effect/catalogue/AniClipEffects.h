// Effects whose whole look is their ".str" animation over the owner, and those that only count frames.
#pragma once

class CEffect;

// One frame of the animation anchored 80 pixels above the owner's feet;
// false once it has ended.
bool StepAniClip(CEffect& effect);
// The same anchored 20 pixels above the feet.
bool StepAniClipLow(CEffect& effect);
// Nothing but the frame count.
bool CountFrameOnly(CEffect& effect);
