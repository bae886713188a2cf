/*
 * Opens, binds and uses one UDP socket through POSIX calls, with its descriptor kept in m_handle.
 * OpenOn stores the descriptor once its steps have succeeded, and the other methods check IsOpen
 * before they use it. Open and SendTo report failures as error codes, the receiving side as -1 or
 * an enum value.
 */
#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/sockets/socket_address.h"

namespace platform {
namespace {

int Descriptor(intptr_t handle) { return static_cast<int>(handle); }

int Bind(int socket, const Endpoint& local) {
  sockaddr_storage address;
  const socklen_t length = ToSockaddr(local, address);
  return ::bind(socket, reinterpret_cast<const sockaddr*>(&address), length);
}

}  // namespace

int UdpSocket::Open(bool ipv6, uint16_t port) {
  Endpoint local;
  local.host.ipv6 = ipv6;  // all-zero octets: the unspecified address
  local.port = port;
  return OpenOn(local);
}

int UdpSocket::OpenOn(const Endpoint& local) {
  // Reopening releases the earlier socket first, so its descriptor does not leak and its port can
  // be bound again.
  Close();
  const bool ipv6 = local.host.ipv6;
  const int socket = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (socket < 0) return errno != 0 ? errno : EINVAL;
  int failure = 0;
  if (ipv6) {
    const int on = 1;
    // Must come before the bind: without it an IPv6 socket may also claim the port for IPv4 and
    // clash with a separate IPv4 socket.
    if (::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0) failure = errno;
  }
  if (failure == 0 && Bind(socket, local) != 0) failure = errno;
  if (failure != 0) {
    ::close(socket);
    return failure;
  }
  m_handle = socket;
  return 0;
}

void UdpSocket::Close() {
  if (IsOpen()) ::close(Descriptor(m_handle));
  m_handle = kNoHandle;
}

// After opening with port 0 this gives the port the system picked; a result of 0 means closed or
// failed.
uint16_t UdpSocket::LocalPort() const {
  if (!IsOpen()) return 0;
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  if (::getsockname(Descriptor(m_handle), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    return 0;
  }
  Endpoint endpoint;
  return FromSockaddr(reinterpret_cast<const sockaddr*>(&local), length, endpoint) ? endpoint.port
                                                                                   : 0;
}

int UdpSocket::SendTo(const Endpoint& to, const uint8_t* data, size_t length) {
  if (!IsOpen()) return EBADF;
  sockaddr_storage peer;
  const socklen_t peer_length = ToSockaddr(to, peer);
  for (;;) {
    const ssize_t sent = ::sendto(Descriptor(m_handle), data, length, 0,
                                  reinterpret_cast<const sockaddr*>(&peer), peer_length);
    if (sent == static_cast<ssize_t>(length)) return 0;
    if (sent < 0 && errno == EINTR) continue;
    // A short count sets no errno, so EMSGSIZE is returned for it.
    return sent < 0 && errno != 0 ? errno : EMSGSIZE;
  }
}

WaitResult UdpSocket::WaitReadable(int milliseconds) {
  if (!IsOpen()) return WaitResult::kError;
  pollfd watched{Descriptor(m_handle), POLLIN, 0};
  const int ready = ::poll(&watched, 1, milliseconds);
  if (ready > 0) {
    return (watched.revents & (POLLIN | POLLERR)) ? WaitResult::kReadable : WaitResult::kError;
  }
  if (ready < 0 && errno != EINTR) return WaitResult::kError;
  // An interrupted wait also ends here, perhaps early, so a caller with a deadline must check its
  // own clock.
  return WaitResult::kTimedOut;
}

std::ptrdiff_t UdpSocket::ReceiveFrom(uint8_t* buffer, size_t capacity, Endpoint& source) {
  if (!IsOpen()) return -1;
  sockaddr_storage peer{};
  socklen_t peer_length = sizeof peer;
  const ssize_t received =
      ::recvfrom(Descriptor(m_handle), buffer, capacity, MSG_DONTWAIT | MSG_TRUNC,
                 reinterpret_cast<sockaddr*>(&peer), &peer_length);
  if (received < 0) return -1;
  FromSockaddr(reinterpret_cast<const sockaddr*>(&peer), peer_length, source);
  // On Linux MSG_TRUNC makes recvfrom return the full datagram length: 2000 octets into a
  // 1500-octet buffer give 2000, cut here to 1500 so that the result stays within the buffer.
  return received > static_cast<ssize_t>(capacity) ? static_cast<ssize_t>(capacity) : received;
}

}  // namespace platform
