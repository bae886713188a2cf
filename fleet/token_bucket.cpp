#include "fleet/token_bucket.h"

namespace fleet {

TokenBucket::TokenBucket(uint64_t rate_per_second, uint64_t burst, int64_t now)
    : m_rate(rate_per_second),
      m_capacity((burst == 0 ? 1 : burst) * kWhole),
      m_level(m_capacity),
      m_last(now) {}

void TokenBucket::Refill(int64_t now) {
  if (now <= m_last) return;
  const uint64_t elapsed = static_cast<uint64_t>(now - m_last);
  m_last = now;
  // Full is `burst` whole tokens plus less than one more: the part of a token
  // that came in the microsecond a waiting caller rounded up to is kept, so
  // that a steady caller gets the rate exactly, and still no more than
  // `burst` requests can start at once.
  const uint64_t full = m_capacity + kWhole - 1;
  const uint64_t room = full - m_level;
  // elapsed * rate may overflow only for stretches far longer than fill the bucket.
  if (m_rate != 0 && elapsed >= room / m_rate + 1) {
    m_level = full;
  } else {
    m_level += elapsed * m_rate;
    if (m_level > full) m_level = full;
  }
}

bool TokenBucket::TryTake(int64_t now) {
  if (m_rate == 0) return true;
  Refill(now);
  if (m_level < kWhole) return false;
  m_level -= kWhole;
  return true;
}

int64_t TokenBucket::NextTokenAt(int64_t now) {
  if (m_rate == 0) return now;
  Refill(now);
  if (m_level >= kWhole) return now;
  const uint64_t missing = kWhole - m_level;
  const uint64_t wait = (missing + m_rate - 1) / m_rate;  // whole microseconds, rounded up
  return now + static_cast<int64_t>(wait);
}

}  // namespace fleet
