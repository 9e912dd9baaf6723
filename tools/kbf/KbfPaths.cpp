// Host paths for archive entries extracted below a folder.
#include "KbfPaths.h"

namespace kbf {

// Splits the name at both kinds of slash and rebuilds it part by part, dropping empty and "."
// parts: "data\.\a.spr" ends as data/a.spr below folder. Any ".." refuses the name, even where the
// path would stay inside.
std::filesystem::path EntryOutputPath(const std::filesystem::path& folder, const std::string& name) {
  if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos) return {};
  std::filesystem::path rel;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part == "..") return {};
    if (!part.empty() && part != ".") rel /= part;
    start = end + 1;
  }
  return rel.empty() ? std::filesystem::path() : folder / rel;
}

}  // namespace kbf
