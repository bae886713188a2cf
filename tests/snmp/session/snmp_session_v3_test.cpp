// The SNMPv3 side of the session against a scripted agent on loopback:
// discovery, the resend after a not-in-time-window Report, and the failures
// found before anything is sent.
#include <gtest/gtest.h>

#include <memory>

#include "support/loopback_peer.h"
#include "snmp/session/snmp_session.h"
#include "snmp/status.h"
#include "snmp/message/v3_request.h"
#include "snmp/message/v3mp.h"
#include "support/v3_agent_side.h"

namespace {

using engine_test::AgentMessage;
using engine_test::Datagram;
using engine_test::LoopbackPeer;

const char* const kSysName = "1.3.6.1.2.1.1.5.0";
const char* const kUnknownEngineIds = "1.3.6.1.6.3.15.1.1.4.0";

// Sets up one engine with one user, a session and a scripted agent. The session is never handed
// the engine: it finds the one registered for the process, so the engine must exist before a v3
// request is made.
class SessionV3 : public ::testing::Test {
 protected:
  void SetUp() override {
    snmp::Status status = snmp::Status::kGeneralError;
    m_engine = std::make_unique<v3MP>("Varpoke", 0, status);
    ASSERT_EQ(status, snmp::Status::kSuccess);
    ASSERT_EQ(m_engine->get_usm()->add_usm_user("tester", snmp::kAuthSha, snmp::kPrivAes128,
                                                "auth-password-1", "priv-password-2"),
              snmp::Status::kSuccess);
    // The agent's side checks digests and decrypts with these, so the protocols must be the ones
    // given to the user above.
    m_keys = engine_test::fixed_keys(snmp::kAuthSha, snmp::kPrivAes128);
    m_session = std::make_unique<Snmp>(status, 0, false);
    ASSERT_EQ(status, snmp::Status::kSuccess);
    ASSERT_TRUE(m_peer.ok());
  }

  // An empty engine ID makes the session discover the agent's first; passing one skips that step.
  // The timeout of 200 is 2 s.
  UTarget target(const OctetStr& engine_id = OctetStr()) const {
    UTarget t(m_peer.address());
    t.set_retry(0);
    t.set_timeout(200);
    t.set_security_name("tester");
    t.set_engine_id(engine_id);
    return t;
  }

  // The level travels in the Pdu, not in the target: 1 asks for neither authentication nor
  // privacy, 3 for both.
  static Pdu request(int level) {
    Pdu pdu;
    pdu += engine_test::binding(kSysName, "sent");
    pdu.set_security_level(level);
    return pdu;
  }

  // The agent's answer to a request it has read.
  AgentMessage reply_to(const engine_test::ReadRequest& read, uint8_t pdu_type) const {
    AgentMessage a;
    // Both ids come from the request, since the session matches on them. Flags, clock and bindings
    // are left for the test to fill in.
    a.msg_id = read.message.header.msg_id;
    a.request_id = read.scoped.pdu.get_request_id();
    a.pdu_type = pdu_type;
    a.keys = m_keys.get();
    return a;
  }

  std::unique_ptr<v3MP> m_engine;
  std::unique_ptr<snmp::LocalizedKeys> m_keys;
  std::unique_ptr<Snmp> m_session;
  // Declared last and so destroyed first, ahead of the keys that its handlers use.
  LoopbackPeer m_peer;
};

// Discovery is unauthenticated: its engine ID is taken, its clock is not. The
// request goes with boots and time 0, the authenticated not-in-time-window
// Report tells the clock, and the one resend carries it.
TEST_F(SessionV3, DiscoversTheEngineResynchronisesOnceAndRemembersTheEngine) {
  // Filled on the peer's thread and examined by the test only after join().
  std::vector<engine_test::ReadRequest> reads;
  m_peer.serve(4, [&](LoopbackPeer& peer, const Datagram& datagram, int index) {
    reads.push_back(engine_test::read_request(datagram, m_keys.get()));
    const engine_test::ReadRequest& read = reads.back();
    AgentMessage a = reply_to(read, pdu_type::kReport);
    if (index == 0) {  // discovery, with a clock far off the agent's
      // A discovery Report names no user and carries no digest. If its clock were believed, the
      // next request would show boots 5.
      a.user_name = "";
      a.boots = 5;
      a.time = 10050;
      a.bindings = {engine_test::counter(kUnknownEngineIds, 1)};
    } else if (index == 1) {  // our clock is stale: tell the right one
      // Only the authentication flag is set: the digest is what entitles this Report to set the
      // clock, and its content need not be encrypted.
      a.flags = snmp::msg_flags::kAuth;
      a.boots = 6;
      a.time = 50;
      a.bindings = {engine_test::counter(snmp::kNotInTimeWindowsOid, 1)};
    } else {
      a.flags = snmp::msg_flags::kAuth | snmp::msg_flags::kPriv;
      a.pdu_type = pdu_type::kResponse;
      a.boots = 6;
      a.time = 50;
      a.bindings = {engine_test::binding(kSysName, index == 2 ? "first" : "second")};
    }
    peer.send(engine_test::encode(a));
  });

  Pdu pdu = request(3);
  ASSERT_EQ(m_session->set(pdu, target()), snmp::Status::kSuccess);
  EXPECT_EQ(pdu.get_type(), pdu_type::kResponse);
  Vb vb;
  ASSERT_TRUE(pdu.get_vb(vb, 0));
  EXPECT_EQ(vb.get_printable_value(), "first");

  Pdu again = request(3);
  // The target again has no engine ID, yet discovery is not repeated: the ID learned for this
  // address is reused.
  ASSERT_EQ(m_session->set(again, target()), snmp::Status::kSuccess);
  ASSERT_TRUE(again.get_vb(vb, 0));
  EXPECT_EQ(vb.get_printable_value(), "second");
  m_peer.join();

  ASSERT_EQ(reads.size(), 4u);  // discovery, request, resend; then the request alone
  EXPECT_TRUE(reads[0].message.security.engine_id.empty());
  // Starts at 1 because the discovery message has neither a digest nor an engine ID to check.
  for (size_t i = 1; i < reads.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(reads[i].ok);
    EXPECT_TRUE(reads[i].digest_ok);
    EXPECT_EQ(reads[i].message.security.engine_id, engine_test::agent_engine_id());
    EXPECT_EQ(reads[i].scoped.pdu.get_type(), pdu_type::kSet);
  }
  EXPECT_EQ(reads[1].message.security.engine_boots, 0);  // nothing from discovery's clock
  EXPECT_EQ(reads[1].message.security.engine_time, 0);
  EXPECT_EQ(reads[2].message.security.engine_boots, 6);
  EXPECT_GE(reads[2].message.security.engine_time, 50);
  // The session adds the seconds passed since the Report to the 50 it was told; two are allowed
  // for a slow run.
  EXPECT_LE(reads[2].message.security.engine_time, 52);
  // The resend is a new message around the same PDU: the msgID changes and the request id stays.
  EXPECT_NE(reads[2].message.header.msg_id, reads[1].message.header.msg_id);
  EXPECT_EQ(reads[2].scoped.pdu.get_request_id(), reads[1].scoped.pdu.get_request_id());
  // The salt is part of the AES initialisation vector, which must not repeat under one key, so the
  // resend is encrypted afresh.
  EXPECT_NE(reads[2].message.security.privacy_parameters,
            reads[1].message.security.privacy_parameters);
}

TEST_F(SessionV3, AGivenEngineIdNeedsNoDiscovery) {
  std::vector<engine_test::ReadRequest> reads;
  m_peer.serve(1, [&](LoopbackPeer& peer, const Datagram& datagram, int) {
    reads.push_back(engine_test::read_request(datagram, m_keys.get()));
    AgentMessage a = reply_to(reads.back(), pdu_type::kResponse);
    a.bindings = {engine_test::binding(kSysName, "done")};
    peer.send(engine_test::encode(a));
  });
  Pdu pdu = request(1);
  ASSERT_EQ(m_session->set(pdu, target(engine_test::agent_engine_id())), snmp::Status::kSuccess);
  m_peer.join();
  ASSERT_EQ(reads.size(), 1u);
  // The peer serves one request. Had the session begun with discovery, this would be the discovery
  // message, with an empty engine ID.
  EXPECT_EQ(reads[0].message.security.engine_id, engine_test::agent_engine_id());
  EXPECT_EQ(reads[0].message.security.user_name, OctetStr("tester"));
  // Reportable alone, with neither the authentication nor the privacy flag, is how level 1 looks
  // on the wire.
  EXPECT_EQ(reads[0].message.header.flags, snmp::msg_flags::kReportable);
}

TEST_F(SessionV3, ADiscoveryAnswerWithoutEngineIdFails) {
  m_peer.serve(1, [&](LoopbackPeer& peer, const Datagram& datagram, int) {
    // No keys are needed to read a discovery message. The reply's ids match the request, so only
    // the missing engine ID can make it fail.
    AgentMessage a = reply_to(engine_test::read_request(datagram, nullptr), pdu_type::kReport);
    a.engine_id = OctetStr();
    a.bindings = {engine_test::counter(kUnknownEngineIds, 1)};
    peer.send(engine_test::encode(a));
  });
  Pdu pdu = request(2);
  EXPECT_EQ(m_session->set(pdu, target()), snmp::Status::kDiscoveryFailed);
}

// The process has one engine: a second one neither takes over while it
// lives nor takes the first one with it when it goes.
TEST_F(SessionV3, ASecondEngineLeavesTheFirstInCharge) {
  Pdu pdu = request(4);
  // Giving the engine ID avoids discovery, so the user lookup is reached without the peer having
  // to answer.
  UTarget second_user = target(engine_test::agent_engine_id());
  second_user.set_security_name("second-user");
  {
    snmp::Status status = snmp::Status::kGeneralError;
    v3MP second("Other", 1, status);
    EXPECT_EQ(status, snmp::Status::kEngineAlreadyExists);
    ASSERT_EQ(
        second.get_usm()->add_usm_user("second-user", snmp::kAuthNone, snmp::kPrivNone, "", ""),
        snmp::Status::kSuccess);
    // Only the second engine knows this user, so kUnknownUser proves that the session still asks
    // the first.
    EXPECT_EQ(m_session->set(pdu, second_user), snmp::Status::kUnknownUser);
  }
  UTarget nobody = target(engine_test::agent_engine_id());
  nobody.set_security_name("nobody");
  EXPECT_EQ(m_session->set(pdu, nobody), snmp::Status::kUnknownUser);  // not kNoV3Engine
}

TEST_F(SessionV3, RefusesWhatTheUsmCannotServe) {
  Pdu pdu = request(3);
  UTarget unknown = target(engine_test::agent_engine_id());
  unknown.set_security_name("nobody");
  EXPECT_EQ(m_session->set(pdu, unknown), snmp::Status::kUnknownUser);

  ASSERT_EQ(m_engine->get_usm()->add_usm_user("auth-only", snmp::kAuthMd5, snmp::kPrivNone,
                                              "auth-password-1", ""),
            snmp::Status::kSuccess);
  UTarget auth_only = target(engine_test::agent_engine_id());
  auth_only.set_security_name("auth-only");
  // The user exists but has no privacy protocol, while level 3 asks for encryption; the request is
  // refused, not sent at a lower level.
  EXPECT_EQ(m_session->set(pdu, auth_only), snmp::Status::kSecurityLevelNotAvailable);

  UTarget other_model = target(engine_test::agent_engine_id());
  other_model.set_security_model(2);
  EXPECT_EQ(m_session->set(pdu, other_model), snmp::Status::kUnsupportedSecurityModel);

  // Comes last because the checks above need the engine. The target is otherwise valid, with a
  // known user, and the session outlives the engine and must notice that it is gone.
  m_engine.reset();
  EXPECT_EQ(m_session->set(pdu, target(engine_test::agent_engine_id())), snmp::Status::kNoV3Engine);
}

}  // namespace
