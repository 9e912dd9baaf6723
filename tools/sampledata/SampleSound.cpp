// Sample sounds: the button sound, the rank chime and a short background music.
#include "SampleData.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool RunQuiet(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// A 16-bit PCM wave of a decaying tone.
std::string ToneWav(int channels, int rate, double seconds, double frequency) {
  int frames = static_cast<int>(rate * seconds);
  std::string data;
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    double v = std::sin(2 * 3.14159265358979 * frequency * t) * std::exp(-3.0 * t / seconds) * 9000.0;
    for (int c = 0; c < channels; ++c) PutLe(data, static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
  }
  std::string s = "RIFF";
  PutLe(s, static_cast<uint32_t>(36 + data.size()), 4);
  s += "WAVEfmt ";
  PutLe(s, 16, 4);
  PutLe(s, 1, 2);
  PutLe(s, static_cast<uint32_t>(channels), 2);
  PutLe(s, static_cast<uint32_t>(rate), 4);
  PutLe(s, static_cast<uint32_t>(rate * channels * 2), 4);
  PutLe(s, static_cast<uint32_t>(channels * 2), 2);
  PutLe(s, 16, 2);
  s += "data";
  PutLe(s, static_cast<uint32_t>(data.size()), 4);
  return s + data;
}

// The button sound and a short background music ("bgm\01.mp3"). The music
// is encoded with the ffmpeg command when it is there; otherwise the file
// holds wave data, which the music stream reads just as well.
void WriteSampleSound(const fs::path& dir) {
  WriteFile(dir / "data" / "wav" / "\xEB\xB2\x84\xED\x8A\xBC\xEC\x86\x8C\xEB\xA6\xAC.wav",
            ToneWav(1, 22050, 0.15, 880));
  // The chime of the player's own PvP rank changing.
  WriteFile(dir / "data" / "wav" / "effect" / "number_change.wav", ToneWav(1, 22050, 0.3, 990));
  fs::path music = dir / "bgm" / "01.mp3";
  fs::path source = dir / "bgm" / "01.tmp.wav";
  WriteFile(source, ToneWav(2, 22050, 4.0, 220));
  if (!RunQuiet({"ffmpeg", "-y", "-nostdin", "-loglevel", "error", "-i", source.string(), "-c:a",
                 "libmp3lame", "-b:a", "64k", music.string()})) {
    fs::copy_file(source, music, fs::copy_options::overwrite_existing);
  }
  fs::remove(source);
}
