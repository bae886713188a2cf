// What a request needs of the network: send a datagram to an address, wait
// for one until a deadline, read it. UdpTransport is the real one; a test
// or a fuzzer may play the network in its place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "snmp/clock.h"
#include "snmp/value/address.h"

namespace snmp {

class DatagramChannel {
 public:
  enum class Wait { kReadable, kDeadline, kError };

  virtual ~DatagramChannel() = default;

  // Sends one datagram; false when it was refused.
  virtual bool send_to(const UdpAddress& to, const uint8_t* data, size_t length) = 0;
  // Blocks until a datagram can be read or the deadline has passed. Never
  // reports kDeadline before the deadline.
  virtual Wait wait_until(Clock::time_point deadline) = 0;
  // Reads one waiting datagram without blocking: its length (a datagram
  // longer than `capacity` is cut), or -1 when nothing could be read.
  virtual std::ptrdiff_t receive(uint8_t* buffer, size_t capacity, UdpAddress& source) = 0;
};

}  // namespace snmp
