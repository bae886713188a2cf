// Retries on a lossy link: the built tool against a throwaway snmpd through a relay that
// loses the first requests (after the SNMPv3 discovery), over v2c and over SNMPv3 with SHA
// and AES. Counts what went on the wire and reads the value back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>

#include "agents/snmpd_agent.h"
#include "e2e/varpoke_e2e.h"
#include "support/udp_relay.h"

namespace varpoke_e2e {
namespace {

using test_agents::SnmpdAgent;
using test_support::Losses;
using test_support::RunVarpoke;
using test_support::UdpRelay;

SnmpdAgent& Agent() { return SnmpdAgent::shared(); }

constexpr int kTimeoutSeconds = 1;

struct RetryCase {
  const char* label;
  bool v3;
  const char* retries;  // the -rt value; nullptr: no -rt at all
  int lost;             // requests lost after the discovery
  int exit_code;
  int sends;  // datagrams the tool sent, discovery and time-window resend included
};
void PrintTo(const RetryCase& c, std::ostream* out) { *out << c.label; }

// v3: the discovery, the SET and its retries, then (the SET's clock was 0) the resend
// after the agent's not-in-time-window Report.
const RetryCase kCases[] = {
    {"v2c_default_one_send", false, nullptr, 0, kExitConfirmed, 1},
    {"v2c_rt0_one_send", false, "0", 0, kExitConfirmed, 1},
    {"v2c_rt0_times_out_after_one_send", false, "0", 2, kExitTimeout, 1},
    {"v2c_rt1_times_out_after_two_sends", false, "1", 2, kExitTimeout, 2},
    {"v2c_rt2_confirmed_after_three_sends", false, "2", 2, kExitConfirmed, 3},
    {"v3_default_as_before", true, nullptr, 0, kExitConfirmed, 3},
    {"v3_rt0_times_out_after_one_set", true, "0", 2, kExitTimeout, 2},
    {"v3_rt1_times_out_after_two_sets", true, "1", 2, kExitTimeout, 3},
    {"v3_rt2_confirmed_after_three_sets", true, "2", 2, kExitConfirmed, 5},
};

class RetryTest : public ::testing::TestWithParam<RetryCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(Agent().ok()) << Agent().failure(); }
};

TEST_P(RetryTest, SendsAgainAfterEachTimeoutAsManyTimesAsAsked) {
  const RetryCase& c = GetParam();
  const std::string value = std::string("retried ") + c.label;
  ASSERT_EQ(Preset(Agent(), test_agents::kSysLocation, "s", "before the retries"), "");
  UdpRelay relay(Agent().port(), Losses{c.v3 ? 1 : 0, c.lost});
  ASSERT_TRUE(relay.ok());
  Texts arguments = {"-r:127.0.0.1", "-p:" + std::to_string(relay.port()),
                     "-t:" + std::to_string(kTimeoutSeconds),
                     std::string("-o:") + test_agents::kSysLocation, "-val:" + value};
  arguments = Concat(arguments, c.v3 ? AsUser({"sha_aes", "SHA", "AES"}) : Community("2c"));
  if (c.retries != nullptr) arguments.push_back(std::string("-rt:") + c.retries);

  const auto started = std::chrono::steady_clock::now();
  const ProcessResult run = RunVarpoke(arguments);
  const auto elapsed = std::chrono::steady_clock::now() - started;

  EXPECT_EQ(static_cast<int>(relay.requests().size()), c.sends) << Describe(run);
  if (c.exit_code == kExitConfirmed) {
    EXPECT_TRUE(Confirmed(run));
    EXPECT_EQ(Agent().get(test_agents::kSysLocation), value);
    return;
  }
  EXPECT_TRUE(Outcome(run, {kTimeoutLine}, c.exit_code));
  EXPECT_EQ(Agent().get(test_agents::kSysLocation), "before the retries");
  // Each send waits -t, no longer: a run that timed out ends about sends x -t after it
  // began (the margin: process start, key derivation, memcheck).
  const int margin = std::getenv("VARPOKE_UNDER_VALGRIND") != nullptr ? 15 : 3;
  EXPECT_LT(elapsed, std::chrono::seconds(c.sends * kTimeoutSeconds + margin));
}

INSTANTIATE_TEST_SUITE_P(Table, RetryTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RetryCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
}  // namespace varpoke_e2e
