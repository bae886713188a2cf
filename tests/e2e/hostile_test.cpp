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
#include "snmp/message/v3_message.h"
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
    {"honest", V::kV3, O::kOk, 3},
    {"other_port", V::kV2c, O::kTimeout, 1},
    {"other_port", V::kV3, O::kTimeout, 3},
    {"wrong_request_id_then_right", V::kV2c, O::kOk, 1},
    {"wrong_request_id_then_right", V::kV3, O::kOk, 3},
    {"echo", V::kV2c, O::kTimeout, 1},
    {"echo", V::kV3, O::kTimeout, 3},
    {"truncated", V::kV2c, O::kTimeout, 1},
    {"truncated", V::kV3, O::kTimeout, 3},
    {"truncated_then_right", V::kV2c, O::kOk, 1},
    {"truncated_then_right", V::kV3, O::kOk, 3},
    {"length_past_end_then_right", V::kV2c, O::kOk, 1},
    {"length_past_end_then_right", V::kV3, O::kOk, 3},
    {"huge_length_then_right", V::kV2c, O::kOk, 1},
    {"huge_length_then_right", V::kV3, O::kOk, 3},
    {"deep_nesting_then_right", V::kV2c, O::kOk, 1},
    {"deep_nesting_then_right", V::kV3, O::kOk, 3},
    {"duplicates", V::kV2c, O::kOk, 1},
    {"duplicates", V::kV3, O::kOk, 3},
    {"refusal_then_duplicate_success", V::kV2c, O::kNotWritable, 1},
    {"refusal_then_duplicate_success", V::kV3, O::kNotWritable, 3},
    {"flood", V::kV2c, O::kTimeout, 1, 2},
    {"flood", V::kV3, O::kTimeout, 3, 2},
    {"flood_then_right", V::kV2c, O::kOk, 1, 2},
    {"flood_then_right", V::kV3, O::kOk, 3, 2},
};
INSTANTIATE_TEST_SUITE_P(EveryVersion, Hostile, ::testing::ValuesIn(kEveryVersion), case_name);

const HostileCase kCommunityOnly[] = {
    {"wrong_community_then_right", V::kV2c, O::kOk, 1},
};
INSTANTIATE_TEST_SUITE_P(Community, Hostile, ::testing::ValuesIn(kCommunityOnly), case_name);

// SNMPv3 at authPriv: forged, tampered or downgraded answers and reports.
const HostileCase kUserBased[] = {
    {"wrong_msg_id_then_right", V::kV3, O::kOk, 3},
    {"bad_digest", V::kV3, O::kTimeout, 3},
    {"bad_digest_then_right", V::kV3, O::kOk, 3},
    {"stale_time", V::kV3, O::kTimeout, 3},
    {"old_boots", V::kV3, O::kTimeout, 3},
    {"wrong_priv_key", V::kV3, O::kTimeout, 3},
    {"unauthenticated_response", V::kV3, O::kTimeout, 3},
    {"unencrypted_response", V::kV3, O::kTimeout, 3},
    {"encrypted_flag_without_auth", V::kV3, O::kTimeout, 3},
    // An agent sends this Report authenticated: an unauthenticated one is
    // forged, and neither ends the wait nor sets the clock of a resend.
    {"unauthenticated_time_window_report", V::kV3, O::kTimeout, 3},
    {"unauthenticated_time_window_report_then_right", V::kV3, O::kOk, 3},
    // An authenticated one is: the SET goes once more with the new clock.
    {"reboot_after_the_resync", V::kV3, O::kTimeWindowReport, 3},
    {"far_off_discovery_clock", V::kV3, O::kOk, 3},
    {"unauthenticated_report_of_another_kind_then_right", V::kV3, O::kOk, 3},
    {"time_window_reports_forever", V::kV3, O::kTimeWindowReport, 3},
    {"discovery_without_engine_id", V::kV3, O::kDiscoveryFailed, 1},
    {"discovery_from_other_port", V::kV3, O::kTimeout, 1},
};
INSTANTIATE_TEST_SUITE_P(UserBased, Hostile, ::testing::ValuesIn(kUserBased), case_name);

}  // namespace

namespace {

// Boots and time of one SNMPv3 datagram varpoke sent, from the responder's log.
snmp::UsmSecurityParameters security_of(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  snmp::V3Message message;
  EXPECT_TRUE(snmp::decode_v3_message(bytes.data(), bytes.size(), message)) << hex;
  return message.security;
}

// Discovery is unauthenticated: whoever answers it may claim any clock, to
// have the SET held and replayed later or refused. The SET must go with no
// clock at all, and the one resend with the clock the agent signed.
TEST(HostileClock, DiscoveryNeverSetsTheClockOfTheSet) {
  hostile::Responder responder("far_off_discovery_clock");
  ASSERT_TRUE(responder.ok()) << responder.failure();
  const test_support::ProcessResult run = test_support::RunVarpoke(
      hostile::varpoke_arguments(hostile::Version::kV3, responder.port(), 2));
  EXPECT_EQ(run.exit_code, 0) << run.output;
  const std::vector<std::string> sent = responder.requests();
  ASSERT_EQ(sent.size(), 3u) << responder.log_tail();
  const snmp::UsmSecurityParameters first = security_of(sent[1]);
  EXPECT_EQ(first.engine_boots, 0);
  EXPECT_EQ(first.engine_time, 0);
  // The responder's own clock: boots 5, time from 4000 up; discovery claimed
  // boots 8 and 10 000 s more.
  const snmp::UsmSecurityParameters resend = security_of(sent[2]);
  EXPECT_EQ(resend.engine_boots, 5);
  EXPECT_GE(resend.engine_time, 4000);
  EXPECT_LT(resend.engine_time, 4000 + 60);
}

}  // namespace
