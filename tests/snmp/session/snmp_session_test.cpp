/*
 * Exercises community-based requests over loopback sockets and checks both the status the session
 * returns and the datagrams it put on the wire. A test tells the peer how many requests to serve
 * and hands it a handler, which builds its reply from the request it received, so version,
 * community and request id match unless the test alters them on purpose. The Pdu given to set() or
 * get() is the request on the way in and holds the answer on return. Handlers run on the peer's
 * thread, so join() comes before a look at requests().
 */
#include "snmp/session/snmp_session.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>
#include <chrono>

#include "support/loopback_peer.h"
#include "support/system_error_sample.h"
#include "snmp/codec/pdu_codec.h"
#include "snmp/value/smi.h"
#include "snmp/status.h"

namespace {

using engine_test::Datagram;
using engine_test::LoopbackPeer;
using Clock = std::chrono::steady_clock;

const char* const kSysName = "1.3.6.1.2.1.1.5.0";

Pdu sys_name_request(const char* value) {
  Vb vb{Oid(kSysName)};
  vb.set_value(value);
  Pdu pdu;
  pdu += vb;
  return pdu;
}

// The two communities differ so that a test can tell which one was sent. Retry 0 means one
// transmission, which suits a peer that serves one request. The timeout counts hundredths of a
// second: the default 300 is 3 s.
CTarget community_target(const UdpAddress& address, int version, unsigned long timeout = 300) {
  CTarget target(address);
  target.set_version(version);
  target.set_retry(0);
  target.set_timeout(timeout);
  target.set_readcommunity("read-side");
  target.set_writecommunity("write-side");
  return target;
}

snmp::CommunityMessage decode(const Datagram& datagram) {
  snmp::CommunityMessage message;
  // A fatal ASSERT cannot be used in a function that returns a value, so a failed decode marks the
  // test as failed and the caller goes on with the message as it stands.
  EXPECT_TRUE(snmp::decode_community_message(datagram.data(), datagram.size(), message));
  return message;
}

// The agent's answer to a request, with a binding whose value names it.
Datagram answer_to(const Datagram& request, const char* value, int error_status = 0) {
  snmp::CommunityMessage message = decode(request);
  Pdu response = sys_name_request(value);
  response.set_type(pdu_type::kResponse);
  // The session matches an answer to its request by this id, so it is copied and not made up.
  response.set_request_id(message.pdu.get_request_id());
  response.set_error_status(error_status);
  // The index counts bindings from 1, and the answer has just one; 0 goes with an answer that
  // reports no error.
  response.set_error_index(error_status != 0 ? 1 : 0);
  Datagram out;
  EXPECT_TRUE(snmp::encode_community_message(message.version, message.community, response, out));
  return out;
}

std::string first_value(const Pdu& pdu) {
  Vb vb;
  // With no binding the result is an empty string, so a comparison with the expected text fails
  // instead of reading a Vb that was never filled.
  return pdu.get_vb(vb, 0) ? vb.get_printable_value() : "";
}

TEST(SnmpSession, OpensASocketOfEachFamily) {
  for (const bool ipv6 : {false, true}) {
    // Starting from an error value proves that the constructor itself wrote kSuccess.
    snmp::Status status = snmp::Status::kGeneralError;
    Snmp session(status, 0, ipv6);
    EXPECT_EQ(status, snmp::Status::kSuccess);
    // Port 0 asks the system for a free port; the session must report the one it got.
    EXPECT_NE(session.get_local_port(), 0);
  }
}

TEST(SnmpSession, ABusyPortFailsWithTheSocketError) {
  snmp::Status status = snmp::Status::kGeneralError;
  Snmp first(status, 0, false);
  ASSERT_EQ(status, snmp::Status::kSuccess);
  // The first session is still alive here and holds the port, so this bind has to fail.
  Snmp second(status, first.get_local_port(), false);
  EXPECT_EQ(status, snmp::Status::kSessionSocketFailed);
  EXPECT_EQ(second.get_socket_error(), test_support::AddressInUseCode());
  Pdu pdu = sys_name_request("x");
  // The target is a good one, so the refusal can only come from the session having no socket.
  EXPECT_EQ(second.set(pdu, community_target(UdpAddress("127.0.0.1:161"), version2c)),
            snmp::Status::kSessionNotOpen);
}

TEST(SnmpSession, RejectsTargetsItCannotReach) {
  snmp::Status status = snmp::Status::kGeneralError;
  Snmp ipv4(status, 0, false);
  Pdu pdu = sys_name_request("x");
  // An IPv6 address on a session opened for IPv4. The other calls below each spoil a different
  // thing: the address, then the version.
  EXPECT_EQ(ipv4.set(pdu, community_target(UdpAddress("[::1]:161"), version2c)),
            snmp::Status::kInvalidTarget);
  EXPECT_EQ(ipv4.set(pdu, community_target(UdpAddress(), version2c)), snmp::Status::kInvalidTarget);
  CTarget v3_community = community_target(UdpAddress("127.0.0.1:161"), version3);
  EXPECT_EQ(ipv4.set(pdu, v3_community), snmp::Status::kInvalidTarget);
  EXPECT_EQ(ipv4.set(pdu, community_target(UdpAddress("127.0.0.1:161"), 2)),
            snmp::Status::kInvalidVersion);
}

// Datagrams that arrive before the answer and must be passed over.
struct Decoy {
  const char* name;
  std::function<void(LoopbackPeer&, const Datagram& request)> send;
};

// Turns the request itself into a response and changes only the id, leaving the version and
// community right. Its binding still says "sent", so taking it would show in the value check.
Datagram with_request_id(const Datagram& request, int32_t id) {
  snmp::CommunityMessage message = decode(request);
  message.pdu.set_type(pdu_type::kResponse);
  message.pdu.set_request_id(id);
  Datagram out;
  snmp::encode_community_message(message.version, message.community, message.pdu, out);
  return out;
}

// Keeps the request id, so the session has to turn the message down for the version, community or
// type the caller chose.
Datagram rewritten(const Datagram& request, int32_t version, const OctetStr& community,
                   uint8_t type, int32_t error_status = 0) {
  snmp::CommunityMessage message = decode(request);
  Pdu response = sys_name_request("decoy");
  response.set_type(type);
  response.set_request_id(message.pdu.get_request_id());
  response.set_error_status(error_status);
  Datagram out;
  snmp::encode_community_message(version, community, response, out);
  return out;
}

const Decoy kDecoys[] = {
    {"FromAnotherPort",
     [](LoopbackPeer& p, const Datagram& r) { p.send_from_other_port(answer_to(r, "decoy")); }},
    {"OtherRequestId",
     [](LoopbackPeer& p, const Datagram& r) {
       // Flipping one bit guarantees a different id whatever the session picked: 0x1234 becomes
       // 0x1334.
       p.send(with_request_id(r, decode(r).pdu.get_request_id() ^ 0x100));
     }},
    {"OtherCommunity",
     [](LoopbackPeer& p, const Datagram& r) {
       // The test calls set(), which sends "write-side"; the read community is therefore the wrong
       // one.
       p.send(rewritten(r, version2c, "read-side", pdu_type::kResponse));
     }},
    {"OtherVersion",
     [](LoopbackPeer& p, const Datagram& r) {
       p.send(rewritten(r, version1, "write-side", pdu_type::kResponse));
     }},
    {"NotAResponse",
     [](LoopbackPeer& p, const Datagram& r) {
       p.send(rewritten(r, version2c, "write-side", pdu_type::kSet));
     }},
    {"Undecodable",
     [](LoopbackPeer& p, const Datagram& r) {
       Datagram truncated = answer_to(r, "decoy");
       // Without its last byte the message is shorter than its own length field says. The second
       // datagram is too short to hold a version, so two bad ones in a row must be passed over.
       truncated.pop_back();
       p.send(truncated);
       p.send({0x30, 0x00});
     }},
};

// GoogleTest finds this by argument lookup; without it a failing case would be shown as raw bytes.
void PrintTo(const Decoy& c, std::ostream* out) { *out << c.name; }

class SessionDropsDecoys : public ::testing::TestWithParam<Decoy> {};

TEST_P(SessionDropsDecoys, AndTakesTheAnswerThatFollows) {
  LoopbackPeer peer;
  ASSERT_TRUE(peer.ok());
  const Decoy decoy = GetParam();
  // The decoy is captured by value because the handler runs on another thread.
  peer.serve(1, [decoy](LoopbackPeer& p, const Datagram& request, int) {
    decoy.send(p, request);
    p.send(answer_to(request, "the answer"));
  });
  snmp::Status status = snmp::Status::kGeneralError;
  Snmp session(status);
  Pdu pdu = sys_name_request("sent");
  // With retry 0 there is a single request, so a session that gave up at the decoy would never see
  // the answer sent after it.
  EXPECT_EQ(session.set(pdu, community_target(peer.address(), version2c)), snmp::Status::kSuccess);
  EXPECT_EQ(pdu.get_type(), pdu_type::kResponse);
  EXPECT_EQ(first_value(pdu), "the answer");
}

INSTANTIATE_TEST_SUITE_P(Decoys, SessionDropsDecoys, ::testing::ValuesIn(kDecoys),
                         [](const auto& info) { return std::string(info.param.name); });

// An answer longer than any link's MTU is read whole, also after a short
// one on the same session.
TEST(SnmpSession, ReadsLongAnswersWhole) {
  const std::string long_value(9000, 'v');  // outlives the peer's thread
  LoopbackPeer peer;
  ASSERT_TRUE(peer.ok());
  peer.serve(2, [&long_value](LoopbackPeer& p, const Datagram& request, int index) {
    p.send(answer_to(request, index == 0 ? "short" : long_value.c_str()));
  });
  snmp::Status status = snmp::Status::kGeneralError;
  Snmp session(status);
  // The Pdu is rebuilt in each round because set() replaces its content with the answer. The
  // peer's index runs 0, 1 in step with this list.
  for (const std::string& expected : {std::string("short"), long_value}) {
    Pdu pdu = sys_name_request("sent");
    ASSERT_EQ(session.set(pdu, community_target(peer.address(), version2c)),
              snmp::Status::kSuccess);
    EXPECT_EQ(first_value(pdu), expected);
  }
}

// What goes on the wire for each version and operation.
struct CommunityCase {
  // The version and the operation are the input; the community and the PDU type are what the peer
  // must find in the datagram.
  int version;
  bool set;
  const char* community;
  uint8_t type;
};

class SessionSendsCommunity : public ::testing::TestWithParam<CommunityCase> {};

TEST_P(SessionSendsCommunity, WithTheVersionAndTheCommunityOfTheOperation) {
  const CommunityCase c = GetParam();
  for (const bool ipv6 : {false, true}) {
    LoopbackPeer peer(ipv6);
    ASSERT_TRUE(peer.ok());
    peer.serve(
        1, [](LoopbackPeer& p, const Datagram& request, int) { p.send(answer_to(request, "ok")); });
    snmp::Status status = snmp::Status::kGeneralError;
    Snmp session(status, 0, ipv6);
    Pdu pdu = sys_name_request("sent");
    const CTarget target = community_target(peer.address(), c.version);
    EXPECT_EQ(c.set ? session.set(pdu, target) : session.get(pdu, target), snmp::Status::kSuccess);
    peer.join();
    ASSERT_EQ(peer.requests().size(), 1u);
    const snmp::CommunityMessage sent = decode(peer.requests()[0]);
    EXPECT_EQ(sent.version, c.version);
    EXPECT_EQ(sent.community, OctetStr(c.community));
    EXPECT_EQ(sent.pdu.get_type(), c.type);
    // Holds for get() too: the binding travels with the value it was given and is not sent as a
    // null.
    EXPECT_EQ(first_value(sent.pdu), "sent");
    EXPECT_EQ(first_value(pdu), "ok");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, SessionSendsCommunity,
    ::testing::Values(CommunityCase{version1, true, "write-side", pdu_type::kSet},
                      CommunityCase{version2c, true, "write-side", pdu_type::kSet},
                      CommunityCase{version1, false, "read-side", pdu_type::kGet},
                      CommunityCase{version2c, false, "read-side", pdu_type::kGet}));

// Any error-status is the agent's answer: the request succeeded and the
// answer carries the number (a negative one too), never the status.
TEST(SnmpSession, ReturnsTheAgentsErrorStatus) {
  for (const int32_t error_status : {17, 19, 4096, -5}) {
    const struct { int32_t error_status; } c{error_status};
    LoopbackPeer peer;
    const int32_t sent = c.error_status;
    peer.serve(1, [sent](LoopbackPeer& p, const Datagram& request, int) {
      p.send(answer_to(request, "refused", sent));
    });
    snmp::Status status = snmp::Status::kGeneralError;
    Snmp session(status);
    Pdu pdu = sys_name_request("sent");
    EXPECT_EQ(session.set(pdu, community_target(peer.address(), version1)), snmp::Status::kSuccess);
    EXPECT_EQ(pdu.get_error_status(), c.error_status);
    // answer_to() sets index 1 for a nonzero status, so this shows that the index is handed over
    // along with the status.
    EXPECT_EQ(pdu.get_error_index(), 1);
  }
}

TEST(SnmpSession, RequestIdsDifferFromRequestToRequest) {
  LoopbackPeer peer;
  peer.serve(
      2, [](LoopbackPeer& p, const Datagram& request, int) { p.send(answer_to(request, "ok")); });
  snmp::Status status = snmp::Status::kGeneralError;
  Snmp session(status);
  const CTarget target = community_target(peer.address(), version2c);
  for (int i = 0; i < 2; ++i) {
    // Both requests are built alike and neither sets an id, so a difference on the wire is the
    // session's doing.
    Pdu pdu = sys_name_request("sent");
    ASSERT_EQ(session.set(pdu, target), snmp::Status::kSuccess);
  }
  peer.join();
  ASSERT_EQ(peer.requests().size(), 2u);
  EXPECT_NE(decode(peer.requests()[0]).pdu.get_request_id(),
            decode(peer.requests()[1]).pdu.get_request_id());
}

TEST(SnmpSession, RetransmitsAfterEachTimeout) {
  LoopbackPeer peer;
  peer.serve(2, [](LoopbackPeer& p, const Datagram& request, int index) {
    // The first transmission (index 0) gets no reply, which forces the session to wait out its 300
    // ms and send again.
    if (index == 1) p.send(answer_to(request, "second"));
  });
  snmp::Status status = snmp::Status::kGeneralError;
  Snmp session(status);
  CTarget target = community_target(peer.address(), version2c, 30);
  target.set_retry(1);
  Pdu pdu = sys_name_request("sent");
  EXPECT_EQ(session.set(pdu, target), snmp::Status::kSuccess);
  EXPECT_EQ(first_value(pdu), "second");
  peer.join();
  ASSERT_EQ(peer.requests().size(), 2u);
  // The retransmission is the same datagram byte for byte. With the request id unchanged, an
  // answer to either copy would match.
  EXPECT_EQ(peer.requests()[0], peer.requests()[1]);
}

TEST(SnmpSession, NoAnswerTimesOutAfterTheTimeoutNotBefore) {
  LoopbackPeer silent;  // receives, never answers
  snmp::Status status = snmp::Status::kGeneralError;
  Snmp session(status);
  Pdu pdu = sys_name_request("sent");
  const auto start = Clock::now();
  EXPECT_EQ(session.set(pdu, community_target(silent.address(), version2c, 50)),
            snmp::Status::kTimeout);
  const auto elapsed = Clock::now() - start;
  // A timeout of 50 is 500 ms. Read as milliseconds it would end too early and fail here; read as
  // seconds it would break the upper bound, which otherwise leaves room for a slow machine.
  EXPECT_GE(elapsed, std::chrono::milliseconds(500));
  EXPECT_LT(elapsed, std::chrono::seconds(5));
}

}  // namespace
