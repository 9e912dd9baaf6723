// Wave decoding from memory images: libsndfile, and mpg123 for MP3 inside a wave.
#include "platform/Audio.h"
#include "platform/LittleEndian.h"

#include <mpg123.h>
#include <sndfile.h>

#include <cstring>

namespace plat {
namespace {

// Decodes a sound file held in memory into 16-bit PCM samples. DecodeWave first lets FindMp3Data
// look for an MP3 payload inside a RIFF wave and passes it to DecodeMp3, which uses mpg123; other
// input goes to libsndfile, which reads the image through the Mem callbacks and their shared
// MemoryReader. Both paths apply CheckFormat and the frame limit, and report through Fail.
struct MemoryReader {
  const uint8_t* data;
  sf_count_t size;
  sf_count_t pos;
};

sf_count_t MemLength(void* user) { return static_cast<MemoryReader*>(user)->size; }

// An offset that lands outside the image returns -1 and leaves the position alone; landing exactly
// on the end is allowed. With size 100, SEEK_END and -10 give 90.
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryReader*>(user);
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : m->size;
  sf_count_t target = base + offset;
  if (target < 0 || target > m->size) return -1;
  m->pos = target;
  return m->pos;
}

// Copies no more than is left: at position 90 of 100, a request for 16 bytes gets 10, and the next
// one gets 0.
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryReader*>(user);
  if (count <= 0 || m->pos >= m->size) return 0;
  sf_count_t n = m->size - m->pos < count ? m->size - m->pos : count;
  std::memcpy(ptr, m->data + m->pos, static_cast<size_t>(n));
  m->pos += n;
  return n;
}

// The file is opened for reading, so this just fills the slot in the callback table.
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryReader*>(user)->pos; }

// Returns false so that a caller can set the reason and leave in one statement; error may be null.
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// The two-channel ceiling also sizes the read buffer in DecodeWave.
bool CheckFormat(int channels, long rate, std::string* error) {
  if (channels < 1 || channels > 2) return Fail(error, "unsupported channel count");
  if (rate < kMinSoundRate || rate > kMaxSoundRate) return Fail(error, "unsupported sample rate");
  return true;
}

// Finds the MP3 payload of a wave whose format tag is 0x55. Chunk sizes are
// checked against the image; a data chunk that claims more than is there is
// cut to what is there.
bool FindMp3Data(const uint8_t* data, size_t size, const uint8_t** payload, size_t* payloadSize) {
  // False here does not mean a bad file: DecodeWave then tries libsndfile.
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  bool isMp3 = false;
  size_t pos = 12;
  while (pos + 8 <= size) {
    uint32_t chunkSize = ReadLe32(data + pos + 4);
    const uint8_t* body = data + pos + 8;
    size_t avail = size - pos - 8;
    if (std::memcmp(data + pos, "fmt ", 4) == 0) {
      if (chunkSize < 2 || avail < 2) return false;
      isMp3 = ReadLe16(body) == 0x55;
      if (!isMp3) return false;
    } else if (std::memcmp(data + pos, "data", 4) == 0) {
      // The format chunk has to come before the data chunk, or the wave is not taken as MP3.
      if (!isMp3) return false;
      *payload = body;
      *payloadSize = chunkSize < avail ? chunkSize : avail;
      return true;
    }
    if (chunkSize > avail) return false;
    // RIFF pads chunks to an even length: a chunk of 5 bytes advances 8 + 5 + 1 = 14.
    pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);
  }
  return false;
}

// Frees the decoder on each of the early returns in DecodeMp3.
struct Mpg123Handle {
  mpg123_handle* h = nullptr;
  ~Mpg123Handle() {
    if (h) mpg123_delete(h);
  }
};

bool DecodeMp3(const uint8_t* data, size_t size, PcmSound& out, std::string* error) {
  // A static local, so the library is initialised once, on the first MP3.
  static const int init = mpg123_init();
  (void)init;
  Mpg123Handle handle;
  int err = 0;
  handle.h = mpg123_new(nullptr, &err);
  if (!handle.h) return Fail(error, "mp3 decoder unavailable");
  mpg123_param(handle.h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Clears the accepted formats, then allows just 16-bit signed output at the listed rates; the
  // cast to int16_t below depends on it.
  mpg123_format_none(handle.h);
  static const long kRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
  for (long r : kRates) mpg123_format(handle.h, r, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(handle.h) != MPG123_OK) return Fail(error, "mp3 decoder unavailable");
  out = PcmSound{};
  unsigned char buffer[16384];
  const unsigned char* input = data;
  size_t inputSize = size;
  for (;;) {
    size_t done = 0;
    int rc = mpg123_decode(handle.h, input, inputSize, buffer, sizeof buffer, &done);
    // The whole payload is fed in the first call; later calls pass no input and drain what the
    // decoder has buffered.
    input = nullptr;
    inputSize = 0;
    // The format is announced before its samples. A repeat of the same format is accepted, but a
    // change would mix rates or channel layouts in one buffer.
    if (rc == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(handle.h, &rate, &channels, &encoding);
      if (!CheckFormat(channels, rate, error)) return false;
      if (out.channels != 0 && (out.channels != channels || out.rate != rate))
        return Fail(error, "mp3 format changes inside the sound");
      out.channels = channels;
      out.rate = static_cast<int>(rate);
    }
    if (done > 0) {
      if (out.channels == 0) return Fail(error, "mp3 data before its format");
      const auto* s = reinterpret_cast<const int16_t*>(buffer);
      // done counts bytes: a full buffer of 16384 adds 8192 samples, or 4096 stereo frames.
      out.samples.insert(out.samples.end(), s, s + done / 2);
      // Checked after each buffer, so a long stream is stopped soon after it passes the limit.
      if (out.Frames() > kMaxSoundFrames) return Fail(error, "sound too long");
    }
    if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) break;
    if (rc == MPG123_ERR) return Fail(error, "corrupt mp3 data");
    if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) break;
  }
  if (out.channels == 0 || out.samples.empty()) return Fail(error, "no mp3 frames");
  // Drops a trailing partial frame, keeping the sample count a multiple of the channel count.
  out.samples.resize(out.Frames() * static_cast<size_t>(out.channels));
  return true;
}

}  // namespace

bool DecodeWave(const uint8_t* data, size_t size, PcmSound& out, std::string* error) {
  out = PcmSound{};
  if (!data || size == 0) return Fail(error, "empty file");
  const uint8_t* mp3 = nullptr;
  size_t mp3Size = 0;
  if (FindMp3Data(data, size, &mp3, &mp3Size)) return DecodeMp3(mp3, mp3Size, out, error);

  // libsndfile keeps a pointer to reader, which therefore has to live until sf_close.
  MemoryReader reader{data, static_cast<sf_count_t>(size), 0};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
  if (!file) return Fail(error, "not a sound file libsndfile reads");
  bool ok = CheckFormat(info.channels, info.samplerate, error);
  if (ok && (info.frames <= 0 || static_cast<uint64_t>(info.frames) > kMaxSoundFrames)) {
    ok = Fail(error, info.frames <= 0 ? "no samples" : "sound too long");
  }
  if (ok) {
    // Float files usually hold values from -1 to 1, which would turn into near silence as integers
    // without this scaling.
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    out.channels = info.channels;
    out.rate = info.samplerate;
    // Read in pieces: the header's frame count may promise far more than
    // the image holds, and nothing is reserved on its word.
    constexpr sf_count_t kPiece = 4096;
    // Room for 4096 frames of two channels, the most CheckFormat lets through.
    int16_t piece[kPiece * 2];
    sf_count_t got;
    while ((got = sf_readf_short(file, piece, kPiece)) > 0) {
      out.samples.insert(out.samples.end(), piece, piece + got * info.channels);
      // Stops at the announced frame count. An image that ends earlier keeps the frames it had,
      // and fails only when there were none.
      if (out.Frames() >= static_cast<size_t>(info.frames)) break;
    }
    if (out.samples.empty()) ok = Fail(error, "truncated sound data");
  }
  sf_close(file);
  // A failure on this path hands back an empty sound, without a half-filled format.
  if (!ok) out = PcmSound{};
  return ok;
}

}  // namespace plat
