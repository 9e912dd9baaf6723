// The life of each effect id in logic ticks.
#pragma once

#include <cstdint>

constexpr int kEffectIdCount = 866;
extern const int32_t g_effectDuration[kEffectIdCount];
// The life of an effect id in logic ticks; 0 for ids without one.
uint32_t GetEffectDuration(int effectId);
