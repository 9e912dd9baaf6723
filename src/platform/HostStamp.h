// Host folder stamps: what a host path names, and a stamp that changes whenever a folder's entries change.
#pragma once

#include <cstdint>

namespace plat {

// The identity and change times of a folder. Adding, removing or renaming an entry sets both times to
// the file system's clock; a folder put in another's place has another identity.
struct HostStamp {
  uint64_t dev = 0, ino = 0;
  int64_t mtimeNs = 0, ctimeNs = 0;

  friend bool operator==(const HostStamp&, const HostStamp&) = default;
};

// Seconds one of a folder's times must lie back before its stamp is trusted to show every later change:
// the file system's clock has coarse ticks (two seconds on some), and a change within the tick the times
// were read in would leave them as they are. A later change sets both times to the clock of its own
// tick, so one time that lies back suffices.
inline constexpr int64_t kStampSettleSeconds = 2;

// The stamp of a host folder (a host path, as HostPath gives it); false when it is no folder. settled
// tells whether the stamp can be trusted to change with the folder (see above).
bool StampHostFolder(const char* hostPath, HostStamp& out, bool& settled);

enum class HostKind { kMissing, kFile, kFolder, kOther };

// What a host path names, following links; isLink tells whether its last part is a link itself.
HostKind HostPathKind(const char* hostPath, bool& isLink);

}  // namespace plat
