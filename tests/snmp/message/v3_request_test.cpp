/*
 * Builds SNMPv3 requests, reads them back on a played agent's side, and hands encoded answers to
 * the response processor, with no socket and no running clock. pending_for makes the state kept
 * while a request is out, and response_to makes the answer that fits it; the tests then change the
 * answer, its bytes, its clock or its type and compare the outcome. The time is passed in as kNow,
 * so what is reckoned from the agent's clock comes out exactly. Discovery starts from its own
 * pending state, without a user, and is judged by separate rules.
 */
#include "snmp/message/v3_request.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "snmp/status.h"
#include "support/v3_agent_side.h"

namespace {

using engine_test::AgentMessage;
using engine_test::Datagram;
using snmp::Clock;
using snmp::Incoming;
namespace flags = snmp::msg_flags;

const char* const kSysName = "1.3.6.1.2.1.1.5.0";
const char* const kWrongDigests = "1.3.6.1.6.3.15.1.1.5.0";
const char* const kUnknownEngineIds = "1.3.6.1.6.3.15.1.1.4.0";
const Clock::time_point kLearntAt = Clock::time_point(std::chrono::hours(100));
// Ten seconds after the clock was learnt, so the agent's time of 1000 in pending_for counts as
// 1010 here. The expected engine time in requests and the clock limits below are worked out from
// that sum.
const Clock::time_point kNow = kLearntAt + std::chrono::seconds(10);

// The state of a request at the given level, already in step with the agent's clock. The keys are
// held by pointer, so the caller keeps them alive as long as the pending request is used; null
// stands for a user without keys.
snmp::PendingV3Request pending_for(const snmp::LocalizedKeys* keys, int level) {
  snmp::PendingV3Request pending;
  pending.msg_id = 4242;
  pending.request_id = 777;
  pending.security_level = static_cast<snmp::SecurityLevel>(level);
  pending.user_name = "tester";
  pending.engine_id = engine_test::agent_engine_id();
  pending.context_engine_id = pending.engine_id;
  pending.keys = keys;
  pending.clock.known = true;
  pending.clock.boots = 7;
  pending.clock.time = 1000;
  pending.clock.learnt_at = kLearntAt;
  return pending;
}

Pdu set_request(const char* value) {
  Pdu pdu;
  pdu += engine_test::binding(kSysName, value);
  pdu.set_type(pdu_type::kSet);
  return pdu;
}

// The agent's answer to the pending request at its level, in time.
AgentMessage response_to(const snmp::PendingV3Request& pending) {
  AgentMessage answer;
  answer.msg_id = pending.msg_id;
  answer.request_id = pending.request_id;
  // Keeps the authentication and privacy bits and cuts off the reportable bit, 0x04, which belongs
  // on requests: flags of 7 become 3.
  answer.flags = static_cast<uint8_t>(snmp::request_flags(pending.security_level) & 0x03);
  answer.keys = pending.keys;
  // Context engine and name come from the pending request, so set_scope has to run before this
  // function when the PDU carries a context.
  answer.context_engine_id = snmp::context_engine_id_of(pending);
  answer.context_name = pending.context_name;
  // Equal to the time reckoned at kNow (1000 + 10 s), so this answer is inside the window and
  // brings no newer clock to learn.
  answer.time = 1010;
  answer.bindings = {engine_test::binding(kSysName, "answered")};
  return answer;
}

std::string first_value(const Pdu& pdu) {
  Vb vb;
  return pdu.get_vb(vb, 0) ? vb.get_printable_value() : "";
}

struct ProtocolPair {
  int auth;
  int privacy;
  int level;
};

void PrintTo(const ProtocolPair& c, std::ostream* out) {
  *out << "auth " << c.auth << ", privacy " << c.privacy << ", level " << c.level;
}

class V3RoundTrip : public ::testing::TestWithParam<ProtocolPair> {};

TEST_P(V3RoundTrip, TheAgentReadsTheRequestAndItsAnswerIsTaken) {
  const ProtocolPair c = GetParam();
  const auto keys = engine_test::fixed_keys(c.auth, c.privacy);
  snmp::PendingV3Request pending = pending_for(c.level > 1 ? keys.get() : nullptr, c.level);
  Pdu pdu = set_request("sent");
  pdu.set_context_name("ctx");
  snmp::set_scope(pending, pdu);
  Datagram request;
  ASSERT_EQ(snmp::build_v3_request(pending, pdu, 99, kNow, request), snmp::Status::kSuccess);

  const engine_test::ReadRequest read = engine_test::read_request(request, keys.get());
  ASSERT_TRUE(read.ok);
  const snmp::V3Message& m = read.message;
  EXPECT_EQ(m.header.msg_id, 4242);
  EXPECT_EQ(m.header.max_size, 65507);
  EXPECT_EQ(m.header.flags, snmp::request_flags(static_cast<snmp::SecurityLevel>(c.level)));
  EXPECT_EQ(m.header.security_model, 3);
  EXPECT_EQ(read.digest_ok, c.level > 1);
  EXPECT_EQ(m.encrypted, c.level > 2);
  EXPECT_EQ(m.security.engine_id, engine_test::agent_engine_id());
  EXPECT_EQ(m.security.engine_boots, 7);
  EXPECT_EQ(m.security.engine_time, 1010);
  EXPECT_EQ(m.security.user_name, OctetStr("tester"));
  // The length is looked up because it depends on the protocol: 12 octets for MD5 and SHA-1, but
  // 24 for HMAC-SHA-256. At level 1 the field stays empty and no protocol is looked up.
  const size_t mac_length = c.level > 1 ? snmp::find_auth_protocol(c.auth)->mac_length() : 0;
  EXPECT_EQ(m.security.auth_parameters.len(), mac_length);
  EXPECT_EQ(m.security.privacy_parameters.len(), c.level > 2 ? 8u : 0u);
  EXPECT_EQ(read.scoped.context_engine_id, engine_test::agent_engine_id());
  EXPECT_EQ(read.scoped.context_name, OctetStr("ctx"));
  EXPECT_EQ(read.scoped.pdu.get_type(), pdu_type::kSet);
  EXPECT_EQ(read.scoped.pdu.get_request_id(), 777);
  EXPECT_EQ(first_value(read.scoped.pdu), "sent");

  const Datagram answer = engine_test::encode(response_to(pending));
  snmp::V3Received received;
  ASSERT_EQ(snmp::process_v3_response(pending, answer.data(), answer.size(), kNow, received),
            Incoming::kAnswer);
  EXPECT_EQ(received.pdu.get_type(), pdu_type::kResponse);
  EXPECT_EQ(first_value(received.pdu), "answered");
  EXPECT_FALSE(received.engine_learnt);
}

INSTANTIATE_TEST_SUITE_P(Protocols, V3RoundTrip,
                         ::testing::Values(ProtocolPair{snmp::kAuthNone, snmp::kPrivNone, 1},
                                           ProtocolPair{snmp::kAuthMd5, snmp::kPrivNone, 2},
                                           ProtocolPair{snmp::kAuthSha, snmp::kPrivNone, 2},
                                           ProtocolPair{snmp::kAuthMd5, snmp::kPrivDes, 3},
                                           ProtocolPair{snmp::kAuthSha, snmp::kPriv3Des, 3},
                                           ProtocolPair{snmp::kAuthSha, snmp::kPrivAes128, 3},
                                           ProtocolPair{snmp::kAuthMd5, snmp::kPrivAes192, 3},
                                           ProtocolPair{snmp::kAuthSha, snmp::kPrivAes256, 3},
                                           ProtocolPair{snmp::kAuthMd5, snmp::kPrivIdea, 3},
                                           // HMAC-SHA-2 (RFC 7860): longer MACs in the same field.
                                           ProtocolPair{snmp::kAuthSha224, snmp::kPrivNone, 2},
                                           ProtocolPair{snmp::kAuthSha256, snmp::kPrivAes128, 3},
                                           ProtocolPair{snmp::kAuthSha384, snmp::kPrivAes256, 3},
                                           ProtocolPair{snmp::kAuthSha512, snmp::kPrivAes192C,
                                                        3},
                                           ProtocolPair{snmp::kAuthSha256, snmp::kPrivDes, 3}));

// The two engine IDs part here: the scoped PDU names the engine that holds the context, while the
// security parameters go on naming the agent whose clock and keys protect the message.
TEST(V3Request, UsesThePdusContextEngineIdWhenItHasOne) {
  snmp::PendingV3Request pending = pending_for(nullptr, 1);
  Pdu pdu = set_request("sent");
  pdu.set_context_engine_id(OctetStr::from_hex_string("8000000001"));
  pdu.set_context_name("ctx");
  snmp::set_scope(pending, pdu);
  Datagram request;
  ASSERT_EQ(snmp::build_v3_request(pending, pdu, 0, kNow, request), snmp::Status::kSuccess);
  const engine_test::ReadRequest read = engine_test::read_request(request, nullptr);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.scoped.context_engine_id, OctetStr::from_hex_string("8000000001"));
  EXPECT_EQ(read.scoped.context_name, OctetStr("ctx"));
  EXPECT_EQ(read.message.security.engine_id, engine_test::agent_engine_id());
}

// Authentication-only keys at level 3 and missing keys at level 2 both end in an error status, so
// a request is not quietly sent at a lower level than the caller asked for.
TEST(V3Request, RefusesALevelTheKeysDoNotCover) {
  const auto auth_only = engine_test::fixed_keys(snmp::kAuthSha, snmp::kPrivNone);
  Pdu pdu = set_request("sent");
  Datagram request;
  EXPECT_EQ(snmp::build_v3_request(pending_for(auth_only.get(), 3), pdu, 0, kNow, request),
            snmp::Status::kSecurityLevelNotAvailable);
  EXPECT_EQ(snmp::build_v3_request(pending_for(nullptr, 2), pdu, 0, kNow, request),
            snmp::Status::kSecurityLevelNotAvailable);
}

// Answers to an authPriv request that must be dropped: each changes one
// thing in the right answer.
struct Tamper {
  const char* name;
  // Runs before encoding, so the digest, where the flags ask for one, is computed over the changed
  // answer and still fits it.
  std::function<void(AgentMessage&)> change_message;
  // Runs on the encoded datagram, after signing, so the digest does not cover the change.
  std::function<void(Datagram&)> change_bytes;
};

// Does nothing, but has to be there: the test calls both functions unchecked, and an empty
// std::function would throw.
void no_bytes(Datagram&) {}
void no_message(AgentMessage&) {}

// The clock cases lie just past each limit. Our view at kNow is boots 7 and time 1010, so boots 6
// is one too low, and 1010 - 151 = 859 is one second beyond the 150 allowed; 860 is still taken in
// the clock test below. Boots of 2147483647 is the top of the range, where RFC 3414 puts a message
// outside the window whatever its time.
const Tamper kTampered[] = {
    {"WrongMsgId", [](AgentMessage& a) { a.msg_id = 4243; }, no_bytes},
    {"WrongRequestId", [](AgentMessage& a) { a.request_id = 778; }, no_bytes},
    {"WrongUser", [](AgentMessage& a) { a.user_name = "intruder"; }, no_bytes},
    {"WrongEngineId",
     [](AgentMessage& a) { a.engine_id = OctetStr::from_hex_string("80001f8880aabbccddeeff0012"); },
     no_bytes},
    {"LowerSecurityLevel", [](AgentMessage& a) { a.flags = flags::kAuth; }, no_bytes},
    {"OtherContextEngineId",
     [](AgentMessage& a) { a.context_engine_id = OctetStr::from_hex_string("8000000001"); },
     no_bytes},
    {"OtherContextName", [](AgentMessage& a) { a.context_name = "other"; }, no_bytes},
    {"EngineIdOfFourOctets",
     [](AgentMessage& a) {
       // Both IDs get the same value, so they still agree with each other; four octets is one
       // fewer than the least an SNMP engine ID may have.
       a.engine_id = a.context_engine_id = OctetStr::from_hex_string("80001f88");
     },
     no_bytes},
    {"Unauthenticated", [](AgentMessage& a) { a.flags = 0; }, no_bytes},
    {"PrivacyWithoutAuthentication", [](AgentMessage& a) { a.flags = flags::kPriv; }, no_bytes},
    {"OtherSecurityModel", [](AgentMessage& a) { a.security_model = 2; }, no_bytes},
    {"NotAResponse", [](AgentMessage& a) { a.pdu_type = pdu_type::kSet; }, no_bytes},
    {"BootsBelowOurs", [](AgentMessage& a) { a.boots = 6; }, no_bytes},
    {"TimeMoreThan150sBehind", [](AgentMessage& a) { a.time = 1010 - 151; }, no_bytes},
    {"BootsAtTheirLimit", [](AgentMessage& a) { a.boots = 2147483647; }, no_bytes},
    {"BadDigest", no_message,
     [](Datagram& d) {
       // Decoding finds where the digest starts, which shifts with the encoded lengths of the
       // fields before it.
       snmp::V3Message m;
       ASSERT_TRUE(snmp::decode_v3_message(d.data(), d.size(), m));
       d[m.auth_offset + 5] ^= 0x01;
     }},
    {"ChangedAfterSigning", no_message, [](Datagram& d) { d[d.size() - 3] ^= 0x40; }},
    {"Truncated", no_message, [](Datagram& d) { d.resize(d.size() - 1); }},
    {"TrailingByte", no_message, [](Datagram& d) { d.push_back(0); }},
    {"Empty", no_message, [](Datagram& d) { d.clear(); }},
};

void PrintTo(const Tamper& c, std::ostream* out) { *out << c.name; }

class V3DropsTampered : public ::testing::TestWithParam<Tamper> {};

// The protocols are a pair whose unchanged answer V3RoundTrip accepts, so a drop here comes from
// the one change. The order is fixed: message change, encoding, byte change.
TEST_P(V3DropsTampered, Answers) {
  const auto keys = engine_test::fixed_keys(snmp::kAuthSha, snmp::kPrivAes128);
  const snmp::PendingV3Request pending = pending_for(keys.get(), 3);
  AgentMessage answer = response_to(pending);
  GetParam().change_message(answer);
  Datagram datagram = engine_test::encode(answer);
  GetParam().change_bytes(datagram);
  snmp::V3Received received;
  EXPECT_EQ(snmp::process_v3_response(pending, datagram.data(), datagram.size(), kNow, received),
            Incoming::kDrop);
}

INSTANTIATE_TEST_SUITE_P(Cases, V3DropsTampered, ::testing::ValuesIn(kTampered),
                         [](const auto& info) { return std::string(info.param.name); });

// The digest is right here, so the drop has to come from decryption: the wrong key turns the
// scoped PDU into octets that no longer form the expected one.
TEST(V3Request, DropsAnAnswerEncryptedWithAnotherKey) {
  const auto keys = engine_test::fixed_keys(snmp::kAuthSha, snmp::kPrivDes);
  const snmp::PendingV3Request pending = pending_for(keys.get(), 3);
  auto other = engine_test::fixed_keys(snmp::kAuthSha, snmp::kPrivDes);
  // Changes the first octet of the DES key itself. DES ignores the lowest bit of each key octet,
  // so flipping that bit alone would leave the key the same.
  other->privacy_key[0] ^= 0xFF;
  AgentMessage answer = response_to(pending);
  answer.keys = other.get();  // signed with the right key, encrypted with another
  // answer.keys already points at this object, so the copy still counts; it only has to come
  // before encode.
  other->auth_key = keys->auth_key;
  const Datagram datagram = engine_test::encode(answer);
  snmp::V3Received received;
  EXPECT_EQ(snmp::process_v3_response(pending, datagram.data(), datagram.size(), kNow, received),
            Incoming::kDrop);
}

// The clock in authenticated answers: how it is judged and learnt.
struct ClockCase {
  int32_t boots;
  int32_t time;
  bool learnt;
};

class V3AnswerClock : public ::testing::TestWithParam<ClockCase> {};

// An answer counts as newer when its boots are higher, or equal with a later time. Against our 7
// and 1010, time 860 is exactly 150 s behind and accepted but not learnt, 1011 is learnt for one
// second more, and boots 8 with time 3 is learnt although the time is smaller.
TEST_P(V3AnswerClock, IsInTheWindowAndLearntWhenNewer) {
  const ClockCase c = GetParam();
  const auto keys = engine_test::fixed_keys(snmp::kAuthMd5, snmp::kPrivNone);
  const snmp::PendingV3Request pending = pending_for(keys.get(), 2);
  AgentMessage answer = response_to(pending);
  answer.boots = c.boots;
  answer.time = c.time;
  const Datagram datagram = engine_test::encode(answer);
  snmp::V3Received received;
  ASSERT_EQ(snmp::process_v3_response(pending, datagram.data(), datagram.size(), kNow, received),
            Incoming::kAnswer);
  EXPECT_EQ(received.engine_learnt, c.learnt);
  if (c.learnt) {
    EXPECT_EQ(received.engine_boots, static_cast<uint32_t>(c.boots));
    EXPECT_EQ(received.engine_time, static_cast<uint32_t>(c.time));
  }
}

// Our notion of the agent's clock at kNow: boots 7, time 1010.
INSTANTIATE_TEST_SUITE_P(Clocks, V3AnswerClock,
                         ::testing::Values(ClockCase{7, 1010, false},
                                           ClockCase{7, 1010 - 150, false},
                                           ClockCase{7, 1011, true}, ClockCase{8, 3, true}));

// Reports to an authPriv request.
struct ReportCase {
  const char* name;
  uint8_t flags;
  const char* oid;
  // Whether the request may still be sent again after a clock correction; once that is used up,
  // the same Report is handed on as the outcome.
  bool may_resync;
  Incoming expected;
  bool learnt;
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

class V3Reports : public ::testing::TestWithParam<ReportCase> {};

// A Report is allowed to come at a lower level than the authPriv request, and an engine that could
// not decrypt the request cannot know its request-id, so msgID ties the two together.
TEST_P(V3Reports, MatchOnTheMsgIdAlone) {
  const ReportCase c = GetParam();
  const auto keys = engine_test::fixed_keys(snmp::kAuthSha, snmp::kPrivAes128);
  snmp::PendingV3Request pending = pending_for(keys.get(), 3);
  pending.may_resync = c.may_resync;
  AgentMessage report;
  report.msg_id = pending.msg_id;
  report.request_id = 0;
  report.pdu_type = pdu_type::kReport;
  report.flags = c.flags;
  report.keys = keys.get();
  report.user_name = c.flags ? "tester" : "";
  report.boots = 9;
  report.time = 20;
  report.bindings = {engine_test::counter(c.oid, 3)};
  const Datagram datagram = engine_test::encode(report);
  snmp::V3Received received;
  ASSERT_EQ(snmp::process_v3_response(pending, datagram.data(), datagram.size(), kNow, received),
            c.expected);
  EXPECT_EQ(received.engine_learnt, c.learnt);
  if (c.learnt) {
    EXPECT_EQ(received.engine_boots, 9u);
    EXPECT_EQ(received.engine_time, 20u);
  }
  if (c.expected == Incoming::kReport) {
    EXPECT_EQ(received.pdu.get_type(), pdu_type::kReport);
    Vb vb;
    ASSERT_TRUE(received.pdu.get_vb(vb, 0));
    EXPECT_EQ(vb.get_oid(), Oid(c.oid));
    EXPECT_EQ(vb.get_printable_value(), "3");
  }
}

// Wrong digests may be reported unsigned, since an agent that rejects the digest has no working
// key in common with us. The not-in-time-window Report changes our clock, so it counts only when
// authenticated: signed, it leads to one resend, then to the Report as outcome; unsigned, it is
// dropped and teaches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, V3Reports,
    ::testing::Values(ReportCase{"UnauthenticatedWrongDigests", 0, kWrongDigests, true,
                                 Incoming::kReport, false},
                      ReportCase{"AuthenticatedNotInTimeWindow", flags::kAuth,
                                 snmp::kNotInTimeWindowsOid, true, Incoming::kResend, true},
                      ReportCase{"NotInTimeWindowAfterTheResend", flags::kAuth,
                                 snmp::kNotInTimeWindowsOid, false, Incoming::kReport, true},
                      ReportCase{"UnauthenticatedNotInTimeWindowIsForged", 0,
                                 snmp::kNotInTimeWindowsOid, true, Incoming::kDrop, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The agent's engine ID is not known yet, so engine ID, user, boots and time go out empty or zero.
// The reportable flag is what entitles the agent to answer with a Report, which carries the
// missing ID.
TEST(V3Discovery, SendsAnEmptyUnauthenticatedReportableGet) {
  const snmp::PendingV3Request pending = snmp::discovery_request(11, 12);
  Pdu probe;
  probe.set_type(pdu_type::kGet);
  Datagram request;
  ASSERT_EQ(snmp::build_v3_request(pending, probe, 0, kNow, request), snmp::Status::kSuccess);
  const engine_test::ReadRequest read = engine_test::read_request(request, nullptr);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.message.header.msg_id, 11);
  EXPECT_EQ(read.message.header.flags, flags::kReportable);
  EXPECT_TRUE(read.message.security.engine_id.empty());
  EXPECT_TRUE(read.message.security.user_name.empty());
  EXPECT_EQ(read.message.security.engine_boots, 0);
  EXPECT_EQ(read.message.security.engine_time, 0);
  EXPECT_EQ(read.scoped.pdu.get_type(), pdu_type::kGet);
  EXPECT_EQ(read.scoped.pdu.get_vb_count(), 0);
}

struct DiscoveryCase {
  const char* name;
  const char* engine_id_hex;
  uint8_t pdu_type;
  Incoming expected;
};

void PrintTo(const DiscoveryCase& c, std::ostream* out) { *out << c.name; }

class V3DiscoveryAnswer : public ::testing::TestWithParam<DiscoveryCase> {};

// A Report with an engine ID completes discovery, one without it ends discovery as failed, and a
// Response is dropped even though its IDs match.
TEST_P(V3DiscoveryAnswer, IsJudged) {
  const DiscoveryCase c = GetParam();
  const snmp::PendingV3Request pending = snmp::discovery_request(11, 12);
  AgentMessage report;
  report.msg_id = 11;
  report.request_id = 12;
  report.pdu_type = c.pdu_type;
  report.user_name = "";
  report.engine_id = OctetStr::from_hex_string(c.engine_id_hex);
  report.bindings = {engine_test::counter(kUnknownEngineIds, 1)};
  const Datagram datagram = engine_test::encode(report);
  snmp::V3Received received;
  ASSERT_EQ(snmp::process_v3_response(pending, datagram.data(), datagram.size(), kNow, received),
            c.expected);
  if (c.expected == Incoming::kDiscovered) {
    EXPECT_TRUE(received.engine_learnt);
    EXPECT_EQ(received.engine_id, OctetStr::from_hex_string(c.engine_id_hex));
    // The Report's clock is handed over although it is unsigned; the exchange tests show that the
    // first real request still goes out with boots and time 0.
    EXPECT_EQ(received.engine_boots, 7u);
    EXPECT_EQ(received.engine_time, 1000u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, V3DiscoveryAnswer,
    ::testing::Values(DiscoveryCase{"ReportWithEngineId", "80001f8880aabbccddeeff0011",
                                    pdu_type::kReport, Incoming::kDiscovered},
                      DiscoveryCase{"ReportWithoutEngineId", "", pdu_type::kReport,
                                    Incoming::kDiscoveryFailed},
                      DiscoveryCase{"ResponseInstead", "80001f8880aabbccddeeff0011",
                                    pdu_type::kResponse, Incoming::kDrop}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
