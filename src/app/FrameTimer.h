// Frame timer: whole logic ticks of 1000 / frames-per-second milliseconds.
#pragma once

#include <cstdint>

// Starts counting ticks from now.
void ResetFrameTimer();
// Starts counting from now with a tick of 1000 / fps ms (integer division).
void SetFrameRate(int framesPerSecond);
// Ticks to run this frame. With frame skip on: the whole ticks passed since
// the last call (the remainder carries over). Off: always 1.
uint32_t GetElapsedTicks();
// Every frame is drawn.
int IsRenderFrame();
uint32_t GetTickLength();

// The "/skip" switch; 1 at start.
extern int g_frameSkip;
