// UdpTransport: one UDP socket of one address family, bound to the
// unspecified address, sending datagrams to SNMP addresses and waiting for
// them until a deadline of the engine's clock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/udp_socket.h"
#include "snmp/clock.h"
#include "snmp/transport/datagram_channel.h"
#include "snmp/value/address.h"

namespace snmp {

class UdpTransport final : public DatagramChannel {
 public:
  // Opens the socket (IPv6-only when ipv6, else IPv4) and binds it to the
  // unspecified address and `port`. Returns 0, or the system's error code of
  // the call that failed (the socket is then closed).
  int open(bool ipv6, uint16_t port);
  void close() { m_socket.Close(); }
  bool is_open() const { return m_socket.IsOpen(); }
  bool ipv6() const { return m_ipv6; }
  uint16_t local_port() const { return m_socket.LocalPort(); }  // 0 when not open

  bool send_to(const UdpAddress& to, const uint8_t* data, size_t length) override;
  // The system's error code of the last send that failed (0 when it made no
  // system call, or after a send that went out).
  int send_error() const { return m_send_error; }
  Wait wait_until(Clock::time_point deadline) override;
  std::ptrdiff_t receive(uint8_t* buffer, size_t capacity, UdpAddress& source) override;

 private:
  platform::UdpSocket m_socket;
  bool m_ipv6 = false;
  int m_send_error = 0;
};

}  // namespace snmp
