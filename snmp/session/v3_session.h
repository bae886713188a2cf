// The SNMPv3 side of a session: one request through the process's v3MP, with
// engine-ID discovery and the resend after a not-in-time-window Report.
#pragma once

#include <cstdint>
#include <vector>

#include "snmp/value/pdu.h"
#include "snmp/session/target.h"
#include "snmp/transport/datagram_channel.h"

namespace snmp {

// Sends `pdu` as a request of `type` to the target and leaves the answer in
// it. Returns a status of snmp/status.h. At most three transmissions (plus
// the target's retries): discovery, the request, and the request once more
// after an authenticated not-in-time-window Report (v3_exchange.h).
int run_v3_request(DatagramChannel& transport, std::vector<uint8_t>& buffer, const UTarget& target,
                   uint8_t type, Pdu& pdu);

}  // namespace snmp
