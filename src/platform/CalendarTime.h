// Calendar dates of given times, in local time.
#pragma once

#include "platform/Clock.h"

#include <ctime>

namespace plat {

// The broken-down local time of a time in seconds since 1970 (milliseconds: the clock's).
LocalTime LocalTimeOf(std::time_t seconds);

}  // namespace plat
