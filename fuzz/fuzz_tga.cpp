// Fuzz target: the TGA reader, raw and behind a sound header of either image type.
#include "FuzzImageSeed.h"
#include "res/BitmapRes.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzimg::QuietBoxes();
  CBitmapRes b;
  b.LoadFromBuffer("f.tga", data, static_cast<uint32_t>(size));
  std::string s(18, '\0');
  s[2] = size > 0 && (data[0] & 1) ? 10 : 2;
  s[12] = static_cast<char>(size > 1 ? data[1] % 40 + 1 : 4);
  s[14] = static_cast<char>(size > 2 ? data[2] % 40 + 1 : 4);
  s[16] = size > 3 && (data[3] & 1) ? 32 : 24;
  if (size > 4) s.append(reinterpret_cast<const char*>(data + 4), size - 4);
  b.LoadFromBuffer("f.tga", reinterpret_cast<const uint8_t*>(s.data()), static_cast<uint32_t>(s.size()));
  return 0;
}
