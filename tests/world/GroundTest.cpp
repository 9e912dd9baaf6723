// The ground, its light maps and water, and a placed model, drawn through the renderer and read back.
#include "WorldFixture.h"
#include "effect/WeatherMgr.h"
#include "world/3dModelInstance.h"
#include "world/Ground.h"
#include "world/LocalPlayer.h"
#include "world/Scene.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

class GroundDrawTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    g_renderer->SetSize(kWidth, kHeight);
    m_dir.Write("data/texture/flat/ground.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0xC08040)));
    m_dir.Write("data/texture/\xec\x9b\x8c\xed\x84\xb0/water000.jpg", imgtest::Jpeg(8, 8, 0x0000FF));
    m_dir.Write("data/texture/\xec\x9b\x8c\xed\x84\xb0/water001.jpg", imgtest::Jpeg(8, 8, 0xFF0000));
    m_dir.Write("data/model/flat/box.rsm", QuadModel(6.0f, "flat\\model.bmp"));
    m_dir.Write("data/texture/flat/model.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0x00FF00)));
    for (float& f : g_weatherMgr.m_lightFactor) f = 1.0f;
    for (float& c : g_weatherMgr.m_lightColor) c = 1.0f;
  }
  void TearDown() override {
    SetScene(nullptr, nullptr);
    m_world.reset();
    g_weatherMgr.m_isLightMapOn = 1;
    for (float& c : g_weatherMgr.m_baseColor) c = 0.3f;
    WorldFixture::TearDown();
  }
  // The loaded world as the running scene, its local player blinded or not.
  void BlindPlayer(bool blind) {
    SetScene(m_world.get(), nullptr);
    m_world->GetPlayer()->m_isBlind = blind ? 1 : 0;
  }
  CWorld& Load(const mw::MapSet& map) {
    WriteMap("flat", map);
    m_world = std::make_unique<CWorld>();
    EXPECT_TRUE(m_world->LoadMap("flat.rsw", {0, 0, 0}));
    return *m_world;
  }
  // Draws the whole ground (and the world's models) from above and returns the centre pixel.
  uint32_t DrawCentre() {
    ++g_renderer->m_frameCounter;
    g_renderer->ClearEx(true);
    CGround* ground = m_world->GetGround();
    const C3dMatrix view = TopView();
    ground->DrawCells(view, 0, 0, ground->GetWidth() - 1, ground->GetHeight() - 1, true);
    for (size_t i = 0; i < m_world->GetModelCount(); ++i) m_world->GetModel(i)->Draw(view, true);
    EXPECT_TRUE(g_renderer->DrawScene());
    return Pixel(kWidth / 2 + 2, kHeight / 2 + 2);
  }

  std::unique_ptr<CWorld> m_world;
};

TEST_F(GroundDrawTest, GroundDrawsItsTextureLitByTheSurfaceColour) {
  g_isLightMap = 0;
  Load(FlatMap("flat", 8, 255, 0));
  EXPECT_TRUE(ColorNear(DrawCentre(), 0xC08040, 8));  // 16-bit texels
}

TEST_F(GroundDrawTest, LightMapsShadeAndTintTheGround) {
  g_isLightMap = 1;
  Load(FlatMap("flat", 8, 128, 0x400000));
  const uint32_t p = DrawCentre();
  EXPECT_EQ(m_world->GetGround()->GetPageCount(), 1);
  EXPECT_TRUE(ColorNear(p, 0xA04020, 12)) << std::hex << p;
}

TEST_F(GroundDrawTest, WaterCoversLowGroundAndAnimates) {
  g_isLightMap = 0;
  mw::MapSet map = FlatMap("flat", 8, 255, 0);
  map.rsw.waterLevel = -5.0f;
  Load(map);
  const uint32_t first = DrawCentre();
  EXPECT_GT(first & 0xFF, 0x80u) << std::hex << first;  // blue water over the brown ground
  for (int k = 0; k < 3; ++k) m_world->GetGround()->ProcessWater();
  EXPECT_EQ(m_world->GetGround()->GetWaterFrame(), 1);
  const uint32_t second = DrawCentre();
  EXPECT_GT(second >> 16, 0xD0u) << std::hex << second;  // the next frame's texture is red
  EXPECT_LT(second & 0xFF, 0x40u) << std::hex << second;
}

TEST_F(GroundDrawTest, APlacedModelDrawsOverTheGround) {
  g_isLightMap = 0;
  g_weatherMgr.m_isLightMapOn = 0;
  mw::MapSet map = FlatMap("flat", 8, 255, 0);
  map.rsw.objects = {PlacedModel("box", "flat\\box.rsm", 0, -20, 0)};
  CWorld& world = Load(map);
  ASSERT_EQ(world.GetModelCount(), 1u);
  // Half-range colours: the texture vertices carry a colour, so full light is 128 of 255.
  EXPECT_TRUE(ColorNear(DrawCentre(), 0x008000, 6));
}

// A model that fails to read after a node took the ground's picture (the file ends before its box count, or
// in the middle of the node) leaves that picture to the ground: the ground keeps drawing it, and it stays
// in the texture manager.
TEST_F(GroundDrawTest, ADamagedModelUsingTheGroundsTextureLeavesTheGroundItsTexture) {
  g_isLightMap = 0;
  g_weatherMgr.m_isLightMapOn = 0;
  const std::string whole = QuadModel(6.0f, "flat\\ground.bmp");
  ASSERT_GT(whole.size(), 260u);
  for (size_t cut : {whole.size() - 4, size_t{250}}) {
    SCOPED_TRACE(cut);
    // A name of its own for each cut: the resource manager does not read a failed name again.
    const std::string name = "broken" + std::to_string(cut);
    m_dir.Write("data/model/flat/" + name + ".rsm", whole.substr(0, cut));
    Load(FlatMap("flat", 8, 255, 0));
    const size_t sound = g_textureMgr.GetCount();
    m_world.reset();
    CResMgr::GetInstance().UnloadAll();
    g_textureMgr.ReleaseAll();

    mw::MapSet map = FlatMap("flat", 8, 255, 0);
    map.rsw.objects = {PlacedModel(name, "flat\\" + name + ".rsm", 0, -20, 0)};
    CWorld& world = Load(map);
    EXPECT_EQ(world.GetModelCount(), 0u);
    EXPECT_EQ(g_textureMgr.GetCount(), sound);
    EXPECT_TRUE(ColorNear(DrawCentre(), 0xC08040, 8));
    m_world.reset();
    CResMgr::GetInstance().UnloadAll();
    g_textureMgr.ReleaseAll();
  }
}

// A map file's wave pitch and speed may be any float: the ground takes whole degrees of them (the speed below
// a turn), so a value past every int loads as the same waves, NaN and the infinities as the defaults. Waves
// running backwards keep their phase within half a turn of 0 for as long as the map is shown.
TEST_F(GroundDrawTest, AnyWavePitchAndSpeedMoveTheWaterByWholeDegrees) {
  g_isLightMap = 0;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float pitch, speed;
    int heldPitch;
    int phases[3];  // after one, two and three ticks
  } cases[] = {
      {50, 2, 50, {2, 4, 6}},
      {410.7f, 400, 50, {40, 80, 120}},
      {1.0e10f, -1.0e9f, 280, {80, 160, -120}},  // 1e10 and -1e9 are 280 and -280 degrees past whole turns
      {-3.0e9f, -170, -120, {-170, 20, -150}},
      {nan, inf, 50, {2, 4, 6}},
      {-inf, nan, 50, {2, 4, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pitch << " " << c.speed);
    mw::MapSet map = FlatMap("flat", 8, 255, 0);
    map.rsw.waterLevel = -5.0f;
    map.rsw.waveHeight = 1.0f;
    map.rsw.wavePitch = c.pitch;
    map.rsw.waveSpeed = c.speed;
    Load(map);
    CGround& ground = *m_world->GetGround();
    ground.ProcessWater();
    EXPECT_EQ(ground.GetWavePhase(), c.phases[0]);
    DrawCentre();
    // The water heights drawn at the corners of cell (2, 3): its corners lie 4, 5, 5 and 6 cells along.
    const CGround::Cell* cell = ground.GetCell(2, 3);
    ASSERT_NE(cell, nullptr);
    const int along[4] = {4, 5, 5, 6};
    for (int k = 0; k < 4; ++k) {
      const int degrees = ((c.phases[0] + along[k] * c.heldPitch) % 360 + 360) % 360;
      EXPECT_FLOAT_EQ(cell->pos[k].y, -5.0f + GetSin(degrees)) << k;
    }
    for (int tick = 1; tick < 3; ++tick) {
      ground.ProcessWater();
      EXPECT_EQ(ground.GetWavePhase(), c.phases[tick]) << tick;
    }
    m_world.reset();
    CResMgr::GetInstance().UnloadAll();
  }
}

// A white model on a ground whose light map is reddish: the weather manager's light-map byte adds the
// ground's light to the model's colours; a blinded player sees the model only in the map's base colour.
TEST_F(GroundDrawTest, TheLightMapByteAndBlindnessChooseAModelsColours) {
  g_isLightMap = 1;
  m_dir.Write("data/model/flat/white.rsm", QuadModel(6.0f, "flat\\white.bmp"));
  m_dir.Write("data/texture/flat/white.bmp", imgtest::Bmp24(4, 4, std::vector<uint32_t>(16, 0xFFFFFF)));
  mw::MapSet map = FlatMap("flat", 8, 255, 0x200000);  // cell light: the centre texel doubled, red 0x40
  map.rsw.objects = {PlacedModel("box", "flat\\white.rsm", 0, -20, 0)};
  Load(map);
  for (float& c : g_weatherMgr.m_baseColor) c = 0.5f;
  struct Case {
    const char* what;
    uint8_t lightMapByte;
    bool blind;
    uint32_t want;
  } cases[] = {
      {"the byte on: half-range light plus the ground's light", 1, false, 0xC08080},
      {"the byte off: the model's own light", 0, false, 0x808080},
      {"blind: the base colour whatever the byte", 1, true, 0x404040},
  };
  for (const Case& c : cases) {
    g_weatherMgr.m_isLightMapOn = c.lightMapByte;
    BlindPlayer(c.blind);
    EXPECT_TRUE(ColorNear(DrawCentre(), c.want, 8)) << c.what;
  }
  // Dimmed light factors of a half are mixed with the half base colour: 1 - 0.5 x 0.5 lights the model.
  g_weatherMgr.m_isLightMapOn = 0;
  BlindPlayer(false);
  for (float& f : g_weatherMgr.m_lightFactor) f = 0.5f;
  for (float& f : g_weatherMgr.m_lightTarget) f = 0.5f;
  g_weatherMgr.UpdateLight();
  const uint32_t dimmed = DrawCentre();
  EXPECT_TRUE(ColorNear(dimmed, 0x606060, 8)) << std::hex << dimmed;
  for (float& f : g_weatherMgr.m_lightFactor) f = 1.0f;
  g_weatherMgr.UpdateLight();
}

// Water of type 4 glows opaque in the map's base colour, but a blinded player sees it as ordinary water.
TEST_F(GroundDrawTest, LavaWaterGlowsUnlessThePlayerIsBlind) {
  g_isLightMap = 0;
  m_dir.Write("data/texture/\xec\x9b\x8c\xed\x84\xb0/water400.jpg", imgtest::Jpeg(8, 8, 0xFFFFFF));
  mw::MapSet map = FlatMap("flat", 8, 255, 0);
  map.rsw.waterLevel = -5.0f;
  map.rsw.waterType = 4;
  Load(map);
  g_weatherMgr.m_baseColor[0] = 1.0f;
  g_weatherMgr.m_baseColor[1] = g_weatherMgr.m_baseColor[2] = 0.0f;
  BlindPlayer(false);
  EXPECT_TRUE(ColorNear(DrawCentre(), 0xFF0000, 8));
  BlindPlayer(true);
  const uint32_t seen = DrawCentre();  // white water at 0x90 over the brown ground
  EXPECT_GT(seen & 0xFF, 0xA0u) << std::hex << seen;
  EXPECT_GT((seen >> 8) & 0xFF, 0xA0u) << std::hex << seen;
}

}  // namespace
