// The wait for an answer: send a request, read what arrives until the
// deadline, hand every datagram from the peer to a matcher, retransmit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "snmp/value/address.h"
#include "snmp/clock.h"
#include "snmp/message/incoming.h"
#include "snmp/status.h"
#include "snmp/transport/datagram_channel.h"

namespace snmp {

inline Clock::duration hundredths(unsigned long count) {
  return std::chrono::milliseconds(static_cast<long long>(count) * 10);
}

struct NothingMeanwhile {
  void operator()() const {}
};

// Sends `request` to `peer` and waits up to `timeout` for a datagram from
// exactly that address and port that `match(data, length, now)` accepts
// (anything but Incoming::kDrop; the outcome goes to `outcome`). When the
// time-out passes, the request is sent again, `retries` times. Returns
// kSuccess, kTimeout, kSendFailed or kReceiveFailed. `meanwhile` runs once,
// right after the first transmission: work that the answer does not need,
// done while the request and its answer travel (the time-out counts from
// the moment it ends).
template <typename Match, typename Meanwhile = NothingMeanwhile>
int exchange(DatagramChannel& transport, std::vector<uint8_t>& buffer, const UdpAddress& peer,
             const std::vector<uint8_t>& request, Clock::duration timeout, int retries,
             Match&& match, Incoming& outcome, Meanwhile&& meanwhile = Meanwhile{}) {
  for (int attempt = 0; attempt <= retries; ++attempt) {
    if (!transport.send_to(peer, request.data(), request.size())) {
      return snmp_status::kSendFailed;
    }
    if (attempt == 0) meanwhile();
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
      const DatagramChannel::Wait waited = transport.wait_until(deadline);
      if (waited == DatagramChannel::Wait::kDeadline) break;
      if (waited == DatagramChannel::Wait::kError) return snmp_status::kReceiveFailed;
      // The buffer grows to what arrives: sized up front to the largest
      // datagram, its zero filling alone would cost more than the exchange.
      const std::ptrdiff_t waiting = transport.waiting_length();
      if (waiting > static_cast<std::ptrdiff_t>(buffer.size())) buffer.resize(static_cast<size_t>(waiting));
      UdpAddress source;
      const std::ptrdiff_t received = transport.receive(buffer.data(), buffer.size(), source);
      if (received < 0 || source != peer) continue;
      outcome = match(buffer.data(), static_cast<size_t>(received), Clock::now());
      if (outcome != Incoming::kDrop) return snmp_status::kSuccess;
    }
  }
  return snmp_status::kTimeout;
}

}  // namespace snmp
