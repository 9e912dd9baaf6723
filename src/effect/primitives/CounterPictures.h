// Counter pictures: a picture that comes up with nine larger, fainter copies that fade away around it.
#pragma once

class CEffectPrimitive;

// The step of kind 147; its render is the glow pictures' (styles 5 to 7).
bool ProcessCounterPicture(CEffectPrimitive& prim);
