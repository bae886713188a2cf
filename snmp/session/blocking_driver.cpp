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
    return exchange.fail(snmp_status::kSendFailed);
  }
  if (!actions.idle_work) return actions;
  exchange.run_idle_work();
  return exchange.idle_work_done(Clock::now());
}

// Reads the datagram waiting and hands it to the exchange.
Exchange::Actions hand_over(Exchange& exchange, DatagramChannel& channel,
                            std::vector<uint8_t>& buffer, const Exchange::Actions& waiting) {
  // The buffer grows to what arrives: sized up front to the largest
  // datagram, its zero filling alone would cost more than the exchange.
  const std::ptrdiff_t length = channel.waiting_length();
  if (length > static_cast<std::ptrdiff_t>(buffer.size())) buffer.resize(static_cast<size_t>(length));
  UdpAddress source;
  const std::ptrdiff_t received = channel.receive(buffer.data(), buffer.size(), source);
  if (received < 0) return waiting;
  return exchange.on_datagram(source, buffer.data(), static_cast<size_t>(received), Clock::now());
}

}  // namespace

int run_blocking(Exchange& exchange, DatagramChannel& channel, std::vector<uint8_t>& buffer) {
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
        actions = exchange.fail(snmp_status::kReceiveFailed);
        break;
      case DatagramChannel::Wait::kReadable:
        actions = hand_over(exchange, channel, buffer, actions);
        break;
    }
  }
}

}  // namespace snmp
