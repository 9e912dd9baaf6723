// Program paths (code-page bytes, backslashes, any letter case) to host paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Translates a program path relative to the working folder (or absolute)
// into a host path: backslashes become slashes, the bytes are converted from
// the configured code page to UTF-8, and each component is matched against
// the folder's entries without regard to letter case. Components that do not
// exist are kept as translated, so the result can name a file to create.
std::string HostPath(std::string_view programPath);
// The same made absolute against the working folder: the whole host path of a file, as a message names it.
std::string AbsoluteHostPath(std::string_view programPath);

bool HostFileExists(std::string_view programPath);
bool ReadHostFile(std::string_view programPath, std::vector<uint8_t>& out);
// The same for a file of at most limit bytes: false, without reading, for a larger one.
bool ReadHostFileUpTo(std::string_view programPath, size_t limit, std::vector<uint8_t>& out);

// Creates every missing folder of a program path's folder part.
bool MakeHostFolders(std::string_view programFolderPath);

std::string CurrentFolder();

}  // namespace plat
