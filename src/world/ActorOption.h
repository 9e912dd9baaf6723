// Actor option bits: what the option word of an actor says about how others see it.
#pragma once

#include <cstdint>

// Option bit 1 (hiding): the character's own orders are limited to the stealth skills.
constexpr bool IsHidingOption(uint32_t option) { return (option & 0x2u) != 0; }
// Option bits 1, 2 and 6 (three kinds of hiding): the actor is hidden.
constexpr bool IsHiddenOption(uint32_t option) { return (option & 0x46u) != 0; }
