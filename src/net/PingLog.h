// The ping log's switch and the send times of the zone keep-alives that await their answers.
#pragma once

#include <cstdint>
#include <deque>

// The send times of the unanswered keep-alives (oldest first) and the send time of the first one, from which
// the log counts its seconds (0 = none yet).
struct PingTimes {
  std::deque<uint32_t> sendTimes;
  uint32_t firstSendTime = 0;
};

// The ping-logging switch: off at start; while it is on, every keep-alive's send time is kept.
extern bool g_isPingLog;
extern PingTimes g_pingTimes;
