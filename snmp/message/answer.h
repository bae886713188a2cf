// Handing an answer to the caller: the answer replaces the request in the
// caller's Pdu (type, request-id, error-status and error-index, bindings) and
// the request's SNMPv3 scope stays.
#pragma once

#include "snmp/value/pdu.h"

namespace snmp {

// Moves the answer into `pdu`. The agent's error-status and error-index are
// read from there; the request itself succeeded.
inline void take_answer(Pdu& pdu, const Pdu& answer) {
  pdu.set_type(answer.get_type());
  pdu.set_request_id(answer.get_request_id());
  pdu.set_error_status(answer.get_error_status());
  pdu.set_error_index(answer.get_error_index());
  pdu.clear_vbs();
  for (const Vb& vb : answer.vbs()) pdu += vb;
}

}  // namespace snmp
