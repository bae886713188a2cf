/*
 * Sends UDP datagrams between two loopback sockets and checks what arrives, running each test with
 * the batch functions and with the one-by-one functions, over IPv4 and IPv6. A parameter holds the
 * pair of function pointers, and the tests call send and receive only through it, so both ways
 * face the same expectations. SetUp opens the two sockets on ports the system picks and makes them
 * non-blocking; the tests then address the receiver by its LocalPort. ReceiveAll gathers what
 * comes in, within a limited number of waits, so a lost datagram fails a test and doesn't hang it.
 */
#include "platform/datagram_batch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/socket_events.h"
#include "support/socket_layer_environment.h"

namespace platform {
namespace {

// Sets only the octets that aren't zero and relies on a new Endpoint being all zeros: the last of
// 16 for ::1, the first and fourth for 127.0.0.1. Port 0 asks the system for a free port when a
// socket is opened on it.
Endpoint Loopback(bool ipv6, uint16_t port) {
  Endpoint endpoint;
  endpoint.host.ipv6 = ipv6;
  if (ipv6) {
    endpoint.host.octets[15] = 1;
  } else {
    endpoint.host.octets[0] = 127;
    endpoint.host.octets[3] = 1;
  }
  endpoint.port = port;
  return endpoint;
}

// The system's batch calls and the portable loop must do the same.
struct Way {
  const char* name;
  SendOutcome (*send)(UdpSocket&, const OutgoingDatagram*, size_t);
  size_t (*receive)(UdpSocket&, IncomingDatagram*, size_t);
};

// GoogleTest finds this through the namespace of Way and prints the name in place of the struct's
// raw bytes, so it must stay in the same namespace as the type.
void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

const Way kWays[] = {
    {"batch", SendDatagrams, ReceiveDatagrams},
    {"one_by_one", SendDatagramsOneByOne, ReceiveDatagramsOneByOne},
};

class DatagramBatch : public ::testing::TestWithParam<std::tuple<Way, bool>> {
 protected:
  void SetUp() override {
    ipv6 = std::get<1>(GetParam());
    ASSERT_EQ(sender.OpenOn(Loopback(ipv6, 0)), 0);
    ASSERT_EQ(receiver.OpenOn(Loopback(ipv6, 0)), 0);
    // The tests need sockets that don't block: with nothing waiting, a receive has to return 0 at
    // once, and a partly filled batch must not wait for more.
    ASSERT_EQ(SetNonBlocking(sender, true), 0);
    ASSERT_EQ(SetNonBlocking(receiver, true), 0);
  }
  const Way& way() const { return std::get<0>(GetParam()); }

  // Receives until `expected` datagrams came or two seconds passed, in
  // batches of `batch`.
  std::vector<std::vector<uint8_t>> ReceiveAll(size_t expected, size_t batch,
                                               std::vector<Endpoint>* sources) {
    std::vector<std::vector<uint8_t>> payloads;
    // Each buffer holds 64 octets, the length the truncation test expects. The buffers are used
    // again in every round, so the payloads are copied out before the next receive.
    std::vector<std::vector<uint8_t>> buffers(batch, std::vector<uint8_t>(64));
    // 200 waits of 10 milliseconds make up the two seconds. Rounds that bring data count as well,
    // so even a batch of 1 can deliver at most 200 datagrams.
    for (int rounds = 0; payloads.size() < expected && rounds < 200; ++rounds) {
      SocketInterest watched[1] = {{&receiver}};
      if (WaitForSockets(watched, 1, 10) <= 0) continue;
      std::vector<IncomingDatagram> incoming(batch);
      for (size_t index = 0; index < batch; ++index) {
        incoming[index].buffer = buffers[index].data();
        incoming[index].capacity = buffers[index].size();
      }
      const size_t got = way().receive(receiver, incoming.data(), batch);
      for (size_t index = 0; index < got; ++index) {
        payloads.emplace_back(incoming[index].buffer,
                              incoming[index].buffer + incoming[index].length);
        // Added in step with payloads, so the same index in both belongs to one datagram. The
        // pointer must not be null.
        sources->push_back(incoming[index].source);
      }
    }
    return payloads;
  }

  bool ipv6 = false;
  UdpSocket sender;
  UdpSocket receiver;
};

TEST_P(DatagramBatch, CarriesManyDatagramsInOrderWithTheirSource) {
  constexpr size_t kCount = 150;  // more than one system call's batch
  std::vector<std::vector<uint8_t>> payloads;
  for (size_t index = 0; index < kCount; ++index) {
    // The index in the first two octets makes each payload different, so a lost, doubled or
    // swapped datagram shows up in the comparison. Index 149 gives 0x95, 0x00, 0xAB.
    payloads.push_back({static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8), 0xAB});
  }
  std::vector<OutgoingDatagram> outgoing(kCount);
  for (size_t index = 0; index < kCount; ++index) {
    // Points into payloads without copying, so that vector must stay unchanged until the send has
    // returned.
    outgoing[index] = {Loopback(ipv6, receiver.LocalPort()), payloads[index].data(),
                       payloads[index].size()};
  }
  const SendOutcome outcome = way().send(sender, outgoing.data(), outgoing.size());
  ASSERT_EQ(outcome.sent, kCount);
  std::vector<Endpoint> sources;
  // At 16 a call, 150 datagrams take at least ten receives: nine full ones make 144, and six
  // remain.
  const auto received = ReceiveAll(kCount, 16, &sources);
  ASSERT_EQ(received, payloads);
  for (const Endpoint& source : sources) {
    ASSERT_EQ(source.host.ipv6, ipv6);
    ASSERT_EQ(source.port, sender.LocalPort());
  }
}

TEST_P(DatagramBatch, CutsALongDatagramToTheBuffer) {
  const std::vector<uint8_t> long_one(200, 0x5A);
  const OutgoingDatagram outgoing{Loopback(ipv6, receiver.LocalPort()), long_one.data(),
                                  long_one.size()};
  ASSERT_EQ(way().send(sender, &outgoing, 1).sent, 1u);
  std::vector<Endpoint> sources;
  const auto received = ReceiveAll(1, 1, &sources);
  ASSERT_EQ(received.size(), 1u);
  // 200 octets were sent and the buffer takes 64; the rest is gone. ReceiveAll builds the payload
  // from the reported length, so this also checks that the length is the cut one and not 200.
  EXPECT_EQ(received[0], std::vector<uint8_t>(64, 0x5A));
}

// A datagram the system refuses for good (an address of the other family)
// stops the batch there without a wait for room; the ones after it can go.
TEST_P(DatagramBatch, StopsAtADatagramRefusedForGood) {
  const uint8_t payload[] = {7};
  const OutgoingDatagram outgoing[] = {
      {Loopback(ipv6, receiver.LocalPort()), payload, 1},
      {Loopback(!ipv6, receiver.LocalPort()), payload, 1},
      {Loopback(ipv6, receiver.LocalPort()), payload, 1},
  };
  const SendOutcome outcome = way().send(sender, outgoing, 3);
  // The count covers the datagrams before the refused one, so it is also that one's index. To go
  // on, a caller skips it and starts at sent + 1, which is outgoing + 2 here.
  EXPECT_EQ(outcome.sent, 1u);
  // Tells a final refusal from a full socket, where waiting and trying again would help.
  EXPECT_FALSE(outcome.blocked);
  EXPECT_EQ(way().send(sender, outgoing + 2, 1).sent, 1u);
  std::vector<Endpoint> sources;
  EXPECT_EQ(ReceiveAll(2, 4, &sources).size(), 2u);
}

TEST_P(DatagramBatch, ReceivesNothingWhenNothingWaits) {
  uint8_t buffer[8];
  IncomingDatagram incoming[2];
  for (IncomingDatagram& datagram : incoming) {
    // Both entries can share one buffer because nothing is expected to be written to it.
    datagram.buffer = buffer;
    datagram.capacity = sizeof buffer;
  }
  EXPECT_EQ(way().receive(receiver, incoming, 2), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothWaysBothFamilies, DatagramBatch,
                         ::testing::Combine(::testing::ValuesIn(kWays), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<DatagramBatch::ParamType>& info) {
                           // Gives four names, from "batch_ipv4" to "one_by_one_ipv6".
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_ipv6" : "_ipv4");
                         });

}  // namespace
}  // namespace platform
