// Exit codes of a run that reaches the SET exchange. A script tells from
// them whether the device took the value.
#pragma once

namespace exit_code {
inline constexpr int kConfirmed = 0;      // the agent confirmed the SET
inline constexpr int kInvalidValue = 1;   // the value is not of the chosen type; nothing sent
inline constexpr int kStartupFailed = 2;  // the session or the SNMPv3 engine could not start
inline constexpr int kRefused = 3;        // error status, Report, or an engine failure
inline constexpr int kTimeout = 4;        // no answer within the time-out
inline constexpr int kConfirmedButIgnored = 5;  // confirmed, but some arguments were ignored
inline constexpr int kSomeTargetsFailed = 6;  // fleet mode (-hosts): some target did not exit 0
}  // namespace exit_code
