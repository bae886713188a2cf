// The pace of new requests under -rate:N: a token bucket.
//
// Tokens come at `rate` per second up to `burst` waiting; each new request
// takes one. Over any stretch of T seconds at most burst + rate * T requests
// start. The bucket starts full. A rate of 0 means no limit: every take
// succeeds. Times are the caller's microseconds of a monotonic clock; the
// bucket reads no clock. Counted in millionths of a token, exactly.
#pragma once

#include <cstdint>

namespace fleet {

class TokenBucket {
 public:
  // `burst` of at least 1 (0 is taken as 1).
  TokenBucket(uint64_t rate_per_second, uint64_t burst, int64_t now);

  // Takes a token when one is there at `now`.
  bool TryTake(int64_t now);
  // The earliest time at or after `now` when TryTake will succeed.
  int64_t NextTokenAt(int64_t now);

 private:
  void Refill(int64_t now);

  static constexpr uint64_t kWhole = 1000000;  // one token in millionths
  uint64_t m_rate;      // tokens per second = millionths of a token per microsecond
  uint64_t m_capacity;  // in millionths
  uint64_t m_level;     // in millionths
  int64_t m_last;       // when m_level was last brought up to date
};

}  // namespace fleet
