// Zip archives: unpacking that never writes outside its folder, folder helpers, and a small writer.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Program paths (code-page bytes, backslashes) relative to the working folder.
struct FolderEntry {
  std::string name;  // in the configured code page
  bool isFolder = false;
};
// The folder's entries except "." and "..", in the order the file system
// returns them. False when the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& out);
bool FolderExists(const std::string& folder);
bool MakeFolder(const std::string& folder);
// Removes the folder and everything in it, following no symbolic link.
bool RemoveFolderTree(const std::string& folder);
// The same for a host path (UTF-8, slashes).
bool RemoveHostTree(const std::string& hostPath);

// Unpacks every entry of the zip file into the target folder, which must
// exist. Entries that are absolute, name a parent folder ("..") or are
// symbolic links are refused and counted; the rest are unpacked. False when
// the zip cannot be opened or a file cannot be written.
bool UnzipInto(const std::string& zipFile, const std::string& targetFolder, int* refused = nullptr);

// Writes a zip file (host path) of the entries, for tests and sample data.
struct ZipEntry {
  std::string name;
  std::string data;        // the link's target for a symbolic link
  bool symlink = false;
};
bool WriteZip(const std::string& hostPath, const std::vector<ZipEntry>& entries);

}  // namespace plat
