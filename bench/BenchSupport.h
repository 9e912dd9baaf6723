// What several benchmarks need alike: the thread's CPU clock, a hidden GL device with its renderer, and
// the generated sample data.
#pragma once

#include "gfx/3dDevice.h"
#include "gfx/Renderer.h"
#include "platform/GpuDevice.h"

#include <time.h>

#include <cstdlib>
#include <string>

namespace benchsupport {

// The calling thread's CPU time in milliseconds: a loaded machine's other work does not count.
inline double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// A hidden window of the given size, the device on it and the renderer sized to it; false without GL.
inline bool OpenHiddenDevice(plat::NativeWindow*& window, int width = 800, int height = 600) {
  window = plat::CreateHiddenGlWindow(width, height);
  if (!window || g_3dDevice.Create(window, nullptr, kDeviceBackBuffer) != kD3dOk) return false;
  g_renderer = g_3dDevice.CreateRenderer();
  g_renderer->SetSize(width, height);
  return true;
}

#ifdef QEL_SAMPLEDATA
// The sample data tool's files written into the folder (created as needed); false when the tool failed.
inline bool WriteSampleData(const std::string& folder) {
  const std::string command = std::string("\"") + QEL_SAMPLEDATA + "\" \"" + folder + "\" >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}
#endif

}  // namespace benchsupport
