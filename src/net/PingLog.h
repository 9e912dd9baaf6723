// The ping log "PingLog.txt": its switch and the send times of the zone keep-alives that await their answers.
#pragma once

#include <cstdint>
#include <deque>

// The send times of the unanswered keep-alives (oldest first) and the send time of the first one of the
// current block, from which the log counts its seconds (0 = none yet). A zone entry starts a new block.
struct PingTimes {
  std::deque<uint32_t> sendTimes;
  uint32_t firstSendTime = 0;
};

// The ping-logging switch: off at start, and no setting or command turns it on. While it is on, every
// keep-alive's send time is kept, a zone entry writes its block and each server tick the round trip of the
// oldest pending keep-alive.
extern bool g_isPingLog;
extern PingTimes g_pingTimes;
