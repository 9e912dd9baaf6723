// Embedded-font unpacker run as a short-lived child: reads an ".eot" file on
// standard input and writes the font and its names to descriptor 3.
//
// The compressed-font decoder is not safe on hostile input, so it runs here,
// where a crash or a corrupted stack ends only this process and the client
// sees a font that cannot be loaded. Reply layout (little-endian):
//   u8 status (0 = unpacked, 1 = refused)
//   refused:  u32 error number
//   unpacked: u32 header version, u32 flags, string family name,
//             u16 root string count, each a string (NUL-separated sites), u32 font size, font bytes
//   string:   u16 count of UTF-16 units, the units
extern "C" {
#include <libeot/libeot.h>
}

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMaxInput = 64u << 20;
constexpr rlim_t kCpuSeconds = 10;
constexpr int kReplyFd = 3;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Sizes in the metadata count bytes; units are 16-bit.
void PutString(std::vector<uint8_t>& out, const uint16_t* units, uint32_t bytes) {
  const uint32_t count = units ? bytes / 2 : 0;
  Put16(out, count);
  for (uint32_t i = 0; i < count; ++i) Put16(out, units[i]);
}

uint32_t HeaderVersion(EOTVersion v) {
  switch (v) {
    case VERSION_1:
      return 0x00010000;
    case VERSION_2:
      return 0x00020001;
    case VERSION_3:
      return 0x00020002;
  }
  return 0;
}

bool ReadAll(int fd, std::vector<uint8_t>& data) {
  uint8_t buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (data.size() + static_cast<size_t>(n) > kMaxInput) return false;
    data.insert(data.end(), buf, buf + n);
  }
}

bool WriteAll(int fd, const std::vector<uint8_t>& data) {
  for (size_t done = 0; done < data.size();) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int main() {
  // A decoder caught in a loop is ended by the system as well as by the parent.
  const rlimit cpu{kCpuSeconds, kCpuSeconds};
  setrlimit(RLIMIT_CPU, &cpu);
  // A crash on a hostile file leaves no core file behind.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  std::vector<uint8_t> input;
  if (!ReadAll(0, input)) _exit(2);
  std::vector<uint8_t> reply;
  EOTMetadata meta;
  std::memset(&meta, 0, sizeof meta);
  uint8_t* font = nullptr;
  unsigned fontSize = 0;
  const EOTError e =
      EOT2ttf_buffer(input.data(), static_cast<unsigned>(input.size()), &meta, &font, &fontSize);
  if ((e != EOT_SUCCESS && e < EOT_WARN) || !font) {
    reply.push_back(1);
    Put32(reply, static_cast<uint32_t>(e == EOT_SUCCESS ? EOT_LOGIC_ERROR : e));
  } else {
    reply.push_back(0);
    Put32(reply, HeaderVersion(meta.version));
    Put32(reply, meta.flags);
    PutString(reply, meta.familyName, meta.familyNameSize);
    // The library leaves its list of root strings empty and keeps the whole
    // NUL-separated root string in its spare field; the client splits it.
    const uint32_t roots = meta.rootStrings ? meta.numRootStrings : 0;
    if (roots == 0) {
      Put16(reply, meta.do_not_use ? 1 : 0);
      if (meta.do_not_use) PutString(reply, meta.do_not_use, meta.do_not_use_size);
    } else {
      Put16(reply, roots);
      for (uint32_t i = 0; i < roots; ++i)
        PutString(reply, meta.rootStrings[i].rootString, meta.rootStrings[i].rootStringSize);
    }
    Put32(reply, fontSize);
    reply.insert(reply.end(), font, font + fontSize);
  }
  // _exit: nothing of the decoder's state is worth tearing down.
  _exit(WriteAll(kReplyFd, reply) ? 0 : 2);
}
