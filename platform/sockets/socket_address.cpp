/*
 * Translates between an Endpoint and a system socket address by family, IPv4 or IPv6, copying the
 * address octets as they stand and converting only the port between host and network byte order.
 */
#include "platform/sockets/socket_address.h"

#include <cstring>

namespace platform {

SocketLength ToSockaddr(const Endpoint& endpoint, sockaddr_storage& out) {
  // Fields not set below, such as the IPv6 flow information, must go out as zero.
  std::memset(&out, 0, sizeof out);
  if (endpoint.host.ipv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(endpoint.port);
    v6->sin6_scope_id = endpoint.host.scope_id;
    std::memcpy(&v6->sin6_addr, endpoint.host.octets, 16);
    return sizeof(sockaddr_in6);
  }
  auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
  v4->sin_family = AF_INET;
  v4->sin_port = htons(endpoint.port);
  std::memcpy(&v4->sin_addr, endpoint.host.octets, 4);
  return sizeof(sockaddr_in);
}

bool FromSockaddr(const sockaddr* address, SocketLength length, Endpoint& out) {
  // Cleared first, so a false return does not leave the caller's old endpoint in place; the IPv4
  // branch also never sets ipv6 itself.
  out = Endpoint{};
  if (address == nullptr) return false;
  if (address->sa_family == AF_INET && length >= static_cast<SocketLength>(sizeof(sockaddr_in))) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    std::memcpy(out.host.octets, &v4->sin_addr, 4);
    out.port = ntohs(v4->sin_port);
    return true;
  }
  if (address->sa_family == AF_INET6 && length >= static_cast<SocketLength>(sizeof(sockaddr_in6))) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    out.host.ipv6 = true;
    std::memcpy(out.host.octets, &v6->sin6_addr, 16);
    out.host.scope_id = v6->sin6_scope_id;
    out.port = ntohs(v6->sin6_port);
    return true;
  }
  return false;
}

}  // namespace platform
