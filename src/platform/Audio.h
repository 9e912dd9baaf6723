// Sound output: wave decoding, the output device, voices and buffers.
#pragma once

#include "platform/ContextHandle.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace plat {

// Decoded sound: interleaved signed 16-bit samples.
struct PcmSound {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;
  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Limits of what the decoders accept; anything outside is refused.
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 192000;
constexpr size_t kMaxSoundFrames = size_t{1} << 24;

// Decodes a wave file image (PCM, IMA or MS ADPCM, float, MP3 inside a wave,
// and whatever else libsndfile reads) into 16-bit samples. Mono or stereo
// only. False with the reason in error when the image cannot be used.
bool DecodeWave(const uint8_t* data, size_t size, PcmSound& out, std::string* error);

// The speakers the output feeds. Surround layouts take effect on a loopback
// output (the system's own configuration decides for a device).
enum class SpeakerLayout { Default, Stereo, Headphones, Quad, Surround51, Surround71 };

// Output format; a loopback output renders only when asked (tests, tools).
// A surround layout gives a two-channel loopback output its channel count.
struct AudioFormat {
  int rate = 22050;
  int bits = 16;
  int channels = 2;
  bool loopback = false;
  SpeakerLayout speakers = SpeakerLayout::Default;
};

// Room types: the classic environment list, 0 generic to 25 psychotic.
constexpr int kRoomTypeCount = 26;

// The one output device and its context. While it exists, voices and
// buffers can be made; closing it invalidates all of them.
class AudioOutput {
 public:
  // Opens the system's output device. Where no device can be opened at all (a machine without sound), the
  // output is a silent one that plays at the real pace; it is said once in the log. A device that opens
  // but cannot take the format fails.
  static std::unique_ptr<AudioOutput> Open(const AudioFormat& format, std::string* error);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Renders frames of a loopback output into out (frames × channels samples
  // of the output's bit size). False for a device output.
  bool Render(void* out, int frames);
  const AudioFormat& Format() const { return m_format; }
  // Directions in the game's left-handed frame (x right, y up, z ahead);
  // the output's own frame is right-handed, so z changes sign on the way.
  void SetListenerOrientation(float fx, float fy, float fz, float ux, float uy, float uz);
  void GetListenerOrientation(float out[6]) const;
  // Whether the output renders for headphones (head-related filters).
  bool HeadphoneFilters() const;

  // Room reverb: whether the output has it, and the room that positional
  // voices with a room send sound in (a type outside the list: none).
  bool SupportsRooms() const { return m_roomSlot != 0; }
  bool SetRoom(int roomType);
  // Whether an output is open now (voices check it before touching AL).
  static bool IsOpen();
  // Whether the output is the silent one that stands in for a missing device.
  bool IsSilent() const { return m_pacer.joinable(); }

 private:
  AudioOutput() = default;
  void CreateRoom();
  // Renders the silent output into nothing at the real pace until the output closes.
  void StartPacer();
  // The library's device and context, opaque outside Audio.cpp.
  struct NativeDevice;
  struct NativeContext;
  NativeDevice* m_device = nullptr;
  NativeContext* m_context = nullptr;
  AudioFormat m_format;
  unsigned m_roomEffect = 0;
  unsigned m_roomSlot = 0;
  // The silent output's pacing thread reads the device and the format, which stay as they are while it
  // runs, and the flag that stops it.
  std::thread m_pacer;
  std::atomic<bool> m_pacing{false};
};

// A sound uploaded to the output. Move-only.
class AudioBuffer : public ContextHandle<AudioBuffer> {
 public:
  AudioBuffer() = default;
  ~AudioBuffer() { Release(); }
  AudioBuffer(AudioBuffer&&) noexcept = default;
  AudioBuffer& operator=(AudioBuffer&&) noexcept = default;

  bool Upload(const PcmSound& sound);
  void Release();
  bool Valid() const;
};

// One playing voice (an AL source). Move-only.
class AudioVoice : public ContextHandle<AudioVoice> {
 public:
  AudioVoice() = default;
  ~AudioVoice() { Release(); }
  AudioVoice(AudioVoice&&) noexcept = default;
  AudioVoice& operator=(AudioVoice&&) noexcept = default;

  bool Create();
  void Release();
  bool Valid() const;

  // A flat voice sits on the listener; a positional one is placed in space
  // and fades between the full-volume and the maximum distance. Positions
  // and directions are in the game's left-handed frame, as the listener's.
  void SetFlat();
  void SetPositional(float x, float y, float z, float maxDistance, float fullDistance);
  void SetDirection(float x, float y, float z);
  // Whether the voice also feeds the output's room reverb (effects level 1 or 0).
  void SetRoomSend(bool on);
  void SetGain(float gain);
  bool Start(const AudioBuffer& buffer, bool loop);
  // Stops the voice and lets go of its buffer.
  void Stop();
  // Not playing and not paused: free for a new sound.
  bool IsDone() const;
  bool IsPlaying() const;
  unsigned BufferId() const;
  float Gain() const;
  void Position(float out[3]) const;
};

// A music file streamed from the disk on a thread of its own, looping.
class MusicStream {
 public:
  // Opens and checks the file; null with the reason when it cannot play.
  static std::unique_ptr<MusicStream> Open(const std::string& hostPath, std::string* error);
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  // loopCount 0 plays endlessly.
  void Start(int loopCount);
  void SetGain(float gain);
  void SetPaused(bool paused);
  bool IsPaused() const;
  bool IsStarted() const;
  // Frames handed to the output so far (for tests and benchmarks).
  uint64_t FramesQueued() const;
  // Processor time the stream's thread has used, in microseconds.
  uint64_t ThreadCpuMicroseconds() const;
  // Runs one refill step on the caller's thread (tests drive a loopback
  // output with it; the stream's thread does the same on its own).
  void Pump();

  struct Impl;

 private:
  explicit MusicStream(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

// A voice fed with decoded sound as it comes (the movie's sound track).
class AudioQueue {
 public:
  AudioQueue() = default;
  ~AudioQueue();
  AudioQueue(const AudioQueue&) = delete;
  AudioQueue& operator=(const AudioQueue&) = delete;

  bool Create(int channels, int rate);
  // Queues samples; starts playing once enough is queued. Drops the data
  // when too much waits already.
  void Push(const int16_t* samples, size_t frames);
  void SetPaused(bool paused);
  void Clear();
  void Release();

 private:
  void Recycle();
  AudioVoice m_voice;
  std::vector<unsigned> m_free;
  std::vector<unsigned> m_all;
  int m_channels = 0;
  int m_rate = 0;
  bool m_paused = false;
  uint64_t m_generation = 0;
};

}  // namespace plat
