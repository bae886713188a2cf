/*
 * Sorts exit codes into kinds, counts them, and formats the counts as the summary and progress
 * lines. KindOfExit yields the kind that RunTally::Count adds to. Both lines take their total from
 * Done(), which is summed from the counters and not kept separately, so the total and its parts
 * cannot disagree.
 */
#include "fleet/run_tally.h"

#include <cinttypes>
#include <cstdio>

namespace fleet {
namespace {

std::string Seconds(int64_t microseconds) {
  if (microseconds < 0) microseconds = 0;
  char text[32];
  // 2314999 microseconds give "2.314 s": digits below a millisecond are cut off, not rounded.
  std::snprintf(text, sizeof text, "%" PRId64 ".%03" PRId64 " s", microseconds / 1000000,
                microseconds / 1000 % 1000);
  return text;
}

// Whole targets per second; 0 before any time has passed.
uint64_t PerSecond(uint64_t count, int64_t microseconds) {
  if (microseconds <= 0) return 0;
  // 40 targets in 32000 microseconds give 1250. The product is formed as a double, so a large
  // count cannot overflow 64 bits.
  return static_cast<uint64_t>(static_cast<double>(count) * 1e6 /
                               static_cast<double>(microseconds));
}

}  // namespace

ResultKind KindOfExit(int exit_code, bool from_bad_line) {
  // The flag outranks the code: exit code 1 without it reaches the default and counts as a local
  // failure.
  if (from_bad_line) return ResultKind::kBadLine;
  switch (exit_code) {
    case 0:
      return ResultKind::kOk;
    case 3:
      return ResultKind::kRefused;
    case 4:
      return ResultKind::kNoAnswer;
    default:
      return ResultKind::kLocalFailure;
  }
}

void RunTally::Count(ResultKind kind) {
  switch (kind) {
    case ResultKind::kOk:
      ++ok;
      return;
    case ResultKind::kRefused:
      ++refused;
      return;
    case ResultKind::kNoAnswer:
      ++no_answer;
      return;
    case ResultKind::kBadLine:
      ++bad_line;
      return;
    case ResultKind::kLocalFailure:
      ++local_failure;
      return;
  }
}

std::string SummaryLine(const RunTally& tally, int64_t elapsed_microseconds) {
  return "targets: " + std::to_string(tally.Done()) + ", OK: " + std::to_string(tally.ok) +
         ", refused: " + std::to_string(tally.refused) +
         ", no answer: " + std::to_string(tally.no_answer) +
         ", bad line: " + std::to_string(tally.bad_line) +
         ", local failure: " + std::to_string(tally.local_failure) +
         ", elapsed: " + Seconds(elapsed_microseconds);
}

std::string ProgressLine(const RunTally& tally, uint64_t total_targets,
                         int64_t elapsed_microseconds) {
  std::string done = std::to_string(tally.Done());
  if (total_targets > 0) done += '/' + std::to_string(total_targets);
  return done + " done, " + std::to_string(tally.ok) + " OK, " + std::to_string(tally.Failed()) +
         " failed, " + std::to_string(PerSecond(tally.Done(), elapsed_microseconds)) + "/s, " +
         Seconds(elapsed_microseconds);
}

}  // namespace fleet
