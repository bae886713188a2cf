#include "snmp/session/blocking_driver.h"

#include <algorithm>
#include <cstddef>

#include "snmp/status.h"

namespace snmp {
namespace {

// Sends what the exchange asks, and runs its idle work after the send.
Exchange::Actions send_what_is_asked(Exchange& exchange, DatagramChannel& channel,
                                     Exchange::Actions actions) {
  if (!actions.send) return actions;
  const std::vector<uint8_t>& datagram = exchange.datagram();
  if (!channel.send_to(exchange.destination(), datagram.data(), datagram.size())) {
    return exchange.fail(Status::kSendFailed);
  }
  if (!actions.idle_work) return actions;
  exchange.run_idle_work();
  return exchange.idle_work_done(Clock::now());
}

// Reads the datagram waiting and hands it to the exchange.
Exchange::Actions hand_over(Exchange& exchange, DatagramChannel& channel, ReceiveBuffer& buffer,
                            const Exchange::Actions& waiting) {
  UdpAddress source;
  const std::ptrdiff_t received = channel.receive(buffer.data(), buffer.capacity(), source);
  if (received < 0) return waiting;
  buffer.filled(static_cast<size_t>(received));
  return exchange.on_datagram(source, buffer.data(), static_cast<size_t>(received), Clock::now());
}

}  // namespace

Status run_blocking(Exchange& exchange, DatagramChannel& channel, ReceiveBuffer& buffer) {
  Exchange::Actions actions = exchange.start(Clock::now());
  for (;;) {
    actions = send_what_is_asked(exchange, channel, actions);
    if (actions.finished) return exchange.status();
    actions.send = false;
    switch (channel.wait_until(actions.wake_at)) {
      case DatagramChannel::Wait::kDeadline:
        // The channel says the deadline has passed: its clock may be a play one.
        actions = exchange.on_timer(std::max(Clock::now(), actions.wake_at));
        break;
      case DatagramChannel::Wait::kError:
        actions = exchange.fail(Status::kReceiveFailed);
        break;
      case DatagramChannel::Wait::kReadable:
        actions = hand_over(exchange, channel, buffer, actions);
        break;
    }
  }
}

}  // namespace snmp
