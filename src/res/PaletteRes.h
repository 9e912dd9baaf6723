// Palettes "pal": a bare 256-colour table in the device's colour format.
#pragma once

#include "res/Res.h"

#include <cstddef>
#include <cstdint>

// Converts count colours of four bytes (red, green, blue, ignored) into ARGB
// 1555 values kept in 32-bit words: alpha bit set, top five bits of each
// colour; near-magenta (red >= 254, green <= 3, blue >= 254) becomes the
// transparent 0x0421.
void ConvertPaletteColors(uint32_t* dest, const uint8_t* source, int count);

class CPaletteRes : public CRes {
 public:
  CPaletteRes() = default;
  ~CPaletteRes() override;
  CRes* Clone() const override { return new CPaletteRes; }
  bool Load(const char* path) override;
  // Reads a palette file image: false when shorter than 256 entries.
  bool Parse(const uint8_t* buffer, size_t length);

  uint32_t m_pal[256] = {};
};
