// Whole-degree headings of ground-plane vectors, as the effects and the footprints aim by them.
#include "effect/catalogue/GroundAngles.h"

#include "gfx/3dMatrix.h"
#include "world/GameObject.h"

#include <cmath>

namespace {
constexpr int kHalfTurn = 180;
constexpr int kFullTurn = 360;
}  // namespace

int AngleFromVector(float x, float z) {
  const float d = std::sqrt(x * x + z * z);
  if (!(d > 0)) return kHalfTurn;
  for (int i = 0; i <= kHalfTurn; ++i)
    if (x / d >= GetCos(i)) return z / d >= 0 ? i : kFullTurn - i;
  return kHalfTurn;
}

int ViewRelativeHeading(float x, float z) {
  int h = (AngleFromVector(x, z) + static_cast<int>(GetCameraAngle())) % kFullTurn;
  if (h < 0) h += kFullTurn;
  return h;
}
