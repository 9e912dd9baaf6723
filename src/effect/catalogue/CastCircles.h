// Cast circles: the spinning petals and the column of light under a caster, from a ring texture.
#pragma once

#include <cstdint>

class CEffect;

// One band primitive of kind 23 (kind 25 for '!', which then counts as
// kind 0) with three tilted petals and a column of light; the kind is the
// band's colour preset. Callers call it on frame 0.
void SetupCastCircle(CEffect& effect, const char* texture, int8_t kind);
// The casting cases: follow, and on frame 0 the spell sound and the circle.
bool CastCircleCase(CEffect& effect, const char* texture, int8_t kind);
// The coloured circles: on frame 0 the column of light alone.
bool ColumnCircleCase(CEffect& effect, const char* texture);
