// qel_eotwriter IN.ttf OUT.eot [--xor]: wraps a TrueType file in an EOT file.
#include "EotWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// Reads the whole font into memory, so a missing file and an empty one both end as "cannot read",
// then has WriteEot wrap the bytes. --xor counts only as the third argument. Exit code 2 means too
// few arguments.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qel_eotwriter IN.ttf OUT.eot [--xor]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)), {});
  if (font.empty()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  EotOptions o;
  o.xorData = argc > 3 && std::strcmp(argv[3], "--xor") == 0;
  const std::vector<uint8_t> eot = WriteEot(font, o);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(eot.data()), static_cast<std::streamsize>(eot.size()));
  return out ? 0 : 1;
}
