// Water column: three flip-book water sheets and rising bubbles standing at the owner.
#pragma once

class C3dMatrix;
class CEffectPrimitive;

bool ProcessWaterColumn(CEffectPrimitive& prim);  // 142
void RenderWaterColumn(CEffectPrimitive& prim, const C3dMatrix& view);

// Where each flip-book starts among the primitive's 117 textures, and its length.
constexpr int kWaterSheetC = 0, kWaterSheetB = 30, kWaterBubbles = 60, kWaterSheetA = 87;
constexpr int kWaterSheetFrames = 30, kWaterBubbleFrames = 27;
