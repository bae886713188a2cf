/*
 * Checks how the exit code of each target becomes a kind of result, how the kinds are counted, and
 * how the counts appear in the progress and summary lines. Times are passed in as microseconds, so
 * the expected lines do not depend on a clock.
 */
#include "fleet/run_tally.h"

#include <gtest/gtest.h>

namespace fleet {
namespace {

// The flag matters for exit code 1, which is a bad line when it is set and a local failure
// otherwise. Codes 2 and 5 count as local failures as well.
TEST(KindOfExit, SortsASingleRunsExitCodes) {
  EXPECT_EQ(KindOfExit(0, false), ResultKind::kOk);
  EXPECT_EQ(KindOfExit(3, false), ResultKind::kRefused);
  EXPECT_EQ(KindOfExit(4, false), ResultKind::kNoAnswer);
  EXPECT_EQ(KindOfExit(1, true), ResultKind::kBadLine);
  EXPECT_EQ(KindOfExit(1, false), ResultKind::kLocalFailure);
  EXPECT_EQ(KindOfExit(2, false), ResultKind::kLocalFailure);
  EXPECT_EQ(KindOfExit(5, false), ResultKind::kLocalFailure);
}

RunTally Counted(int ok, int refused, int no_answer, int bad_line, int local_failure) {
  RunTally tally;
  for (int i = 0; i < ok; ++i) tally.Count(ResultKind::kOk);
  for (int i = 0; i < refused; ++i) tally.Count(ResultKind::kRefused);
  for (int i = 0; i < no_answer; ++i) tally.Count(ResultKind::kNoAnswer);
  for (int i = 0; i < bad_line; ++i) tally.Count(ResultKind::kBadLine);
  for (int i = 0; i < local_failure; ++i) tally.Count(ResultKind::kLocalFailure);
  return tally;
}

// The total is the sum of the kinds, 100 + 1 + 10 + 2 + 3 = 116. The time is cut and not rounded:
// 2314567 microseconds show as 2.314 s.
TEST(SummaryLine, CountsEveryKindAndTheElapsedTime) {
  EXPECT_EQ(SummaryLine(Counted(100, 1, 10, 2, 3), 2314567),
            "targets: 116, OK: 100, refused: 1, no answer: 10, bad line: 2, local failure: 3, "
            "elapsed: 2.314 s");
  EXPECT_EQ(SummaryLine(RunTally{}, 0),
            "targets: 0, OK: 0, refused: 0, no answer: 0, bad line: 0, local failure: 0, "
            "elapsed: 0.000 s");
}

// 40 targets in 0.032 s make 1250/s, and failed adds up refused and no answer. A total of 0 means
// it is not known and drops the "/110" part. With no time elapsed the rate is shown as 0.
TEST(ProgressLine, ShowsDoneOfTotalWhenKnownAndTheRate) {
  const RunTally tally = Counted(38, 1, 1, 0, 0);
  EXPECT_EQ(ProgressLine(tally, 110, 32000), "40/110 done, 38 OK, 2 failed, 1250/s, 0.032 s");
  EXPECT_EQ(ProgressLine(tally, 0, 32000), "40 done, 38 OK, 2 failed, 1250/s, 0.032 s");
  EXPECT_EQ(ProgressLine(RunTally{}, 0, 0), "0 done, 0 OK, 0 failed, 0/s, 0.000 s");
}

}  // namespace
}  // namespace fleet
