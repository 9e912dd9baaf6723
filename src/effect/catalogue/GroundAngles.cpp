// Whole-degree headings of ground-plane vectors, as the effects and the footprints aim by them.
#include "effect/catalogue/GroundAngles.h"

#include "gfx/3dMatrix.h"
#include "world/GameObject.h"

#include <cmath>

namespace {
constexpr int kFullTurn = 360;
}  // namespace

int ViewRelativeHeading(float x, float z) {
  int h = (AngleFromVector(x, z) + static_cast<int>(GetCameraAngle())) % kFullTurn;
  if (h < 0) h += kFullTurn;
  return h;
}
