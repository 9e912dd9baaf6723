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

TEST(EffectSetupTableTest, NoIdOrKindHasTwoRows) {
  EXPECT_EQ(Listed(DoubledEffectSetupIds()), "") << "effect ids with two rows";
  EXPECT_EQ(Listed(DoubledPrimKinds()), "") << "primitive kinds with two rows";
}

TEST(EffectSetupTableTest, IdsOutsideTheRangeHaveNoSetup) {
  EXPECT_EQ(FindEffectSetup(-1), nullptr);
  EXPECT_EQ(FindEffectSetup(CEffect::kLastEffectId + 1), nullptr);
  EXPECT_NE(FindEffectSetup(23), nullptr);  // an animation-only id
}
