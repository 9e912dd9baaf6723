// The time from an attack's start to the moment its hit shows.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// The longest a hit waits, either way: a minute. The hit falls on a frame of the attacker's action, and no
// action runs anywhere near that long (the slowest attack motion a server gives a bow, or a hit on the
// frame of a cast of many seconds, shows within seconds). Held there, every queued hit shows, and an actor
// whose death waits for its queue dies, within a minute of the attack.
inline constexpr int32_t kMaxHitDelayMs = 60 * 1000;

// The shortest frame of an action, in steps of 24 ms, whatever a server's attack or damage motion makes of
// it: the shortest an action file may give. An action that has run the longest the millisecond clock counts
// still is a whole number of such frames.
inline constexpr float kMinFrameSteps = 0.1f;

// The time from the attack's start to its "atk" frame, in steps of 24 ms: the attack frame times the motion
// speed, held to the hit's longest wait (NaN waits not at all). A projectile waits this long before it flies.
inline float HitDelaySteps(float attackFrame, float motionSpeed) {
  const float steps = attackFrame * motionSpeed;
  if (std::isnan(steps)) return 0.0f;
  constexpr float kMax = static_cast<float>(kMaxHitDelayMs) / 24;
  return std::clamp(steps, -kMax, kMax);
}

// The attack frame times the motion speed, in steps of 24 ms, as a whole number of ms. The factors can be as
// long as an action file or the server's attack motion make them: the product is held to the largest
// delay instead of wrapping (NaN waits not at all), so the hit always shows.
inline int32_t HitDelayMs(float attackFrame, float motionSpeed) {
  const float ms = attackFrame * motionSpeed * 24;
  if (std::isnan(ms)) return 0;
  constexpr auto kMax = static_cast<float>(kMaxHitDelayMs);
  return static_cast<int32_t>(std::clamp(ms, -kMax, kMax));
}
