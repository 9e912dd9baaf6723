// Window drawing colours: a COLORREF (0x00BBGGRR) from red, green and blue components.
#pragma once

#include <cstdint>

constexpr uint32_t ColorRef(int red, int green, int blue) {
  return static_cast<uint32_t>(red & 255) | static_cast<uint32_t>(green & 255) << 8 |
         static_cast<uint32_t>(blue & 255) << 16;
}
