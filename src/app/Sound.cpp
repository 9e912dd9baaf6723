// Sound system: effect voices, positional sound, the listener and background music.
#include "app/Sound.h"

#include "app/ErrorMsg.h"
#include "app/RegistrySettings.h"
#include "app/WaveRes.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/HostPath.h"
#include "platform/Log.h"
#include "res/Res.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

// Plays sound effects through pools of flat and positional voices, and background music through
// one stream whose volume can fade on a thread of its own. InitSoundWith opens the output and
// fills the pools; until it succeeds, PlayWave and PlayBgm return without playing. PlayWave
// applies the player's options, looks the wave up by name and hands it to PlayDigital or
// Play3dSound according to the sound mode. The functions share the one SoundState returned by S().
// Fades take their turn by ticket number and running count, and ShutdownSound enters the same
// queue to wait for them.
SoundOptions g_soundOptions;
const char* const kPositionalProviderName = "Miles Fast 2D Positional Audio";
// Spelled as bytes because PlayWave compares names with strcmp, so the match must not depend on
// this source file's encoding.
const char* const kChatRoomEntrySound =
    "\xB9\xF6\xC6\xB0\xBC\xD2\xB8\xAE.wav";  // "버튼소리.wav" in code page 949

namespace {

// Volumes run from 0 to 127, and 127 is full gain: the default volume of 100 gives a gain of about
// 0.79.
constexpr int kMaxVolume = 127;

// The volume and wave are those of the last successful start and stay set after the sound has
// ended. The wave is not owned; StopVoicesUsing clears it before the wave's samples go away.
struct Voice {
  plat::AudioVoice voice;
  int volume = 0;
  const CWaveRes* wave = nullptr;
};

// Fade threads touch only the music fields, under musicLock, and the two atomics. The other fields
// have no lock.
struct SoundState {
  std::unique_ptr<plat::AudioOutput> output;
  std::vector<Voice> voices2d;
  std::vector<Voice> voices3d;
  bool provider = false;
  bool listener = false;
  // Set by Set3dRoomType; positional voices started afterwards send to the room only when this is
  // true.
  bool roomTypeSupported = false;
  int effectVolume = 100;
  int effect3dVolume = 100;
  int voiceCount = 48;
  // The sound mode in use (1 flat, 2 positional), or 0 while no output is open.
  int enabled = 0;

  // Guarded by musicLock: the music name, stream and volume.
  std::mutex musicLock;
  std::string musicName;
  std::unique_ptr<plat::MusicStream> stream;
  int musicVolume = 100;

  // Counts fades that run or wait, and a shut-down in progress.
  std::atomic<int> fadeCount{0};
  std::atomic<uint32_t> fadeTicket{0};  // the newest fade's number
};

// Never destroyed: resources freed during exit may still ask it to stop
// their voices.
SoundState& S() {
  static SoundState* state = new SoundState;
  return *state;
}

int Clamp(int v) { return v < 0 ? 0 : v > kMaxVolume ? kMaxVolume : v; }
float GainOf(int volume) { return static_cast<float>(Clamp(volume)) / kMaxVolume; }

// Null when every voice is busy: the new sound is then dropped and no playing one is cut off.
Voice* FindFreeVoice(std::vector<Voice>& pool) {
  for (Voice& v : pool)
    if (v.voice.IsDone()) return &v;
  return nullptr;
}

// Stops at the first voice that cannot be created, so the pool may hold fewer than count voices,
// or none.
void AllocateVoices(std::vector<Voice>& pool, int count) {
  pool.clear();
  pool.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Voice v;
    if (!v.voice.Create()) break;
    pool.push_back(std::move(v));
  }
}

// Waits until every older fade has ended. False when a newer fade (or the
// shut-down) came meanwhile: this one then gives way at once. Without the
// ticket, two fades waiting behind a third would wait for each other forever.
bool WaitForOlderFades(SoundState& s, uint32_t ticket) {
  // The caller has already counted itself, so 1 means that it is alone.
  while (s.fadeCount.load() != 1) {
    if (s.fadeTicket.load() != ticket) return false;
    plat::SleepMs(5);
  }
  return true;
}

// The speaker type setting's layouts: two speakers, headphones, surround,
// four speakers, 5.1 and 7.1.
plat::SpeakerLayout SpeakersOf(uint32_t speakerType) {
  switch (speakerType) {
    case 0:
      return plat::SpeakerLayout::Stereo;
    case 1:
      return plat::SpeakerLayout::Headphones;
    case 2:
    case 3:
      return plat::SpeakerLayout::Quad;
    case 4:
      return plat::SpeakerLayout::Surround51;
    case 5:
      return plat::SpeakerLayout::Surround71;
    default:
      return plat::SpeakerLayout::Default;
  }
}

// The caller must hold musicLock, which is not recursive. Clearing the name lets PlayBgm start the
// same file again.
void CloseStreamLocked(SoundState& s) {
  s.musicName.clear();
  s.stream.reset();
}

}  // namespace

SoundConfig SoundConfigFromRegistry() {
  SoundConfig c;
  c.soundMode = g_registry.soundMode;
  c.speakerType = g_registry.speakerType;
  c.digitalRateType = g_registry.digitalRateType;
  c.digitalBitsType = g_registry.digitalBitsType;
  c.numSampleType = g_registry.numSampleType;
  return c;
}

bool InitSound() {
  bool ok = InitSoundWith(SoundConfigFromRegistry());
  if (ok && g_registry.soundMode == 2) g_registry.providerName = kPositionalProviderName;
  return ok;
}

// Always shuts down first, so it can be called again to change the format. Mode 0 therefore leaves
// the sound off and returns false.
bool InitSoundWith(const SoundConfig& config) {
  SoundState& s = S();
  ShutdownSound();
  if (config.soundMode == 0) return false;
  s.voiceCount = config.numSampleType == 0 ? 48 : config.numSampleType == 1 ? 32 : 16;

  plat::AudioFormat format;
  format.channels = config.soundMode == 1 ? 1 : 2;
  format.rate = config.digitalRateType == 0 ? 22050 : config.digitalRateType == 1 ? 11025 : 8000;
  format.bits = config.digitalBitsType == 0 ? 16 : 8;
  format.loopback = config.loopbackOutput;
  // The speaker type belongs to the positional provider.
  if (config.soundMode == 2 && config.positionalProvider) format.speakers = SpeakersOf(config.speakerType);
  std::string why;
  s.output = plat::AudioOutput::Open(format, &why);
  if (!s.output) {
    DebugTrace("sound output not opened: %s", why.c_str());
    return false;
  }
  {
    std::lock_guard<std::mutex> g(s.musicLock);
    CloseStreamLocked(s);
  }
  // Set only once the output is open, because PlayWave and PlayBgm take a nonzero value as leave
  // to play.
  s.enabled = static_cast<int>(config.soundMode);
  if (config.soundMode == 1) {
    AllocateVoices(s.voices2d, s.voiceCount);
    return true;
  }
  // Positional sound: the fixed provider, its listener and its voices. The
  // flat voices also exist, for the fallback when no provider is found.
  AllocateVoices(s.voices2d, s.voiceCount);
  // Without the provider the mode stays 2, and Play3dSound passes its sounds on to the flat
  // voices.
  if (config.positionalProvider) {
    s.provider = true;
    s.listener = true;
    AllocateVoices(s.voices3d, s.voiceCount);
  }
  return true;
}

// May be called when nothing is open. The volume settings are kept for the next start.
void ShutdownSound() {
  SoundState& s = S();
  // Any running fade gives way, as to a newer fade, and is waited for.
  uint32_t ticket = s.fadeTicket.fetch_add(1) + 1;
  if (s.fadeCount.fetch_add(1) > 0) WaitForOlderFades(s, ticket);
  s.voices3d.clear();
  s.listener = false;
  s.provider = false;
  s.roomTypeSupported = false;
  {
    std::lock_guard<std::mutex> g(s.musicLock);
    CloseStreamLocked(s);
  }
  // The voices and the music stream are dropped before the output they play through.
  s.voices2d.clear();
  s.output.reset();
  s.enabled = 0;
  // Given back last: a fade asked for during the shut-down waits until this point.
  s.fadeCount.fetch_sub(1);
}

bool PlayWave(const char* name, float x, float y, float z, int maxDistance, int fullDistance, float factor) {
  SoundState& s = S();
  if (s.enabled == 0 || g_soundOptions.soundOn.load() == 0 || !name) return false;
  if (g_soundOptions.chatRoomEntryOnly.load() == 1 && std::strcmp(name, kChatRoomEntrySound) != 0)
    return false;
  // The cast gives null when the resource is missing or is not a wave.
  auto* wave = dynamic_cast<CWaveRes*>(CResMgr::GetInstance().Get(name));
  if (!wave) return false;
  if (s.enabled == 1) return PlayDigital(wave, x, y, z, maxDistance, fullDistance, factor);
  if (s.enabled == 2) return Play3dSound(wave, x, y, z, maxDistance, fullDistance, factor);
  return false;
}

// Plays without direction: the position only lowers the volume. Up to fullDistance the sound keeps
// its volume, beyond it the volume falls with the distance. With effect volume 100, fullDistance
// 40, distance 80 and factor 1, it is 100 * 40 / 80 = 50.
bool PlayDigital(CWaveRes* wave, float x, float y, float z, int maxDistance, int fullDistance, float factor) {
  SoundState& s = S();
  if (!wave) return false;
  float flat = std::sqrt(x * x + z * z);
  float distance = std::sqrt(y * y + flat * flat);
  // Written as a negated comparison so that a distance that is not a number is refused too. A
  // source exactly at maxDistance is silent.
  if (!(distance < static_cast<float>(maxDistance))) return false;
  int volume = s.effectVolume;
  if (distance > static_cast<float>(fullDistance))
    volume = static_cast<int>(static_cast<float>(volume) * static_cast<float>(fullDistance) / distance);
  volume = static_cast<int>(static_cast<float>(volume) * factor);
  Voice* v = FindFreeVoice(s.voices2d);
  if (!v) return false;
  const plat::AudioBuffer* buffer = wave->GetBuffer();
  if (!buffer) return false;
  v->voice.SetFlat();
  v->voice.SetGain(GainOf(volume));
  if (!v->voice.Start(*buffer, false)) return false;
  // Recorded only after a successful start, so a failed one leaves the voice's earlier record as
  // it was.
  v->volume = Clamp(volume);
  v->wave = wave;
  return true;
}

bool Play3dSound(CWaveRes* wave, float x, float y, float z, int maxDistance, int fullDistance, float factor) {
  SoundState& s = S();
  // The fallback uses fixed distances and factor in place of the caller's.
  if (!s.provider) return PlayDigital(wave, x, y, z, 250, 40, 1.0f);
  if (!wave) return false;
  Voice* v = FindFreeVoice(s.voices3d);
  if (!v) return false;
  const plat::AudioBuffer* buffer = wave->GetBuffer();
  if (!buffer) return false;
  int volume = static_cast<int>(static_cast<float>(s.effect3dVolume) * factor);
  // No distance test or attenuation is done here; both distances are handed to the voice.
  v->voice.SetPositional(x, y, z, static_cast<float>(maxDistance), static_cast<float>(fullDistance));
  // The listener is the origin, so the negated position points from the source towards the
  // listener.
  v->voice.SetDirection(-x, -y, -z);
  v->voice.SetRoomSend(s.roomTypeSupported);
  v->voice.SetGain(GainOf(volume));
  if (!v->voice.Start(*buffer, false)) return false;
  v->volume = Clamp(volume);
  v->wave = wave;
  return true;
}

void StopAllSounds() {
  SoundState& s = S();
  for (Voice& v : s.voices2d) v.voice.Stop();
  for (Voice& v : s.voices3d) v.voice.Stop();
}

// CWaveRes::Reset calls this before it releases its buffer. The pointer is only compared, never
// followed.
void StopVoicesUsing(const CWaveRes* wave) {
  SoundState& s = S();
  for (auto* pool : {&s.voices2d, &s.voices3d}) {
    for (Voice& v : *pool) {
      if (v.wave != wave) continue;
      v.voice.Stop();
      // Forgotten so that a later wave at the same address is not taken for this one.
      v.wave = nullptr;
    }
  }
}

// Returns 1 only when a new stream was started. Asking for the current name again returns 0 and
// leaves the music as it is, even if paused.
int PlayBgm(const char* file) {
  SoundState& s = S();
  if (s.enabled == 0 || !file) return 0;
  std::lock_guard<std::mutex> g(s.musicLock);
  if (s.musicName == file) return 0;
  CloseStreamLocked(s);
  // Stored before the open, so a file that fails is not tried again on each call, only after
  // another name or StopBgm.
  s.musicName = file;
  std::string why;
  s.stream = plat::MusicStream::Open(plat::HostPath(file), &why);
  if (!s.stream) {
    // A file that does not exist is passed over silently; only one that exists but cannot be
    // opened is logged.
    if (plat::HostFileExists(file)) plat::LogWarning("music %s not played: %s", file, why.c_str());
    return 0;
  }
  s.stream->SetGain(GainOf(s.musicVolume));
  s.stream->Start(0);
  return 1;
}

void StopBgm() {
  SoundState& s = S();
  std::lock_guard<std::mutex> g(s.musicLock);
  CloseStreamLocked(s);
}

// Nonzero pauses and 0 resumes. Returns the music volume, or 0 when there is no stream.
int PauseBgm(int flag) {
  SoundState& s = S();
  std::lock_guard<std::mutex> g(s.musicLock);
  if (!s.stream) return 0;
  s.stream->SetPaused(flag != 0);
  return s.musicVolume;
}

void SetBgmVolume(int volume) {
  SoundState& s = S();
  std::lock_guard<std::mutex> g(s.musicLock);
  // Kept even without a stream, since PlayBgm applies it to the next one.
  s.musicVolume = Clamp(volume);
  if (s.stream) s.stream->SetGain(GainOf(s.musicVolume));
}

int GetBgmVolume() {
  SoundState& s = S();
  std::lock_guard<std::mutex> g(s.musicLock);
  return s.musicVolume;
}

// Affects only sounds started later; voices already playing keep their gain.
void SetSoundVolume(int volume) { S().effectVolume = Clamp(volume); }
int GetSoundVolume() { return S().effectVolume; }
void Set3dSoundVolume(int volume) { S().effect3dVolume = Clamp(volume); }
int Get3dSoundVolume() { return S().effect3dVolume; }

int Set3dRoomType(int roomType) {
  SoundState& s = S();
  if (!s.provider || !s.output) return 0;
  s.roomTypeSupported = s.output->SupportsRooms();
  if (s.roomTypeSupported) s.output->SetRoom(roomType);
  return s.roomTypeSupported ? 1 : 0;
}

void SetListenerHeading(float heading) {
  SoundState& s = S();
  if (!s.listener || !s.output) return;
  // Cut to whole degrees. Heading 0 gives 180 and the forward vector (0, 0, 1); heading 90 gives
  // 90 and (1, 0, 0).
  int a = static_cast<int>(180.0f - heading);
  double r = static_cast<double>(a) * 3.14159265358979323846 / 180.0;
  s.output->SetListenerOrientation(static_cast<float>(std::sin(r)), 0.f, static_cast<float>(-std::cos(r)),
                                   0.f, 1.f, 0.f);
}

namespace {

// A fade counts, and takes its place among the fades, when it is asked for: a thread that starts late must
// neither overtake a newer fade nor be missed by those waiting for the fades to end.
struct FadeEntry {
  uint32_t ticket;
  int before;  // fades running or waiting when it was asked for
};

FadeEntry EnterFade(SoundState& s) {
  const uint32_t ticket = s.fadeTicket.fetch_add(1) + 1;
  // The count before this fade was added, so 0 means there is nothing to wait for.
  return {ticket, s.fadeCount.fetch_add(1)};
}

unsigned RunFade(int target, FadeEntry entry) {
  SoundState& s = S();
  // With the music option at 0 no fade runs, but its place in the count must still be given back,
  // as on every other way out.
  if (g_soundOptions.bgmVolume.load() == 0) {
    s.fadeCount.fetch_sub(1);
    return static_cast<unsigned>(-1);
  }
  if (entry.before > 0 && !WaitForOlderFades(s, entry.ticket)) {
    s.fadeCount.fetch_sub(1);
    return 0;
  }
  // A fade goes on only while it is the newest and the only one running.
  auto current = [&] { return s.fadeCount.load() == 1 && s.fadeTicket.load() == entry.ticket; };
  if (target != 0) {
    PauseBgm(0);
    for (int v = 0; v < target && current(); ++v) {
      SetBgmVolume(v);
      plat::SleepMs(10);
    }
  } else {
    int v = GetBgmVolume();
    for (; v >= 1 && current(); --v) {
      SetBgmVolume(v);
      plat::SleepMs(10);
    }
    // Below 1 only when the volume ran all the way down. A fade cut short leaves the stream
    // unpaused for the newer one.
    if (v < 1) PauseBgm(1);
  }
  s.fadeCount.fetch_sub(1);
  return 0;
}

}  // namespace

unsigned FadeBgmThread(int target) { return RunFade(target, EnterFade(S())); }

// EnterFade runs here on the calling thread, before the new thread exists. The thread is detached,
// so ShutdownSound waits for it through the fade count and not by joining.
void StartBgmFade(int target) { std::thread(RunFade, target, EnterFade(S())).detach(); }

std::vector<SoundVoiceInfo> GetPlayingVoices() {
  SoundState& s = S();
  std::vector<SoundVoiceInfo> out;
  for (auto* pool : {&s.voices2d, &s.voices3d}) {
    for (const Voice& v : *pool) {
      if (!v.voice.IsPlaying()) continue;
      SoundVoiceInfo info;
      info.positional = pool == &s.voices3d;
      info.volume = v.volume;
      v.voice.Position(info.position);
      out.push_back(info);
    }
  }
  return out;
}

int GetSoundEnabled() { return S().enabled; }
// The number asked for by the configuration; the pools may hold fewer.
int GetVoiceCount() { return S().voiceCount; }

std::string GetBgmName() {
  SoundState& s = S();
  std::lock_guard<std::mutex> g(s.musicLock);
  return s.musicName;
}

bool IsBgmPlaying() {
  SoundState& s = S();
  std::lock_guard<std::mutex> g(s.musicLock);
  return s.stream && s.stream->IsStarted();
}

bool IsBgmPaused() {
  SoundState& s = S();
  std::lock_guard<std::mutex> g(s.musicLock);
  return s.stream && s.stream->IsPaused();
}

int GetFadeCount() { return S().fadeCount.load(); }
bool HasPositionalProvider() { return S().provider; }

int GetSoundChannels() {
  SoundState& s = S();
  return s.output ? s.output->Format().channels : 0;
}

bool HasHeadphoneFilters() {
  SoundState& s = S();
  return s.output && s.output->HeadphoneFilters();
}

bool RenderSound(int16_t* out, int frames) {
  SoundState& s = S();
  // Only 16-bit output fits the caller's int16_t samples.
  return s.output && s.output->Format().bits == 16 && s.output->Render(out, frames);
}

void PumpBgm() {
  SoundState& s = S();
  std::lock_guard<std::mutex> g(s.musicLock);
  // Pumped under the lock so that a fade or a change of music cannot touch the stream meanwhile.
  if (s.stream) s.stream->Pump();
}
