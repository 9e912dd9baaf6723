// The setup code of each effect id: the one table through which the effect's step reaches it.
#pragma once

#include <vector>

class CEffect;

// One call per counted step of the effect; the result counts only where the
// id's row says so.
using EffectSetupFn = bool (*)(CEffect& effect);
// Called once at launch: loads the files that the step always asks for later on (a texture for a spawn
// many frames in), so that first use finds them in the caches rather than reading them mid-run.
using EffectWarmFn = void (*)(const CEffect& effect);

struct EffectSetup {
  EffectSetupFn run = nullptr;
  // A false result ends the effect at once, without counting the frame (ids
  // whose life follows their ".str" animation or their routine).
  bool endsOnFalse = false;
  EffectWarmFn warm = nullptr;
};

// One row of the table: an effect id and its setup. Each family of effects
// gives its rows as one array, which the table joins.
struct EffectSetupRow {
  int effectId;
  EffectSetup setup;
};

constexpr bool kEndsOnFalse = true;
constexpr bool kLivesItsLife = false;

// The ids that more than one family gives a row (none in a sound table; the
// first row given wins).
std::vector<int> DoubledEffectSetupIds();

// The setup of an effect id 0 to 865; null while the id's code is not built
// (such an effect lives its life and draws nothing).
const EffectSetup* FindEffectSetup(int effectId);
