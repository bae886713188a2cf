/*
 * Runs one UDP socket over Winsock, from opening to sending, waiting and reading. Open fills in an
 * unspecified address and hands it to OpenOn, which stores the handle only once the socket is
 * bound, so the other methods need to test no more than IsOpen. Addresses pass through ToSockaddr
 * and FromSockaddr on their way to and from the system. The socket is switched to non-blocking, so
 * a caller that wants to wait does so in WaitReadable and then calls ReceiveFrom.
 */
#include "platform/udp_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>
// After the socket headers: SIO_UDP_CONNRESET.
#include <mstcpip.h>

#include "platform/sockets/socket_address.h"

#ifndef SIO_UDP_CONNRESET
#define SIO_UDP_CONNRESET _WSAIOW(IOC_VENDOR, 12)
#endif

namespace platform {
namespace {

SOCKET Socket(intptr_t handle) { return static_cast<SOCKET>(handle); }

int Bind(SOCKET socket, const Endpoint& local) {
  sockaddr_storage address;
  const int length = ToSockaddr(local, address);
  return ::bind(socket, reinterpret_cast<const sockaddr*>(&address), length);
}

// A datagram to a closed port makes Windows fail the next receive with
// WSAECONNRESET; an answer may still be on its way, so the socket is told not
// to report it.
void IgnorePortUnreachable(SOCKET socket) {
  BOOL report = FALSE;
  DWORD returned = 0;
  WSAIoctl(socket, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &returned, nullptr,
           nullptr);
}

// Errors a receive may report for one datagram that say nothing about the
// next one.
bool PassingError(int error) { return error == WSAECONNRESET || error == WSAENETRESET; }

}  // namespace

int UdpSocket::Open(bool ipv6, uint16_t port) {
  Endpoint local;
  local.host.ipv6 = ipv6;  // all-zero octets: the unspecified address
  local.port = port;
  return OpenOn(local);
}

int UdpSocket::OpenOn(const Endpoint& local) {
  // An open object may be opened again: the old socket is closed first, so its handle does not
  // leak and a failure below leaves the object closed.
  Close();
  const bool ipv6 = local.host.ipv6;
  const SOCKET socket = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (socket == INVALID_SOCKET) {
    const int error = WSAGetLastError();
    // A failed open must not return 0, which means success.
    return error != 0 ? error : WSAEINVAL;
  }
  // Not inherited by processes the run might start.
  SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
  int failure = 0;
  if (ipv6) {
    const DWORD on = 1;
    // The option has to be set before bind to take effect.
    if (::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&on),
                     sizeof on) != 0) {
      failure = WSAGetLastError();
    }
  }
  if (failure == 0 && Bind(socket, local) != 0) failure = WSAGetLastError();
  // The error code was saved as it occurred, because closesocket may change the last error.
  if (failure != 0) {
    ::closesocket(socket);
    return failure;
  }
  u_long non_blocking = 1;
  ::ioctlsocket(socket, FIONBIO, &non_blocking);
  IgnorePortUnreachable(socket);
  m_handle = static_cast<intptr_t>(socket);
  return 0;
}

void UdpSocket::Close() {
  if (IsOpen()) ::closesocket(Socket(m_handle));
  m_handle = kNoHandle;
}

uint16_t UdpSocket::LocalPort() const {
  if (!IsOpen()) return 0;
  sockaddr_storage local{};
  int length = sizeof local;
  // The system is asked because a socket opened with port 0 gets its port only at bind.
  if (::getsockname(Socket(m_handle), reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    return 0;
  }
  Endpoint endpoint;
  return FromSockaddr(reinterpret_cast<const sockaddr*>(&local), length, endpoint) ? endpoint.port
                                                                                   : 0;
}

int UdpSocket::SendTo(const Endpoint& to, const uint8_t* data, size_t length) {
  if (!IsOpen()) return WSAENOTSOCK;
  // sendto takes an int length, so a size above 2147483647 would not survive the cast.
  if (length > 0x7FFFFFFF) return WSAEMSGSIZE;
  sockaddr_storage peer;
  const int peer_length = ToSockaddr(to, peer);
  // A reset left by an earlier datagram can fail this send without concerning it, so one more try
  // follows. A second such error in a row ends the loop, and WSAECONNRESET is returned.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int sent =
        ::sendto(Socket(m_handle), reinterpret_cast<const char*>(data), static_cast<int>(length), 0,
                 reinterpret_cast<const sockaddr*>(&peer), peer_length);
    if (sent == static_cast<int>(length)) return 0;
    const int error = sent == SOCKET_ERROR ? WSAGetLastError() : WSAEMSGSIZE;
    if (sent == SOCKET_ERROR && PassingError(error)) continue;
    return error;
  }
  return WSAECONNRESET;
}

WaitResult UdpSocket::WaitReadable(int milliseconds) {
  if (!IsOpen()) return WaitResult::kError;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(Socket(m_handle), &readable);
  timeval limit;
  limit.tv_sec = milliseconds / 1000;
  limit.tv_usec = (milliseconds % 1000) * 1000;
  const int ready = ::select(0, &readable, nullptr, nullptr, &limit);
  if (ready > 0) return WaitResult::kReadable;
  if (ready == SOCKET_ERROR) return WaitResult::kError;
  return WaitResult::kTimedOut;
}

std::ptrdiff_t UdpSocket::ReceiveFrom(uint8_t* buffer, size_t capacity, Endpoint& source) {
  if (!IsOpen()) return -1;
  const int limit = capacity > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(capacity);
  sockaddr_storage peer{};
  int peer_length = sizeof peer;
  // An empty datagram gives 0, which is a successful read; only -1 means that nothing was read.
  const int received = ::recvfrom(Socket(m_handle), reinterpret_cast<char*>(buffer), limit, 0,
                                  reinterpret_cast<sockaddr*>(&peer), &peer_length);
  if (received == SOCKET_ERROR) {
    // A longer datagram arrives cut to the buffer, as the seam promises.
    if (WSAGetLastError() != WSAEMSGSIZE) return -1;
    FromSockaddr(reinterpret_cast<const sockaddr*>(&peer), peer_length, source);
    // recvfrom gives an error instead of a length here, so the filled buffer size stands in for
    // it: with a capacity of 512, a 600-byte datagram returns 512.
    return limit;
  }
  FromSockaddr(reinterpret_cast<const sockaddr*>(&peer), peer_length, source);
  return received;
}

}  // namespace platform
