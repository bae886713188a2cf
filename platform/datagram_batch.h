// Many datagrams through one socket with few system calls: on Linux one
// sendmmsg or recvmmsg carries a whole batch, elsewhere a loop of single
// sends and receives does the same work.
//
// The socket should be non-blocking (SetNonBlocking): a receive never waits,
// and a send that would wait for room stops the batch.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/network_address.h"
#include "platform/udp_socket.h"

namespace platform {

struct OutgoingDatagram {
  Endpoint to;
  const uint8_t* data = nullptr;
  size_t length = 0;
};

struct IncomingDatagram {
  uint8_t* buffer = nullptr;  // the caller's
  size_t capacity = 0;
  size_t length = 0;  // filled in: a longer datagram is cut to capacity
  Endpoint source;    // filled in
};

struct SendOutcome {
  size_t sent = 0;       // the first `sent` datagrams went, in order
  bool blocked = false;  // when sent < count: no room now (wait until writable) ...
                         // ... or, when false, datagram [sent] was refused for good
};

// Sends datagrams in order until all went or one could not go.
SendOutcome SendDatagrams(UdpSocket& socket, const OutgoingDatagram* datagrams, size_t count);
// Reads the datagrams waiting, up to `count`; how many were read.
size_t ReceiveDatagrams(UdpSocket& socket, IncomingDatagram* datagrams, size_t count);

// The same, one system call per datagram: what the batch calls fall back to
// where the system has none, and what they are tested against.
SendOutcome SendDatagramsOneByOne(UdpSocket& socket, const OutgoingDatagram* datagrams,
                                  size_t count);
size_t ReceiveDatagramsOneByOne(UdpSocket& socket, IncomingDatagram* datagrams, size_t count);

}  // namespace platform
