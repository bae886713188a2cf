// Handing an answer to the caller: the answer replaces the request in the
// caller's Pdu (type, request-id, error status and index, bindings) and the
// request's SNMPv3 scope stays.
#pragma once

#include "snmp/value/pdu.h"
#include "snmp/status.h"
#include "snmp/value/smi.h"

namespace snmp {

// Moves the answer into `pdu` and returns the request's status: the
// error-status of a Response (kNegativeErrorStatus for a negative one, which
// must not be taken for a failure of the engine), 0 for a Report.
inline int take_answer(Pdu& pdu, const Pdu& answer) {
  pdu.set_type(answer.get_type());
  pdu.set_request_id(answer.get_request_id());
  pdu.set_error_status(answer.get_error_status());
  pdu.set_error_index(answer.get_error_index());
  pdu.clear_vbs();
  for (const Vb& vb : answer.vbs()) pdu += vb;
  if (answer.get_type() == pdu_type::kReport) return snmp_status::kSuccess;
  const int32_t error_status = answer.get_error_status();
  return error_status >= 0 ? error_status : snmp_status::kNegativeErrorStatus;
}

}  // namespace snmp
