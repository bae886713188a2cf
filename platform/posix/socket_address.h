// Conversions between the seam's Endpoint and the POSIX socket address.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/network_address.h"

namespace platform {

// The socket address of an endpoint, and its length.
socklen_t ToSockaddr(const Endpoint& endpoint, sockaddr_storage& out);
// False when the address is of neither family or too short.
bool FromSockaddr(const sockaddr* address, socklen_t length, Endpoint& out);

}  // namespace platform
