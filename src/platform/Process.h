// Child processes started without a shell, and web pages.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Starts argv[0] (a path; no PATH search, no shell) with the arguments and
// waits for it to end. False when it could not be started; exitCode is the
// child's exit status, or 128 + the signal that ended it.
bool RunAndWait(const std::vector<std::string>& argv, int& exitCode);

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
