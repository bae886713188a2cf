// The counts a fleet run keeps, and the two lines that show them: the
// summary at the end and the progress line redrawn while it runs. Pure
// functions; the texts come without a line end.
#pragma once

#include <cstdint>
#include <string>

namespace fleet {

// Where one target's result belongs in the counts.
enum class ResultKind { kOk, kRefused, kNoAnswer, kBadLine, kLocalFailure };

// The kind of a single run's exit code (0 OK, 3 refused, 4 no answer, 1 for
// a bad line of the file, anything else a local failure: a start-up failure,
// a bad option given only on the command line, ignored arguments).
ResultKind KindOfExit(int exit_code, bool from_bad_line);

struct RunTally {
  uint64_t ok = 0;
  uint64_t refused = 0;
  uint64_t no_answer = 0;
  uint64_t bad_line = 0;
  uint64_t local_failure = 0;

  void Count(ResultKind kind);
  uint64_t Done() const { return ok + Failed(); }
  uint64_t Failed() const { return refused + no_answer + bad_line + local_failure; }
};

// targets: 110, OK: 100, refused: 0, no answer: 10, bad line: 0, local failure: 0, elapsed: 2.314 s
std::string SummaryLine(const RunTally& tally, int64_t elapsed_microseconds);

// 40/110 done, 38 OK, 2 failed, 1250/s, 0.032 s    (total known)
// 40 done, 38 OK, 2 failed, 1250/s, 0.032 s        (total_targets 0: not yet known)
std::string ProgressLine(const RunTally& tally, uint64_t total_targets,
                         int64_t elapsed_microseconds);

}  // namespace fleet
