// Conversions between the seam's Endpoint and the system's socket address.
#pragma once

#include "platform/network_address.h"
#include "platform/sockets/system_sockets.h"

namespace platform {

// The socket address of an endpoint, and its length.
SocketLength ToSockaddr(const Endpoint& endpoint, sockaddr_storage& out);
// False when the address is of neither family or too short.
bool FromSockaddr(const sockaddr* address, SocketLength length, Endpoint& out);

}  // namespace platform
