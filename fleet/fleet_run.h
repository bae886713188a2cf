// The fleet mode from the command line to the exit code: the command line
// checked once, the target file read as a stream, every target's SET through
// the exchange loop, the results in file order, the summary.
//   0: every target exited 0;  6: some did not;  1: the command line is bad
//   (nothing sent).
#pragma once

#include "framework/exit_codes.h"

namespace fleet {

inline constexpr int kExitAllConfirmed = exit_code::kSuccess;
inline constexpr int kExitBadCommandLine = exit_code::kBadArguments;
inline constexpr int kExitSomeFailed = exit_code::kSomeTargetsFailed;

int RunFleet(int argc, const char* const* argv);

}  // namespace fleet
