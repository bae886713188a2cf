// The engine table's clock arithmetic: the time an engine has now by our
// reckoning, and which clock a request of each kind goes with.
#include "snmp/message/engine_table.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using snmp::Clock;
using snmp::EngineClock;
using std::chrono::milliseconds;
using std::chrono::seconds;

const Clock::time_point kLearntAt = Clock::time_point(std::chrono::hours(1000));

EngineClock Learnt(uint32_t time) {
  EngineClock clock;
  clock.known = true;
  clock.boots = 3;
  clock.time = time;
  clock.learnt_at = kLearntAt;
  return clock;
}

TEST(EngineClock, TimeAtAddsTheWholeSecondsSinceItWasLearnt) {
  const struct {
    const char* label;
    uint32_t time;
    Clock::duration since;
    uint32_t expected;
  } cases[] = {
      {"at once", 1000, Clock::duration::zero(), 1000},
      {"seconds later", 1000, seconds(42), 1042},
      {"part of a second is not counted", 1000, milliseconds(1999), 1001},
      {"a clock that went back adds nothing", 1000, -seconds(30), 1000},
      {"engine time zero", 0, seconds(5), 5},
      {"stops at the largest engine time", 2147483600, seconds(100), 2147483647},
      {"already the largest", 2147483647, seconds(1), 2147483647},
      {"days later", 10, std::chrono::hours(48), 10 + 48 * 3600},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Learnt(c.time).time_at(kLearntAt + c.since), c.expected) << c.label;
  }
  EXPECT_EQ(EngineClock{}.time_at(kLearntAt + seconds(9)), 0u) << "unknown clock";
}

TEST(EngineTable, AuthenticatedClocksWinOverDiscoveredOnes) {
  const UdpAddress agent("127.0.0.1/1161");
  const UdpAddress other("127.0.0.2/1161");
  const OctetStr engine = OctetStr::from_hex_string("8000000001");
  const OctetStr elsewhere = OctetStr::from_hex_string("8000000002");
  snmp::EngineTable table;
  table.store_discovered(agent, engine, 4, 500, kLearntAt);

  // Discovery's clock serves unauthenticated requests to that engine at
  // that address only, and never authenticated ones.
  EXPECT_FALSE(table.clock_of(engine).known);
  EXPECT_EQ(table.clock_for_unauthenticated(agent, engine).time, 500u);
  EXPECT_FALSE(table.clock_for_unauthenticated(other, engine).known);
  EXPECT_FALSE(table.clock_for_unauthenticated(agent, elsewhere).known);

  table.update_clock(engine, 5, 20, kLearntAt + seconds(10));
  for (const EngineClock& clock :
       {table.clock_of(engine), table.clock_for_unauthenticated(agent, engine)}) {
    EXPECT_EQ(clock.boots, 5u);
    EXPECT_EQ(clock.time_at(kLearntAt + seconds(15)), 25u);
  }

  // A new discovery at the address replaces what it had.
  table.store_discovered(agent, elsewhere, 1, 7, kLearntAt);
  EXPECT_EQ(table.find_by_address(agent)->engine_id, elsewhere);
  table.clear();
  EXPECT_EQ(table.find_by_address(agent), nullptr);
  EXPECT_FALSE(table.clock_of(engine).known);
}

}  // namespace
