// zlib inflation and one-call deflation: whole buffers of known or bounded size on libdeflate, long streams a
// piece at a time on zlib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat {

// Inflates the zlib stream at the start of source (bytes after the stream
// are ignored) into exactly outSize bytes. False when the stream is corrupt,
// fails its checksum, or does not inflate to exactly outSize bytes. Safe to
// call from several threads at once.
bool InflateExact(const uint8_t* source, size_t sourceSize, uint8_t* out, size_t outSize);

// Inflates a zlib stream into at most capacity bytes; *made gets the count.
// False when the stream is corrupt or holds more than capacity bytes.
bool InflateUpTo(const uint8_t* source, size_t sourceSize, uint8_t* out, size_t capacity, size_t* made);

// Deflates source into a zlib stream of at most capacity bytes; *made gets its length. False when it
// does not fit.
bool DeflateInto(const uint8_t* source, size_t sourceSize, uint8_t* out, size_t capacity, size_t* made);

// A zlib stream inflated a piece at a time, for data too large to hold
// inflated all at once. The source stays borrowed until the stream ends.
class InflateStream {
 public:
  enum class Result { kMore, kEnd, kError };

  InflateStream(const uint8_t* source, size_t sourceSize);
  ~InflateStream();
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  // Inflates the next piece into out (at most capacity bytes; *made gets
  // the count). kError for a corrupt stream or one that ends before its end
  // mark; kEnd once the end mark is reached.
  Result Next(uint8_t* out, size_t capacity, size_t* made);

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace plat
