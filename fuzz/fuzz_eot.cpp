// Fuzzes the unpacking of embedded-font (".eot") files: headers, names, root strings, XOR and MTX data,
// decoded by the unpacker program in a child process and read back from its reply.
#include "EotWriter.h"
#include "FuzzBoxes.h"
#include "platform/EmbeddedFont.h"
#include "platform/Process.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A small valid file to mutate around: version 2.2 with root strings.
const std::vector<uint8_t>& Seed() {
  static const std::vector<uint8_t> seed = [] {
    EotOptions o;
    o.version = 0x00020002;
    o.rootStrings = {u"http://a/", u"http://b/"};
    return WriteEot(std::vector<uint8_t>(64, 0x33), o);
  }();
  return seed;
}

void Unpack(const uint8_t* data, size_t size) {
  // An exact-size heap copy, so a read past the end is caught.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(copy.get(), data, size);
  std::vector<uint8_t> font;
  plat::EotInfo info;
  std::string error;
  if (plat::UnpackEot(copy.get(), size, &font, &info, &error)) plat::EotRootMatches(info, u"http://a/x");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The unpacker beside this program when there is one (a copy of both for a
  // long run), else the one of the build.
  const std::string self = plat::ExecutablePath();
  const std::string beside = self.substr(0, self.rfind('/') + 1) + "quelmora-eot";
  if (access(beside.c_str(), X_OK) != 0) plat::SetEotHelperPath(QEL_EOT_HELPER);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  Unpack(data, size);
  // The seed with the input laid over it from an offset the first byte picks,
  // and cut to a length the second byte picks.
  std::vector<uint8_t> mutated = Seed();
  if (size >= 2) {
    const size_t at = data[0] % mutated.size();
    for (size_t i = 2; i < size && at + i - 2 < mutated.size(); ++i) mutated[at + i - 2] ^= data[i];
    if (data[1] & 1) mutated.resize(mutated.size() * data[1] / 256);
    if ((data[1] & 2) && mutated.size() > 12) mutated[12] |= 0x4;  // compressed
  }
  Unpack(mutated.data(), mutated.size());
  return 0;
}
