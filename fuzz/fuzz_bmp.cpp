// Fuzz target: the BMP reader, plain and tagged, raw and behind a sound header.
#include "FuzzImageSeed.h"
#include "res/BitmapRes.h"

#include <cstdint>
#include <string>

// Gives one reader object three loads in turn: the input as it is, a seeded file made from it, and
// the input behind a twelve-byte tag. Later loads therefore meet whatever state the earlier ones
// left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzimg::QuietBoxes();
  CBitmapRes b;
  b.LoadFromBuffer("f.bmp", data, static_cast<uint32_t>(size));
  std::string seeded = fuzzimg::SeededBmp(data, size);
  b.LoadFromBuffer("f.bmp", reinterpret_cast<const uint8_t*>(seeded.data()),
                   static_cast<uint32_t>(seeded.size()));
  std::string tagged(reinterpret_cast<const char*>(kTaggedBmpTag), 12);
  tagged.append(reinterpret_cast<const char*>(data), size);
  b.LoadFromBuffer("f.bmp", reinterpret_cast<const uint8_t*>(tagged.data()),
                   static_cast<uint32_t>(tagged.size()));
  // The gray copy is tried only when there are pixels.
  if (b.GetPixels()) b.BuildGrayCopy(100, 200);
  return 0;
}
