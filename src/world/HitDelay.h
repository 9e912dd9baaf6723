// The time from an attack's start to the moment its hit shows.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// The longest a hit waits, either way (about twelve days): the hit queue compares due times half the
// clock's range apart, and the later blows of an attack add a little to the first one's time.
inline constexpr int32_t kMaxHitDelayMs = 1 << 30;

// The attack frame times the motion speed, in steps of 24 ms, as a whole number of ms. The factors can be as
// long as an action file or the server's attack motion make them: the product is held to the largest
// delay instead of wrapping (NaN waits not at all), so the hit always shows.
inline int32_t HitDelayMs(float attackFrame, float motionSpeed) {
  const float ms = attackFrame * motionSpeed * 24;
  if (std::isnan(ms)) return 0;
  constexpr auto kMax = static_cast<float>(kMaxHitDelayMs);
  return static_cast<int32_t>(std::clamp(ms, -kMax, kMax));
}
