// Whole-degree headings of ground-plane vectors, as the effects and the footprints aim by them.
#pragma once

// The whole-degree angle (0 to 359) of the vector (x, z), from the cosine table: the first degree whose
// cosine the x share reaches, mirrored below the axis; 180 when none does (also for the zero vector).
int AngleFromVector(float x, float z);
// That heading turned by the running view's camera angle (truncated), 0 to 359.
int ViewRelativeHeading(float x, float z);
