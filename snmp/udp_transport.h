// UdpTransport: one UDP socket of one address family, bound to the
// unspecified address, sending datagrams and waiting for them until a deadline.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "snmp/address.h"
#include "snmp/engine_clock.h"

namespace snmp {

class UdpTransport {
 public:
  enum class Wait { kReadable, kDeadline, kError };

  UdpTransport() = default;
  ~UdpTransport() { close(); }
  UdpTransport(const UdpTransport&) = delete;
  UdpTransport& operator=(const UdpTransport&) = delete;

  // Opens the socket (AF_INET6 with IPV6_V6ONLY when ipv6, else AF_INET) and
  // binds it to the unspecified address and `port`. Returns 0, or the errno
  // of the call that failed (the socket is then closed).
  int open(bool ipv6, uint16_t port);
  void close();
  bool is_open() const { return m_socket >= 0; }
  bool ipv6() const { return m_ipv6; }
  uint16_t local_port() const;  // 0 when not open

  // Sends one datagram; false when the socket refused it.
  bool send_to(const UdpAddress& to, const uint8_t* data, size_t length);
  // Blocks until a datagram can be read or the deadline has passed. Never
  // reports kDeadline before the deadline.
  Wait wait_until(Clock::time_point deadline);
  // The length of the datagram waiting to be read, which stays queued; -1
  // when nothing is waiting. Lets a caller size its buffer to what arrived.
  ssize_t waiting_length();
  // Reads one waiting datagram without blocking: its length (a datagram
  // longer than `capacity` is cut), or -1 when nothing could be read.
  ssize_t receive(uint8_t* buffer, size_t capacity, UdpAddress& source);

 private:
  int m_socket = -1;
  bool m_ipv6 = false;
};

}  // namespace snmp
