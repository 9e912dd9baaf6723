// Arc and bolt tubes: thin luminous three-sided tubes along a curve of up to 21 control values: sparks
// running along small arches, electric arches spreading from the owner and a wavy bolt toward a point.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessSparkArcs(CEffectPrimitive& prim);       // 100
bool ProcessElectricArches(CEffectPrimitive& prim);  // 101
bool ProcessWavyBolt(CEffectPrimitive& prim);        // 102

void RenderSparkArcs(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderElectricArches(CEffectPrimitive& prim, const C3dMatrix& view);
void RenderWavyBolt(CEffectPrimitive& prim, const C3dMatrix& view);
