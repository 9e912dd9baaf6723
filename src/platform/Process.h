// Child processes started without a shell, and web pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Starts argv[0] (a path; no PATH search, no shell) with the arguments and
// waits for it to end. False when it could not be started; exitCode is the
// child's exit status, or 128 + the signal that ended it.
bool RunAndWait(const std::vector<std::string>& argv, int& exitCode);

// Runs argv[0] (a path; no shell) as a filter over a buffer: the input is its
// standard input, what it writes to descriptor 3 is the output; its own
// standard output and error are discarded. A child still running after
// timeoutMs is killed. False when it could not be started, was killed or
// wrote more than maxOutput bytes; exitCode as for RunAndWait.
bool RunFilter(const std::vector<std::string>& argv, const uint8_t* input, size_t inputSize,
               std::vector<uint8_t>* output, size_t maxOutput, uint32_t timeoutMs, int& exitCode);

// Starts a process and leaves it running.
bool StartDetached(const std::vector<std::string>& argv);

// Whether a file may be started as a program we were handed: a regular
// file (not a link), owned by this user and writable by no one else.
bool IsPrivateRegularFile(const std::string& path);

// The running program's own executable file.
std::string ExecutablePath();

// Opens an http or https address in the user's browser; other schemes are
// refused (false).
bool OpenUrl(const std::string& url);

}  // namespace plat
