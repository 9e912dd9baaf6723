// Fuzz target: the JPEG reader, raw and as a valid picture with input bytes written over it.
#include "FuzzImageSeed.h"
#include "platform/Jpeg.h"
#include "res/BitmapRes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {
const std::vector<uint8_t>& Seed() {
  static std::vector<uint8_t> seed = [] {
    std::vector<uint8_t> bgr(16 * 8 * 3);
    for (size_t i = 0; i < bgr.size(); ++i) bgr[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> out;
    plat::EncodeJpeg(16, 8, bgr.data(), 16 * 3, &out);
    return out;
  }();
  return seed;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzimg::QuietBoxes();
  CBitmapRes b;
  b.LoadFromBuffer("f.jpg", data, static_cast<uint32_t>(size));
  std::vector<uint8_t> mutated = Seed();
  // Pairs of (position, byte) overwrite the seed.
  for (size_t i = 0; i + 1 < size && !mutated.empty(); i += 2)
    mutated[data[i] * 7u % mutated.size()] = data[i + 1];
  if (size % 3 == 1 && mutated.size() > 8) mutated.resize(mutated.size() - data[0] % (mutated.size() / 2));
  b.LoadFromBuffer("f.jpg", mutated.data(), static_cast<uint32_t>(mutated.size()));
  return 0;
}
