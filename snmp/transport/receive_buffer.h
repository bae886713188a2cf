// Where answers are received: one buffer of the largest UDP datagram, so that
// every datagram is read whole in one call. It is not zero-filled up front
// (the system only maps the pages that datagrams reach); what datagrams
// filled is wiped when it goes, as an answer may hold a community.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "snmp/crypto/secure_memory.h"

namespace snmp {

class ReceiveBuffer {
 public:
  static constexpr size_t kCapacity = 65535;  // the most a UDP datagram carries

  ReceiveBuffer() : m_bytes(new uint8_t[kCapacity]) {}
  ~ReceiveBuffer() { wipe_memory(m_bytes.get(), m_used); }
  ReceiveBuffer(const ReceiveBuffer&) = delete;
  ReceiveBuffer& operator=(const ReceiveBuffer&) = delete;

  uint8_t* data() { return m_bytes.get(); }
  static constexpr size_t capacity() { return kCapacity; }
  // A datagram of `length` octets was written from the start.
  void filled(size_t length) {
    assert(length <= kCapacity);
    if (length > m_used) m_used = length;
  }

 private:
  std::unique_ptr<uint8_t[]> m_bytes;
  size_t m_used = 0;  // the most octets any datagram filled
};

}  // namespace snmp
