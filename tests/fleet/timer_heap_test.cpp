/*
 * Checks the timer heap with fixed deadlines, with cancellation and slot reuse, and in a long
 * random run beside a sorted map. The tests hand in the time as a plain number, so nothing waits
 * on a clock. Timers are drained by calling PopExpired until it answers false, and what comes out
 * is compared by payload or by id.
 */
#include "fleet/timer_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace fleet {
namespace {

// The payloads come back in firing order, because PopExpired hands out one timer per call.
std::vector<uint64_t> PayloadsDueBy(TimerHeap& timers, int64_t now) {
  std::vector<uint64_t> payloads;
  TimerHeap::Expired expired;
  while (timers.PopExpired(now, expired)) payloads.push_back(expired.payload);
  return payloads;
}

TEST(TimerHeap, FiresEarliestFirstAndEqualDeadlinesInOrderOfAdding) {
  TimerHeap timers;
  timers.Add(300, 3);
  timers.Add(100, 1);
  timers.Add(200, 21);
  timers.Add(200, 22);
  EXPECT_EQ(timers.EarliestDeadline(), 100);
  // One tick before the earliest deadline nothing is due. At 200, on the next line, a deadline
  // equal to now already counts.
  EXPECT_TRUE(PayloadsDueBy(timers, 99).empty());
  EXPECT_EQ(PayloadsDueBy(timers, 200), (std::vector<uint64_t>{1, 21, 22}));
  EXPECT_EQ(timers.Size(), 1u);
  EXPECT_EQ(PayloadsDueBy(timers, 1000), (std::vector<uint64_t>{3}));
  EXPECT_TRUE(timers.Empty());
}

TEST(TimerHeap, ACancelledTimerNeverFiresAndItsIdStaysStale) {
  TimerHeap timers;
  const auto first = timers.Add(100, 1);
  const auto second = timers.Add(50, 2);
  EXPECT_TRUE(timers.Cancel(second));
  EXPECT_FALSE(timers.Cancel(second));
  EXPECT_FALSE(timers.Cancel(TimerHeap::kNoTimer));
  EXPECT_EQ(timers.EarliestDeadline(), 100);
  const auto reusing_the_slot = timers.Add(70, 3);
  EXPECT_NE(reusing_the_slot, second);
  EXPECT_FALSE(timers.Cancel(second));  // must not cancel the new timer in the old slot
  EXPECT_EQ(PayloadsDueBy(timers, 100), (std::vector<uint64_t>{3, 1}));
  EXPECT_FALSE(timers.Cancel(first));  // fired already
}

// Against a plain ordered map as the model: random adds, cancels and pops
// must agree in every step.
TEST(TimerHeap, AgreesWithASortedModelUnderRandomWork) {
  TimerHeap timers;
  std::map<std::pair<int64_t, uint64_t>, TimerHeap::TimerId> model;  // (deadline, order) -> id
  std::vector<std::pair<TimerHeap::TimerId, std::pair<int64_t, uint64_t>>> live;
  // The fixed seed makes a failing step come back on every run.
  std::mt19937 random(7);
  uint64_t order = 0;
  int64_t now = 0;
  for (int step = 0; step < 20000; ++step) {
    const int action = static_cast<int>(random() % 4);
    if (action <= 1) {
      const int64_t deadline = now + static_cast<int64_t>(random() % 1000);
      // The second half of the key breaks ties by order of adding, so model.begin() is the timer
      // that must fire next even among equal deadlines.
      const auto key = std::make_pair(deadline, order);
      const auto id = timers.Add(deadline, order++);
      model[key] = id;
      live.push_back({id, key});
    } else if (action == 2 && !live.empty()) {
      const size_t chosen = random() % live.size();
      ASSERT_TRUE(timers.Cancel(live[chosen].first));
      model.erase(live[chosen].second);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(chosen));
    } else {
      now += static_cast<int64_t>(random() % 50);
      TimerHeap::Expired expired;
      while (timers.PopExpired(now, expired)) {
        ASSERT_FALSE(model.empty());
        ASSERT_EQ(expired.id, model.begin()->second);
        ASSERT_LE(expired.deadline, now);
        model.erase(model.begin());
        live.erase(std::find_if(live.begin(), live.end(),
                                [&](const auto& entry) { return entry.first == expired.id; }));
      }
      // The loop above catches wrong timers; this catches PopExpired stopping while something is
      // still due.
      ASSERT_TRUE(model.empty() || model.begin()->first.first > now);
    }
    ASSERT_EQ(timers.Size(), model.size());
    if (!model.empty()) {
      ASSERT_EQ(timers.EarliestDeadline(), model.begin()->first.first);
    }
  }
}

}  // namespace
}  // namespace fleet
