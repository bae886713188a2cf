// The blocking driver over a channel played by the test - what it sends,
// what it hands to the exchange, how the channel's failures end it - and
// over a real socket to a peer on loopback.
#include "snmp/session/blocking_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "snmp/codec/pdu_codec.h"
#include "snmp/message/engine_table.h"
#include "snmp/session/community_exchange.h"
#include "snmp/session/key_source.h"
#include "snmp/session/v3_exchange.h"
#include "snmp/session/target.h"
#include "snmp/status.h"
#include "snmp/transport/udp_transport.h"
#include "snmp/value/smi.h"
#include "support/loopback_peer.h"
#include "support/v3_agent_side.h"

namespace {

using Datagram = std::vector<uint8_t>;

const UdpAddress kPeer("127.0.0.1:16100");

// Answers each request with what the script holds for it: datagrams with
// their source, or a failure of the wait; an empty script is silence.
class PlayedChannel : public snmp::DatagramChannel {
 public:
  enum class Then { kAnswer, kDecoyThenAnswer, kSilence, kWaitFails };
  // One step is used up by each send the channel accepts; a refused send and a wait use none.
  std::deque<Then> script;
  bool refuse_sends = false;
  std::vector<Datagram> sent;

  // The whole step is played out here: the datagram is recorded, and its answers are queued before
  // the driver starts to wait. The recording comes first because answer() decodes the last
  // datagram in sent.
  bool send_to(const UdpAddress& to, const uint8_t* data, size_t length) override {
    if (refuse_sends || to != kPeer) return false;
    sent.emplace_back(data, data + length);
    const Then then = script.empty() ? Then::kSilence : script.front();
    if (!script.empty()) script.pop_front();
    m_wait_fails = then == Then::kWaitFails;
    // The decoy is queued ahead of the real answer and has the same content; just the source port
    // differs, so the driver has to pass each datagram's source on for the exchange to reject it.
    if (then == Then::kDecoyThenAnswer)
      m_queue.emplace_back(UdpAddress("127.0.0.1:16101"), answer());
    if (then == Then::kAnswer || then == Then::kDecoyThenAnswer)
      m_queue.emplace_back(kPeer, answer());
    return true;
  }
  // A failing wait takes precedence over queued datagrams, and an empty queue counts as the
  // deadline reached.
  Wait wait_until(snmp::Clock::time_point) override {
    if (m_wait_fails) return Wait::kError;
    return m_queue.empty() ? Wait::kDeadline : Wait::kReadable;  // a played clock: no waiting
  }
  std::ptrdiff_t receive(uint8_t* buffer, size_t capacity, UdpAddress& source) override {
    if (m_queue.empty()) return -1;
    // The entry is moved out before pop_front destroys it.
    auto [from, datagram] = std::move(m_queue.front());
    m_queue.pop_front();
    // A datagram longer than the buffer is cut and the rest is lost, as with a UDP socket.
    const size_t length = std::min(capacity, datagram.size());
    std::copy(datagram.begin(), datagram.begin() + static_cast<std::ptrdiff_t>(length), buffer);
    source = from;
    return static_cast<std::ptrdiff_t>(length);
  }

 private:
  // Echoes the last request as a Response: version, community, request-id and bindings are kept
  // and the type alone changes. EXPECT is used because the ASSERT macros cannot stand in a
  // function that returns a value.
  Datagram answer() const {
    snmp::CommunityMessage request;
    EXPECT_TRUE(snmp::decode_community_message(sent.back().data(), sent.back().size(), request));
    Pdu response = request.pdu;
    response.set_type(pdu_type::kResponse);
    Datagram out;
    EXPECT_TRUE(snmp::encode_community_message(request.version, request.community, response, out));
    return out;
  }

  std::deque<std::pair<UdpAddress, Datagram>> m_queue;
  bool m_wait_fails = false;
};

struct Case {
  std::vector<PlayedChannel::Then> script;
  int retries;
  bool refuse_sends;
  snmp::Status status;
  size_t sends;
};

// Silence uses up retries, so one retry gives two sends before success or time-out. A failed wait
// or a refused send ends the exchange at once: with 3 retries left there are still 1 and 0 sends.
TEST(BlockingDriver, RunsTheExchangeOverTheChannel) {
  using Then = PlayedChannel::Then;
  const Case cases[] = {
      {{Then::kAnswer}, 0, false, snmp::Status::kSuccess, 1},
      {{Then::kDecoyThenAnswer}, 0, false, snmp::Status::kSuccess, 1},
      {{Then::kSilence, Then::kAnswer}, 1, false, snmp::Status::kSuccess, 2},
      {{Then::kSilence, Then::kSilence}, 1, false, snmp::Status::kTimeout, 2},
      {{Then::kWaitFails}, 3, false, snmp::Status::kReceiveFailed, 1},
      {{}, 3, true, snmp::Status::kSendFailed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "retries " << c.retries << ", sends " << c.sends);
    PlayedChannel channel;
    channel.script.assign(c.script.begin(), c.script.end());
    channel.refuse_sends = c.refuse_sends;
    Pdu request;
    Vb vb{Oid("1.3.6.1.2.1.1.5.0")};
    vb.set_value("sent");
    request += vb;
    request.set_type(pdu_type::kSet);
    snmp::CommunityExchange exchange(
        {{kPeer, std::chrono::milliseconds(10), c.retries}, version2c, "c"}, request);
    snmp::ReceiveBuffer buffer;
    EXPECT_EQ(snmp::run_blocking(exchange, channel, buffer), c.status);
    EXPECT_EQ(channel.sent.size(), c.sends);
    // Until an answer is taken, pdu() still holds the request, so a failed run shows the Set type.
    EXPECT_EQ(exchange.pdu().get_type(),
              c.status == snmp::Status::kSuccess ? pdu_type::kResponse : pdu_type::kSet);
  }
}

// Over a real socket: discovery, a request the agent never sees, its retry
// after the time-out, and the answer to the retry.
TEST(BlockingDriver, RetriesAV3RequestAfterTheTimeoutOverASocket) {
  engine_test::LoopbackPeer peer;
  ASSERT_TRUE(peer.ok());
  const auto keys = engine_test::fixed_keys(snmp::kAuthSha, snmp::kPrivAes128);
  // Index 0 is the discovery, 1 the request and 2 its retry. The handler copies the IDs of the
  // datagram it answers, as an answer with other IDs would be dropped.
  peer.serve(3, [&](engine_test::LoopbackPeer& p, const Datagram& datagram, int index) {
    if (index == 1) return;  // lost on the way
    const engine_test::ReadRequest read = engine_test::read_request(datagram, keys.get());
    engine_test::AgentMessage a;
    a.msg_id = read.message.header.msg_id;
    a.request_id = read.scoped.pdu.get_request_id();
    a.keys = keys.get();
    if (index == 0) {
      a.pdu_type = pdu_type::kReport;
      a.user_name = "";
      a.bindings = {engine_test::counter("1.3.6.1.6.3.15.1.1.4.0", 1)};
    } else {
      a.flags = snmp::msg_flags::kAuth | snmp::msg_flags::kPriv;
      a.bindings = {engine_test::binding("1.3.6.1.2.1.1.5.0", "answered")};
    }
    p.send(engine_test::encode(a));
  });
  snmp::UdpTransport transport;
  ASSERT_EQ(transport.open(false, 0), 0);
  snmp::EngineTable engines;
  snmp::GivenKeys given(*keys);
  snmp::V3Setup setup;
  const auto timeout = std::chrono::milliseconds(200);
  // One retry is enough for three transmissions, since the discovery does not count against the
  // request's retries.
  setup.timing = {peer.address(), timeout, 1};
  setup.user_name = "tester";
  setup.level = snmp::kAuthPriv;
  setup.engines = &engines;
  // Each encrypted message needs a salt of its own, so the source counts up and does not repeat a
  // value.
  setup.next_salt = [] {
    static uint64_t salt = 0;
    return ++salt;
  };
  setup.keys = &given;
  Pdu request;
  request += engine_test::binding("1.3.6.1.2.1.1.5.0", "sent");
  request.set_type(pdu_type::kSet);
  request.set_security_level(snmp::kAuthPriv);
  snmp::V3Exchange exchange(setup, request);
  snmp::ReceiveBuffer buffer;
  const auto start = snmp::Clock::now();
  EXPECT_EQ(snmp::run_blocking(exchange, transport, buffer), snmp::Status::kSuccess);
  EXPECT_GE(snmp::Clock::now() - start, timeout);
  // Has to come before requests() is read, so that the peer has finished its three datagrams.
  peer.join();
  EXPECT_EQ(exchange.transmissions(), 3);
  Vb vb;
  ASSERT_TRUE(exchange.pdu().get_vb(vb, 0));
  EXPECT_EQ(vb.get_printable_value(), "answered");
  ASSERT_EQ(peer.requests().size(), 3u);
  const auto lost = engine_test::read_request(peer.requests()[1], keys.get());
  const auto retry = engine_test::read_request(peer.requests()[2], keys.get());
  // The retry is a new message around the same request: the msgID changes and the request-id
  // stays.
  EXPECT_NE(lost.message.header.msg_id, retry.message.header.msg_id);
  EXPECT_EQ(lost.scoped.pdu.get_request_id(), retry.scoped.pdu.get_request_id());
}

}  // namespace
