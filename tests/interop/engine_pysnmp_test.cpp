// The engine against a pysnmp responder on 127.0.0.1 and [::1], for the
// privacy protocols snmpd lacks (3DES-EDE, IDEA) and for a context name:
// SET sysName.0 through the engine API and read it back.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "agents/pysnmp_agent.h"
#include "interop/engine_interop.h"

namespace {

using engine_interop::Family;
using test_agents::PysnmpAgent;

test_agents::PysnmpAgent& agent() { return PysnmpAgent::shared(); }

const Family kFamilies[] = {Family::kIPv4, Family::kIPv6};

class PysnmpUserSet : public ::testing::TestWithParam<engine_interop::UserCase> {};

// Each user runs four times: over both families, with the engine ID given and with it discovered.
TEST_P(PysnmpUserSet, IsReadBack) {
  engine_interop::expect_user_set_read_back(agent(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Users, PysnmpUserSet,
                         ::testing::Combine(::testing::ValuesIn(test_agents::pysnmp_users()),
                                            ::testing::ValuesIn(kFamilies), ::testing::Bool()),
                         engine_interop::user_case_name);

// Builds the request by hand because set_v3 has no way to pass a context. Version and security
// model stay at the defaults of UTarget here.
TEST(PysnmpContext, ASetInANamedContextIsReadBack) {
  ASSERT_TRUE(agent().ok()) << agent().failure();
  const test_agents::V3User user{"sha_idea", "SHA", "IDEA"};
  engine_interop::EngineFixture engine;
  engine.add_user(user);
  snmp::Status status = snmp::Status::kGeneralError;
  Snmp session(status, 0, false);
  ASSERT_EQ(status, snmp::Status::kSuccess);
  UTarget target(engine_interop::agent_address(agent(), Family::kIPv4));
  target.set_retry(0);
  target.set_timeout(300);
  // The target gets no engine ID, so the engine still has to discover the one it authenticates
  // against. The context engine ID set on the PDU below is a separate field.
  target.set_security_name(user.name);
  Vb vb{Oid(test_agents::kSysName)};
  const std::string value = engine_interop::unique_value("context");
  vb.set_value(value.c_str());
  Pdu pdu;
  pdu += vb;
  // The level must fit the user: SHA and IDEA are both set, so it is 3, as security_level would
  // give.
  pdu.set_security_level(3);
  pdu.set_context_name(test_agents::kPysnmpContext);
  // A context name counts within one SNMP engine, so the PDU names the agent's engine along with
  // it.
  pdu.set_context_engine_id(OctetStr::from_hex_string(agent().engine_id_hex().c_str()));
  ASSERT_EQ(session.set(pdu, target), snmp::Status::kSuccess)
      << "report: " << engine_interop::report_oid(pdu);
  EXPECT_EQ(agent().get(test_agents::kSysName), value);
}

}  // namespace
