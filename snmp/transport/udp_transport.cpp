/*
 * Carries datagrams between SNMP addresses and a platform socket. It converts addresses on the way
 * out and in, remembers the error of the last send, and turns a deadline into a series of bounded
 * waits.
 */
#include "snmp/transport/udp_transport.h"

namespace snmp {
namespace {

// Milliseconds to wait so that the wait does not end before the deadline.
int wait_milliseconds(Clock::time_point now, Clock::time_point deadline) {
  // Rounded up: with 0.4 ms left, rounding down would give 0 and the caller's loop would spin
  // until the deadline.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
  constexpr long long kMaxSlice = 60 * 60 * 1000;
  // The cap keeps the value within int. A wait of two hours, 7200000 ms, is cut to 3600000, and
  // the loop in wait_until then waits again.
  return static_cast<int>(ms > kMaxSlice ? kMaxSlice : ms);
}

}  // namespace

int UdpTransport::open(bool ipv6, uint16_t port) {
  const int failure = m_socket.Open(ipv6, port);
  // True only for an IPv6 socket that did open.
  m_ipv6 = failure == 0 && ipv6;
  return failure;
}

bool UdpTransport::send_to(const UdpAddress& to, const uint8_t* data, size_t length) {
  platform::Endpoint peer;
  if (!to.to_endpoint(peer)) {
    m_send_error = 0;  // no system call made, so no code of the system's
    return false;
  }
  m_send_error = m_socket.SendTo(peer, data, length);
  return m_send_error == 0;
}

UdpTransport::Wait UdpTransport::wait_until(Clock::time_point deadline) {
  if (!m_socket.IsOpen()) return Wait::kError;
  for (;;) {
    const auto now = Clock::now();
    if (now >= deadline) return Wait::kDeadline;
    switch (m_socket.WaitReadable(wait_milliseconds(now, deadline))) {
      case platform::WaitResult::kReadable:
        return Wait::kReadable;
      case platform::WaitResult::kError:
        return Wait::kError;
      case platform::WaitResult::kTimedOut:
        break;  // the deadline decides
    }
  }
}

std::ptrdiff_t UdpTransport::receive(uint8_t* buffer, size_t capacity, UdpAddress& source) {
  platform::Endpoint peer;
  const std::ptrdiff_t received = m_socket.ReceiveFrom(buffer, capacity, peer);
  // The source is written only when a datagram was read; on failure the caller's address keeps its
  // old value.
  if (received >= 0) source = UdpAddress(peer);
  return received;
}

}  // namespace snmp
