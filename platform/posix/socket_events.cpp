/*
 * Sets socket options and waits with poll on the descriptors behind UdpSocket objects.
 * WaitForSockets builds a poll list with the same indexes as the caller's array, then copies the
 * results back into it.
 */
#include "platform/socket_events.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <vector>

#include "platform/system.h"

namespace platform {
namespace {

int Descriptor(const UdpSocket& socket) { return static_cast<int>(socket.NativeHandle()); }

}  // namespace

int SetNonBlocking(UdpSocket& socket, bool on) {
  if (!socket.IsOpen()) return EBADF;
  const int flags = ::fcntl(Descriptor(socket), F_GETFL);
  if (flags < 0) return errno;
  // Starts from the present flags so that other status flags survive the change.
  const int wanted = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  if (wanted != flags && ::fcntl(Descriptor(socket), F_SETFL, wanted) != 0) return errno;
  return 0;
}

int SetReceiveBufferSize(UdpSocket& socket, int bytes) {
  if (!socket.IsOpen()) return EBADF;
  return ::setsockopt(Descriptor(socket), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0 ? 0
                                                                                            : errno;
}

int WaitForSockets(SocketInterest* sockets, size_t count, int milliseconds) {
  std::vector<pollfd> watched(count);
  for (size_t index = 0; index < count; ++index) {
    const bool open = sockets[index].socket != nullptr && sockets[index].socket->IsOpen();
    // poll ignores a negative descriptor and clears its revents, so a null or closed socket comes
    // back with its three result flags false.
    watched[index].fd = open ? Descriptor(*sockets[index].socket) : -1;  // -1: left out
    watched[index].events =
        static_cast<short>(POLLIN | (sockets[index].want_writable ? POLLOUT : 0));
  }
  // poll would wait without limit on a negative time; here it becomes a mere look.
  const int ready = ::poll(watched.data(), watched.size(), milliseconds < 0 ? 0 : milliseconds);
  // Both results return before the flags are written, so those still hold their old values.
  if (ready < 0) return errno == EINTR ? 0 : -1;
  for (size_t index = 0; index < count; ++index) {
    const short found = watched[index].revents;
    // POLLERR also counts as readable: a receive then collects the pending error.
    sockets[index].readable = (found & (POLLIN | POLLERR)) != 0;
    sockets[index].writable = (found & POLLOUT) != 0;
    sockets[index].failed = (found & (POLLERR | POLLNVAL)) != 0;
  }
  return ready;
}

bool SystemSendWouldHaveWaited() { return errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace platform
