// Wave decoding from memory images: must refuse bad input, never crash or hang.
#include "FuzzBoxes.h"
#include "platform/Audio.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// A small valid wave whose header fields the fuzzer's bytes overwrite: the
// format tag, channels, rate, bit size and chunk sizes all get exercised
// without the fuzzer having to discover the layout first.
std::vector<uint8_t> Seeded(const uint8_t* data, size_t size) {
  std::vector<uint8_t> v;
  v.insert(v.end(), {'R', 'I', 'F', 'F'});
  Put32(v, 36 + 64);
  v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(v, 16);
  Put16(v, 1);
  Put16(v, 1);
  Put32(v, 22050);
  Put32(v, 44100);
  Put16(v, 2);
  Put16(v, 16);
  v.insert(v.end(), {'d', 'a', 't', 'a'});
  Put32(v, 64);
  for (int i = 0; i < 64; ++i) v.push_back(static_cast<uint8_t>(i * 7));
  // First byte picks where the rest is written; the rest overwrites or extends.
  size_t at = size > 0 ? data[0] % v.size() : 0;
  for (size_t i = 1; i < size; ++i) {
    if (at < v.size())
      v[at] = data[i];
    else
      v.push_back(data[i]);
    ++at;
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  plat::PcmSound out;
  std::string why;
  // The raw bytes as a file image.
  plat::DecodeWave(data, size, out, &why);
  // The bytes written over a valid header.
  std::vector<uint8_t> seeded = Seeded(data, size);
  if (plat::DecodeWave(seeded.data(), seeded.size(), out, &why)) {
    if (out.channels < 1 || out.channels > 2 || out.samples.size() % static_cast<size_t>(out.channels) != 0)
      __builtin_trap();
  }
  return 0;
}
