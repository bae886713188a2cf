// The fleet mode from the command line to the exit code: the command line
// checked once, the target file read as a stream, every target's SET through
// the exchange loop, the results in file order, the summary.
//   0: every target exited 0;  6: some did not;  1: the command line is bad
//   (nothing sent).
#pragma once

namespace fleet {

inline constexpr int kExitAllConfirmed = 0;
inline constexpr int kExitBadCommandLine = 1;
inline constexpr int kExitSomeFailed = 6;

int RunFleet(int argc, const char* const* argv);

}  // namespace fleet
