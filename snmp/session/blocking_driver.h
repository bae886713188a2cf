// The single run's driver of an Exchange: one blocking wait on one channel.
// Sends what the exchange asks, runs its idle work right after the send,
// waits until its wake-up time and hands it every datagram that arrives.
#pragma once

#include <cstdint>
#include <vector>

#include "snmp/session/exchange.h"
#include "snmp/transport/datagram_channel.h"
#include "snmp/transport/receive_buffer.h"

namespace snmp {

// Runs `exchange` to its end and returns its status. Datagrams are read
// whole into `buffer`.
Status run_blocking(Exchange& exchange, DatagramChannel& channel, ReceiveBuffer& buffer);

}  // namespace snmp
