// Shared by the engine's end-to-end tests: the process's v3 engine with one
// agent user, and a SET of sysName.0 through the engine API.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>

#include "agents/loopback_agent.h"
#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/usm/priv/privacy_protocol.h"
#include "snmp/session/snmp_session.h"
#include "snmp/status.h"
#include "snmp/message/v3mp.h"

namespace engine_interop {

using test_agents::Family;

// The agents' protocol words and our codes for them.
struct ProtocolWord {
  const char* word;
  int code;
};
inline constexpr ProtocolWord kAuthWords[] = {
    {"", snmp::kAuthNone},          {"MD5", snmp::kAuthMd5},        {"SHA", snmp::kAuthSha},
    {"SHA-224", snmp::kAuthSha224}, {"SHA-256", snmp::kAuthSha256}, {"SHA-384", snmp::kAuthSha384},
    {"SHA-512", snmp::kAuthSha512}};
inline constexpr ProtocolWord kPrivacyWords[] = {{"", snmp::kPrivNone},
                                                 {"DES", snmp::kPrivDes},
                                                 {"3DES", snmp::kPriv3Des},
                                                 {"AES", snmp::kPrivAes128},
                                                 {"AES192", snmp::kPrivAes192},
                                                 {"AES256", snmp::kPrivAes256},
                                                 {"IDEA", snmp::kPrivIdea},
                                                 {"AES-192-C", snmp::kPrivAes192C},
                                                 {"AES-256-C", snmp::kPrivAes256C}};

// Walks the table and compares whole words, so "SHA" doesn't match the "SHA-224" row, and the
// empty word finds the row for no protocol. The array comes in by reference so that its length N
// is deduced, which lets one function serve both tables.
template <size_t N>
int code_of(const ProtocolWord (&table)[N], const char* word) {
  for (const ProtocolWord& row : table) {
    if (std::strcmp(row.word, word) == 0) return row.code;
  }
  // A word missing from the table fails the test but doesn't stop it: the caller goes on with 0.
  // ADD_FAILURE fits here because the fatal macros need a function that returns void.
  ADD_FAILURE() << "no code for " << word;
  return 0;
}

// Gives the SNMPv3 level number: 1 without authentication, 2 with authentication only, 3 with
// privacy as well. An empty auth word decides alone, whatever priv holds. {"md5_none", "MD5", ""}
// gives 2 and {"sha_idea", "SHA", "IDEA"} gives 3.
inline int security_level(const test_agents::V3User& user) {
  if (*user.auth == '\0') return 1;
  return *user.priv == '\0' ? 2 : 3;
}

inline const char* family_name(Family family) { return family == Family::kIPv6 ? "IPv6" : "IPv4"; }

// A fresh v3 engine per test, so that every test without an engine ID
// starts with discovery.
class EngineFixture {
 public:
  // The status starts as an error, so the check passes only if the engine's constructor reports
  // success. It is an EXPECT because the fatal assertions can't be used in a constructor; after a
  // failure the test still goes on with this engine.
  EngineFixture() {
    snmp::Status status = snmp::Status::kGeneralError;
    m_engine = std::make_unique<v3MP>("Varpoke", 0, status);
    EXPECT_EQ(status, snmp::Status::kSuccess);
  }
  // Registers the user on the engine's side only; the agent has its own list. Passing another
  // auth_password therefore gives the engine a password the agent doesn't share, which the
  // wrong-password cases use. A failed ASSERT leaves just this method, so the calling test runs
  // on, already marked as failed.
  void add_user(const test_agents::V3User& user,
                const char* auth_password = test_agents::kAuthPassword) {
    ASSERT_EQ(m_engine->get_usm()->add_usm_user(user.name, code_of(kAuthWords, user.auth),
                                                code_of(kPrivacyWords, user.priv), auth_password,
                                                test_agents::kPrivPassword),
              snmp::Status::kSuccess);
  }

 private:
  // Owned here and destroyed with the fixture. set_v3 isn't handed an engine, so a test creates
  // the fixture and adds its user first, and keeps the fixture in scope until the SET has
  // returned.
  std::unique_ptr<v3MP> m_engine;
};

struct Outcome {
  snmp::Status status = snmp::Status::kGeneralError;
  // Carries the request into session.set and holds the reply afterwards, so its type, error status
  // and bindings mean something only once the call is over.
  Pdu answer;
};

inline UdpAddress agent_address(const test_agents::LoopbackAgent& agent, Family family) {
  return UdpAddress(agent.address(family));
}

// SET sysName.0 to `value` with a v3 user; the engine ID given or discovered.
inline Outcome set_v3(const test_agents::LoopbackAgent& agent, Family family,
                      const test_agents::V3User& user, bool give_engine_id,
                      const std::string& value, const char* oid = test_agents::kSysName) {
  Outcome outcome;
  snmp::Status status = snmp::Status::kGeneralError;
  // The last argument opens the session for the same address family as the target.
  Snmp session(status, 0, family == Family::kIPv6);
  EXPECT_EQ(status, snmp::Status::kSuccess);
  UTarget target(agent_address(agent, family));
  target.set_version(version3);
  // With no retry, one timeout ends the exchange. The timeout counts hundredths of a second, so
  // 300 is three seconds.
  target.set_retry(0);
  target.set_timeout(300);
  target.set_security_model(3);
  target.set_security_name(user.name);
  // Without this the target carries no engine ID, and the engine has to discover it from the agent
  // before the SET can go through.
  if (give_engine_id)
    target.set_engine_id(OctetStr::from_hex_string(agent.engine_id_hex().c_str()));
  // The braces matter: with parentheses, Vb vb(Oid(oid)) would declare a function named vb instead
  // of a variable.
  Vb vb{Oid(oid)};
  vb.set_value(value.c_str());
  outcome.answer += vb;
  outcome.answer.set_security_level(security_level(user));
  // Success means that an answer came, not that the agent took the value: a Report also comes back
  // with this status. Callers must look at the type of the answer too.
  outcome.status = session.set(outcome.answer, target);
  return outcome;
}

// The SNMPv1 and v2c counterpart of set_v3. It needs no EngineFixture, since the community string
// takes the place of a user. The timeout is a parameter so that a test that expects silence can
// wait for less time.
inline Outcome set_community(const test_agents::LoopbackAgent& agent, Family family, int version,
                             const char* community, const std::string& value,
                             const char* oid = test_agents::kSysName, unsigned long timeout = 300) {
  Outcome outcome;
  snmp::Status status = snmp::Status::kGeneralError;
  Snmp session(status, 0, family == Family::kIPv6);
  EXPECT_EQ(status, snmp::Status::kSuccess);
  CTarget target(agent_address(agent, family));
  target.set_version(version);
  target.set_retry(0);
  target.set_timeout(timeout);
  target.set_writecommunity(community);
  target.set_readcommunity(community);
  Vb vb{Oid(oid)};
  vb.set_value(value.c_str());
  outcome.answer += vb;
  outcome.status = session.set(outcome.answer, target);
  return outcome;
}

// The first binding's identifier of a Report.
inline std::string report_oid(const Pdu& report) {
  Vb vb;
  // An answer without bindings gives an empty string, so this can be used in any failure message.
  // The PDU type isn't checked: for an ordinary response it gives the identifier of the variable
  // that was set.
  return report.get_vb(vb, 0) ? vb.get_printable_oid() : "";
}

// A value no earlier SET of this test program wrote.
inline std::string unique_value(const std::string& label) {
  // The counter of an inline function is one object for the whole program, so values differ across
  // test files as well: "vp-community-1", then perhaps "vp-context-2". With a repeated value, a
  // SET that did nothing could pass the read-back thanks to an earlier test.
  static int serial = 0;
  return "vp-" + label + "-" + std::to_string(++serial);
}

// Case parameters of a SET by a v3 user and their name in the test's name.
using UserCase = std::tuple<test_agents::V3User, Family, bool>;

// GoogleTest takes only letters, digits and underscores in these names and wants each one unique,
// so user names must keep to that too. An example is "sha_idea_IPv4_Discovered".
inline std::string user_case_name(const ::testing::TestParamInfo<UserCase>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + family_name(std::get<1>(info.param)) +
         (std::get<2>(info.param) ? "_GivenEngineId" : "_Discovered");
}

// SET sysName.0 as the case's user and read it back from the agent.
inline void expect_user_set_read_back(const test_agents::LoopbackAgent& agent, const UserCase& c) {
  ASSERT_TRUE(agent.ok()) << agent.failure();
  const auto& [user, family, give_engine_id] = c;
  // A new engine knows no engine ID yet, so a _Discovered case can't profit from what an earlier
  // case learned.
  EngineFixture engine;
  engine.add_user(user);
  const std::string value = unique_value(user.name);
  const Outcome outcome = set_v3(agent, family, user, give_engine_id, value);
  ASSERT_EQ(outcome.status, snmp::Status::kSuccess) << "report: " << report_oid(outcome.answer);
  // Needed beside the status check, because a Report would pass that one.
  EXPECT_EQ(outcome.answer.get_type(), pdu_type::kResponse);
  // Reads through the agent object and not through the engine under test, so a mistake the engine
  // makes both in writing and in reading can't hide.
  EXPECT_EQ(agent.get(test_agents::kSysName), value);
}

}  // namespace engine_interop
