// Whole-degree headings of ground-plane vectors, as the effects and the footprints aim by them.
#pragma once

#include "effect/catalogue/CatalogueFrame.h"  // AngleFromVector

// The heading of (x, z) (AngleFromVector) turned by the running view's camera angle (truncated), 0 to 359.
int ViewRelativeHeading(float x, float z);
