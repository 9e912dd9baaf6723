// Video and sound settings read from the settings store at start-up.
#pragma once

#include <cstdint>
#include <string>

// The values under the product key and what is derived from them.
struct RegistrySettings {
  uint32_t isFullScreen = 0;  // "ISFULLSCREENMODE", filled by LoadRegistrySettings through QueryDword
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bitPerPixel = 0;
  uint32_t deviceCnt = 0;  // read, not used
  uint32_t modeCnt = 0;    // read, not used
  uint32_t isVoodoo = 0;
  uint32_t showTipsAtStartup = 1;
  uint32_t isLightMap = 1;
  uint32_t trilinearFilter = 0;
  uint32_t spriteMode = 2;
  uint32_t textureMode = 2;
  std::string deviceName;
  uint8_t guidDevice[16] = {};
  uint8_t guidDriver[16] = {};
  uint32_t soundMode = 0;
  uint32_t speakerType = 0;
  uint32_t digitalRateType = 0;
  uint32_t digitalBitsType = 0;
  uint32_t numSampleType = 2;
  std::string providerName;

  // Derived settings.
  bool lightMap = true;    // "ISLIGHTMAP" equals 1
  int textureDivisor = 1;  // "TEXTUREMODE" 0: 4; 1: 2; other: 1
};

extern RegistrySettings g_registry;

// 1 after reading, 0 when the product key is missing (or, for service type
// 15, when "ISFULLSCREENMODE" is missing).
int LoadRegistrySettings();

namespace plat {
class SettingsStore;
}
// What the setup step writes under the product key: a 640 x 480 window at
// 32 bits per pixel and the given sound mode, with the usual quality values.
void WriteDefaultVideoSoundSettings(plat::SettingsStore& store, uint32_t soundMode);
