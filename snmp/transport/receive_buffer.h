// Where answers are received: one buffer of the largest UDP datagram, so that
// every datagram is read whole in one call. There is one such buffer in the
// process, in zero-initialised static storage: it costs no allocation and
// no filling, and the system maps only the pages that datagrams reach. The
// engine reads one datagram at a time on one thread and is done with it
// before it reads the next, so every session may read into it. What
// datagrams filled is wiped when a session's handle goes, as an answer may
// hold a community.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace snmp {

class ReceiveBuffer {
 public:
  static constexpr size_t kCapacity = 65535;  // the most a UDP datagram carries

  ReceiveBuffer() = default;
  ~ReceiveBuffer();
  ReceiveBuffer(const ReceiveBuffer&) = delete;
  ReceiveBuffer& operator=(const ReceiveBuffer&) = delete;

  uint8_t* data();
  static constexpr size_t capacity() { return kCapacity; }
  // A datagram of `length` octets was written from the start.
  void filled(size_t length) {
    assert(length <= kCapacity);
    if (length > m_used) m_used = length;
  }

 private:
  size_t m_used = 0;  // the most octets any datagram read through this handle filled
};

}  // namespace snmp
