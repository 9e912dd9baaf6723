// Slashes, scattered pictures and lens streaks: how many primitives of which kind each id sprays and when,
// the sounds of the cases, the aimed slash's direction and the owner tint of the double slash.
#include "CatalogueFixture.h"
#include "effect/catalogue/CatalogueFrame.h"
#include "gfx/Texture.h"

#include <string>
#include <vector>

namespace {

// One row is one run: `steps` steps are made from the launch, and `count` is the number of
// primitives of `kind` expected by then. An id may fill several rows, because a row holds only one
// sound.
struct SprayCase {
  int id, steps, kind, count;
  const char* sound;  // UTF-8, null: none looked at
  // Step n handles frame n - 1, so `steps` has to be greater than this value: a sound on frame 35
  // needs at least 36 steps, and the row of id 227 makes 40.
  int soundFrame;
};

// The two rows of id 227 check its sounds on frames 0 and 35. Both expect 20 primitives, so the
// whole spray must be out by step 2 and nothing may be added up to step 40.
constexpr SprayCase kSprays[] = {
    {227, 40, 43, 20, "effect\\rog_intimidate.wav", 35},
    {227, 2, 43, 20, "effect\\EF_Bash.wav", 0},
    {798, 2, 43, 16, nullptr, 0},
    {807, 40, 43, 20, "effect\\rog_intimidate.wav", 35},
    {810, 30, 43, 10, "effect\\triangle.wav", 25},
    {274, 2, 43, 30, "effect\\rog_steal coin.wav", 0},
    {495, 35, 43, 8, "effect\\제네텨.wav", 31},
    {627, 25, 43, 4, "effect\\디스암.wav", 21},
    {770, 15, 43, 8, "effect\\제네텨.wav", 11},
    {820, 5, 43, 8, "effect\\제네텨.wav", 1},
    {262, 2, 44, 20, nullptr, 0},
    {266, 2, 44, 24, nullptr, 0},
    {276, 2, 44, 20, nullptr, 0},
    {300, 2, 54, 2, "rizasalpu_attack.wav", 0},
    {303, 50, 55, 2, "effect\\게항겐품.wav", 44},
    {264, 2, 45, 5, nullptr, 0},
    {275, 25, 45, 20, "effect\\rog_back stap.wav", 20},
};

}  // namespace

TEST_F(CatalogueTest, EachSprayIdSpawnsItsPrimitivesOnItsFrameWithItsSounds) {
  for (const SprayCase& c : kSprays) {
    SCOPED_TRACE("effect " + std::to_string(c.id) + " over " + std::to_string(c.steps) + " steps");
    const EffectRun run = Run(c.id, c.steps);
    EXPECT_EQ(run.Spawned(c.kind), c.count);
    // The total has to equal the count of the one kind, which rules out primitives of any other
    // kind.
    EXPECT_EQ(run.SpawnedTotal(), c.count);
    if (c.sound) {
      EXPECT_TRUE(run.Sounded(EffectFileName(c.sound), c.soundFrame));
    }
    for (const CEffectPrimitive* p : run.primitives)
      for (const PrimElement& el : p->m_element) EXPECT_EQ(el.active, 1);
  }
}

TEST_F(CatalogueTest, TheWeaponAndTrinketSpraysThrowEachOfTheirPicturesInOrder) {
  const struct {
    int id;
    std::vector<const char*> pictures;  // UTF-8
  } cases[] = {
      {770,
       {"유저인터페이스\\item\\녀므툴의활.bmp", "유저인터페이스\\item\\흔셀처뭄의흉기.bmp",
        "유저인터페이스\\item\\모닝스타.bmp", "유저인터페이스\\item\\바스타드소드.bmp",
        "유저인터페이스\\item\\글레이브.bmp", "유저인터페이스\\item\\프퓽다연녀.bmp",
        "유저인터페이스\\item\\드래곤슬레이어.bmp", "유저인터페이스\\item\\배틀액스.bmp"}},
      {820,
       {"유저인터페이스\\item\\갈색반지.bmp", "유저인터페이스\\item\\금반지.bmp",
        "유저인터페이스\\item\\금방울.bmp", "유저인터페이스\\item\\꽃반지.bmp",
        "유저인터페이스\\item\\낡은펜던트.bmp", "유저인터페이스\\item\\른묠챈반지.bmp",
        "유저인터페이스\\item\\상자.bmp", "유저인터페이스\\item\\수제초콜렛.bmp"}},
  };
  for (const auto& c : cases) {
    // One step is enough: these pictures all appear on frame 0, before the sounds that the spray
    // table expects on frames 11 and 1.
    const EffectRun run = Run(c.id, 1);
    // The sizes must match before the loop, since it uses the index of a picture to reach the
    // primitive.
    ASSERT_EQ(run.primitives.size(), c.pictures.size()) << c.id;
    for (size_t i = 0; i < c.pictures.size(); ++i)
      EXPECT_STREQ(run.primitives[i]->GetTexture(0)->GetName(), EffectFileName(c.pictures[i]))
          << c.id << " picture " << i + 1;
  }
}

TEST_F(CatalogueTest, TheDoubleSlashComesOnFrame40AimedAtItsTarget) {
  CGameActor* owner = AddOwner({0, 0, 300});
  EffectRun run = Run(303, 40, owner, {0, 0, 400});
  // 40 steps handle frames 0 to 39, so the slash is still one frame away while the owner already
  // has its tint.
  EXPECT_EQ(run.SpawnedTotal(), 0);
  EXPECT_TRUE(owner->m_effectState & 0x8u);
  // The mask drops the top byte, so only the colour is compared.
  EXPECT_EQ(owner->m_color & 0xffffffu, 0xffff96u);
  // A new owner keeps the tint and the running effect of the first one out of this run.
  CGameActor* aimed = AddOwner({0, 0, 300});
  run = Run(303, 41, aimed, {0, 0, 400});
  ASSERT_EQ(run.Spawned(55), 2);
  // Straight along +z: the cosine table gives 91; the two sides mirror their sweep.
  EXPECT_EQ(run.primitives[0]->m_element[0].tilt, 91);
  EXPECT_FLOAT_EQ(run.primitives[0]->m_element[1].value[0], -17.5f);
  EXPECT_FLOAT_EQ(run.primitives[1]->m_element[1].value[0], 17.5f);
  EXPECT_EQ(run.primitives[0]->m_renderFlag, 0x201);
  // A target on the effect itself: the zero vector gives 180.
  run = Run(303, 41, AddOwner({0, 0, 300}), {0, 0, 300});
  ASSERT_EQ(run.Spawned(55), 2);
  EXPECT_EQ(run.primitives[0]->m_element[0].tilt, 180);
}

TEST_F(CatalogueTest, WhiteSlashesWaitTheirTurnAroundTheTarget) {
  const EffectRun run = Run(227, 1, nullptr, {10, 5, 300});
  ASSERT_EQ(run.primitives.size(), 20u);
  for (const CEffectPrimitive* p : run.primitives) {
    EXPECT_EQ(p->m_renderFlag, 5);
    for (const PrimElement& el : p->m_element) {
      // A negative frame is a delay still to be counted up, so no element may have started after
      // the first step.
      EXPECT_LE(el.frame, -70 + 1);  // one process step may have counted already
      EXPECT_FLOAT_EQ(el.radius, 12.0f);
      EXPECT_FLOAT_EQ(el.value[1], 3.5f);
    }
  }
}
