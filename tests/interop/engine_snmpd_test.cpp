// The engine against a real snmpd on 127.0.0.1 and [::1]: SET sysName.0
// through the engine API and read it back with the agent's own tools.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>

#include "agents/snmpd_agent.h"
#include "interop/engine_interop.h"

namespace {

using engine_interop::Family;
using test_agents::SnmpdAgent;

test_agents::SnmpdAgent& agent() { return SnmpdAgent::shared(); }

const Family kFamilies[] = {Family::kIPv4, Family::kIPv6};

class CommunitySet : public ::testing::TestWithParam<std::tuple<int, Family>> {};

// Covers v1 and v2c over both families, four cases in all. The value is new in each case, so the
// read-back can't be satisfied by what the case before left in the agent.
TEST_P(CommunitySet, IsReadBack) {
  ASSERT_TRUE(agent().ok()) << agent().failure();
  const auto [version, family] = GetParam();
  const std::string value = engine_interop::unique_value("community");
  const engine_interop::Outcome outcome =
      engine_interop::set_community(agent(), family, version, test_agents::kWriteCommunity, value);
  ASSERT_EQ(outcome.status, snmp::Status::kSuccess);
  EXPECT_EQ(outcome.answer.get_type(), pdu_type::kResponse);
  EXPECT_EQ(agent().get(test_agents::kSysName), value);
}

INSTANTIATE_TEST_SUITE_P(Versions, CommunitySet,
                         ::testing::Combine(::testing::Values(version1, version2c),
                                            ::testing::ValuesIn(kFamilies)),
                         [](const auto& info) {
                           // Whatever isn't version1 is labelled v2c. A third version added to the
                           // list would get the same names as v2c, and GoogleTest refuses
                           // duplicates, so this choice has to grow with the list.
                           return std::string(std::get<0>(info.param) == version1 ? "v1_"
                                                                                  : "v2c_") +
                                  engine_interop::family_name(std::get<1>(info.param));
                         });

// A refusal by the agent is still a complete exchange, so the status is success and the reason is
// in the PDU. The test uses v2c because SNMPv1 has no notWritable error.
TEST(CommunityErrors, ARefusedSetReturnsTheErrorStatus) {
  ASSERT_TRUE(agent().ok()) << agent().failure();
  const engine_interop::Outcome outcome = engine_interop::set_community(
      agent(), Family::kIPv4, version2c, test_agents::kWriteCommunity, "x", test_agents::kSysDescr);
  EXPECT_EQ(outcome.status, snmp::Status::kSuccess);
  EXPECT_EQ(outcome.answer.get_error_status(), 17);  // notWritable
  // Error indexes count bindings from 1, so this points at the only binding of the request.
  EXPECT_EQ(outcome.answer.get_error_index(), 1);
}

// An agent sends no reply to a community it doesn't know, so the caller can only learn of it by
// waiting.
TEST(CommunityErrors, AnUnknownCommunityTimesOut) {
  ASSERT_TRUE(agent().ok()) << agent().failure();
  // The steady clock isn't moved by changes to the system time, which could otherwise upset the
  // measured wait.
  const auto start = std::chrono::steady_clock::now();
  const engine_interop::Outcome outcome = engine_interop::set_community(
      agent(), Family::kIPv4, version2c, "not-the-community", "x", test_agents::kSysName, 100);
  EXPECT_EQ(outcome.status, snmp::Status::kTimeout);
  // The timeout of 100 hundredths is one second. This lower bound shows that the engine waited it
  // out and didn't give up early; there is no upper bound, so a slow machine doesn't fail the
  // test.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

class UserSet : public ::testing::TestWithParam<engine_interop::UserCase> {};

TEST_P(UserSet, IsReadBack) { engine_interop::expect_user_set_read_back(agent(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Users, UserSet,
                         ::testing::Combine(::testing::ValuesIn(test_agents::snmpd_users()),
                                            ::testing::ValuesIn(kFamilies), ::testing::Bool()),
                         engine_interop::user_case_name);

// Requests the agent answers with a Report the engine hands up.
struct ReportCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  test_agents::V3User user;
  // What the engine is given for the user; it differs from the agent's password in the
  // wrong-password cases.
  const char* auth_password;
  // The counter expected as the first binding of the Report, in dotted form without a leading dot,
  // since it is compared as text.
  const char* report_oid;
};

class UserReport : public ::testing::TestWithParam<std::tuple<ReportCase, Family>> {};

// A Report reaches the caller as success with type kReport, so only the type and the first binding
// tell it from a SET that worked. The test pins that down and also checks that the agent's value
// didn't change.
TEST_P(UserReport, ComesBackWithStatusZero) {
  ASSERT_TRUE(agent().ok()) << agent().failure();
  const auto [c, family] = GetParam();
  engine_interop::EngineFixture engine;
  // The engine must know even the user called "nobody", since it needs the user's protocols and
  // keys to build the request. It is the agent that has to turn the user down.
  engine.add_user(c.user, c.auth_password);
  // Read before the SET, because the value depends on which tests ran earlier.
  const std::string before = agent().get(test_agents::kSysName);
  const engine_interop::Outcome outcome =
      engine_interop::set_v3(agent(), family, c.user, false, "unseen");
  EXPECT_EQ(outcome.status, snmp::Status::kSuccess);
  EXPECT_EQ(outcome.answer.get_type(), pdu_type::kReport);
  EXPECT_EQ(engine_interop::report_oid(outcome.answer), c.report_oid);
  EXPECT_EQ(agent().get(test_agents::kSysName), before);
}

// The two identifiers are counters of the USM MIB: 1.3.0 under 1.3.6.1.6.3.15.1 counts unknown
// user names and 1.5.0 counts wrong digests. The wrong password is tried with privacy (sha_aes,
// level 3) and without it (md5_none, level 2). Three cases over two families make six tests.
INSTANTIATE_TEST_SUITE_P(Cases, UserReport,
                         ::testing::Combine(::testing::Values(ReportCase{"UnknownUser",
                                                                         {"nobody", "SHA", "AES"},
                                                                         test_agents::kAuthPassword,
                                                                         "1.3.6.1.6.3.15.1.1.3.0"},
                                                              ReportCase{"WrongPassword",
                                                                         {"sha_aes", "SHA", "AES"},
                                                                         "not-the-password",
                                                                         "1.3.6.1.6.3.15.1.1.5.0"},
                                                              ReportCase{"WrongPasswordMd5",
                                                                         {"md5_none", "MD5", ""},
                                                                         "not-the-password",
                                                                         "1.3.6.1.6.3.15.1.1.5.0"}),
                                            ::testing::ValuesIn(kFamilies)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  engine_interop::family_name(std::get<1>(info.param));
                         });

}  // namespace
