// Fuzzes the palette reader.
#include "FuzzBoxes.h"
#include "res/PaletteRes.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  CPaletteRes pal;
  pal.Parse(data, size);
  // Short inputs still reach the conversion through a padded table.
  uint8_t table[1024] = {};
  for (size_t i = 0; i < size && i < sizeof table; ++i) table[i] = data[i];
  pal.Parse(table, sizeof table);
  return 0;
}
