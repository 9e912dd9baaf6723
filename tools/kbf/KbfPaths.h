// Host paths for archive entries extracted below a folder.
#pragma once

#include <filesystem>
#include <string>

namespace kbf {

// The host path of an entry name (backslashes or slashes) below folder, or
// an empty path when the name would leave the folder (absolute, a drive
// letter or a ".." component) or names nothing.
std::filesystem::path EntryOutputPath(const std::filesystem::path& folder, const std::string& name);

}  // namespace kbf
