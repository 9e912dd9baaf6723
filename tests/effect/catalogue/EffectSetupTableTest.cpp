// The tables that route an effect id to its setup and a primitive kind to its routines: each id and kind
// has one row at most, however many families give rows.
#include "effect/Effect.h"
#include "effect/catalogue/EffectSetups.h"
#include "effect/primitives/EffectPrimitive.h"
#include "effect/primitives/PrimitiveKinds.h"

#include <gtest/gtest.h>

TEST(EffectSetupTableTest, NoIdOrKindHasTwoRows) {
  EXPECT_TRUE(DoubledEffectSetupIds().empty())
      << "first doubled effect id " << DoubledEffectSetupIds().front();
  EXPECT_TRUE(DoubledPrimKinds().empty()) << "first doubled primitive kind " << DoubledPrimKinds().front();
}

TEST(EffectSetupTableTest, IdsOutsideTheRangeHaveNoSetup) {
  EXPECT_EQ(FindEffectSetup(-1), nullptr);
  EXPECT_EQ(FindEffectSetup(CEffect::kLastEffectId + 1), nullptr);
  EXPECT_NE(FindEffectSetup(23), nullptr);  // an animation-only id
}
