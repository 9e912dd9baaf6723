// Sound output on OpenAL Soft: the device, buffers, voices, music and sound queues.
#include "platform/Audio.h"

#include "platform/Log.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace plat {
namespace {

// Plays sound through one OpenAL context at a time and ties the objects made in it to that
// context's lifetime. Opening an output bumps this counter, and buffers, voices, streams and
// queues note its value when they are created. Later calls compare the noted value with the
// current one, so an object that outlives its output turns inert instead of acting on a reused
// number in the next context. Music is refilled by a thread of its own under a lock, while a sound
// queue is filled by its caller. An output must therefore be open before anything else here can be
// created.
std::atomic<uint64_t> g_generation{0};
std::atomic<bool> g_outputOpen{false};
// The open output's reverb slot (0: none), for the voices' room sends.
std::atomic<unsigned> g_roomSlot{0};

// One reverb preset per room type, in the classic environment order.
const EFXEAXREVERBPROPERTIES kRoomPresets[kRoomTypeCount] = {
    EFX_REVERB_PRESET_GENERIC,    EFX_REVERB_PRESET_PADDEDCELL,    EFX_REVERB_PRESET_ROOM,
    EFX_REVERB_PRESET_BATHROOM,   EFX_REVERB_PRESET_LIVINGROOM,    EFX_REVERB_PRESET_STONEROOM,
    EFX_REVERB_PRESET_AUDITORIUM, EFX_REVERB_PRESET_CONCERTHALL,   EFX_REVERB_PRESET_CAVE,
    EFX_REVERB_PRESET_ARENA,      EFX_REVERB_PRESET_HANGAR,        EFX_REVERB_PRESET_CARPETEDHALLWAY,
    EFX_REVERB_PRESET_HALLWAY,    EFX_REVERB_PRESET_STONECORRIDOR, EFX_REVERB_PRESET_ALLEY,
    EFX_REVERB_PRESET_FOREST,     EFX_REVERB_PRESET_CITY,          EFX_REVERB_PRESET_MOUNTAINS,
    EFX_REVERB_PRESET_QUARRY,     EFX_REVERB_PRESET_PLAIN,         EFX_REVERB_PRESET_PARKINGLOT,
    EFX_REVERB_PRESET_SEWERPIPE,  EFX_REVERB_PRESET_UNDERWATER,    EFX_REVERB_PRESET_DRUGGED,
    EFX_REVERB_PRESET_DIZZY,      EFX_REVERB_PRESET_PSYCHOTIC,
};

// Copies one preset into the effect object only. What is heard changes when SetRoom attaches the
// effect to the slot again.
void LoadReverb(ALuint effect, const EFXEAXREVERBPROPERTIES& p) {
  // The type comes first: the EAX reverb parameters below are accepted only by an effect of this
  // type, and setting a type resets its parameters to their defaults.
  alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
  alEffectf(effect, AL_EAXREVERB_DENSITY, p.flDensity);
  alEffectf(effect, AL_EAXREVERB_DIFFUSION, p.flDiffusion);
  alEffectf(effect, AL_EAXREVERB_GAIN, p.flGain);
  alEffectf(effect, AL_EAXREVERB_GAINHF, p.flGainHF);
  alEffectf(effect, AL_EAXREVERB_GAINLF, p.flGainLF);
  alEffectf(effect, AL_EAXREVERB_DECAY_TIME, p.flDecayTime);
  alEffectf(effect, AL_EAXREVERB_DECAY_HFRATIO, p.flDecayHFRatio);
  alEffectf(effect, AL_EAXREVERB_DECAY_LFRATIO, p.flDecayLFRatio);
  alEffectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
  alEffectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
  alEffectfv(effect, AL_EAXREVERB_REFLECTIONS_PAN, p.flReflectionsPan);
  alEffectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
  alEffectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
  alEffectfv(effect, AL_EAXREVERB_LATE_REVERB_PAN, p.flLateReverbPan);
  alEffectf(effect, AL_EAXREVERB_ECHO_TIME, p.flEchoTime);
  alEffectf(effect, AL_EAXREVERB_ECHO_DEPTH, p.flEchoDepth);
  alEffectf(effect, AL_EAXREVERB_MODULATION_TIME, p.flModulationTime);
  alEffectf(effect, AL_EAXREVERB_MODULATION_DEPTH, p.flModulationDepth);
  alEffectf(effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
  alEffectf(effect, AL_EAXREVERB_HFREFERENCE, p.flHFReference);
  alEffectf(effect, AL_EAXREVERB_LFREFERENCE, p.flLFReference);
  alEffectf(effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
  alEffecti(effect, AL_EAXREVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
}

// Mono wins over the speaker layout, so one channel with Quad still gives mono. Default, Stereo
// and Headphones end in the stereo case.
ALCint LoopbackChannels(const AudioFormat& format) {
  if (format.channels == 1) return ALC_MONO_SOFT;
  switch (format.speakers) {
    case SpeakerLayout::Quad:
      return ALC_QUAD_SOFT;
    case SpeakerLayout::Surround51:
      return ALC_5POINT1_SOFT;
    case SpeakerLayout::Surround71:
      return ALC_7POINT1_SOFT;
    default:
      return ALC_STEREO_SOFT;
  }
}

// Turns the library's layout constant back into a number of interleaved channels. Open stores it
// in the format, so a two-channel request with Surround51 reports 6 and render buffers can be
// sized from it.
int ChannelCount(ALCint channels) {
  switch (channels) {
    case ALC_MONO_SOFT:
      return 1;
    case ALC_QUAD_SOFT:
      return 4;
    case ALC_5POINT1_SOFT:
      return 6;
    case ALC_7POINT1_SOFT:
      return 8;
    default:
      return 2;
  }
}

// Generation 0 marks an object that holds nothing; the first output gets 1. The open flag is
// needed too, because the counter keeps its value after an output closes.
bool Alive(uint64_t generation) {
  return generation != 0 && g_outputOpen.load() && generation == g_generation.load();
}

// Anything but 2 counts as mono, so callers check for one or two channels beforehand.
ALenum FormatOf(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

}  // namespace

// ---- output -------------------------------------------------------------

std::unique_ptr<AudioOutput> AudioOutput::Open(const AudioFormat& format, std::string* error) {
  // Only one output may exist, because the current context, the generation and the room slot are
  // shared by the whole process.
  if (g_outputOpen.load()) {
    if (error) *error = "an output is already open";
    return nullptr;
  }
  // The constructor is private, so make_unique cannot be used. The stored format starts as the
  // request and is then corrected to what is really mixed, in rate for headphones and in channels
  // for loopback.
  std::unique_ptr<AudioOutput> out(new AudioOutput());
  out->m_format = format;
  ALCdevice* device = nullptr;
  std::vector<ALCint> attrs;
  // The head-related filters exist for 44100 Hz: headphone output mixes at that rate.
  if (format.speakers == SpeakerLayout::Headphones && format.channels == 2) out->m_format.rate = 44100;
  // Loopback is an extension, so its entry point is looked up at run time. Its context must be
  // told the channel layout and sample type, which is why the attribute list is started here; a
  // real device leaves the list empty at this point.
  auto openLoopback = [&]() -> ALCdevice* {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) {
      if (error) *error = "loopback output not supported";
      return nullptr;
    }
    const ALCint channels = LoopbackChannels(format);
    out->m_format.channels = ChannelCount(channels);
    attrs = {ALC_FORMAT_CHANNELS_SOFT, channels, ALC_FORMAT_TYPE_SOFT,
             format.bits == 8 ? ALC_UNSIGNED_BYTE_SOFT : ALC_SHORT_SOFT};
    return open(nullptr);
  };
  bool silent = false;
  if (format.loopback) {
    device = openLoopback();
  } else {
    device = alcOpenDevice(nullptr);
    // No device at all: the library's loopback output, rendered into nothing, stands in for it.
    if (!device && (device = openLoopback()) != nullptr) silent = true;
  }
  // One auxiliary send per source is requested, the send with index 0 that SetRoomSend connects to
  // the room.
  attrs.insert(attrs.end(), {ALC_FREQUENCY, out->m_format.rate, ALC_MAX_AUXILIARY_SENDS, 1});
  // Head-related filtering is forced on for headphones and off for plain stereo. The other layouts
  // leave the choice to the library's own configuration.
  if (format.speakers == SpeakerLayout::Headphones || format.speakers == SpeakerLayout::Stereo)
    attrs.insert(attrs.end(),
                 {ALC_HRTF_SOFT, format.speakers == SpeakerLayout::Headphones ? ALC_TRUE : ALC_FALSE});
  // The library reads the attribute list up to a zero.
  attrs.push_back(0);
  if (!device) {
    // A reason already written by the loopback attempt is more precise, so text present in the
    // string is kept.
    if (error && error->empty()) *error = "no sound output device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, attrs.data());
  // The handles are not yet stored in the output object, so they are closed by hand here; its
  // destructor finds null pointers and skips them.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (error) *error = "cannot create the sound context";
    return nullptr;
  }
  out->m_device = reinterpret_cast<NativeDevice*>(device);
  out->m_context = reinterpret_cast<NativeContext*>(context);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alListener3f(AL_POSITION, 0.f, 0.f, 0.f);
  out->SetListenerOrientation(0.f, 0.f, 1.f, 0.f, 1.f, 0.f);
  out->CreateRoom();
  // The counter moves before the flag is raised. The other way round, objects of the previous
  // output would match for a moment and count as alive.
  ++g_generation;
  g_outputOpen = true;
  if (silent) {
    out->StartPacer();
    // The flag is static, so the warning appears once per run, even if outputs are opened and
    // closed repeatedly.
    static std::once_flag told;
    std::call_once(told,
                   [] { LogWarning("No sound device can be opened: sound plays to a silent output."); });
  }
  return out;
}

// A loopback device advances only when it is rendered. Without this thread voices would never
// reach their end and queued buffers would never come back as processed.
void AudioOutput::StartPacer() {
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
      alcGetProcAddress(reinterpret_cast<ALCdevice*>(m_device), "alcRenderSamplesSOFT"));
  if (!render) return;
  // Set before the thread starts, or its loop could find the flag still false and leave at once.
  m_pacing = true;
  m_pacer = std::thread([this, render] {
    constexpr auto kStep = std::chrono::milliseconds(20);
    // One step is a fiftieth of a second, matching the 20 ms sleep: 441 frames at 22050 Hz. The
    // sink allows 4 bytes per sample, so stereo takes 441 × 2 × 4 = 3528 bytes, twice what 16-bit
    // output fills.
    const int frames = m_format.rate / 50;
    std::vector<uint8_t> sink(static_cast<size_t>(frames) * static_cast<size_t>(m_format.channels) * 4);
    auto next = std::chrono::steady_clock::now();
    while (m_pacing.load()) {
      render(reinterpret_cast<ALCdevice*>(m_device), sink.data(), frames);
      // The deadline grows from the previous deadline, not from the current time, so rendering
      // time does not add up to drift. After a delay the loop runs without sleeping until it has
      // caught up.
      next += kStep;
      std::this_thread::sleep_until(next);
    }
  });
}

// The reverb slot rooms play in; without the effects extension there is none.
void AudioOutput::CreateRoom() {
  if (!alcIsExtensionPresent(reinterpret_cast<ALCdevice*>(m_device), "ALC_EXT_EFX")) return;
  // Clears an error left by earlier calls, so that the check below speaks only for the call it
  // follows. The same pattern is used before other checks in this file.
  alGetError();
  ALuint effect = 0, slot = 0;
  alGenEffects(1, &effect);
  if (alGetError() != AL_NO_ERROR) return;
  alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
  alGenAuxiliaryEffectSlots(1, &slot);
  // Effect and slot are kept as a pair or not at all, so a non-zero slot also means there is an
  // effect to load presets into.
  if (alGetError() != AL_NO_ERROR) {
    alDeleteEffects(1, &effect);
    return;
  }
  m_roomEffect = effect;
  m_roomSlot = slot;
  // Published globally because voices hold no pointer to the output.
  g_roomSlot = slot;
}

// False means only that the output has no reverb. A type out of range empties the slot and still
// succeeds; voices stay connected to it and are heard in the next room that is set.
bool AudioOutput::SetRoom(int roomType) {
  if (!m_roomSlot) return false;
  if (roomType < 0 || roomType >= kRoomTypeCount) {
    alAuxiliaryEffectSloti(m_roomSlot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    return true;
  }
  LoadReverb(m_roomEffect, kRoomPresets[roomType]);
  // The slot takes a copy of the effect's parameters when it is attached, so this is needed after
  // each preset load, even though the effect is the same object.
  alAuxiliaryEffectSloti(m_roomSlot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(m_roomEffect));
  return true;
}

bool AudioOutput::HeadphoneFilters() const {
  ALCint on = ALC_FALSE;
  alcGetIntegerv(reinterpret_cast<ALCdevice*>(m_device), ALC_HRTF_SOFT, 1, &on);
  return on == ALC_TRUE;
}

// The pacing thread is joined first because it renders on the device closed below.
AudioOutput::~AudioOutput() {
  m_pacing = false;
  if (m_pacer.joinable()) m_pacer.join();
  // From here on Alive is false, so buffers and voices released later just forget their numbers
  // and make no library calls.
  g_outputOpen = false;
  g_roomSlot = 0;
  if (m_roomSlot) {
    alAuxiliaryEffectSloti(m_roomSlot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    alDeleteAuxiliaryEffectSlots(1, &m_roomSlot);
    alDeleteEffects(1, &m_roomEffect);
  }
  // A context must not be current when it is destroyed.
  alcMakeContextCurrent(nullptr);
  if (m_context) alcDestroyContext(reinterpret_cast<ALCcontext*>(m_context));
  if (m_device) alcCloseDevice(reinterpret_cast<ALCdevice*>(m_device));
}

bool AudioOutput::IsOpen() { return g_outputOpen.load(); }

bool AudioOutput::Render(void* out, int frames) {
  if (!m_format.loopback || frames <= 0) return false;
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
      alcGetProcAddress(reinterpret_cast<ALCdevice*>(m_device), "alcRenderSamplesSOFT"));
  if (!render) return false;
  render(reinterpret_cast<ALCdevice*>(m_device), out, frames);
  return true;
}

void AudioOutput::SetListenerOrientation(float fx, float fy, float fz, float ux, float uy, float uz) {
  const ALfloat v[6] = {fx, fy, -fz, ux, uy, -uz};
  alListenerfv(AL_ORIENTATION, v);
}

// Undoes the sign change of the setter: a forward vector of (0, 0, 1) is stored as (0, 0, -1) and
// read back as (0, 0, 1).
void AudioOutput::GetListenerOrientation(float out[6]) const {
  alGetListenerfv(AL_ORIENTATION, out);
  out[2] = -out[2];
  out[5] = -out[5];
}

// ---- buffers ------------------------------------------------------------

bool AudioBuffer::Upload(const PcmSound& sound) {
  // The old sound goes first, so a failed upload leaves the object empty and not holding its
  // previous sound.
  Release();
  if (!g_outputOpen.load() || sound.samples.empty() || (sound.channels != 1 && sound.channels != 2))
    return false;
  ALuint id = 0;
  alGetError();
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return false;
  // The library copies the samples, so the decoded sound may be freed after the call.
  alBufferData(id, FormatOf(sound.channels), sound.samples.data(),
               static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return false;
  }
  m_id = id;
  m_generation = g_generation.load();
  return true;
}

// After the output has closed, the number may belong to a buffer of a newer context. A buffer from
// generation 1 released during generation 2 is therefore only forgotten, not deleted.
void AudioBuffer::Release() {
  if (m_id && Alive(m_generation)) {
    ALuint id = m_id;
    alDeleteBuffers(1, &id);
  }
  m_id = 0;
  m_generation = 0;
}

bool AudioBuffer::Valid() const { return m_id != 0 && Alive(m_generation); }

// ---- voices -------------------------------------------------------------

bool AudioVoice::Create() {
  Release();
  if (!g_outputOpen.load()) return false;
  ALuint id = 0;
  alGetError();
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) return false;
  m_id = id;
  m_generation = g_generation.load();
  return true;
}

void AudioVoice::Release() {
  if (m_id && Alive(m_generation)) {
    ALuint id = m_id;
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    alDeleteSources(1, &id);
  }
  m_id = 0;
  m_generation = 0;
}

bool AudioVoice::Valid() const { return m_id != 0 && Alive(m_generation); }

// Position zero relative to the listener and a rolloff of zero take away both direction and
// distance fading, whichever way the listener faces.
void AudioVoice::SetFlat() {
  if (!Valid()) return;
  alSourcei(m_id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(m_id, AL_POSITION, 0.f, 0.f, 0.f);
  alSourcef(m_id, AL_ROLLOFF_FACTOR, 0.f);
}

// With the inverse clamped model, gain is full / (full + (distance - full)), the distance being
// held between the two limits. For a full distance of 2 and a maximum of 10, gain is 1 up to 2,
// 0.5 at 4 and 0.2 from 10 onwards: beyond the maximum the sound stops fading but does not fall
// silent. Zero or negative distances become 1.
void AudioVoice::SetPositional(float x, float y, float z, float maxDistance, float fullDistance) {
  if (!Valid()) return;
  alSourcei(m_id, AL_SOURCE_RELATIVE, AL_FALSE);
  alSource3f(m_id, AL_POSITION, x, y, -z);
  alSourcef(m_id, AL_ROLLOFF_FACTOR, 1.f);
  alSourcef(m_id, AL_REFERENCE_DISTANCE, fullDistance > 0.f ? fullDistance : 1.f);
  alSourcef(m_id, AL_MAX_DISTANCE, maxDistance > 0.f ? maxDistance : 1.f);
}

void AudioVoice::SetDirection(float x, float y, float z) {
  if (Valid()) alSource3f(m_id, AL_DIRECTION, x, y, -z);
}

// Without a reverb slot the voice simply stays dry. Switching off connects the send to the null
// slot.
void AudioVoice::SetRoomSend(bool on) {
  if (!Valid()) return;
  const unsigned slot = g_roomSlot.load();
  if (slot == 0) return;
  alSource3i(m_id, AL_AUXILIARY_SEND_FILTER, on ? static_cast<ALint>(slot) : AL_EFFECTSLOT_NULL, 0,
             AL_FILTER_NULL);
}

// OpenAL rejects a negative gain, so it becomes silence. No upper limit is applied here.
void AudioVoice::SetGain(float gain) {
  if (Valid()) alSourcef(m_id, AL_GAIN, gain < 0.f ? 0.f : gain);
}

bool AudioVoice::Start(const AudioBuffer& buffer, bool loop) {
  if (!Valid() || !buffer.Valid()) return false;
  alGetError();
  // A source that is playing or paused refuses a new buffer, so it is stopped before the next one
  // is attached.
  alSourceStop(m_id);
  alSourcei(m_id, AL_BUFFER, static_cast<ALint>(buffer.Id()));
  alSourcei(m_id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(m_id);
  return alGetError() == AL_NO_ERROR;
}

void AudioVoice::Stop() {
  if (!Valid()) return;
  alSourceStop(m_id);
  // The voice lets go of its sound as well: a buffer a source still holds, even a stopped one, cannot be
  // deleted, and the sound of an unloaded wave would stay in the output for the rest of the run.
  alSourcei(m_id, AL_BUFFER, 0);
}

// An invalid voice is neither done nor playing, so a search for a free voice by this test passes
// over it. A voice that has never played is in the initial state and counts as done.
bool AudioVoice::IsDone() const {
  if (!Valid()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(m_id, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED || state == AL_INITIAL;
}

bool AudioVoice::IsPlaying() const {
  if (!Valid()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(m_id, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

unsigned AudioVoice::BufferId() const {
  if (!Valid()) return 0;
  ALint id = 0;
  alGetSourcei(m_id, AL_BUFFER, &id);
  return static_cast<unsigned>(id);
}

float AudioVoice::Gain() const {
  ALfloat g = 0.f;
  if (Valid()) alGetSourcef(m_id, AL_GAIN, &g);
  return g;
}

// An invalid voice reports the origin.
void AudioVoice::Position(float out[3]) const {
  out[0] = out[1] = out[2] = 0.f;
  if (Valid()) alGetSource3f(m_id, AL_POSITION, &out[0], &out[1], &out[2]);
  out[2] = -out[2];
}

// ---- music stream -------------------------------------------------------

struct MusicStream::Impl {
  static constexpr int kBuffers = 4;
  SNDFILE* file = nullptr;
  SF_INFO info{};
  AudioVoice voice;
  ALuint buffers[kBuffers] = {};
  // Stays 0 until the buffers have been generated, so the destructor does not delete any after an
  // Open that failed earlier.
  uint64_t generation = 0;
  // Buffers not queued on the source at the moment; all four start here.
  std::vector<ALuint> freeBuffers;
  std::vector<int16_t> chunk;
  mutable std::mutex lock;
  std::condition_variable wake;
  std::thread thread;
  bool stop = false;
  bool started = false;
  bool paused = false;
  // Set when the file has run out for good. Nothing resets it, and no more is read afterwards,
  // though queued buffers still play out.
  bool ended = false;
  int loopCount = 0;
  int loopsDone = 0;
  uint64_t framesQueued = 0;
  std::atomic<uint64_t> cpuMicroseconds{0};

  ~Impl() {
    {
      std::lock_guard<std::mutex> g(lock);
      // Set under the lock so the thread cannot miss it between testing the flag and going to
      // sleep. The join has to come before the voice and the file are released, since the thread
      // uses both.
      stop = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
    // The voice goes before the buffers, because a buffer still queued on a source cannot be
    // deleted.
    voice.Release();
    if (Alive(generation)) alDeleteBuffers(kBuffers, buffers);
    if (file) sf_close(file);
  }

  // Reads the next chunk, looping at the end as asked. Holds the lock.
  size_t ReadChunk() {
    // The chunk is measured in samples and the reader counts frames: 22050 samples of stereo are
    // 11025 frames. A short read at the end of the file is returned as it is, and the next call
    // rewinds.
    size_t framesWanted = chunk.size() / static_cast<size_t>(info.channels);
    // The second attempt reads after the rewind. Stopping at two keeps a file that yields nothing
    // from its start from looping forever with the lock held.
    for (int attempt = 0; attempt < 2; ++attempt) {
      sf_count_t got = sf_readf_short(file, chunk.data(), static_cast<sf_count_t>(framesWanted));
      if (got > 0) return static_cast<size_t>(got);
      ++loopsDone;
      // The count is of whole plays, not repeats. With 2, the first end makes loopsDone 1 and
      // rewinds, and the second makes it 2 and finishes; 0 never finishes here.
      if (loopCount != 0 && loopsDone >= loopCount) return 0;
      if (sf_seek(file, 0, SEEK_SET) < 0) return 0;
    }
    return 0;
  }

  // One refill step, with the lock held by the caller: take back played buffers, fill and queue
  // the free ones, then start the source if needed. Before Start, or once the output has closed,
  // it does nothing.
  void PumpLocked() {
    if (!started || !Alive(generation)) return;
    ALuint id = 0;
    ALint processed = 0;
    alGetSourcei(voiceId(), AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      alSourceUnqueueBuffers(voiceId(), 1, &id);
      freeBuffers.push_back(id);
    }
    while (!ended && !freeBuffers.empty()) {
      size_t frames = ReadChunk();
      if (frames == 0) {
        ended = true;
        break;
      }
      id = freeBuffers.back();
      freeBuffers.pop_back();
      alBufferData(id, FormatOf(info.channels), chunk.data(),
                   static_cast<ALsizei>(frames * static_cast<size_t>(info.channels) * sizeof(int16_t)),
                   info.samplerate);
      alSourceQueueBuffers(voiceId(), 1, &id);
      framesQueued += frames;
    }
    ALint state = AL_STOPPED, queued = 0;
    alGetSourcei(voiceId(), AL_SOURCE_STATE, &state);
    alGetSourcei(voiceId(), AL_BUFFERS_QUEUED, &queued);
    // Covers the first start, resuming from a pause, and a source that stopped by itself because
    // its queue ran dry.
    if (!paused && state != AL_PLAYING && queued > 0) alSourcePlay(voiceId());
  }

  ALuint voiceId() const { return voice.Id(); }

  void Run() {
    std::unique_lock<std::mutex> g(lock);
    while (!stop) {
      PumpLocked();
      rusage usage{};
      // Measures only the calling thread, so it has to be taken here and not in the getter.
      getrusage(RUSAGE_THREAD, &usage);
      cpuMicroseconds = static_cast<uint64_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000u +
                        static_cast<uint64_t>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
      // Four quarter-second buffers hold about a second, so waking every 50 ms leaves ample
      // margin. The wait gives up the lock, which lets the other methods in.
      wake.wait_for(g, std::chrono::milliseconds(50));
    }
  }
};

MusicStream::MusicStream(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
MusicStream::~MusicStream() = default;

std::unique_ptr<MusicStream> MusicStream::Open(const std::string& hostPath, std::string* error) {
  if (!g_outputOpen.load()) {
    if (error) *error = "no sound output";
    return nullptr;
  }
  // From here on, a failing return destroys this object, which closes the file and frees whatever
  // was made so far.
  auto impl = std::make_unique<Impl>();
  impl->file = sf_open(hostPath.c_str(), SFM_READ, &impl->info);
  if (!impl->file) {
    if (error) *error = "cannot open or read the music file";
    return nullptr;
  }
  const SF_INFO& info = impl->info;
  if (info.channels < 1 || info.channels > 2 || info.samplerate < kMinSoundRate ||
      info.samplerate > kMaxSoundRate) {
    if (error) *error = "unsupported music format";
    return nullptr;
  }
  // Floating-point files hold samples around -1 to 1. Without scaling they would turn into 16-bit
  // values close to zero, that is, near silence.
  sf_command(impl->file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
  // A quarter second per buffer.
  impl->chunk.resize(static_cast<size_t>(info.samplerate / 4) * static_cast<size_t>(info.channels));
  // A file can have a readable header and no decodable data, so one frame is read as a trial. The
  // seek puts playback back at the first frame and also refuses files that cannot be rewound for
  // looping.
  if (sf_readf_short(impl->file, impl->chunk.data(), 1) != 1 || sf_seek(impl->file, 0, SEEK_SET) < 0) {
    if (error) *error = "no decodable music data";
    return nullptr;
  }
  if (!impl->voice.Create()) {
    if (error) *error = "no voice for the music";
    return nullptr;
  }
  impl->voice.SetFlat();
  alGetError();
  alGenBuffers(Impl::kBuffers, impl->buffers);
  if (alGetError() != AL_NO_ERROR) {
    if (error) *error = "no buffers for the music";
    return nullptr;
  }
  impl->generation = g_generation.load();
  impl->freeBuffers.assign(impl->buffers, impl->buffers + Impl::kBuffers);
  return std::unique_ptr<MusicStream>(new MusicStream(std::move(impl)));
}

// The first refill runs on the caller's thread, so sound starts without waiting for the new
// thread. A second call changes the loop count but keeps the position, the plays already counted
// and the running thread.
void MusicStream::Start(int loopCount) {
  {
    std::lock_guard<std::mutex> g(m_impl->lock);
    m_impl->loopCount = loopCount;
    m_impl->started = true;
    m_impl->PumpLocked();
  }
  if (!m_impl->thread.joinable()) m_impl->thread = std::thread([impl = m_impl.get()] { impl->Run(); });
}

void MusicStream::SetGain(float gain) { m_impl->voice.SetGain(gain); }

// The flag is kept as well as pausing the source, because the refill step would otherwise start it
// again. Refilling goes on during a pause, and resuming goes through that step, which plays only
// if something is queued.
void MusicStream::SetPaused(bool paused) {
  std::lock_guard<std::mutex> g(m_impl->lock);
  m_impl->paused = paused;
  if (!m_impl->voice.Valid()) return;
  if (paused) {
    alSourcePause(m_impl->voiceId());
  } else {
    m_impl->PumpLocked();
  }
}

bool MusicStream::IsPaused() const {
  std::lock_guard<std::mutex> g(m_impl->lock);
  return m_impl->paused;
}

bool MusicStream::IsStarted() const {
  std::lock_guard<std::mutex> g(m_impl->lock);
  return m_impl->started;
}

uint64_t MusicStream::FramesQueued() const {
  std::lock_guard<std::mutex> g(m_impl->lock);
  return m_impl->framesQueued;
}

uint64_t MusicStream::ThreadCpuMicroseconds() const { return m_impl->cpuMicroseconds.load(); }

void MusicStream::Pump() {
  std::lock_guard<std::mutex> g(m_impl->lock);
  m_impl->PumpLocked();
}

// ---- sound queue --------------------------------------------------------

AudioQueue::~AudioQueue() { Release(); }

// The pause flag is not reset, so a pause set before creation still holds for the new voice.
bool AudioQueue::Create(int channels, int rate) {
  Release();
  if (channels < 1 || channels > 2 || rate < kMinSoundRate || rate > kMaxSoundRate) return false;
  if (!m_voice.Create()) return false;
  m_voice.SetFlat();
  m_channels = channels;
  m_rate = rate;
  m_generation = g_generation.load();
  return true;
}

void AudioQueue::Recycle() {
  if (!m_voice.Valid()) return;
  ALint processed = 0;
  alGetSourcei(m_voice.Id(), AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint id = 0;
    alSourceUnqueueBuffers(m_voice.Id(), 1, &id);
    m_free.push_back(id);
  }
}

// Buffers are made on demand and reused once played, so their number settles at what the caller's
// pace needs. The samples are copied and may be reused after the call.
void AudioQueue::Push(const int16_t* samples, size_t frames) {
  constexpr size_t kMaxBuffers = 32;
  if (!m_voice.Valid() || !samples || frames == 0) return;
  Recycle();
  ALuint id = 0;
  if (!m_free.empty()) {
    id = m_free.back();
    m_free.pop_back();
  } else if (m_all.size() < kMaxBuffers) {
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return;
    m_all.push_back(id);
  } else {
    return;  // the output is far behind: drop rather than pile up
  }
  alBufferData(id, FormatOf(m_channels), samples,
               static_cast<ALsizei>(frames * static_cast<size_t>(m_channels) * sizeof(int16_t)), m_rate);
  alSourceQueueBuffers(m_voice.Id(), 1, &id);
  ALint state = AL_STOPPED, queued = 0;
  alGetSourcei(m_voice.Id(), AL_SOURCE_STATE, &state);
  alGetSourcei(m_voice.Id(), AL_BUFFERS_QUEUED, &queued);
  // Playing waits for two queued buffers, so a second one covers the time until the next push. A
  // lone first push stays unheard until another follows, and the same holds after the queue has
  // run dry.
  if (!m_paused && state != AL_PLAYING && queued >= 2) alSourcePlay(m_voice.Id());
}

void AudioQueue::SetPaused(bool paused) {
  m_paused = paused;
  if (!m_voice.Valid()) return;
  if (paused) {
    alSourcePause(m_voice.Id());
  } else {
    ALint queued = 0;
    alGetSourcei(m_voice.Id(), AL_BUFFERS_QUEUED, &queued);
    if (queued > 0) alSourcePlay(m_voice.Id());
  }
}

// Stopping a source that has played marks its whole queue as processed, so Recycle can take it
// back. After a single push the source has never started and nothing is processed; detaching the
// buffers below empties the queue in that case too.
void AudioQueue::Clear() {
  if (!m_voice.Valid()) return;
  alSourceStop(m_voice.Id());
  Recycle();
  alSourcei(m_voice.Id(), AL_BUFFER, 0);
  // Replaces the list instead of adding to it: all buffers are off the source now, and none may be
  // listed twice.
  m_free = m_all;
}

// The voice goes first so that no buffer is still queued when it is deleted. The queue keeps its
// own generation because releasing the voice clears the voice's.
void AudioQueue::Release() {
  m_voice.Release();
  if (Alive(m_generation) && !m_all.empty())
    alDeleteBuffers(static_cast<ALsizei>(m_all.size()), m_all.data());
  m_all.clear();
  m_free.clear();
  m_generation = 0;
}

}  // namespace plat
