// The fleet benchmark's fast responder against the engine's own client: a
// v2c SET and an SNMPv3 SHA + AES-128 SET (discovery, time window, the
// authenticated Response) each come back as the Response a device gives,
// and what it does not serve gets no answer.
#include <gtest/gtest.h>

#include <memory>

#include "bench/responder/responder.h"
#include "snmp/message/v3mp.h"
#include "snmp/session/snmp_session.h"
#include "snmp/status.h"
#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/usm/priv/privacy_protocol.h"
#include "support/socket_layer_environment.h"

namespace {

const char* const kObject = "1.3.6.1.4.1.8072.9999.2.1.0";

// level is the SNMPv3 security level: 1 is noAuthNoPriv, and the v3 test passes 3, authPriv.
Pdu set_request(const char* value, int level = 1) {
  Vb vb{Oid(kObject)};
  vb.set_value(value);
  Pdu pdu;
  pdu += vb;
  pdu.set_security_level(level);
  return pdu;
}

// A PDU without bindings gives "(none)", so a lost binding shows up as a plain mismatch in the
// comparison.
std::string value_of(const Pdu& pdu) {
  Vb vb;
  return pdu.get_vb(vb, 0) ? vb.get_printable_value() : std::string("(none)");
}

class FastResponder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system choose a free port, so the real address has to be read back from
    // listening() before a target can use it.
    ASSERT_EQ(m_responder.listen(UdpAddress("127.0.0.1:0")), 0);
    m_address = UdpAddress(m_responder.listening()[0]);
    ASSERT_TRUE(m_address.valid());
    m_responder.start(20, 0);
    snmp::Status status = snmp::Status::kGeneralError;
    m_session = std::make_unique<Snmp>(status, 0, false);
    ASSERT_EQ(status, snmp::Status::kSuccess);
  }
  // Also runs after tests that have already stopped and joined the responder, so both calls must
  // bear being repeated.
  void TearDown() override {
    m_responder.stop();
    m_responder.join();
  }

  // The time-out in hundredths of a second.
  CTarget community_target(const char* community, unsigned long timeout = 100) const {
    CTarget target(m_address);
    target.set_version(version2c);
    target.set_retry(0);
    target.set_timeout(timeout);
    target.set_writecommunity(community);
    return target;
  }

  // Must stay above m_responder: members are initialised in declaration order, and the responder
  // is constructed from these settings.
  bench::AgentSettings m_settings;
  bench::Responder m_responder{m_settings};
  UdpAddress m_address;
  std::unique_ptr<Snmp> m_session;
};

TEST_F(FastResponder, AnswersAV2cSetWithTheBindingsAsSent) {
  Pdu pdu = set_request("fleet value");
  ASSERT_EQ(m_session->set(pdu, community_target("fleet-rw")), snmp::Status::kSuccess);
  EXPECT_EQ(pdu.get_type(), pdu_type::kResponse);
  EXPECT_EQ(pdu.get_error_status(), 0);
  EXPECT_EQ(value_of(pdu), "fleet value");

  Pdu wrong = set_request("refused");
  // No answer is the expected result for this community, so a wait of 30 hundredths, 0.3 s, keeps
  // the test short.
  EXPECT_EQ(m_session->set(wrong, community_target("other", 30)), snmp::Status::kTimeout);
  // The counts are read only after join(), when the responder has finished and they are final.
  m_responder.stop();
  m_responder.join();
  EXPECT_EQ(m_responder.counts().community_sets, 1u);
  EXPECT_EQ(m_responder.counts().dropped, 1u);
}

TEST_F(FastResponder, AnswersAnSnmpV3SetThroughDiscoveryAndTheTimeWindow) {
  snmp::Status status = snmp::Status::kGeneralError;
  v3MP engine("Varpoke", 0, status);
  ASSERT_EQ(status, snmp::Status::kSuccess);
  ASSERT_EQ(engine.get_usm()->add_usm_user("fleet_a", snmp::kAuthSha, snmp::kPrivAes128,
                                           "fleet-auth-a", "fleet-priv-a"),
            snmp::Status::kSuccess);
  UTarget target(m_address);
  target.set_retry(0);
  target.set_timeout(100);
  target.set_security_name("fleet_a");

  Pdu pdu = set_request("v3 value", 3);
  ASSERT_EQ(m_session->set(pdu, target), snmp::Status::kSuccess);
  EXPECT_EQ(pdu.get_type(), pdu_type::kResponse);
  EXPECT_EQ(pdu.get_error_status(), 0);
  EXPECT_EQ(value_of(pdu), "v3 value");

  // The engine and its clock are known now: the next SET is one datagram.
  Pdu again = set_request("second", 3);
  ASSERT_EQ(m_session->set(again, target), snmp::Status::kSuccess);
  EXPECT_EQ(value_of(again), "second");

  m_responder.stop();
  m_responder.join();
  // The first SET takes three exchanges, two Reports and its Response, and the second takes one. A
  // repeated discovery would raise reports above 2.
  const bench::AnswerCounts counts = m_responder.counts();
  EXPECT_EQ(counts.v3_sets, 2u);
  EXPECT_EQ(counts.reports, 2u);  // discovery and time window
  EXPECT_EQ(counts.dropped, 0u);
}

TEST_F(FastResponder, StopsAfterTheCountOfSets) {
  // SetUp() started the responder without a limit on SETs, so that run has to end before another
  // can start with a limit of 1. listen() is not repeated: the new run serves the address found in
  // SetUp().
  m_responder.stop();
  m_responder.join();
  m_responder.start(20, 1);
  Pdu pdu = set_request("only one");
  ASSERT_EQ(m_session->set(pdu, community_target("fleet-rw")), snmp::Status::kSuccess);
  // With no stop() before it, this join() returns only if the limit works; otherwise the test
  // would hang here.
  m_responder.join();  // ends by itself
  Pdu late = set_request("too late");
  EXPECT_EQ(m_session->set(late, community_target("fleet-rw", 30)), snmp::Status::kTimeout);
}

}  // namespace
