// Whole-buffer zlib inflation into a buffer of known size, on libdeflate.
#include "platform/Inflate.h"

#include <libdeflate.h>

#include <memory>

namespace plat {

namespace {

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
using Decompressor = std::unique_ptr<libdeflate_decompressor, DecompressorDeleter>;

// One decompressor per thread: it holds only scratch tables, and the file
// manager's and the model loader's threads may both extract.
libdeflate_decompressor* ThreadDecompressor() {
  thread_local Decompressor decompressor(libdeflate_alloc_decompressor());
  return decompressor.get();
}

}  // namespace

bool InflateExact(const uint8_t* source, size_t sourceSize, uint8_t* out, size_t outSize) {
  libdeflate_decompressor* d = ThreadDecompressor();
  if (!d || (!source && sourceSize != 0)) return false;
  size_t used = 0, made = 0;
  // The _ex form lets a stream be followed by padding (scrambled entries are
  // rounded up to whole blocks); the made count must still be exact.
  libdeflate_result rc = libdeflate_zlib_decompress_ex(d, source, sourceSize, out, outSize, &used, &made);
  return rc == LIBDEFLATE_SUCCESS && made == outSize;
}

}  // namespace plat
