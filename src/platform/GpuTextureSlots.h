// What the device needs of the texture arrays: where a texture id lives, and when queued draws must go out
// first.
#pragma once

#include <cstdint>

namespace plat {

class GpuDevice;

namespace gpu_slots {

// Bumped whenever a context is made or closed, so ids of a closed one are dropped.
extern uint64_t g_contextGeneration;
// Set when a texture operation rebinds texture units behind the device's back.
extern bool g_bindingsStale;

// The array and layer of a texture id of the current context; false for
// 0 and for ids that name no live texture.
bool Locate(unsigned id, unsigned* array, int* layer);
// Notes that draws queued in batch `batch` read the texture.
void MarkQueued(unsigned id, uint64_t batch);
// The device whose queued draws a texture change must send out first.
void SetDevice(GpuDevice* device);
// Deletes every array of the current context (the device is closing).
void ReleaseAll();

}  // namespace gpu_slots
}  // namespace plat
