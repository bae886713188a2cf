// The clock the engine waits and keeps remote engine times with: monotonic,
// so that a change of the wall clock moves no deadline.
#pragma once

#include <chrono>

namespace snmp {

using Clock = std::chrono::steady_clock;

// A time-out given in hundredths of a second.
inline Clock::duration hundredths(unsigned long count) {
  return std::chrono::milliseconds(static_cast<long long>(count) * 10);
}

}  // namespace snmp
