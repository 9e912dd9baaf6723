// Fuzzes the chat-prohibition log reader, and the append to a log of any bytes.
#include "FuzzBoxes.h"
#include "session/ProhibitionLog.h"
#include "session/Session.h"
#include "session/SessionServices.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The static initializer runs once, on the first call, and the session it returns is never
// deleted. It also moves the process into a fresh temporary directory, so the relative log name
// opened later lands there; if mkdtemp fails, the working directory stays as it was.
CSession& Session() {
  static CSession* session = [] {
    char dir[] = "/tmp/fuzz_prohibitionlogXXXXXX";
    if (mkdtemp(dir)) (void)chdir(dir);
    UseQuietBoxes();
    g_sessionServices.findActor = [](uint32_t aid, WorldActorInfo& out) {
      out.aid = aid;
      return true;
    };
    return new CSession();
  }();
  return *session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ProhibitionLogRecord> records;
  if (ParseProhibitionLog(data, size, records)) {
    // A log that reads back writes back to the same bytes.
    std::string again(4, '\0');
    // The record count goes first as four little-endian bytes: 258 records give 02 01 00 00.
    for (int i = 0; i < 4; ++i)
      again[static_cast<size_t>(i)] = static_cast<char>((records.size() >> (8 * i)) & 0xff);
    for (const ProhibitionLogRecord& r : records) AppendProhibitionLogRecord(again, r);
    if (again != std::string(reinterpret_cast<const char*>(data), size)) __builtin_trap();
  }
  CSession& session = Session();
  // The raw input becomes the log even when parsing refused it, so the append also meets malformed
  // files.
  if (FILE* f = std::fopen("ProhibitionLog.pq", "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  session.AddProhibitionRecord(7, 30);
  // The session outlives each input, so leftover entries would make later runs depend on earlier
  // ones.
  session.m_prohibitionRecords.clear();
  session.m_pendingAccountNameRequests.clear();
  UseQuietBoxes();
  return 0;
}
