// Fuzzes the message formatter: a format text from a message file and the typed values the program passes
// (numbers and texts), both from the input, into output buffers of every size.
#include "FuzzBoxes.h"
#include "app/MsgFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Input: byte 0 sizes the output (1 + 4 x byte), byte 1 counts the values (at most 8); each value is a type
// byte (odd: a text of the length the next byte gives, even: a little-endian 64-bit number), then the rest
// is the format text.
const uint8_t kSeed[] = {255,  3,    1,    6,    'P', 'o', 't', 'i', 'o',  'n',  0,    3,
                         0,    0,    0,    0,    0,   0,   0,   0,   0xff, 0xff, 0xff, 0xff,
                         0xff, 0xff, 0xff, 0xff, '%', 's', ' ', ':', ' ',  '%',  '-',  '5',
                         'd',  '|',  '%',  '0',  '8', 'x', '|', '%', '%',  '|',  '%',  'c'};

struct Reader {
  const uint8_t* at;
  const uint8_t* end;
  uint8_t Byte() { return at < end ? *at++ : 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseQuietBoxes();
  if (size == 0) {
    data = kSeed;
    size = sizeof kSeed;
  }
  Reader in{data, data + size};
  const size_t outSize = 1 + size_t{in.Byte()} * 4;
  const size_t count = in.Byte() % 9;
  std::vector<std::string> texts(count);
  std::vector<MsgArg> args;
  args.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (in.Byte() & 1) {
      const size_t n = in.Byte();
      const size_t take = std::min<size_t>(n, static_cast<size_t>(in.end - in.at));
      texts[i].assign(reinterpret_cast<const char*>(in.at), take);
      in.at += take;
      args.emplace_back(texts[i]);
    } else {
      uint64_t bits = 0;
      for (int b = 0; b < 8; ++b) bits |= uint64_t{in.Byte()} << (8 * b);
      args.emplace_back(static_cast<long long>(bits));
    }
  }
  const std::string format(reinterpret_cast<const char*>(in.at), static_cast<size_t>(in.end - in.at));

  std::vector<char> out(outSize, 'X');
  const size_t length = FormatMsg(out.data(), out.size(), format.c_str(), args.data(), args.size());
  // Within the buffer, terminated, and as long as it says.
  if (length >= outSize || std::strlen(out.data()) != length) std::abort();
  char whole[1024];
  const size_t full = FormatMsg(whole, sizeof whole, format.c_str(), args.data(), args.size());
  // A smaller buffer holds the start of the whole text.
  if (std::strncmp(whole, out.data(), length) != 0 || (length < outSize - 1 && length != full)) std::abort();
  return 0;
}
