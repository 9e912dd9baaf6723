// Sound speed: starting a cached effect, and the music thread's processor use.
#include "app/Sound.h"
#include "platform/Audio.h"
#include "res/Res.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Appends the low byte first, as WAV requires: 0x1234 becomes 34 12.
void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A 16-bit PCM wave of a tone.
std::string ToneWav(int channels, int rate, int frames) {
  std::string data;
  // Each cycle has 64 steps, rising from -8192 to 7936, and every channel gets the same sample.
  // The product needs 64 bits: ten seconds at 44100 Hz reach frame 440999, and 440999 * 28160 does
  // not fit in an int.
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      Put16(data, static_cast<uint16_t>((int64_t{i} * 440 * 64 / rate) % 64 * 256 - 8192));
  std::string s = "RIFF";
  // The RIFF size leaves out its own eight bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
  // data header make 36, plus the samples.
  Put32(s, static_cast<uint32_t>(36 + data.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, static_cast<uint32_t>(channels));
  Put32(s, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  Put32(s, static_cast<uint32_t>(rate * channels * 2));
  Put16(s, static_cast<uint32_t>(channels * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, static_cast<uint32_t>(data.size()));
  return s + data;
}

struct Folder {
  fs::path path;
  fs::path old;
  Folder() {
    // The process id keeps runs at the same time in separate folders.
    path = fs::temp_directory_path() / ("qel_bench_sound_" + std::to_string(getpid()));
    fs::create_directories(path / "data" / "wav");
    fs::create_directories(path / "bgm");
    std::ofstream(path / "data" / "wav" / "hit.wav", std::ios::binary) << ToneWav(1, 22050, 11025);
    std::ofstream(path / "bgm" / "01.wav", std::ios::binary) << ToneWav(2, 44100, 44100 * 10);
    old = fs::current_path();
    fs::current_path(path);
  }
  ~Folder() {
    std::error_code ec;
    // Goes back first, so the process is not left standing in a removed folder.
    fs::current_path(old, ec);
    fs::remove_all(path, ec);
  }
};

void BM_PlayCachedWave(benchmark::State& state) {
  Folder folder;
  SoundConfig config;
  config.soundMode = 1;
  config.loopbackOutput = true;
  if (!InitSoundWith(config)) {
    state.SkipWithError("no sound output");
    return;
  }
  PlayWave("hit.wav", 0, 0, 0, 250, 40, 1.0f);  // loads and uploads once
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlayWave("hit.wav", 10, 0, 30, 250, 40, 1.0f));
    // Stops all sounds after every GetVoiceCount() plays, with the clock paused, so playing voices
    // do not pile up without limit and the cleanup is not timed.
    if (++n % GetVoiceCount() == 0) {
      state.PauseTiming();
      StopAllSounds();
      state.ResumeTiming();
    }
  }
  ShutdownSound();
  // The library can call this function several times while it settles the iteration count, each
  // time with a new Folder, so the loaded resources are dropped here.
  CResMgr::GetInstance().UnloadAll();
}
BENCHMARK(BM_PlayCachedWave);

// Streams music for a few real seconds on the device output and reports
// the share of one core its thread used.
void BM_MusicThreadCpu(benchmark::State& state) {
  Folder folder;
  plat::AudioFormat format;
  format.rate = 44100;
  std::string why;
  auto output = plat::AudioOutput::Open(format, &why);
  if (!output) {
    state.SkipWithError(why.c_str());
    return;
  }
  double percent = 0;
  for (auto _ : state) {
    auto stream = plat::MusicStream::Open((folder.path / "bgm" / "01.wav").string(), &why);
    if (!stream) {
      state.SkipWithError(why.c_str());
      return;
    }
    stream->Start(0);
    auto start = std::chrono::steady_clock::now();
    // Three seconds is well inside the ten-second file, so the stream does not reach its end.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    double wall = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // Both times are in microseconds: 30000 of thread time in 3000000 of wall time is 1 percent.
    percent = 100.0 * static_cast<double>(stream->ThreadCpuMicroseconds()) / wall;
  }
  state.counters["music_thread_cpu_percent"] = percent;
}
// One iteration is fixed because each sleeps three seconds. The counter is the result; the
// reported time is mostly that sleep.
BENCHMARK(BM_MusicThreadCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
