#include "platform/socket_events.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/socket_layer_environment.h"

namespace platform {
namespace {

// Checks readiness waiting on UDP sockets bound to 127.0.0.1. The fixture opens two of them in
// non-blocking mode, and each test hands WaitForSockets an array of entries, then compares its
// return value with the flags it left in them. A separate test uses a socket that was not opened.
Endpoint Loopback(uint16_t port) {
  Endpoint endpoint;
  endpoint.host.octets[0] = 127;
  endpoint.host.octets[3] = 1;
  endpoint.port = port;
  return endpoint;
}

class SocketEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system pick a free port, so the tests ask LocalPort for the number.
    ASSERT_EQ(first.OpenOn(Loopback(0)), 0);
    ASSERT_EQ(second.OpenOn(Loopback(0)), 0);
    ASSERT_EQ(SetNonBlocking(first, true), 0);
    ASSERT_EQ(SetNonBlocking(second, true), 0);
  }

  UdpSocket first;
  UdpSocket second;
};

TEST_F(SocketEvents, TellsWhichSocketHasADatagram) {
  const uint8_t datagram[] = {1, 2, 3};
  ASSERT_EQ(first.SendTo(Loopback(second.LocalPort()), datagram, sizeof datagram), 0);
  SocketInterest watched[2] = {{&first}, {&second}};
  ASSERT_EQ(WaitForSockets(watched, 2, 2000), 1);
  EXPECT_FALSE(watched[0].readable);
  EXPECT_TRUE(watched[1].readable);
  EXPECT_FALSE(watched[1].failed);
  uint8_t buffer[16];
  Endpoint source;
  EXPECT_EQ(second.ReceiveFrom(buffer, sizeof buffer, source), 3);
  EXPECT_EQ(source.port, first.LocalPort());
}

TEST_F(SocketEvents, RunsOutOfTimeWhenNothingComes) {
  SocketInterest watched[2] = {{&first}, {&second}};
  // A timeout of 0 only polls, while 30 really waits; both end with 0 and no flag set.
  EXPECT_EQ(WaitForSockets(watched, 2, 0), 0);
  EXPECT_EQ(WaitForSockets(watched, 2, 30), 0);
  EXPECT_FALSE(watched[0].readable || watched[1].readable);
}

TEST_F(SocketEvents, AnIdleSocketHasRoomToSend) {
  // The second member asks about room to send; the other tests leave it out, so an idle socket
  // does not count as ready there.
  SocketInterest watched[1] = {{&first, true}};
  ASSERT_EQ(WaitForSockets(watched, 1, 1000), 1);
  EXPECT_TRUE(watched[0].writable);
  EXPECT_FALSE(watched[0].readable);
}

// With nothing waiting a non-blocking socket returns at once, on every system.
TEST_F(SocketEvents, ANonBlockingReceiveReturnsAtOnce) {
  uint8_t buffer[16];
  Endpoint source;
  EXPECT_EQ(second.ReceiveFrom(buffer, sizeof buffer, source), -1);
}

TEST(SocketEventsClosed, AClosedSocketIsRefusedAndLeftOutOfTheWait) {
  UdpSocket closed;
  EXPECT_NE(SetNonBlocking(closed, true), 0);
  SocketInterest watched[1] = {{&closed}};
  EXPECT_EQ(WaitForSockets(watched, 1, 0), 0);
  EXPECT_FALSE(watched[0].readable);
}

}  // namespace
}  // namespace platform
