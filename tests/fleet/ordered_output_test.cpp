/*
 * Checks that results delivered in any order are written in the order of their index. Deliver and
 * Skip mark an index as done, and text goes to the sink only once every earlier index is done too.
 * The window limits how far ahead of the next index to write a result may lie; one outside it, or
 * given twice, is refused. The last test drives this with thousands of shuffled results.
 */
#include "fleet/ordered_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace fleet {
namespace {

struct Written {
  std::vector<std::string> lines;
  // The sink holds a pointer to this object, so a Written must outlive the OrderedOutput that uses
  // it and stay where it is. The tests declare it first for that reason.
  OrderedOutput::Sink sink() {
    return [this](const std::string& text) { lines.push_back(text); };
  }
};

TEST(OrderedOutput, WritesEachResultOnceAllEarlierOnesAreDone) {
  Written written;
  OrderedOutput output(4, written.sink());
  EXPECT_TRUE(output.Deliver(2, "c"));
  EXPECT_TRUE(output.Deliver(1, "b"));
  // Index 0 is still open, so 2 and 1 are held back; delivering 0 then releases all three in one
  // call.
  EXPECT_TRUE(written.lines.empty());
  EXPECT_EQ(output.Waiting(), 2u);
  EXPECT_TRUE(output.Deliver(0, "a"));
  EXPECT_EQ(written.lines, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(output.NextToWrite(), 3u);
  EXPECT_EQ(output.Waiting(), 0u);
}

TEST(OrderedOutput, ASkippedResultHoldsItsPlaceAndWritesNothing) {
  Written written;
  OrderedOutput output(3, written.sink());
  EXPECT_TRUE(output.Deliver(1, "failed target"));
  // A skipped index still has to be reported: without this call index 1 would wait for good.
  EXPECT_TRUE(output.Skip(0));
  EXPECT_TRUE(output.Skip(2));
  EXPECT_EQ(written.lines, (std::vector<std::string>{"failed target"}));
  EXPECT_EQ(output.NextToWrite(), 3u);
}

TEST(OrderedOutput, RefusesResultsOutsideTheWindowOrTwice) {
  Written written;
  OrderedOutput output(2, written.sink());
  // With a window of 2 and nothing written, only the indexes 0 and 1 are accepted.
  EXPECT_FALSE(output.Deliver(2, "beyond the window"));
  EXPECT_TRUE(output.Deliver(1, "b"));
  EXPECT_FALSE(output.Deliver(1, "b again"));
  EXPECT_TRUE(output.Deliver(0, "a"));
  EXPECT_FALSE(output.Deliver(0, "a again, written already"));
  EXPECT_TRUE(output.Deliver(2, "c"));  // in the window now that 0 and 1 are out
  EXPECT_EQ(written.lines, (std::vector<std::string>{"a", "b", "c"}));
}

// Many targets finishing in a shuffled order inside a sliding window, as the
// event loop will deliver them: every line once, in file order, and never more
// waiting than the window holds.
TEST(OrderedOutput, KeepsFileOrderForShuffledResultsInASlidingWindow) {
  constexpr size_t kWindow = 16;
  constexpr uint64_t kTargets = 5000;
  Written written;
  OrderedOutput output(kWindow, written.sink());
  // The fixed seed gives the generator the same sequence in each run, so a failure can be
  // repeated.
  std::mt19937 random(20);
  std::vector<uint64_t> in_flight;
  uint64_t started = 0;
  size_t most_waiting = 0;
  while (output.NextToWrite() < kTargets) {
    // Starts no index at or beyond NextToWrite() + kWindow, so each Deliver below must be
    // accepted. One slow target therefore holds up new starts once the window is used up.
    while (started < kTargets && started < output.NextToWrite() + kWindow &&
           in_flight.size() < kWindow) {
      in_flight.push_back(started++);
    }
    // in_flight cannot be empty here: the next index to write is started and not yet delivered, so
    // size() - 1 does not wrap around.
    std::uniform_int_distribution<size_t> pick(0, in_flight.size() - 1);
    const size_t chosen = pick(random);
    ASSERT_TRUE(output.Deliver(in_flight[chosen], std::to_string(in_flight[chosen])));
    in_flight.erase(in_flight.begin() + static_cast<std::ptrdiff_t>(chosen));
    most_waiting = std::max(most_waiting, output.Waiting());
  }
  ASSERT_EQ(written.lines.size(), kTargets);
  for (uint64_t index = 0; index < kTargets; ++index) {
    ASSERT_EQ(written.lines[index], std::to_string(index));
  }
  // The next index to write is never among those waiting, which leaves at most 15 of the window's
  // 16.
  EXPECT_LT(most_waiting, kWindow);
}

}  // namespace
}  // namespace fleet
