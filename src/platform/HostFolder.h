// Listing and removing host folders named by program paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct FolderEntry {
  std::string name;  // in the configured code page
  bool isFolder = false;
  int64_t modifiedNs = 0;  // the last change of its content, on the file system's clock
};

// The entries of a folder (without "." and ".."), in no particular order.
// False when the folder cannot be read.
bool ListHostFolder(std::string_view programFolder, std::vector<FolderEntry>& out);

// Deletes a folder with everything in it. Symbolic links are removed as
// links and never followed, so nothing outside the folder is touched.
// Read-only sub-folders are made writable first. False when anything stays.
bool RemoveHostTree(std::string_view programFolder);
// The same for a folder given by its host path (UTF-8, slashes).
bool RemoveHostTreeAt(std::string hostPath);

bool HostFolderExists(std::string_view programFolder);
// Makes one folder; true when it exists afterwards.
bool MakeHostFolder(std::string_view programFolder);

}  // namespace plat
