#include "fleet/token_bucket.h"

#include <gtest/gtest.h>

namespace fleet {
namespace {

TEST(TokenBucket, ARateOfZeroNeverHoldsBack) {
  TokenBucket bucket(0, 1, 0);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(bucket.TryTake(0));
  EXPECT_EQ(bucket.NextTokenAt(5), 5);
}

TEST(TokenBucket, StartsFullThenGivesOneTokenPerInterval) {
  TokenBucket bucket(1000, 3, 0);  // one token per millisecond, three waiting at most
  EXPECT_TRUE(bucket.TryTake(0));
  EXPECT_TRUE(bucket.TryTake(0));
  EXPECT_TRUE(bucket.TryTake(0));
  EXPECT_FALSE(bucket.TryTake(0));
  EXPECT_EQ(bucket.NextTokenAt(0), 1000);
  EXPECT_FALSE(bucket.TryTake(999));
  EXPECT_EQ(bucket.NextTokenAt(999), 1000);
  EXPECT_TRUE(bucket.TryTake(1000));
  EXPECT_FALSE(bucket.TryTake(1000));
}

TEST(TokenBucket, NeverHoldsMoreThanTheBurstAfterALongPause) {
  TokenBucket bucket(50000, 2, 0);
  EXPECT_TRUE(bucket.TryTake(0));
  EXPECT_TRUE(bucket.TryTake(0));
  const int64_t an_hour_later = 3600LL * 1000000;
  EXPECT_TRUE(bucket.TryTake(an_hour_later));
  EXPECT_TRUE(bucket.TryTake(an_hour_later));
  EXPECT_FALSE(bucket.TryTake(an_hour_later));
}

// Taking as fast as allowed over ten seconds of a rate that does not divide a
// second evenly: exactly burst + rate * T requests, no drift from rounding.
TEST(TokenBucket, KeepsTheRateExactlyOverALongRun) {
  constexpr uint64_t kRate = 7;
  TokenBucket bucket(kRate, 1, 0);
  uint64_t taken = 0;
  for (int64_t now = 0; now <= 10 * 1000000; now = bucket.NextTokenAt(now)) {
    if (bucket.TryTake(now)) ++taken;
  }
  EXPECT_EQ(taken, 1 + 10 * kRate);
}

}  // namespace
}  // namespace fleet
