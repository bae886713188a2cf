/*
 * Drives UdpTransport over real loopback sockets: an echo exchange in both address families, then
 * an IPv4 destination on an IPv6 socket, a port already in use, and a wait with nothing to read.
 * The first transport in each test opens on port 0, so the system picks a free port and parallel
 * runs do not collide.
 */
#include "snmp/transport/udp_transport.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/loopback_peer.h"
#include "support/system_error_sample.h"

namespace {

using snmp::Clock;
using snmp::UdpTransport;

class TransportFamily : public ::testing::TestWithParam<bool> {};

TEST_P(TransportFamily, SendsAndReceivesWithTheSourceAddress) {
  const bool ipv6 = GetParam();
  UdpTransport transport;
  ASSERT_EQ(transport.open(ipv6, 0), 0);
  EXPECT_NE(transport.local_port(), 0);
  EXPECT_EQ(transport.ipv6(), ipv6);

  engine_test::LoopbackPeer peer(ipv6);
  ASSERT_TRUE(peer.ok());
  peer.serve(1, [](engine_test::LoopbackPeer& p, const engine_test::Datagram& request, int) {
    engine_test::Datagram echo = request;
    // The extra octet makes the reply 4 octets against the 3 sent, so the checks below cannot pass
    // on the request itself.
    echo.push_back(0x2A);
    p.send(echo);
  });
  const uint8_t payload[] = {1, 2, 3};
  ASSERT_TRUE(transport.send_to(peer.address(), payload, sizeof payload));
  ASSERT_EQ(transport.wait_until(Clock::now() + std::chrono::seconds(5)),
            UdpTransport::Wait::kReadable);
  uint8_t buffer[16];
  UdpAddress source;
  ASSERT_EQ(transport.receive(buffer, sizeof buffer, source), 4);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{1, 2, 3, 0x2A}));
  EXPECT_EQ(source, peer.address());
  peer.join();
}

INSTANTIATE_TEST_SUITE_P(Families, TransportFamily, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "IPv6" : "IPv4"; });

TEST(UdpTransport, AnIpv6SocketSpeaksNoIpv4) {
  UdpTransport transport;
  ASSERT_EQ(transport.open(true, 0), 0);
  const uint8_t payload[] = {1};
  EXPECT_FALSE(transport.send_to(UdpAddress("127.0.0.1:161"), payload, sizeof payload));
}

TEST(UdpTransport, ABusyPortGivesTheErrno) {
  UdpTransport first;
  ASSERT_EQ(first.open(false, 0), 0);
  UdpTransport second;
  // open returns the errno directly, with 0 for success, and a failed open must leave the
  // transport closed.
  EXPECT_EQ(second.open(false, first.local_port()), test_support::AddressInUseCode());
  EXPECT_FALSE(second.is_open());
}

TEST(UdpTransport, WaitingEndsAtTheDeadlineNotBefore) {
  UdpTransport transport;
  ASSERT_EQ(transport.open(false, 0), 0);
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::milliseconds(200);
  EXPECT_EQ(transport.wait_until(deadline), UdpTransport::Wait::kDeadline);
  // The lower bound catches a wait cut short; the upper one is loose, 3 s against 200 ms, so a
  // busy machine does not fail it.
  EXPECT_GE(Clock::now(), deadline);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

}  // namespace
