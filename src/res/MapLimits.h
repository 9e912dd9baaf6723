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

// A model's scale, and each factor of a model's own turning and scaling: past any model a map places.
inline constexpr float kMaxModelScale = 1000.0f;

// A ground cell number made from a position, held this far past either side of the largest ground so that
// the few cells callers add to it still fit an int.
inline constexpr int kMaxCellIndex = 1 << 24;

// A float of a map file held to [lo, hi]: NaN and the infinities take the fallback, other values past an end
// that end.
inline float HoldMapFloat(float value, float lo, float hi, float fallback) {
  return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

// A position or height: NaN and the infinities become 0.
inline float HoldMapCoordinate(float value) { return HoldMapFloat(value, -kMapReach, kMapReach, 0.0f); }

// The whole cell number of a position already divided by the cell size: rounded down, held to
// +-kMaxCellIndex (a position beyond it lies off every ground either way), NaN taken as the low side.
inline int HoldCellIndex(float cells) {
  const float down = std::floor(cells);
  if (!(down >= -static_cast<float>(kMaxCellIndex))) return -kMaxCellIndex;
  if (down > static_cast<float>(kMaxCellIndex)) return kMaxCellIndex;
  return static_cast<int>(down);
}
