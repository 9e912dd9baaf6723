// Frost sticks: icy sticks facing the camera that grow across their owner one after another and fade.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessFrostStick(CEffectPrimitive& prim);  // 141
void RenderFrostStick(CEffectPrimitive& prim, const C3dMatrix& view);
