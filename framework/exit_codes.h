// The process's exit codes, the one table of them: what a script tells from
// a run's end.
#pragma once

namespace exit_code {
inline constexpr int kSuccess = 0;       // help asked for and shown; the request confirmed
inline constexpr int kBadArguments = 1;  // too few arguments, or one refused: nothing sent
inline constexpr int kLocalFailure = 2;  // the socket layer, the session or the engine did not
                                         // start, or the request could not be sent
inline constexpr int kRefused = 3;       // the device refused, or its answer was not acceptable
inline constexpr int kTimeout = 4;       // no answer within the time-out
inline constexpr int kSuccessButIgnored = 5;  // confirmed, but some arguments were left out
inline constexpr int kSomeTargetsFailed = 6;  // fleet mode (-hosts): some target did not exit 0
}  // namespace exit_code
