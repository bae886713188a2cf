// One UDP socket of one address family: open and bind, send a datagram,
// wait for one within a time, read it without blocking.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/network_address.h"

namespace platform {

enum class WaitResult { kReadable, kTimedOut, kError };

class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket() { Close(); }
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Opens the socket (IPv6-only when ipv6) bound to the unspecified address
  // and `port` (0: the system chooses). Returns 0, or the system's error code
  // of the call that failed (the socket is then closed).
  int Open(bool ipv6, uint16_t port);
  // The same, bound to one local address (a test peer on loopback only).
  int OpenOn(const Endpoint& local);
  void Close();
  bool IsOpen() const { return m_handle != kNoHandle; }
  uint16_t LocalPort() const;  // 0 when not open
  // The system's handle, for the platform's own files (readiness, batches).
  intptr_t NativeHandle() const { return m_handle; }

  // Sends one whole datagram. Returns 0, or the system's error code of the
  // refusal (ENETUNREACH, a datagram too long, a closed socket...).
  int SendTo(const Endpoint& to, const uint8_t* data, size_t length);
  // Waits at most `milliseconds` for a datagram to read. May return
  // kTimedOut early when interrupted; the caller keeps its own deadline.
  WaitResult WaitReadable(int milliseconds);
  // Reads one waiting datagram without blocking: its length (a longer one is
  // cut to `capacity`), or -1 when nothing could be read.
  std::ptrdiff_t ReceiveFrom(uint8_t* buffer, size_t capacity, Endpoint& source);

 private:
  static constexpr intptr_t kNoHandle = -1;
  intptr_t m_handle = kNoHandle;  // the system's socket handle
};

}  // namespace platform
