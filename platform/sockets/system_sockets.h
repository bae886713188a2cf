// The system's socket headers, for the code both worlds share: POSIX sockets
// and Windows Sockets offer the same calls (getaddrinfo, inet_pton, sendto,
// if_nametoindex ...) under different headers and a few different types.
// The one place in the tree that chooses between them.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
// After the socket headers: the interface-name conversions.
#include <iphlpapi.h>
#include <netioapi.h>
#else
#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstddef>

namespace platform {

#ifdef _WIN32
using SocketLength = int;
inline constexpr std::size_t kInterfaceNameCapacity = IF_MAX_STRING_SIZE + 1;
#else
using SocketLength = socklen_t;
inline constexpr std::size_t kInterfaceNameCapacity = IF_NAMESIZE;
#endif

}  // namespace platform
