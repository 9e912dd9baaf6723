// Video and sound settings: defaults, derived switches, the missing key and the setup values.
#include "ShellFixture.h"
#include "app/RegistrySettings.h"
#include "effect/WeatherMgr.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "res/SprRes.h"

#include <cstring>
#include <string>

namespace {

// Puts values under the product key in the settings store, runs LoadRegistrySettings, and checks
// both the g_registry fields and the globals of the sprite, texture, light map and window code
// that the loader sets. Each test starts from the state that ShellTest resets. The loops that load
// more than once clear the store themselves, so a value from one case cannot reach the next. The
// last test lets the setup writer fill the key and reads the result back.
const std::string kKey = GetProductKey();

using RegistrySettingsTest = ShellTest;

TEST_F(RegistrySettingsTest, MissingProductKeyFails) {
  EXPECT_EQ(LoadRegistrySettings(), 0);
  g_serviceType = 15;  // this service also needs "ISFULLSCREENMODE"
  // An empty key is enough for service type 0, as the next test shows. With 15 the load still
  // fails until the value exists, and then even a value of 0 will do.
  plat::Settings().CreateKey(kKey);
  EXPECT_EQ(LoadRegistrySettings(), 0);
  plat::Settings().SetDword(kKey, "ISFULLSCREENMODE", 0);
  EXPECT_EQ(LoadRegistrySettings(), 1);
}

TEST_F(RegistrySettingsTest, EmptyKeyGivesTheDefaults) {
  plat::Settings().CreateKey(kKey);
  ASSERT_EQ(LoadRegistrySettings(), 1);
  const RegistrySettings& r = g_registry;
  EXPECT_EQ(r.isFullScreen, 0u);
  EXPECT_EQ(r.soundMode, 0u);
  EXPECT_TRUE(r.lightMap);
  EXPECT_EQ(r.spriteMode, 2u);
  EXPECT_EQ(g_spriteHalfHeight, 0);
  EXPECT_EQ(g_spriteHalfWidth, 0);
  EXPECT_EQ(r.textureDivisor, 1);
  EXPECT_EQ(r.showTipsAtStartup, 1u);
  EXPECT_EQ(r.numSampleType, 2u);
  // A size of 0 keeps the window at 640 x 480 instead of making it empty.
  EXPECT_EQ(g_windowWidth, 640);
  EXPECT_EQ(g_windowHeight, 480);
  EXPECT_EQ(r.width, 640u);
}

TEST_F(RegistrySettingsTest, DerivedSettings) {
  // The two sprite switches are separate columns because SPRITEMODE 1 sets only the half height: 0
  // sets both, while an unknown 7 sets neither, like the default 2.
  struct Case {
    const char* name;
    uint32_t value;
    bool lightMap, halfHeight, reduced;
    int divisor;
    uint32_t tips;
  };
  const Case cases[] = {
      {"ISLIGHTMAP", 2, false, false, false, 1, 1},       {"ISLIGHTMAP", 0, false, false, false, 1, 1},
      {"SPRITEMODE", 0, true, true, true, 1, 1},          {"SPRITEMODE", 1, true, true, false, 1, 1},
      {"SPRITEMODE", 7, true, false, false, 1, 1},        {"TEXTUREMODE", 0, true, false, false, 4, 1},
      {"TEXTUREMODE", 1, true, false, false, 2, 1},       {"SHOWTIPSATSTARTUP", 7, true, false, false, 1, 1},
      {"SHOWTIPSATSTARTUP", 0, true, false, false, 1, 0},
  };
  for (const Case& c : cases) {
    plat::Settings().Clear();
    // Wiped so that a field the loader failed to set cannot pass on the value left by the case
    // before.
    g_registry = {};
    plat::Settings().SetDword(kKey, c.name, c.value);
    ASSERT_EQ(LoadRegistrySettings(), 1);
    SCOPED_TRACE(testing::Message() << c.name << "=" << c.value);
    EXPECT_EQ(g_registry.lightMap, c.lightMap);
    EXPECT_EQ(g_registry.textureDivisor, c.divisor);
    EXPECT_EQ(g_registry.showTipsAtStartup, c.tips);
    // They reach the code that uses them.
    EXPECT_EQ(g_spriteHalfHeight, c.halfHeight ? 1 : 0);
    EXPECT_EQ(g_spriteHalfWidth, c.reduced ? 1 : 0);
    EXPECT_EQ(g_textureDetailDivisor, c.divisor);
    EXPECT_EQ(g_isLightMap, c.lightMap ? 1 : 0);
    EXPECT_EQ(g_weatherMgr.m_isLightMapOn, c.lightMap ? 1 : 0);
  }
  // ShellTest does not reset these three, so they are put back here to what the default settings
  // give.
  g_textureDetailDivisor = 1;
  g_isLightMap = 1;
  g_weatherMgr.m_isLightMapOn = 1;
}

TEST_F(RegistrySettingsTest, WindowSizeOnlyWhenWindowedAndSensible) {
  // One bad side rejects both: with a width of 0, or 0xFFFFFFFF (-1 as a signed number), the good
  // height of 768 is not taken either.
  struct Case {
    uint32_t full, width, height;
    int windowW, windowH;
  };
  const Case cases[] = {
      {0, 1024, 768, 1024, 768},
      {1, 1024, 768, 640, 480},  // full screen leaves the window size alone
      {0, 0, 768, 640, 480},
      {0, 0xFFFFFFFF, 768, 640, 480},
  };
  for (const Case& c : cases) {
    plat::Settings().Clear();
    // The last three cases expect an untouched window, so the 1024 x 768 applied by the first must
    // be undone here.
    g_windowWidth = 640;
    g_windowHeight = 480;
    plat::Settings().SetDword(kKey, "ISFULLSCREENMODE", c.full);
    plat::Settings().SetDword(kKey, "WIDTH", c.width);
    plat::Settings().SetDword(kKey, "HEIGHT", c.height);
    ASSERT_EQ(LoadRegistrySettings(), 1);
    EXPECT_EQ(g_registry.isFullScreen, c.full);
    EXPECT_EQ(g_windowWidth, c.windowW) << c.width;
    EXPECT_EQ(g_windowHeight, c.windowH) << c.height;
  }
}

TEST_F(RegistrySettingsTest, TextsAndGuidsTooLargeAreMissing) {
  plat::SettingsStore& s = plat::Settings();
  s.SetString(kKey, "DEVICENAME", std::string(39, 'd'));
  s.SetString(kKey, "PROVIDERNAME", std::string(1024, 'p'));  // 1025 bytes with the terminator
  uint8_t guid[16];
  for (int i = 0; i < 16; ++i) guid[i] = static_cast<uint8_t>(i + 1);
  s.SetBinary(kKey, "GUIDDEVICE", guid, 16);
  // If the 17 bytes were cut to 16 instead of refused, this 9 would show up in guidDriver[0].
  uint8_t big[17] = {9};
  s.SetBinary(kKey, "GUIDDRIVER", big, 17);
  // A value that is too large counts as absent and does not fail the load.
  ASSERT_EQ(LoadRegistrySettings(), 1);
  EXPECT_EQ(g_registry.deviceName, std::string(39, 'd'));
  EXPECT_TRUE(g_registry.providerName.empty());
  EXPECT_EQ(std::memcmp(g_registry.guidDevice, guid, 16), 0);
  EXPECT_EQ(g_registry.guidDriver[0], 0);
}

TEST_F(RegistrySettingsTest, SetupValuesReadBack) {
  WriteDefaultVideoSoundSettings(plat::Settings(), 1);
  ASSERT_EQ(LoadRegistrySettings(), 1);
  EXPECT_EQ(g_registry.width, 640u);
  EXPECT_EQ(g_registry.height, 480u);
  EXPECT_EQ(g_registry.bitPerPixel, 32u);
  EXPECT_EQ(g_registry.isFullScreen, 0u);
  // An empty key gives 0 here, so the 1 must have been written by the setup function.
  EXPECT_EQ(g_registry.soundMode, 1u);
}

}  // namespace
