// Disk presence cache: whether data files lie on the disk, remembered while their folders stay as they were.
#include "res/PresenceCache.h"

#include "platform/HostPath.h"
#include "platform/HostStamp.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// A path's parts, split at slashes and backslashes, without empty and "." parts; false for a path with
// "..".
bool SplitParts(std::string_view path, std::vector<std::string_view>& parts, bool& absolute) {
  parts.clear();
  absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
    std::string_view part = path.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return false;
    parts.push_back(part);
  }
  return true;
}

bool IsAscii(std::string_view part) {
  for (char c : part)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The host folder that holds the first count parts.
std::string FolderOf(const std::vector<std::string_view>& parts, size_t count, bool absolute) {
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  return out;
}

struct Stamped {
  std::string folder;
  plat::HostStamp stamp;
};

struct Answer {
  bool exists = false;
  std::vector<Stamped> folders;  // every one must be as it was for the answer to hold
};

bool StillSo(const std::vector<Stamped>& folders) {
  for (const Stamped& f : folders) {
    plat::HostStamp now;
    bool settled = false;
    if (!plat::StampHostFolder(f.folder.c_str(), now, settled) || !(now == f.stamp)) return false;
  }
  return true;
}

// Reads the answer from the disk; true when it can be remembered, with the folders it depends on: the
// deepest folder of the path that exists (its entries decide the next part), and the folder of every
// part that matched only without regard to letter case (another entry could match it better later).
// The folders are stamped before and after the answer is read, and the path resolved before and after
// both: a change in between keeps the answer unremembered.
bool Look(std::string_view dataPath, Answer& out) {
  std::vector<std::string_view> wanted, found;
  bool wantedAbsolute = false, foundAbsolute = false;
  if (!SplitParts(dataPath, wanted, wantedAbsolute)) return false;
  const std::string host = plat::HostPath(dataPath);
  if (!SplitParts(host, found, foundAbsolute) || wantedAbsolute != foundAbsolute || wanted.empty() ||
      found.size() != wanted.size())
    return false;
  // The folders that exist, from the top, each with whether its stamp can be trusted.
  std::vector<Stamped> chain;
  std::vector<bool> settled;
  for (size_t depth = 0; depth < found.size(); ++depth) {
    Stamped s{FolderOf(found, depth, foundAbsolute), {}};
    bool trusted = false;
    if (!plat::StampHostFolder(s.folder.c_str(), s.stamp, trusted)) break;
    chain.push_back(std::move(s));
    settled.push_back(trusted);
  }
  if (chain.empty()) return false;
  const size_t next = chain.size() - 1;  // the part looked up in the deepest folder
  // Bytes outside ASCII go through the code page, and a name not found that way is tried as Korean text:
  // both ways look in the same folders only up to the first part that has such bytes. The answer holds
  // when the folders it walked through come before it (an interface picture looked for in a folder the
  // data does not have, its own folders' names Korean text, is answered from memory).
  for (size_t i = 0; i < next; ++i)
    if (!IsAscii(wanted[i])) return false;
  // A link there may point anywhere: its target's changes show in no folder here.
  bool isLink = false;
  const plat::HostKind kind = plat::HostPathKind(FolderOf(found, next + 1, foundAbsolute).c_str(), isLink);
  if (isLink) return false;
  out.exists = next + 1 == found.size() && kind == plat::HostKind::kFile;
  out.folders.clear();
  for (size_t i = 0; i <= next; ++i) {
    if (wanted[i] == found[i] && i != next) continue;
    if (!settled[i]) return false;
    out.folders.push_back(chain[i]);
  }
  return StillSo(out.folders) && plat::HostPath(dataPath) == host;
}

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The answers, under one lock: the model loader thread asks too.
class PresenceCache {
 public:
  static constexpr size_t kMaxAnswers = 4096;  // names come from the server: a full set starts over

  bool Exists(std::string_view dataPath) {
    {
      std::lock_guard lock(m_lock);
      auto it = m_answers.find(dataPath);
      if (it != m_answers.end()) {
        if (StillSo(it->second.folders)) {
          ++m_counts.remembered;
          return it->second.exists;
        }
        m_answers.erase(it);
      }
      ++m_counts.looked;
    }
    Answer answer;
    if (!Look(dataPath, answer)) return plat::HostFileExists(dataPath);
    std::lock_guard lock(m_lock);
    if (m_answers.size() >= kMaxAnswers) m_answers.clear();
    const bool exists = answer.exists;
    m_answers.insert_or_assign(std::string(dataPath), std::move(answer));
    return exists;
  }

  PresenceCounts Counts() {
    std::lock_guard lock(m_lock);
    return m_counts;
  }
  void Forget() {
    std::lock_guard lock(m_lock);
    m_answers.clear();
  }

 private:
  std::mutex m_lock;
  std::unordered_map<std::string, Answer, TextHash, std::equal_to<>> m_answers;
  PresenceCounts m_counts;
};

PresenceCache& Cache() {
  static PresenceCache cache;
  return cache;
}

}  // namespace

bool DiskFileExists(std::string_view dataPath) { return Cache().Exists(dataPath); }

PresenceCounts GetPresenceCounts() { return Cache().Counts(); }

void ForgetPresence() { Cache().Forget(); }
