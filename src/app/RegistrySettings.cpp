// Video and sound settings read from the settings store at start-up.
#include "app/RegistrySettings.h"

#include "app/ClientInfo.h"
#include "app/Globals.h"
#include "effect/WeatherMgr.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/Settings.h"
#include "res/SprRes.h"

#include <cstring>
#include <string>

// Carries the video and sound settings between the settings store and the program.
// LoadRegistrySettings reads them into g_registry and passes some on to the globals of the window,
// sprite, texture and weather code, so it has to run before those values are relied on. Several
// defaults are assigned right before their query and stand when the query stores nothing.
// WriteDefaultVideoSoundSettings writes under the same product key, without which the loader reads
// nothing.
RegistrySettings g_registry;

namespace {

// Largest client size taken from the settings; beyond it (or at 0) the
// window keeps its 640 x 480.
constexpr uint32_t kMaxWindowSide = 16384;

// Queries into a copy, so a failed read leaves out as it was, and bytes that the query does not
// fill keep their former content.
void ReadGuid(const plat::SettingsStore& s, const std::string& key, const char* name, uint8_t (&out)[16]) {
  uint8_t buf[16];
  std::memcpy(buf, out, sizeof buf);
  uint32_t size = sizeof buf;
  if (s.QueryValue(key, name, buf, size)) std::memcpy(out, buf, sizeof buf);
}

}  // namespace

int LoadRegistrySettings() {
  const plat::SettingsStore& s = plat::Settings();
  const std::string key = GetProductKey();
  if (!s.KeyExists(key)) return 0;

  RegistrySettings& r = g_registry;
  if (!s.QueryDword(key, "ISFULLSCREENMODE", r.isFullScreen) && g_serviceType == 15) return 0;
  s.QueryDword(key, "WIDTH", r.width);
  s.QueryDword(key, "HEIGHT", r.height);
  // The stored size reaches the window only in windowed mode. A refused one, say 0 x 480 or 16385
  // x 600, is replaced in g_registry by the window's present size, so the two agree.
  if (r.isFullScreen == 0) {
    // A size of 0 (or one no screen has) would make no usable window.
    if (r.width != 0 && r.height != 0 && r.width <= kMaxWindowSide && r.height <= kMaxWindowSide) {
      g_windowWidth = static_cast<int>(r.width);
      g_windowHeight = static_cast<int>(r.height);
    } else {
      r.width = static_cast<uint32_t>(g_windowWidth);
      r.height = static_cast<uint32_t>(g_windowHeight);
    }
  }
  s.QueryDword(key, "BITPERPIXEL", r.bitPerPixel);
  s.QueryDword(key, "DEVICECNT", r.deviceCnt);
  s.QueryDword(key, "MODECNT", r.modeCnt);
  s.QueryDword(key, "ISVOODOO", r.isVoodoo);
  s.QueryDword(key, "SHOWTIPSATSTARTUP", r.showTipsAtStartup);

  r.isLightMap = 1;
  s.QueryDword(key, "ISLIGHTMAP", r.isLightMap);
  r.lightMap = r.isLightMap == 1;

  r.trilinearFilter = 0;
  s.QueryDword(key, "TRILINEARFILTER", r.trilinearFilter);

  r.spriteMode = 2;
  s.QueryDword(key, "SPRITEMODE", r.spriteMode);
  // The sprite switches live with the sprite code that reads them.
  SetSpriteSizeMode(static_cast<int>(r.spriteMode));

  r.textureMode = 2;
  s.QueryDword(key, "TEXTUREMODE", r.textureMode);
  r.textureDivisor = r.textureMode == 0 ? 4 : r.textureMode == 1 ? 2 : 1;
  // Where the texture code and the ground read them.
  g_textureDetailDivisor = r.textureDivisor;
  // The switch is held in two places, so both are set together from the one derived value.
  g_isLightMap = r.lightMap ? 1 : 0;
  g_weatherMgr.m_isLightMapOn = r.lightMap ? 1 : 0;

  // A stored value such as 5 counts as 1, which leaves just 0 or 1 for later code.
  if (r.showTipsAtStartup != 0 && r.showTipsAtStartup != 1) r.showTipsAtStartup = 1;
  s.QueryString(key, "DEVICENAME", r.deviceName, 40);
  ReadGuid(s, key, "GUIDDEVICE", r.guidDevice);
  ReadGuid(s, key, "GUIDDRIVER", r.guidDriver);

  s.QueryDword(key, "SOUNDMODE", r.soundMode);
  s.QueryDword(key, "SPEAKERTYPE", r.speakerType);
  s.QueryDword(key, "DIGITALRATETYPE", r.digitalRateType);
  s.QueryDword(key, "DIGITALBITSTYPE", r.digitalBitsType);
  // Stands only when the value is absent: the 0 that WriteDefaultVideoSoundSettings stores
  // replaces it.
  r.numSampleType = 2;
  s.QueryDword(key, "NUMSAMPLETYPE", r.numSampleType);
  s.QueryString(key, "PROVIDERNAME", r.providerName, 1024);
  // "BINKMODE" is the opening movie's: it reads and writes it itself.

  return 1;
}

// Fills the store without calling Save, so writing it out is left to the caller. DEVICECNT,
// MODECNT and BINKMODE are not touched here; while no BINKMODE is stored, the opening movie counts
// as unseen.
void WriteDefaultVideoSoundSettings(plat::SettingsStore& store, uint32_t soundMode) {
  const std::string key = GetProductKey();
  const uint8_t zeroGuid[16] = {};
  store.CreateKey(key);
  store.SetDword(key, "ISFULLSCREENMODE", 0);
  store.SetDword(key, "WIDTH", 640);
  store.SetDword(key, "HEIGHT", 480);
  store.SetDword(key, "BITPERPIXEL", 32);
  store.SetString(key, "DEVICENAME", "OpenGL");
  store.SetBinary(key, "GUIDDEVICE", zeroGuid, sizeof zeroGuid);
  store.SetBinary(key, "GUIDDRIVER", zeroGuid, sizeof zeroGuid);
  store.SetDword(key, "ISVOODOO", 0);
  store.SetDword(key, "SHOWTIPSATSTARTUP", 1);
  store.SetDword(key, "ISLIGHTMAP", 1);
  store.SetDword(key, "TRILINEARFILTER", 0);
  store.SetDword(key, "SPRITEMODE", 2);
  store.SetDword(key, "TEXTUREMODE", 2);
  store.SetDword(key, "SOUNDMODE", soundMode);
  store.SetDword(key, "SPEAKERTYPE", 0);
  store.SetDword(key, "DIGITALRATETYPE", 0);
  store.SetDword(key, "DIGITALBITSTYPE", 0);
  store.SetDword(key, "NUMSAMPLETYPE", 0);
  store.SetString(key, "PROVIDERNAME", "");
}
