// The tables that route an effect id to its setup and a primitive kind to its routines: each id and kind
// has one row at most, however many families give rows.
#include "effect/Effect.h"
#include "effect/catalogue/EffectSetups.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/PrimitiveKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Listed(const std::vector<int>& ids) {
  std::string s;
  for (int id : ids) s += std::to_string(id) + " ";
  return s;
}

}  // namespace

TEST(EffectSetupTableTest, EveryIdAndKindHasExactlyOneRowButTheRowlessOnes) {
  EXPECT_EQ(Listed(DoubledEffectSetupIds()), "") << "effect ids with two rows";
  EXPECT_EQ(Listed(DoubledPrimKinds()), "") << "primitive kinds with two rows";
  // The two invalid ids show the error box in the step itself; no effect spawns the red bead orb (138), and
  // kind 83 has no routine at all.
  std::vector<int> wrongIds, wrongKinds;
  for (int id = 0; id < CEffect::kLastEffectId; ++id) {
    const bool rowless = id == 19 || id == 243;
    if ((FindEffectSetup(id) == nullptr) != rowless) wrongIds.push_back(id);
  }
  for (int kind = 0; kind <= CEffectPrimitive::kLastPrimId; ++kind) {
    const bool rowless = kind == 83 || kind == 138;
    if ((FindPrimKind(kind) == nullptr) != rowless) wrongKinds.push_back(kind);
  }
  EXPECT_EQ(Listed(wrongIds), "") << "effect ids with a row they should not have, or without one";
  EXPECT_EQ(Listed(wrongKinds), "") << "primitive kinds with a row they should not have, or without one";
}

TEST(EffectSetupTableTest, IdsOutsideTheRangeHaveNoSetup) {
  EXPECT_EQ(FindEffectSetup(-1), nullptr);
  EXPECT_EQ(FindEffectSetup(CEffect::kLastEffectId + 1), nullptr);
  EXPECT_NE(FindEffectSetup(23), nullptr);  // an animation-only id
}
