// Fuzz target: guild emblems, raw and as packed BMP images built from the input.
#include "FuzzImageSeed.h"
#include "res/EmblemRes.h"

#include <zlib.h>

#include <cstdint>
#include <string>

// Loads one emblem object twice, first from the raw input and then from a zlib-packed BMP that
// SeededBmp makes from it, so the second load starts from a well-formed stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzimg::QuietBoxes();
  CEmblemRes e;
  e.LoadFromFileImage(data, static_cast<uint32_t>(size));
  std::string bmp = fuzzimg::SeededBmp(data, size);
  uLongf packedSize = compressBound(static_cast<uLong>(bmp.size()));
  std::string packed(packedSize, '\0');
  // packedSize goes in as the buffer's capacity and comes back as the packed length, so the load
  // below passes it instead of packed.size().
  if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
               reinterpret_cast<const Bytef*>(bmp.data()), static_cast<uLong>(bmp.size())) == Z_OK) {
    e.LoadFromFileImage(reinterpret_cast<const uint8_t*>(packed.data()), static_cast<uint32_t>(packedSize));
  }
  return 0;
}
