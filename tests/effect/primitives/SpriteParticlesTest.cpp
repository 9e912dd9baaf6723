// Sprite particles: steered flight, velocity motion, the homing end, coins that stop and bounce, particles
// that stay where they were spawned, radius keys, and a particle's path and trail by pixels.
#include "../../world/WorldFixture.h"
#include "../EffectFixture.h"
#include "SpriteWriter.h"
#include "gfx/Renderer.h"

#include <string>

namespace {

namespace sw = spritewriter;

class SpriteParticleTest : public EffectLogicTest {
 protected:
  CEffectPrimitive* Spawn(int kind) {
    if (!m_effect) m_effect = LongEffect({10, 0, 20});
    CEffectPrimitive* p = m_effect->SpawnPrimitive(kind, 0, 0, 0);
    p->m_duration = 1000;
    return p;
  }
  CEffect* m_effect = nullptr;
};

TEST_F(SpriteParticleTest, SteeredFlightWaitsForItsStartFrame) {
  CEffectPrimitive* p = Spawn(5);
  p->m_moveStartFrame = 10;
  p->m_speed = 1;  // along the matrix's third row: +z
  p->m_rotationSpeed = 5;
  p->m_scaleSpeed = 0.5f;
  Step(11);  // frames 0 to 10
  EXPECT_FLOAT_EQ(p->m_offset.z, 0);
  EXPECT_FLOAT_EQ(p->m_rotation, 0);
  EXPECT_FLOAT_EQ(p->m_scale, 1);
  Step();  // frame 11
  EXPECT_FLOAT_EQ(p->m_offset.z, 1);
  EXPECT_FLOAT_EQ(p->m_pos.z, 21);
  EXPECT_FLOAT_EQ(p->m_rotation, 5);
  // A particle with flag 0x1 moves from its first frame.
  CEffectPrimitive* early = Spawn(5);
  early->m_flags = 0x1;
  early->m_moveStartFrame = 10;
  early->m_speed = 1;
  Step();
  EXPECT_FLOAT_EQ(early->m_offset.z, 1);
}

TEST_F(SpriteParticleTest, VelocityMotionRisesSlowsAndFallsBack) {
  CEffectPrimitive* p = Spawn(5);
  p->m_flags = 0x400;
  p->m_velocity = {0, -2, 0};
  p->m_acceleration = {0, 0.1f, 0};
  Step();
  EXPECT_NEAR(p->m_offset.y, -1.9f, 1e-5);
  Step(19);
  EXPECT_NEAR(p->m_velocity.y, 0, 1e-4);
  Step(20);
  EXPECT_NEAR(p->m_offset.y, 2.0f, 1e-3);  // below where it began
}

TEST_F(SpriteParticleTest, AHomingParticleEndsWithinThreeUnitsOfItsTarget) {
  const auto near = Watch(Spawn(5));
  const auto far = Watch(Spawn(5));
  near->m_flags = far->m_flags = 0x100;
  m_effect->m_launchOffset = {10 + 1.5f, -40, 20 + 2};  // 2.5 away on the ground; height does not count
  Step();
  EXPECT_FALSE(Alive(near));
  EXPECT_FALSE(Alive(far));
  const auto away = Watch(Spawn(5));
  away->m_flags = 0x100;
  m_effect->m_launchOffset = {10 + 3, 0, 20 + 2};
  Step();
  EXPECT_TRUE(Alive(away));
}

TEST_F(SpriteParticleTest, ACoinsSpeedStopsAtZeroAndAPlacedParticleStaysPut) {
  CEffectPrimitive* coin = Spawn(6);
  coin->m_speed = 1;
  coin->m_accel = -0.4f;
  Step(4);
  EXPECT_FLOAT_EQ(coin->m_speed, 0);
  const float z = coin->m_offset.z;
  Step();
  EXPECT_FLOAT_EQ(coin->m_offset.z, z);

  CEffectPrimitive* placed = Spawn(21);
  CEffectPrimitive* steered = Spawn(5);
  m_effect->m_pos = {500, 0, 500};  // the effect moves with a moving owner
  Step();
  EXPECT_FLOAT_EQ(placed->m_pos.x, 10);
  EXPECT_FLOAT_EQ(steered->m_pos.x, 500);
}

TEST_F(SpriteParticleTest, ASpiralsRadiusRatesComeFromItsKeys) {
  CEffectPrimitive* p = Spawn(7);
  p->m_isRadiusKey = 1;
  p->m_alphaKeyFrame = {2};
  p->m_alphaKeyValue = {1.0f};
  p->m_alphaKeyMax = {0.5f};
  p->m_headingSpeed = 90;
  Step(3);  // frames 0 to 2: the key of frame 2 comes after the radius step
  EXPECT_FLOAT_EQ(p->m_radiusSpeed, 1.0f);
  EXPECT_FLOAT_EQ(p->m_radius, 0);
  Step();
  EXPECT_FLOAT_EQ(p->m_radius, 1.5f);
  // Heading 360 after four quarter turns: the orbit point lies on +z.
  EXPECT_NEAR(p->m_pos.x, 10, 1e-3);
  EXPECT_NEAR(p->m_pos.z, 20 + 1.5f, 1e-3);
}

// A 4 x 4 red sprite drawn as a square of 16 pixels at the scene's depth.
class SpriteParticleDrawTest : public EffectDrawTest {
 protected:
  void SetUp() override {
    EffectDrawTest::SetUp();
    sw::Sprite spr;
    spr.palette = sw::SamplePalette();
    spr.palette[1] = 0xFF0000;
    spr.palImages = {{4, 4, std::vector<uint8_t>(16, 1)}};
    sw::Act act;
    sw::Motion motion;
    sw::Clip clip;
    clip.width = clip.height = 4;
    motion.clips = {clip};
    act.actions.push_back({{motion}, 4.0f});
    m_dir.Write("data/sprite/test/dot.spr", sw::WriteSpr(spr));
    m_dir.Write("data/sprite/test/dot.act", sw::WriteAct(act));
  }
  CEffectPrimitive* SpawnDot(CEffect* effect, int kind) {
    CEffectPrimitive* p = effect->SpawnPrimitive(kind, 0, 0, 0);
    p->m_duration = 1000;
    p->m_scale = 4 * 7 * kDepth / g_renderer->m_focalX;  // 4 screen pixels per sprite pixel
    p->SetSpr("test\\dot.spr");
    p->SetAct("test\\dot.act");
    p->ResetTrail();
    return p;
  }
  int Red(float x, float y) {
    return static_cast<int>(Pixel(static_cast<int>(x), static_cast<int>(y)) >> 16);
  }
};

TEST_F(SpriteParticleDrawTest, AParticleFollowsItsPathOnScreen) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = SpawnDot(effect, 5);
  p->m_flags = 0x400;
  p->m_velocity = {2, 0, 0};  // two units right per frame
  for (int frames : {1, 10, 20}) {
    Step(frames - static_cast<int>(p->m_frame));
    Draw();
    float x = 0, y = 0;
    ScreenOf(p->m_pos, &x, &y);
    EXPECT_NEAR(p->m_pos.x, 2.0f * frames, 1e-3);
    EXPECT_GT(Red(x, y), 200) << frames;
    EXPECT_LT(Red(x - 12, y), 10) << frames;  // nothing left behind: one trail record
  }
}

TEST_F(SpriteParticleDrawTest, ATrailDrawsFadingCopiesOfThePath) {
  CEffect* effect = LongEffect({0, 0, kDepth});
  CEffectPrimitive* p = SpawnDot(effect, 5);
  p->m_flags = 0x400;
  p->m_velocity = {6, 0, 0};
  p->m_numTrail = 3;
  p->ResetTrail();
  Step(3);
  Draw();
  int reds[3];
  for (int k = 0; k < 3; ++k) {
    float x = 0, y = 0;
    ScreenOf(p->m_trail[k].pos, &x, &y);
    reds[k] = Red(x, y);
  }
  // Newest at full alpha, then 2/3, the oldest at 1/3.
  EXPECT_GT(reds[0], 230);
  EXPECT_NEAR(reds[1], 2 * 254 / 3, 12);
  EXPECT_NEAR(reds[2], 254 / 3, 12);
  EXPECT_NEAR(p->m_trail[2].scale, p->m_scale * 2 / 3, 1e-4 * p->m_scale);
}

TEST_F(SpriteParticleDrawTest, ACoinBelowTheGroundBouncesBackUp) {
  // A flat map: the ground lies at height 0.
  const mw::MapSet map = FlatMap("flat", 8, 255, 0);
  m_dir.Write("data/flat.rsw", mw::WriteRsw(map.rsw));
  m_dir.Write("data/flat.gnd", mw::WriteGnd(map.gnd));
  m_dir.Write("data/flat.gat", mw::WriteGat(map.gat));
  ASSERT_TRUE(m_world.LoadMap("flat.rsw", {0, 0, 0}));
  CEffect* effect = LongEffect({0, 0, 0});
  CEffectPrimitive* coin = effect->SpawnPrimitive(6, 0, 0, 0);
  coin->m_duration = 1000;
  coin->m_bounceSound = 1;
  coin->m_offset.y = 2;  // below the ground
  coin->m_fallSpeed = 3;
  Step();
  EXPECT_FLOAT_EQ(coin->m_fallSpeed, -2);
  Step();
  EXPECT_FLOAT_EQ(coin->m_offset.y, 3);  // carried back up by the reversed speed
}

}  // namespace
