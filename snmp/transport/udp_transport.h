// UdpTransport: one UDP socket of one address family, bound to the
// unspecified address, sending datagrams to SNMP addresses and waiting for
// them until a deadline of the engine's clock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/udp_socket.h"
#include "snmp/clock.h"
#include "snmp/value/address.h"

namespace snmp {

class UdpTransport {
 public:
  enum class Wait { kReadable, kDeadline, kError };

  // Opens the socket (IPv6-only when ipv6, else IPv4) and binds it to the
  // unspecified address and `port`. Returns 0, or the system's error code of
  // the call that failed (the socket is then closed).
  int open(bool ipv6, uint16_t port);
  void close() { m_socket.Close(); }
  bool is_open() const { return m_socket.IsOpen(); }
  bool ipv6() const { return m_ipv6; }
  uint16_t local_port() const { return m_socket.LocalPort(); }  // 0 when not open

  // Sends one datagram; false when the socket refused it.
  bool send_to(const UdpAddress& to, const uint8_t* data, size_t length);
  // Blocks until a datagram can be read or the deadline has passed. Never
  // reports kDeadline before the deadline.
  Wait wait_until(Clock::time_point deadline);
  // The length of the datagram waiting to be read, which stays queued; -1
  // when nothing is waiting. Lets a caller size its buffer to what arrived.
  std::ptrdiff_t waiting_length() { return m_socket.PendingLength(); }
  // Reads one waiting datagram without blocking: its length (a datagram
  // longer than `capacity` is cut), or -1 when nothing could be read.
  std::ptrdiff_t receive(uint8_t* buffer, size_t capacity, UdpAddress& source);

 private:
  platform::UdpSocket m_socket;
  bool m_ipv6 = false;
};

}  // namespace snmp
