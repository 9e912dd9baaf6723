// Frame timer: whole logic ticks of 1000 / frames-per-second milliseconds.
#include "app/FrameTimer.h"

#include "platform/Clock.h"

int g_frameSkip = 1;

namespace {
uint32_t g_clock = 0;
uint32_t g_tickLength = 1000 / 60;  // a valid tick before SetFrameRate runs
}  // namespace

void ResetFrameTimer() { g_clock = plat::TimeMs(); }

void SetFrameRate(int framesPerSecond) {
  g_clock = plat::TimeMs();
  // A rate of 0 or above 1000 would give a tick of 0 ms and divide by zero.
  if (framesPerSecond <= 0) framesPerSecond = 1;
  if (framesPerSecond > 1000) framesPerSecond = 1000;
  g_tickLength = 1000u / static_cast<uint32_t>(framesPerSecond);
}

uint32_t GetElapsedTicks() {
  uint32_t n = (plat::TimeMs() - g_clock) / g_tickLength;
  g_clock += n * g_tickLength;
  return g_frameSkip ? n : 1;
}

int IsRenderFrame() { return 1; }

uint32_t GetTickLength() { return g_tickLength; }
