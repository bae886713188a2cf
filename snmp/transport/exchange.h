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
#include "snmp/transport/receive_buffer.h"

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
Status exchange(DatagramChannel& transport, ReceiveBuffer& buffer, const UdpAddress& peer,
                const std::vector<uint8_t>& request, Clock::duration timeout, int retries,
                Match&& match, Incoming& outcome, Meanwhile&& meanwhile = Meanwhile{}) {
  for (int attempt = 0; attempt <= retries; ++attempt) {
    if (!transport.send_to(peer, request.data(), request.size())) {
      return snmp::Status::kSendFailed;
    }
    if (attempt == 0) meanwhile();
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
      const DatagramChannel::Wait waited = transport.wait_until(deadline);
      if (waited == DatagramChannel::Wait::kDeadline) break;
      if (waited == DatagramChannel::Wait::kError) return snmp::Status::kReceiveFailed;
      UdpAddress source;
      const std::ptrdiff_t received = transport.receive(buffer.data(), buffer.capacity(), source);
      if (received < 0) continue;
      buffer.filled(static_cast<size_t>(received));
      if (source != peer) continue;
      outcome = match(buffer.data(), static_cast<size_t>(received), Clock::now());
      if (outcome != Incoming::kDrop) return snmp::Status::kSuccess;
    }
  }
  return snmp::Status::kTimeout;
}

}  // namespace snmp
