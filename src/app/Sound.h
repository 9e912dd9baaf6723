// Sound system: effect voices, positional sound, the listener and background music.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CWaveRes;

// The player's options that govern sound; the session keeps them current.
struct SoundOptions {
  std::atomic<int> soundOn{1};            // sound effects switched on
  std::atomic<int> bgmVolume{100};        // the session's music volume option, as the fade threads read it
  std::atomic<int> chatRoomEntryOnly{0};  // only the chat-room entry sound plays
};
extern SoundOptions g_soundOptions;

// The start-up values InitSound works from (the registry's by default).
struct SoundConfig {
  uint32_t soundMode = 0;  // 0 none, 1 two-dimensional, 2 positional
  uint32_t speakerType = 0;
  uint32_t digitalRateType = 0;
  uint32_t digitalBitsType = 0;
  uint32_t numSampleType = 0;
  bool loopbackOutput = false;     // the client plays to the device; tests render on request to read it back
  bool positionalProvider = true;  // whether the positional provider is found
};
SoundConfig SoundConfigFromRegistry();

// The name of the only positional provider the sound system uses.
extern const char* const kPositionalProviderName;
// The one sound that still plays while only chat-room sounds are wanted.
extern const char* const kChatRoomEntrySound;

bool InitSound();
bool InitSoundWith(const SoundConfig& config);
void ShutdownSound();

// x, y, z: the source relative to the listener.
bool PlayWave(const char* name, float x, float y, float z, int maxDistance, int fullDistance, float factor);
bool PlayDigital(CWaveRes* wave, float x, float y, float z, int maxDistance, int fullDistance, float factor);
bool Play3dSound(CWaveRes* wave, float x, float y, float z, int maxDistance, int fullDistance, float factor);
void StopAllSounds();
// Stops every voice that plays this wave (before its samples are freed).
void StopVoicesUsing(const CWaveRes* wave);

int PlayBgm(const char* file);
void StopBgm();
int PauseBgm(int flag);
void SetBgmVolume(int volume);
int GetBgmVolume();
void SetSoundVolume(int volume);
int GetSoundVolume();
void Set3dSoundVolume(int volume);
int Get3dSoundVolume();

// Sets the room positional voices sound in; 1 when the output has rooms,
// else 0 (and nothing changes).
int Set3dRoomType(int roomType);
void SetListenerHeading(float heading);

// Fades the music to the target volume (thread entry); StartBgmFade runs it
// on a thread of its own.
unsigned FadeBgmThread(int target);
void StartBgmFade(int target);

// State for tools and tests.
struct SoundVoiceInfo {
  bool positional = false;
  int volume = 0;
  float position[3] = {};
};
std::vector<SoundVoiceInfo> GetPlayingVoices();
int GetSoundEnabled();
int GetVoiceCount();
std::string GetBgmName();
bool IsBgmPlaying();
bool IsBgmPaused();
int GetFadeCount();
bool HasPositionalProvider();
// The output's channel count and whether it filters for headphones.
int GetSoundChannels();
bool HasHeadphoneFilters();
// Renders frames of a loopback output (16-bit interleaved); false otherwise.
bool RenderSound(int16_t* out, int frames);
// Lets the music stream refill on the caller's thread (loopback tests).
void PumpBgm();
