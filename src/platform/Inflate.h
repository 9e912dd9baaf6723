// Whole-buffer zlib inflation into a buffer of known size, on libdeflate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Inflates the zlib stream at the start of source (bytes after the stream
// are ignored) into exactly outSize bytes. False when the stream is corrupt,
// fails its checksum, or does not inflate to exactly outSize bytes. Safe to
// call from several threads at once.
bool InflateExact(const uint8_t* source, size_t sourceSize, uint8_t* out, size_t outSize);

}  // namespace plat
