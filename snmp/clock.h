// The clock the engine waits and keeps remote engine times with: monotonic,
// so that a change of the wall clock moves no deadline.
#pragma once

#include <chrono>

namespace snmp {

using Clock = std::chrono::steady_clock;

}  // namespace snmp
