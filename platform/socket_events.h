// What an event loop over a few UDP sockets needs beyond UdpSocket: sockets
// that never block, and one wait for whichever of them is ready first.
#pragma once

#include <cstddef>

#include "platform/udp_socket.h"

namespace platform {

// Makes the socket's calls return at once instead of waiting (on), or wait
// again (off). 0, or the system's error code.
int SetNonBlocking(UdpSocket& socket, bool on);

// Asks for a receive buffer of `bytes`, so that the answers to many requests
// in flight wait there while the loop sends; the system may give less (its
// own limit). 0, or the system's error code.
int SetReceiveBufferSize(UdpSocket& socket, int bytes);

// One socket to watch: for a datagram to read, and when asked for, for room
// to send one. The wait fills in what it found.
struct SocketInterest {
  UdpSocket* socket = nullptr;
  bool want_writable = false;
  bool readable = false;  // a datagram (or an error to collect) is waiting
  bool writable = false;  // a send would not wait
  bool failed = false;    // the system reports the socket in error
};

// Waits at most `milliseconds` (0: only looks) until at least one of the
// sockets is ready. Returns how many are ready, 0 when the time ran out (or
// the wait was interrupted: the caller keeps its own deadline), -1 when the
// wait itself failed. Meant for a few sockets (one per address family).
int WaitForSockets(SocketInterest* sockets, size_t count, int milliseconds);

}  // namespace platform
