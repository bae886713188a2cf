/*
 * Sets modes of UDP sockets and waits on several of them at once with select. WaitForSockets
 * builds the sets from the caller's list, waits, then walks the same list again to write the
 * answers back into its entries. Entries with no socket or a closed one are skipped in both
 * passes. The setters return 0 or a Winsock error code.
 */
#include "platform/socket_events.h"

#include <winsock2.h>

#include "platform/system.h"

namespace platform {
namespace {

SOCKET Socket(const UdpSocket& socket) { return static_cast<SOCKET>(socket.NativeHandle()); }

bool Watched(const SocketInterest& interest) {
  return interest.socket != nullptr && interest.socket->IsOpen();
}

}  // namespace

int SetNonBlocking(UdpSocket& socket, bool on) {
  if (!socket.IsOpen()) return WSAENOTSOCK;
  u_long mode = on ? 1 : 0;
  return ::ioctlsocket(Socket(socket), FIONBIO, &mode) == 0 ? 0 : WSAGetLastError();
}

int SetReceiveBufferSize(UdpSocket& socket, int bytes) {
  if (!socket.IsOpen()) return WSAENOTSOCK;
  return ::setsockopt(Socket(socket), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes),
                      sizeof bytes) == 0
             ? 0
             : WSAGetLastError();
}

// select: its sets hold up to FD_SETSIZE (64) sockets, far more than the few
// an event loop watches; it behaves the same on every Windows and under Wine.
int WaitForSockets(SocketInterest* sockets, size_t count, int milliseconds) {
  fd_set readable, writable, failing;
  FD_ZERO(&readable);
  FD_ZERO(&writable);
  FD_ZERO(&failing);
  size_t watched = 0;
  for (size_t index = 0; index < count && watched < FD_SETSIZE; ++index) {
    // Cleared before the skip below, so an entry passed over there keeps no result of an earlier
    // call.
    sockets[index].readable = sockets[index].writable = sockets[index].failed = false;
    if (!Watched(sockets[index])) continue;
    FD_SET(Socket(*sockets[index].socket), &readable);
    FD_SET(Socket(*sockets[index].socket), &failing);
    if (sockets[index].want_writable) FD_SET(Socket(*sockets[index].socket), &writable);
    ++watched;
  }
  if (milliseconds < 0) milliseconds = 0;
  if (watched == 0) {
    ::Sleep(static_cast<DWORD>(milliseconds));  // select refuses empty sets
    return 0;
  }
  timeval limit;
  limit.tv_sec = milliseconds / 1000;
  // The rest goes in as microseconds: 1500 ms becomes 1 s and 500000 us.
  limit.tv_usec = (milliseconds % 1000) * 1000;
  // Winsock ignores the first argument; on return the sets hold only the sockets that are ready.
  if (::select(0, &readable, &writable, &failing, &limit) == SOCKET_ERROR) return -1;
  int ready = 0;
  for (size_t index = 0; index < count; ++index) {
    if (!Watched(sockets[index])) continue;
    const SOCKET handle = Socket(*sockets[index].socket);
    sockets[index].readable = FD_ISSET(handle, &readable) != 0;
    sockets[index].writable = FD_ISSET(handle, &writable) != 0;
    sockets[index].failed = FD_ISSET(handle, &failing) != 0;
    // A socket counts once, however many of its flags are set.
    if (sockets[index].readable || sockets[index].writable || sockets[index].failed) ++ready;
  }
  return ready;
}

// Reads the thread's last Winsock error, so it must be asked before another socket call replaces
// that error.
bool SystemSendWouldHaveWaited() { return WSAGetLastError() == WSAEWOULDBLOCK; }

}  // namespace platform
