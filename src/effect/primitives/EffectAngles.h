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

// The whole-degree sine and cosine tables, copied once to be read in line: the kinds read them for every
// corner of every frame. The same values as GetSin and GetCos, negative and folded degrees alike.
struct DegreeTable {
  float sin[361], cos[361];
  DegreeTable() {
    for (int d = 0; d <= 360; ++d) sin[d] = GetSin(d), cos[d] = GetCos(d);
  }
};
// Made before the program's other static objects, so it is read without the guard of a function's own
// static: the guard's possible call inside the kinds' loops made the compiler keep their values in memory.
extern const DegreeTable g_degreeTable;
inline const DegreeTable& Degrees() { return g_degreeTable; }
inline float TableSin(int degrees) {
  if (degrees > 360 || degrees < -360) degrees %= 360;
  return degrees >= 0 ? Degrees().sin[degrees] : -Degrees().sin[-degrees];
}
inline float TableCos(int degrees) {
  if (degrees > 360 || degrees < -360) degrees %= 360;
  return Degrees().cos[degrees >= 0 ? degrees : -degrees];
}

// Sine, cosine and radians of a float angle in degrees, read from the
// whole-degree tables.
inline float SinDeg(float degrees) { return TableSin(TruncToInt(degrees)); }
inline float CosDeg(float degrees) { return TableCos(TruncToInt(degrees)); }
inline float RadDeg(float degrees) { return GetRadian(TruncToInt(degrees)); }
