// zlib inflation and one-call deflation: whole buffers of known or bounded size on libdeflate, long streams a
// piece at a time on zlib.
#include "platform/Inflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <climits>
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

bool DeflateInto(const uint8_t* source, size_t sourceSize, uint8_t* out, size_t capacity, size_t* made) {
  *made = 0;
  uLongf length = static_cast<uLongf>(capacity);
  if (compress(out, &length, source, static_cast<uLong>(sourceSize)) != Z_OK) return false;
  *made = static_cast<size_t>(length);
  return true;
}

bool InflateExact(const uint8_t* source, size_t sourceSize, uint8_t* out, size_t outSize) {
  libdeflate_decompressor* d = ThreadDecompressor();
  if (!d || (!source && sourceSize != 0)) return false;
  size_t used = 0, made = 0;
  // The _ex form lets a stream be followed by padding (scrambled entries are
  // rounded up to whole blocks); the made count must still be exact.
  libdeflate_result rc = libdeflate_zlib_decompress_ex(d, source, sourceSize, out, outSize, &used, &made);
  return rc == LIBDEFLATE_SUCCESS && made == outSize;
}

bool InflateUpTo(const uint8_t* source, size_t sourceSize, uint8_t* out, size_t capacity, size_t* made) {
  libdeflate_decompressor* d = ThreadDecompressor();
  *made = 0;
  if (!d || (!source && sourceSize != 0)) return false;
  size_t used = 0;
  return libdeflate_zlib_decompress_ex(d, source, sourceSize, out, capacity, &used, made) ==
         LIBDEFLATE_SUCCESS;
}

struct InflateStream::State {
  z_stream zs{};
  bool ready = false;
};

InflateStream::InflateStream(const uint8_t* source, size_t sourceSize) : m_state(std::make_unique<State>()) {
  // zlib counts input in 32 bits; larger sources are not ours to read.
  if (sourceSize > UINT_MAX || inflateInit(&m_state->zs) != Z_OK) return;
  m_state->ready = true;
  m_state->zs.next_in = const_cast<Bytef*>(source);
  m_state->zs.avail_in = static_cast<uInt>(sourceSize);
}

InflateStream::~InflateStream() {
  if (m_state->ready) inflateEnd(&m_state->zs);
}

InflateStream::Result InflateStream::Next(uint8_t* out, size_t capacity, size_t* made) {
  *made = 0;
  if (!m_state->ready) return Result::kError;
  z_stream& zs = m_state->zs;
  zs.next_out = out;
  zs.avail_out = static_cast<uInt>(capacity > UINT_MAX ? UINT_MAX : capacity);
  const uInt before = zs.avail_out;
  const int rc = inflate(&zs, Z_NO_FLUSH);
  *made = before - zs.avail_out;
  if (rc == Z_STREAM_END) return Result::kEnd;
  // No progress with the input used up: the stream stops before its end.
  if (rc != Z_OK || (*made == 0 && zs.avail_in == 0)) return Result::kError;
  return Result::kMore;
}

}  // namespace plat
