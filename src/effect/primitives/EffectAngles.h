// Whole numbers from effect floats: angles cut toward zero for the whole-degree tables, and values that
// saturate instead of overflowing (file data and long-running sums may hold any float).
#pragma once

#include "gfx/3dMatrix.h"

#include <cstdint>

// Truncated toward zero; beyond int32 it saturates, NaN gives 0.
inline int32_t TruncToInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return INT32_MAX;
  if (v <= -2147483520.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Sine, cosine and radians of a float angle in degrees, read from the
// whole-degree tables.
inline float SinDeg(float degrees) { return GetSin(TruncToInt(degrees)); }
inline float CosDeg(float degrees) { return GetCos(TruncToInt(degrees)); }
inline float RadDeg(float degrees) { return GetRadian(TruncToInt(degrees)); }
