// Conversions between the seam's Endpoint and the Winsock socket address.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/network_address.h"

namespace platform {

// The socket address of an endpoint, and its length.
int ToSockaddr(const Endpoint& endpoint, sockaddr_storage& out);
// False when the address is of neither family or too short.
bool FromSockaddr(const sockaddr* address, int length, Endpoint& out);

}  // namespace platform
