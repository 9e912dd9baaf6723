// What the fuzz targets that draw and play a scene share: the real renderer on a hidden window with the sound
// system on a loopback output, and the clean-up that leaves nothing of one input for the next.
#pragma once

#include "FuzzBoxes.h"
#include "FuzzDataFolder.h"
#include "app/ErrorMsg.h"
#include "app/Sound.h"
#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "gfx/Texture.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "res/PresenceCache.h"
#include "res/Res.h"
#include "world/PickTree.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// The renderer on a hidden window of the given size and the sound system in the given mode, mixing only when
// asked. Boxes are answered quietly; those shown until the first input are the set-up's. Aborts when there
// is no display to draw on.
inline plat::NativeWindow* OpenFuzzStage(int width, int height, int soundMode) {
  UseQuietBoxesForSetUp();
  plat::NativeWindow* window = plat::CreateHiddenGlWindow(width, height);
  if (!window || g_3dDevice.Create(window, nullptr, kDeviceBackBuffer) != kD3dOk) std::abort();
  g_renderer = g_3dDevice.CreateRenderer();
  if (!g_renderer) std::abort();
  g_renderer->SetSize(width, height);
  g_soundOptions.soundOn = 1;
  SoundConfig sound;
  sound.soundMode = soundMode;
  sound.loopbackOutput = true;
  InitSoundWith(sound);
  return window;
}

// The files of a seed made of several, one after the other.
inline std::vector<std::string> SeedFiles(const std::string& seed, std::string_view separator) {
  std::vector<std::string> files;
  for (std::string_view part :
       SplitParts(reinterpret_cast<const uint8_t*>(seed.data()), seed.size(), separator))
    files.emplace_back(part);
  return files;
}

// Nothing an input loaded, showed or played reaches the next one: what it left behind would be growth of the
// state kept between inputs, which the fuzzer's per-input leak check looks for.
inline void ForgetFuzzInput(plat::ScriptedClock& clock) {
  StopAllSounds();
  // The loopback output mixes only when asked: a block of it lets the sound library finish with the voices
  // the input played, as a device's own mixing would.
  int16_t mixed[2 * 256];
  RenderSound(mixed, 256);
  g_renderer->ClearRenderLists();
  g_renderer->ClearSpriteCache();
  g_pickTree.Clear();
  CResMgr& res = CResMgr::GetInstance();
  res.UnloadAll();
  res.ForgetReported();
  clock.Advance(60000);  // every texture the input asked for is idle by now
  g_textureMgr.PurgeUnused();
  ForgetPresence();
  ResetErrorMsgs();
  UseQuietBoxes();
  plat::SetClock(nullptr);
}
