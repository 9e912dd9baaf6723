// Zip archives: unpacking that never writes outside its folder, and a small writer.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Unpacks every entry of the zip file into the target folder, which must
// exist. Entries that are absolute, name a parent folder ("..") or are
// symbolic links are refused and counted; the rest are unpacked. False when
// the zip cannot be opened or a file cannot be written.
bool UnzipInto(const std::string& zipFile, const std::string& targetFolder, int* refused = nullptr);

// Writes a zip file (host path) of the entries, for tests and sample data.
struct ZipEntry {
  std::string name;
  std::string data;  // the link's target for a symbolic link
  bool symlink = false;
};
bool WriteZip(const std::string& hostPath, const std::vector<ZipEntry>& entries);

}  // namespace plat
