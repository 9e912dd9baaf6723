// The ranges the numbers of map files are held to as they are read, so that no later sum, product or whole
// number made of them overflows.
#pragma once

#include <algorithm>
#include <cmath>

// Positions and heights lie within this distance of the origin: past the edge of the largest ground (4096
// cells of the largest cell size reach 204800) and well short of the 999999 that height ranges start from.
inline constexpr float kMapReach = 250000.0f;

// World units per ground cell: the world divides positions by it.
inline constexpr float kMinGroundCellSize = 1.0f;
inline constexpr float kMaxGroundCellSize = 100.0f;

// A float of a map file held to [lo, hi]: NaN and the infinities take the fallback, other values past an end
// that end.
inline float HoldMapFloat(float value, float lo, float hi, float fallback) {
  return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

// A position or height: NaN and the infinities become 0.
inline float HoldMapCoordinate(float value) { return HoldMapFloat(value, -kMapReach, kMapReach, 0.0f); }
