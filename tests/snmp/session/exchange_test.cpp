// The exchange's rules driven directly, without a socket or a clock: each
// case plays the agent's side step by step - silence until the wake-up
// time, an answer, a decoy - and checks how the exchange ends and how many
// datagrams it sent. The v3 answers are genuine, sealed with the user's keys.
#include "snmp/session/exchange.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "snmp/codec/pdu_codec.h"
#include "snmp/message/engine_table.h"
#include "snmp/message/report_oids.h"
#include "snmp/session/community_exchange.h"
#include "snmp/session/key_source.h"
#include "snmp/session/target.h"
#include "snmp/session/v3_exchange.h"
#include "snmp/status.h"
#include "snmp/value/smi.h"
#include "support/v3_agent_side.h"

namespace {

using engine_test::AgentMessage;
using engine_test::Datagram;
using Clock = snmp::Clock;

const char* const kSysName = "1.3.6.1.2.1.1.5.0";
const char* const kUnknownEngineIds = "1.3.6.1.6.3.15.1.1.4.0";
const UdpAddress kPeer("127.0.0.1:16100");
// Each of these two differs from kPeer in one part, the port or the address, so a source check
// that compared just one part would let a decoy through.
const UdpAddress kOtherPort("127.0.0.1:16101");
const UdpAddress kOtherAddress("127.0.0.2:16100");
// Costs no waiting: Play sets its own clock forward by it.
constexpr auto kTimeout = std::chrono::seconds(2);

// What the agent's side does next.
enum class Agent {
  kSilence,                     // nothing arrives until the wake-up time
  kAnswer,                      // the Response to the last request sent
  kAnswerToFirst,               // the Response to the first request sent
  kAnswerFromOtherPort,         // that Response from the peer's address, another port
  kAnswerFromOtherAddress,      // ... from another address, the peer's port
  kAnswerWithOtherId,           // ... with another request-id (v3: another msgID)
  kDiscoveryReport,             // v3: the agent's engine ID, unauthenticated
  kClockReport,                 // v3: authenticated not-in-time-window, with the clock
  kUnauthenticatedClockReport,  // v3: the same, unsigned
};

struct Case {
  const char* name;
  int version;
  // Granted twice in v3, once to the discovery and once to the request that follows it.
  int retries;
  std::vector<Agent> agent;
  bool finished;
  snmp::Status status;
  // Counts each datagram sent: discovery, requests, retries and the resend after a clock
  // correction.
  int sends;
  uint8_t answer_type = pdu_type::kResponse;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

// In v3 the discovery and the request each have their own retries, and one resend after a clock
// Report comes on top without restoring any. With two retries the most is therefore (1 + 2) for
// discovery plus (1 + 2 + 1) for the request, 7 sends. A dropped datagram changes neither the
// count nor the state. An answer to an earlier transmission is still taken, except to one sent
// before the clock correction.
const Case kCases[] = {
    {"v2c_answer", version2c, 0, {Agent::kAnswer}, true, snmp::Status::kSuccess, 1},
    {"v2c_other_port_and_address_dropped",
     version2c,
     0,
     {Agent::kAnswerFromOtherPort, Agent::kAnswerFromOtherAddress, Agent::kAnswer},
     true,
     snmp::Status::kSuccess,
     1},
    {"v2c_other_request_id_dropped",
     version2c,
     0,
     {Agent::kAnswerWithOtherId, Agent::kAnswer},
     true,
     snmp::Status::kSuccess,
     1},
    {"v2c_decoys_leave_it_waiting",
     version2c,
     0,
     {Agent::kAnswerFromOtherPort, Agent::kAnswerWithOtherId},
     false,
     snmp::Status::kSuccess,
     1},
    {"v2c_timeout_after_one_send",
     version2c,
     0,
     {Agent::kSilence},
     true,
     snmp::Status::kTimeout,
     1},
    {"v2c_two_retries_answer_after_three_sends",
     version2c,
     2,
     {Agent::kSilence, Agent::kSilence, Agent::kAnswer},
     true,
     snmp::Status::kSuccess,
     3},
    {"v2c_one_retry_timeout_after_two_sends",
     version2c,
     1,
     {Agent::kSilence, Agent::kSilence},
     true,
     snmp::Status::kTimeout,
     2},
    {"v2c_late_answer_to_the_first_send",
     version2c,
     2,
     {Agent::kSilence, Agent::kAnswerToFirst},
     true,
     snmp::Status::kSuccess,
     2},
    {"v1_answer", version1, 0, {Agent::kAnswer}, true, snmp::Status::kSuccess, 1},

    {"v3_discovery_request_answer",
     version3,
     0,
     {Agent::kDiscoveryReport, Agent::kAnswer},
     true,
     snmp::Status::kSuccess,
     2},
    {"v3_clock_report_one_resend",
     version3,
     0,
     {Agent::kDiscoveryReport, Agent::kClockReport, Agent::kAnswer},
     true,
     snmp::Status::kSuccess,
     3},
    {"v3_second_clock_report_is_the_outcome",
     version3,
     0,
     {Agent::kDiscoveryReport, Agent::kClockReport, Agent::kClockReport},
     true,
     snmp::Status::kSuccess,
     3,
     pdu_type::kReport},
    {"v3_unauthenticated_clock_report_ignored",
     version3,
     0,
     {Agent::kDiscoveryReport, Agent::kUnauthenticatedClockReport, Agent::kAnswer},
     true,
     snmp::Status::kSuccess,
     2},
    {"v3_other_msg_id_dropped",
     version3,
     0,
     {Agent::kDiscoveryReport, Agent::kAnswerWithOtherId, Agent::kAnswer},
     true,
     snmp::Status::kSuccess,
     2},
    {"v3_other_port_and_address_dropped",
     version3,
     0,
     {Agent::kDiscoveryReport, Agent::kAnswerFromOtherPort, Agent::kAnswerFromOtherAddress,
      Agent::kAnswer},
     true,
     snmp::Status::kSuccess,
     2},
    {"v3_discovery_timeout", version3, 0, {Agent::kSilence}, true, snmp::Status::kTimeout, 1},
    {"v3_discovery_is_no_retry",
     version3,
     1,
     {Agent::kDiscoveryReport, Agent::kSilence, Agent::kAnswer},
     true,
     snmp::Status::kSuccess,
     3},
    {"v3_discovery_retries_run_out",
     version3,
     1,
     {Agent::kSilence, Agent::kSilence},
     true,
     snmp::Status::kTimeout,
     2},
    {"v3_discovery_retries_leave_the_requests_own",
     version3,
     1,
     {Agent::kSilence, Agent::kDiscoveryReport, Agent::kSilence, Agent::kAnswer},
     true,
     snmp::Status::kSuccess,
     4},
    {"v3_request_retries_run_out_after_the_discoverys",
     version3,
     1,
     {Agent::kSilence, Agent::kDiscoveryReport, Agent::kSilence, Agent::kSilence},
     true,
     snmp::Status::kTimeout,
     4},
    {"v3_time_sync_resend_shares_the_requests_retries",
     version3,
     1,
     {Agent::kDiscoveryReport, Agent::kSilence, Agent::kClockReport, Agent::kSilence},
     true,
     snmp::Status::kTimeout,
     4},
    {"v3_most_transmissions_with_two_retries",
     version3,
     2,
     {Agent::kSilence, Agent::kSilence, Agent::kDiscoveryReport, Agent::kSilence,
      Agent::kClockReport, Agent::kSilence, Agent::kSilence},
     true,
     snmp::Status::kTimeout,
     7},
    {"v3_late_answer_to_an_earlier_retransmission",
     version3,
     2,
     {Agent::kDiscoveryReport, Agent::kSilence, Agent::kSilence, Agent::kAnswerToFirst},
     true,
     snmp::Status::kSuccess,
     4},
    {"v3_time_sync_resend_is_no_retry",
     version3,
     1,
     {Agent::kDiscoveryReport, Agent::kClockReport, Agent::kSilence, Agent::kAnswer},
     true,
     snmp::Status::kSuccess,
     4},
    {"v3_answer_to_a_send_before_the_resync_dropped",
     version3,
     0,
     {Agent::kDiscoveryReport, Agent::kClockReport, Agent::kAnswerToFirst, Agent::kAnswer},
     true,
     snmp::Status::kSuccess,
     3},
};

Pdu sys_name_set(const char* value) {
  Pdu pdu;
  pdu += engine_test::binding(kSysName, value);
  pdu.set_type(pdu_type::kSet);
  return pdu;
}

// The exchange and everything it shares, played step by step.
class Play {
 public:
  // An empty engine ID makes the v3 exchange start with discovery. The setup points at this
  // object's engine table and keys, and the salt function captures this, so a Play must stay where
  // it was built.
  Play(int version, int retries, const OctetStr& engine_id = OctetStr())
      : m_keys(engine_test::fixed_keys(snmp::kAuthSha, snmp::kPrivAes128)), m_given(*m_keys) {
    const snmp::ExchangeTiming timing{kPeer, kTimeout, retries};
    if (version == version3) {
      snmp::V3Setup setup;
      setup.timing = timing;
      setup.user_name = "tester";
      setup.engine_id = engine_id;
      setup.level = snmp::kAuthPriv;
      setup.engines = &m_engines;
      setup.next_salt = [this] { return ++m_salt; };
      setup.keys = &m_given;
      Pdu request = sys_name_set("sent");
      request.set_security_level(snmp::kAuthPriv);
      m_exchange = std::make_unique<snmp::V3Exchange>(setup, request);
    } else {
      m_exchange = std::make_unique<snmp::CommunityExchange>(
          snmp::CommunitySetup{timing, version, "write-side"}, sys_name_set("sent"));
    }
    m_v3 = version == version3;
  }

  void start() { follow(m_exchange->start(m_now)); }

  // Silence moves the clock straight to the wake-up time and fires the timer; another step moves
  // it 3 ms, far less than the 2 s time-out, and delivers one datagram. Each result goes through
  // follow, which keeps the sent datagrams in step with the exchange.
  void play(Agent step) {
    if (step == Agent::kSilence) {
      m_now = m_exchange->actions().wake_at;
      follow(m_exchange->on_timer(m_now));
      return;
    }
    m_now += std::chrono::milliseconds(3);
    const UdpAddress& source = step == Agent::kAnswerFromOtherPort      ? kOtherPort
                               : step == Agent::kAnswerFromOtherAddress ? kOtherAddress
                                                                        : kPeer;
    const Datagram datagram = m_v3 ? v3_reply(step) : community_reply(step);
    follow(m_exchange->on_datagram(source, datagram.data(), datagram.size(), m_now));
  }

  snmp::Exchange& exchange() { return *m_exchange; }
  const std::vector<Datagram>& sent() const { return m_sent; }
  snmp::EngineTable& engines() { return m_engines; }
  const snmp::LocalizedKeys& keys() const { return *m_keys; }
  engine_test::ReadRequest read(size_t index) const {
    return engine_test::read_request(m_sent.at(index), m_keys.get());
  }

 private:
  // Does what a driver would do with the exchange's wishes: sends by recording a copy, since later
  // steps may answer an earlier datagram, and then runs the idle work if some is offered. The work
  // ends at the same m_now, so the time-out is not moved and the next wake-up is read from
  // actions().
  void follow(const snmp::Exchange::Actions& actions) {
    if (!actions.send) return;
    m_sent.push_back(m_exchange->datagram());
    if (actions.idle_work) {
      m_exchange->run_idle_work();
      m_exchange->idle_work_done(m_now);
    }
  }

  // The request a Response goes to: the first one or the last one sent.
  const Datagram& answered(Agent step) const {
    if (step != Agent::kAnswerToFirst) return m_sent.back();
    // In v3 the datagram at 0 is the discovery, so the first request is at 1. That holds for
    // scripts in which the first discovery is answered, as in the cases that use kAnswerToFirst.
    return m_sent.at(m_v3 && m_sent.size() > 1 ? 1 : 0);  // after discovery
  }

  // Takes version, community and request-id from the request it answers, so the reply fits unless
  // a step spoils it.
  Datagram community_reply(Agent step) const {
    snmp::CommunityMessage request;
    const Datagram& to = answered(step);
    EXPECT_TRUE(snmp::decode_community_message(to.data(), to.size(), request));
    Pdu response = sys_name_set("answered");
    response.set_type(pdu_type::kResponse);
    // The comparison adds 0 or 1, so the wrong ID is the right one plus one.
    response.set_request_id(request.pdu.get_request_id() + (step == Agent::kAnswerWithOtherId));
    Datagram out;
    EXPECT_TRUE(snmp::encode_community_message(request.version, request.community, response, out));
    return out;
  }

  // Opens the sent request to copy its IDs, then shapes the reply by the step. Engine ID, boots 7
  // and time 1000 are left at AgentMessage's defaults, which is where the clock values in the
  // tests below come from.
  Datagram v3_reply(Agent step) const {
    const engine_test::ReadRequest read = engine_test::read_request(answered(step), m_keys.get());
    AgentMessage a;
    a.msg_id = read.message.header.msg_id + (step == Agent::kAnswerWithOtherId);
    a.request_id = read.scoped.pdu.get_request_id();
    a.keys = m_keys.get();
    // Reports are the common start; the default branch turns the reply into an encrypted Response
    // for the answer steps, decoys included.
    a.pdu_type = pdu_type::kReport;
    switch (step) {
      case Agent::kDiscoveryReport:
        a.user_name = "";
        a.bindings = {engine_test::counter(kUnknownEngineIds, 1)};
        break;
      // Signed but not encrypted, which is enough for its clock to be believed.
      case Agent::kClockReport:
        a.flags = snmp::msg_flags::kAuth;
        a.bindings = {engine_test::counter(snmp::kNotInTimeWindowsOid, 1)};
        break;
      // Leaves the flags unset, so the same OID goes out without a signature and the exchange
      // ignores it.
      case Agent::kUnauthenticatedClockReport:
        a.bindings = {engine_test::counter(snmp::kNotInTimeWindowsOid, 1)};
        break;
      default:
        a.flags = snmp::msg_flags::kAuth | snmp::msg_flags::kPriv;
        a.pdu_type = pdu_type::kResponse;
        a.bindings = {engine_test::binding(kSysName, "answered")};
    }
    return engine_test::encode(a);
  }

  // The order of these members matters: m_given is built from *m_keys, and m_exchange comes after
  // the table and the keys it points at, so it is destroyed before them.
  std::unique_ptr<snmp::LocalizedKeys> m_keys;
  snmp::GivenKeys m_given;
  snmp::EngineTable m_engines;
  uint64_t m_salt = 0;
  std::unique_ptr<snmp::Exchange> m_exchange;
  bool m_v3 = false;
  Clock::time_point m_now = Clock::time_point() + std::chrono::hours(1);
  std::vector<Datagram> m_sent;
};

class ExchangeCase : public ::testing::TestWithParam<Case> {};

// The exchange must still be open before each step, so one that ends early fails the case as
// surely as one that ends late. The sends are counted twice, by the recorded datagrams and by the
// exchange's own counter, and both must agree. For a Report as the outcome the text is not
// compared, since it carries a counter.
TEST_P(ExchangeCase, EndsAsTheAgentsSideDecides) {
  const Case& c = GetParam();
  Play play(c.version, c.retries);
  play.start();
  for (Agent step : c.agent) {
    ASSERT_FALSE(play.exchange().finished());
    play.play(step);
  }
  EXPECT_EQ(play.exchange().finished(), c.finished);
  EXPECT_EQ(static_cast<int>(play.sent().size()), c.sends);
  EXPECT_EQ(play.exchange().transmissions(), c.sends);
  if (!c.finished) return;
  EXPECT_EQ(play.exchange().status(), c.status);
  if (c.status != snmp::Status::kSuccess) return;
  const Pdu& answer = play.exchange().pdu();
  EXPECT_EQ(answer.get_type(), c.answer_type);
  Vb vb;
  ASSERT_TRUE(answer.get_vb(vb, 0));
  if (c.answer_type == pdu_type::kResponse) {
    EXPECT_EQ(vb.get_printable_value(), "answered");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ExchangeCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// With nothing in it that depends on the time, a community message can be repeated octet for
// octet; its request-id stays, which is why a late answer to the first send still fits.
TEST(Exchange, AV2cRetransmissionIsTheSameDatagram) {
  Play play(version2c, 1);
  play.start();
  play.play(Agent::kSilence);
  ASSERT_EQ(play.sent().size(), 2u);
  EXPECT_EQ(play.sent()[0], play.sent()[1]);
}

// RFC 3412: the scoped PDU keeps its request-id, the message is new - msgID,
// salt - and its clock is the one known at the time of the send.
TEST(Exchange, AV3RetransmissionIsANewMessageOfTheSameRequest) {
  // The sends are 0 discovery, 1 request, 2 resend after the clock Report, 3 retry after silence;
  // the indexes below rely on this order.
  Play play(version3, 1);
  play.start();
  play.play(Agent::kDiscoveryReport);
  play.play(Agent::kClockReport);
  play.play(Agent::kSilence);
  ASSERT_EQ(play.sent().size(), 4u);
  const engine_test::ReadRequest request = play.read(1);
  const engine_test::ReadRequest resend = play.read(2);
  const engine_test::ReadRequest retry = play.read(3);
  for (const auto* read : {&request, &resend, &retry}) {
    ASSERT_TRUE(read->ok);
    EXPECT_TRUE(read->digest_ok);
    EXPECT_EQ(read->scoped.pdu.get_request_id(), request.scoped.pdu.get_request_id());
  }
  EXPECT_NE(resend.message.header.msg_id, request.message.header.msg_id);
  EXPECT_NE(retry.message.header.msg_id, resend.message.header.msg_id);
  // The privacy parameters carry the salt; using one again with the same key could repeat the
  // initialisation vector.
  EXPECT_NE(retry.message.security.privacy_parameters, resend.message.security.privacy_parameters);
  // Discovery's clock is not taken; the authenticated Report's is, and runs on.
  EXPECT_EQ(request.message.security.engine_boots, 0);
  // Boots and time of 0 are outside a running agent's window, which is why it answers with a clock
  // Report; the resend then carries the signed clock.
  EXPECT_EQ(request.message.security.engine_time, 0);
  EXPECT_EQ(resend.message.security.engine_boots, 7);
  // Sent at the moment the Report arrived, so no time has been added yet.
  EXPECT_EQ(resend.message.security.engine_time, 1000);
  EXPECT_EQ(retry.message.security.engine_boots, 7);
  EXPECT_EQ(retry.message.security.engine_time, 1002);  // the time-out later
}

// What one exchange learns stays in the shared table: the engine ID under the peer's address, the
// clock under the engine ID. An exchange given the same table could start from both. The address
// includes the port, so kOtherPort finds nothing.
TEST(Exchange, TheEngineTableTeachesTheNextExchange) {
  Play first(version3, 0);
  first.start();
  first.play(Agent::kDiscoveryReport);
  first.play(Agent::kClockReport);
  first.play(Agent::kAnswer);
  ASSERT_EQ(first.exchange().status(), snmp::Status::kSuccess);
  const snmp::RemoteEngine* known = first.engines().find_by_address(kPeer);
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->engine_id, engine_test::agent_engine_id());
  EXPECT_TRUE(first.engines().clock_of(engine_test::agent_engine_id()).known);
  EXPECT_FALSE(first.engines().find_by_address(kOtherPort));
}

// With the engine ID at hand the first datagram is the request itself. There is no discovery to
// wait for, so nothing is offered to be done in the meantime.
TEST(Exchange, AGivenEngineIdSendsNoDiscoveryAndOffersNoIdleWork) {
  Play play(version3, 0, engine_test::agent_engine_id());
  play.start();
  EXPECT_FALSE(play.exchange().actions().idle_work);
  ASSERT_EQ(play.sent().size(), 1u);
  EXPECT_EQ(play.read(0).message.security.engine_id, engine_test::agent_engine_id());
  play.play(Agent::kAnswer);
  EXPECT_EQ(play.exchange().status(), snmp::Status::kSuccess);
}

// Keys a fleet hands in: prepared while the discovery travels, localised
// once the engine ID is known.
class CountingKeys : public snmp::KeySource {
 public:
  explicit CountingKeys(const snmp::LocalizedKeys& keys) : m_given(keys) {}
  void prepare() override { ++prepared; }
  // Records the engine ID before passing the question on, so asked shows for which engines keys
  // were wanted, in order.
  const snmp::LocalizedKeys* keys_for(const OctetStr& engine_id) override {
    asked.push_back(engine_id);
    return m_given.keys_for(engine_id);
  }
  int prepared = 0;
  std::vector<OctetStr> asked;

 private:
  snmp::GivenKeys m_given;
};

// Follows the time-out around the idle work. The send is at t0 and the work ends 5 ms later, so
// the wake-up moves from 2.000 s to 2.005 s; a timer at the old time sends nothing, and one at the
// new time sends the retry.
TEST(Exchange, DiscoveryOffersTheKeysIdleWorkOnce) {
  const auto keys = engine_test::fixed_keys(snmp::kAuthSha, snmp::kPrivAes128);
  CountingKeys source(*keys);
  snmp::EngineTable engines;
  snmp::V3Setup setup;
  setup.timing = {kPeer, kTimeout, 1};
  setup.user_name = "tester";
  setup.level = snmp::kAuthNoPriv;
  setup.engines = &engines;
  setup.next_salt = [] { return 1; };
  setup.keys = &source;
  Pdu request = sys_name_set("sent");
  request.set_security_level(snmp::kAuthNoPriv);
  snmp::V3Exchange exchange(setup, request);
  const Clock::time_point t0{};
  snmp::Exchange::Actions actions = exchange.start(t0);
  ASSERT_TRUE(actions.send);
  ASSERT_TRUE(actions.idle_work);
  EXPECT_EQ(actions.wake_at, t0 + kTimeout);
  exchange.run_idle_work();
  // A repeated call must not prepare the keys again.
  exchange.run_idle_work();
  EXPECT_EQ(source.prepared, 1);
  // The engine ID is still unknown, so no localised keys can be asked for yet.
  EXPECT_TRUE(source.asked.empty());
  // The time-out counts from the end of the idle work; not a moment earlier.
  actions = exchange.idle_work_done(t0 + std::chrono::milliseconds(5));
  EXPECT_EQ(actions.wake_at, t0 + kTimeout + std::chrono::milliseconds(5));
  actions = exchange.on_timer(t0 + kTimeout);
  EXPECT_FALSE(actions.send);
  actions = exchange.on_timer(actions.wake_at);
  EXPECT_TRUE(actions.send);  // the discovery's retry, which offers no idle work again
  EXPECT_FALSE(actions.idle_work);
}

// The 70000-octet value alone is more than a UDP datagram can carry. For v3 this shows in start,
// before discovery: no datagram goes out at all, and so the setup can do without user, keys and
// salt.
TEST(Exchange, ARequestTooLongSendsNothing) {
  Pdu request;
  Vb vb{Oid(kSysName)};
  vb.set_value(std::string(70000, 'x').c_str());
  request += vb;
  request.set_type(pdu_type::kSet);
  snmp::EngineTable engines;
  for (int version : {version2c, version3}) {
    SCOPED_TRACE(version);
    std::unique_ptr<snmp::Exchange> exchange;
    if (version == version3) {
      snmp::V3Setup setup;
      setup.timing = {kPeer, kTimeout, 0};
      setup.engines = &engines;
      exchange = std::make_unique<snmp::V3Exchange>(setup, request);
    } else {
      exchange = std::make_unique<snmp::CommunityExchange>(
          snmp::CommunitySetup{{kPeer, kTimeout, 0}, version, "c"}, request);
    }
    const snmp::Exchange::Actions& actions = exchange->start(Clock::time_point{});
    EXPECT_TRUE(actions.finished);
    EXPECT_FALSE(actions.send);
    EXPECT_EQ(exchange->status(), snmp::Status::kMessageTooBig);
    EXPECT_EQ(exchange->transmissions(), 0);
  }
}

// Three retries are left, yet the driver's failure is final: a fitting answer that arrives
// afterwards is ignored and the first status stays.
TEST(Exchange, TheDriversFailureEndsIt) {
  Play play(version2c, 3);
  play.start();
  const snmp::Exchange::Actions& actions = play.exchange().fail(snmp::Status::kSendFailed);
  EXPECT_TRUE(actions.finished);
  EXPECT_EQ(play.exchange().status(), snmp::Status::kSendFailed);
  play.play(Agent::kAnswer);  // too late: nothing changes
  EXPECT_EQ(play.exchange().status(), snmp::Status::kSendFailed);
}

}  // namespace
