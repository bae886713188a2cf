// Addresses as the socket layer sees them: an IPv4 or IPv6 host, and a host
// with a UDP port. Plain values, free of any system type.
#pragma once

#include <cstdint>

namespace platform {

struct HostAddress {
  bool ipv6 = false;
  uint8_t octets[16] = {};  // the first 4 for IPv4
  uint32_t scope_id = 0;    // IPv6 zone (interface index); 0 for none
};

struct Endpoint {
  HostAddress host;
  uint16_t port = 0;
};

}  // namespace platform
