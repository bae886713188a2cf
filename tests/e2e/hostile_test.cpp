// varpoke against a hostile peer on loopback: answers from another port,
// wrong ids, broken encodings, forged or tampered SNMPv3 answers, floods
// and duplicates. For each the user sees exactly one outcome with its exit
// code, "OK" only for what the agent really confirmed, the run ends within
// its time-out plus a margin, and varpoke sends nothing beyond its request
// (and, for SNMPv3, discovery and at most one resend).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "agents/agent_process.h"
#include "e2e/hostile_run.h"
#include "hostile/hostile_responder.h"
#include "support/process_runner.h"

namespace {

enum class Outcome { kOk, kTimeout, kNotWritable, kTimeWindowReport, kDiscoveryFailed };

struct Expected {
  std::vector<std::string> lines;  // the outcome, after the banner
  int exit_code;
};

Expected expected(Outcome outcome) {
  switch (outcome) {
    case Outcome::kOk:
      return {{"OK"}, 0};
    case Outcome::kTimeout:
      return {{"%Failed to set value to SNMP variable. Timeout."}, 4};
    case Outcome::kNotWritable:
      return {{"%Failed to set value to SNMP variable. Not Writable (notWritable(17))"}, 3};
    case Outcome::kTimeWindowReport:
      return {{"%Received a report pdu from remote host: Message not in TimeWindow (SNMPv3)",
               "OID=1.3.6.1.6.3.15.1.1.2.0", "Type=Counter32", "Value=1"},
              3};
    case Outcome::kDiscoveryFailed:
      return {{"%Failed to set value to SNMP variable, code=-1407"}, 3};
  }
  return {};
}

using Version = hostile::Version;

struct HostileCase {
  const char* scenario;
  Version version;
  Outcome outcome;
  int requests;     // datagrams varpoke sends: its SET, and for SNMPv3 discovery and resend
  int timeout = 1;  // -t, seconds
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
  return out << c.scenario << (c.version == Version::kV3 ? " (v3)" : " (v2c)");
}

std::vector<std::string> varpoke_arguments(const HostileCase& c, uint16_t port) {
  return hostile::varpoke_arguments(c.version, port, c.timeout);
}

using hostile::outcome_lines;

// Under memcheck varpoke reads datagrams many times slower; a flood it
// cannot keep up with would overflow its socket and drop the real answer.
std::vector<std::string> flood_options() {
  if (std::getenv("VARPOKE_UNDER_VALGRIND") != nullptr) return {"--flood-rate", "400"};
  return {};
}

class Hostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, OneTrueOutcomeWithinTheTimeout) {
  const HostileCase& c = GetParam();
  hostile::Responder responder(c.scenario, flood_options());
  ASSERT_TRUE(responder.ok()) << responder.failure();

  const int64_t started = test_agents::now_ms();
  const test_support::ProcessResult run =
      test_support::RunVarpoke(varpoke_arguments(c, responder.port()));
  const int64_t elapsed = test_agents::now_ms() - started;

  const Expected want = expected(c.outcome);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, want.exit_code) << run.output;
  EXPECT_EQ(outcome_lines(run.output), want.lines) << run.output;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(static_cast<int>(responder.requests().size()), c.requests) << responder.log_tail();

  // Each transmission waits at most the time-out; the margin covers start-up
  // and key derivation on a slow or loaded machine.
  const int64_t margin_ms = 5000;
  EXPECT_LE(elapsed, int64_t{c.requests} * c.timeout * 1000 + margin_ms);
  if (c.outcome == Outcome::kTimeout) {
    EXPECT_GE(elapsed, int64_t{c.timeout} * 1000) << "a time-out reported before the time-out";
  }
}

std::string case_name(const ::testing::TestParamInfo<HostileCase>& info) {
  return std::string(info.param.scenario) + (info.param.version == Version::kV3 ? "_v3" : "_v2c");
}

using O = Outcome;
using V = Version;

// Cases for both versions: the v2c SET is one request, the v3 one two
// (discovery and the SET).
const HostileCase kEveryVersion[] = {
    {"honest", V::kV2c, O::kOk, 1},
    {"honest", V::kV3, O::kOk, 2},
    {"other_port", V::kV2c, O::kTimeout, 1},
    {"other_port", V::kV3, O::kTimeout, 2},
    {"wrong_request_id_then_right", V::kV2c, O::kOk, 1},
    {"wrong_request_id_then_right", V::kV3, O::kOk, 2},
    {"echo", V::kV2c, O::kTimeout, 1},
    {"echo", V::kV3, O::kTimeout, 2},
    {"truncated", V::kV2c, O::kTimeout, 1},
    {"truncated", V::kV3, O::kTimeout, 2},
    {"truncated_then_right", V::kV2c, O::kOk, 1},
    {"truncated_then_right", V::kV3, O::kOk, 2},
    {"length_past_end_then_right", V::kV2c, O::kOk, 1},
    {"length_past_end_then_right", V::kV3, O::kOk, 2},
    {"huge_length_then_right", V::kV2c, O::kOk, 1},
    {"huge_length_then_right", V::kV3, O::kOk, 2},
    {"deep_nesting_then_right", V::kV2c, O::kOk, 1},
    {"deep_nesting_then_right", V::kV3, O::kOk, 2},
    {"duplicates", V::kV2c, O::kOk, 1},
    {"duplicates", V::kV3, O::kOk, 2},
    {"refusal_then_duplicate_success", V::kV2c, O::kNotWritable, 1},
    {"refusal_then_duplicate_success", V::kV3, O::kNotWritable, 2},
    {"flood", V::kV2c, O::kTimeout, 1, 2},
    {"flood", V::kV3, O::kTimeout, 2, 2},
    {"flood_then_right", V::kV2c, O::kOk, 1, 2},
    {"flood_then_right", V::kV3, O::kOk, 2, 2},
};
INSTANTIATE_TEST_SUITE_P(EveryVersion, Hostile, ::testing::ValuesIn(kEveryVersion), case_name);

const HostileCase kCommunityOnly[] = {
    {"wrong_community_then_right", V::kV2c, O::kOk, 1},
};
INSTANTIATE_TEST_SUITE_P(Community, Hostile, ::testing::ValuesIn(kCommunityOnly), case_name);

// SNMPv3 at authPriv: forged, tampered or downgraded answers and reports.
const HostileCase kUserBased[] = {
    {"wrong_msg_id_then_right", V::kV3, O::kOk, 2},
    {"bad_digest", V::kV3, O::kTimeout, 2},
    {"bad_digest_then_right", V::kV3, O::kOk, 2},
    {"stale_time", V::kV3, O::kTimeout, 2},
    {"old_boots", V::kV3, O::kTimeout, 2},
    {"wrong_priv_key", V::kV3, O::kTimeout, 2},
    {"unauthenticated_response", V::kV3, O::kTimeout, 2},
    {"unencrypted_response", V::kV3, O::kTimeout, 2},
    {"encrypted_flag_without_auth", V::kV3, O::kTimeout, 2},
    // An agent sends this Report authenticated: an unauthenticated one is
    // forged, and neither ends the wait nor sets the clock of a resend.
    {"unauthenticated_time_window_report", V::kV3, O::kTimeout, 2},
    {"unauthenticated_time_window_report_then_right", V::kV3, O::kOk, 2},
    // An authenticated one is: the SET goes once more with the new clock.
    {"time_window_resync", V::kV3, O::kOk, 3},
    {"time_window_reports_forever", V::kV3, O::kTimeWindowReport, 3},
    {"discovery_without_engine_id", V::kV3, O::kDiscoveryFailed, 1},
    {"discovery_from_other_port", V::kV3, O::kTimeout, 1},
};
INSTANTIATE_TEST_SUITE_P(UserBased, Hostile, ::testing::ValuesIn(kUserBased), case_name);

}  // namespace
