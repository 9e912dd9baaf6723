// The ping log "PingLog.txt": its switch and the send times of the zone keep-alives that await their answers.
#include "net/PingLog.h"

bool g_isPingLog = false;
PingTimes g_pingTimes;
