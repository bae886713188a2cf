/*
 * Implements a datagram socket directly on the POSIX calls. A descriptor of -1 means closed, and
 * open, close and the destructor keep to that. Sending and waiting retry when a signal interrupts
 * them, and reading never blocks, so wait_until is the one place that waits for a datagram.
 */
#include "snmp/udp_transport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace snmp {
namespace {

// Port 0 lets the system choose a free port, which local_port can then report.
int bind_unspecified(int socket, bool ipv6, uint16_t port) {
  if (ipv6) {
    sockaddr_in6 local{};
    local.sin6_family = AF_INET6;
    local.sin6_addr = in6addr_any;
    local.sin6_port = htons(port);
    return ::bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local);
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(port);
  return ::bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local);
}

// Milliseconds to hand to poll so that it does not wake before the deadline.
int poll_timeout_ms(Clock::time_point now, Clock::time_point deadline) {
  const auto left = deadline - now;
  // Rounded up, so that the last fraction of a millisecond is slept through instead of polled with
  // a time-out of 0.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  constexpr long long kMaxSlice = 60 * 60 * 1000;
  return static_cast<int>(ms > kMaxSlice ? kMaxSlice : ms);
}

}  // namespace

int UdpTransport::open(bool ipv6, uint16_t port) {
  // Opening again first releases the old descriptor, which would otherwise leak.
  close();
  const int socket = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  // A failure must not come back as 0, which means success, hence the fallback to EINVAL.
  if (socket < 0) return errno != 0 ? errno : EINVAL;
  int failure = 0;
  if (ipv6) {
    const int on = 1;
    // Has to precede bind, since the option cannot be changed once the socket is bound.
    if (::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0) failure = errno;
  }
  if (failure == 0 && bind_unspecified(socket, ipv6, port) != 0) failure = errno;
  // The error was saved in failure beforehand, because ::close may overwrite errno.
  if (failure != 0) {
    ::close(socket);
    return failure;
  }
  m_socket = socket;
  m_ipv6 = ipv6;
  return 0;
}

void UdpTransport::close() {
  if (m_socket >= 0) ::close(m_socket);
  // Resetting to -1 makes a second close harmless; without it, a descriptor number reused
  // elsewhere could be closed.
  m_socket = -1;
}

uint16_t UdpTransport::local_port() const {
  if (m_socket < 0) return 0;
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  if (local.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
  return ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
}

bool UdpTransport::send_to(const UdpAddress& to, const uint8_t* data, size_t length) {
  sockaddr_storage peer{};
  socklen_t peer_length = 0;
  if (m_socket < 0 || !to.to_sockaddr(peer, peer_length)) return false;
  for (;;) {
    const ssize_t sent =
        ::sendto(m_socket, data, length, 0, reinterpret_cast<const sockaddr*>(&peer), peer_length);
    if (sent == static_cast<ssize_t>(length)) return true;
    // Interrupted before anything was sent, so repeating the call does not send the datagram
    // twice.
    if (sent < 0 && errno == EINTR) continue;
    return false;
  }
}

UdpTransport::Wait UdpTransport::wait_until(Clock::time_point deadline) {
  if (m_socket < 0) return Wait::kError;
  for (;;) {
    const auto now = Clock::now();
    if (now >= deadline) return Wait::kDeadline;
    pollfd watched{m_socket, POLLIN, 0};
    const int ready = ::poll(&watched, 1, poll_timeout_ms(now, deadline));
    if (ready > 0) {
      // POLLERR counts as readable because a pending socket error, such as a refused port, is
      // fetched by the next recvfrom. receive then returns -1 and the caller can wait again.
      if (watched.revents & (POLLIN | POLLERR)) return Wait::kReadable;
      return Wait::kError;
    }
    // An interruption or an elapsed slice goes round again with the time left computed afresh, so
    // signals do not lengthen the wait.
    if (ready < 0 && errno != EINTR) return Wait::kError;
  }
}

ssize_t UdpTransport::waiting_length() {
  if (m_socket < 0) return -1;
  uint8_t first;
  // With MSG_TRUNC a datagram socket tells the whole length of the datagram.
  const ssize_t length = ::recv(m_socket, &first, sizeof first, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
  // An empty datagram gives 0, distinct from the -1 for nothing waiting.
  return length < 0 ? -1 : length;
}

ssize_t UdpTransport::receive(uint8_t* buffer, size_t capacity, UdpAddress& source) {
  sockaddr_storage peer{};
  socklen_t peer_length = sizeof peer;
  const ssize_t received = ::recvfrom(m_socket, buffer, capacity, MSG_DONTWAIT | MSG_TRUNC,
                                      reinterpret_cast<sockaddr*>(&peer), &peer_length);
  if (received < 0) return -1;
  source = UdpAddress(reinterpret_cast<const sockaddr*>(&peer), peer_length);
  // MSG_TRUNC makes recvfrom report the full length even when the datagram was cut. With 3000
  // octets arriving for a capacity of 1500 the result is 1500, so the caller never reads past its
  // buffer.
  return received > static_cast<ssize_t>(capacity) ? static_cast<ssize_t>(capacity) : received;
}

}  // namespace snmp
