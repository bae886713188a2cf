// The SNMPv3 side of a session: one request through the process's v3MP, with
// engine-ID discovery and the resend after a not-in-time-window Report.
#pragma once

#include <cstdint>
#include <vector>

#include "snmp/value/pdu.h"
#include "snmp/session/target.h"
#include "snmp/status.h"
#include "snmp/transport/datagram_channel.h"
#include "snmp/transport/receive_buffer.h"

namespace snmp {

// Sends `pdu` as a request of `type` to the target and leaves the answer in
// it (with the agent's error-status and error-index). At most three transmissions (plus
// the target's retries of each): discovery, the request, and the request
// once more after an authenticated not-in-time-window Report.
Status run_v3_request(DatagramChannel& transport, ReceiveBuffer& buffer, const UTarget& target,
                      uint8_t type, Pdu& pdu);

}  // namespace snmp
