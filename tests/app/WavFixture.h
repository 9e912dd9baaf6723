// Small wave images for sound tests, and a runner for the ffmpeg command.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wavfixture {

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

struct WavHeader {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  int32_t claimedDataSize = -1;  // -1: the real size
  int32_t claimedFmtSize = 16;
};

// A wave image with the given header fields around the sample bytes.
inline std::string MakeWav(const WavHeader& header, const std::string& data) {
  std::string s = "RIFF";
  Put32(s, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size()));
  s += "WAVEfmt ";
  Put32(s, static_cast<uint32_t>(header.claimedFmtSize));
  Put16(s, header.formatTag);
  Put16(s, header.channels);
  Put32(s, header.rate);
  uint32_t block = static_cast<uint32_t>(header.channels) * header.bits / 8;
  Put32(s, header.rate * block);
  Put16(s, static_cast<uint16_t>(block));
  Put16(s, header.bits);
  s += "data";
  Put32(s, header.claimedDataSize < 0 ? static_cast<uint32_t>(data.size())
                                      : static_cast<uint32_t>(header.claimedDataSize));
  return s + data;
}

// 16-bit PCM holding one constant value in every sample.
inline std::string MakePcmWav(int channels, int rate, int frames, int16_t value) {
  std::string data;
  for (int i = 0; i < frames * channels; ++i) Put16(data, static_cast<uint16_t>(value));
  WavHeader header;
  header.channels = static_cast<uint16_t>(channels);
  header.rate = static_cast<uint32_t>(rate);
  return MakeWav(header, data);
}

// Runs a program with arguments (no shell); true when it exits with 0.
inline bool RunTool(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool HaveFfmpeg() { return RunTool({"ffmpeg", "-hide_banner", "-loglevel", "quiet", "-version"}); }

}  // namespace wavfixture
