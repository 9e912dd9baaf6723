// Aura wisps and the thunder core: camera-facing pictures around the owner that flare up and fade at random
// places on a circle (four per element record), and a glowing core that circles, trembles and flickers.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessAuraWisps(CEffectPrimitive& prim);                        // 35, 99
void RenderAuraWisps(CEffectPrimitive& prim, const C3dMatrix& view);  // 35
void RenderAuraGlow(CEffectPrimitive& prim, const C3dMatrix& view);   // 99

bool ProcessThunderCore(CEffectPrimitive& prim);                        // 32
void RenderThunderCore(CEffectPrimitive& prim, const C3dMatrix& view);  // 32
