// The primitive kinds: the one table through which a primitive reaches the process and render routines
// of its kind id.
#pragma once

#include <vector>

class C3dMatrix;
class CEffectPrimitive;

// One logic frame of the kind; the result counts only where the row says so.
using PrimProcessFn = bool (*)(CEffectPrimitive& prim);
using PrimRenderFn = void (*)(CEffectPrimitive& prim, const C3dMatrix& view);

struct PrimKind {
  PrimProcessFn process = nullptr;  // null: the kind does not move
  PrimRenderFn render = nullptr;    // null: the kind draws nothing
  // A false result of process ends the primitive at once (its frame is not counted).
  bool reportsEnd = false;
};

// The routines of a kind id; null while the kind is not built, and for ids
// that have no routine at all (IsLegalPrimKind false).
const PrimKind* FindPrimKind(int primId);
// The kind ids given more than one row (the first row wins).
std::vector<int> DoubledPrimKinds();
// Kind ids 0 to 157 except 83.
bool IsLegalPrimKind(int primId);
