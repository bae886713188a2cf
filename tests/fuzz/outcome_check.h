// The last step of a SET, driven by what the engine made of one datagram:
// the answer goes into the request's Pdu and the tool reports the outcome.
// The tool's exit code says "confirmed" only for a matching Response with
// error-status 0 - never for a dropped datagram, a Report or an error.
#pragma once

#include <cstdio>

#include "fuzz_support.h"
#include "framework/exit_codes.h"
#include "settool/outcome_report.h"
#include "snmp/message/answer.h"
#include "snmp/message/incoming.h"
#include "snmp/value/smi.h"
#include "snmp/status.h"

namespace fuzz {

// The tool prints its outcome; the fuzzer does not want to see it.
inline void silence_standard_output() {
  if (freopen("/dev/null", "w", stdout) == nullptr) abort();
}

inline Pdu set_request() {
  Pdu pdu;
  pdu.set_type(pdu_type::kSet);
  Vb vb(Oid("1.3.6.1.2.1.1.5.0"));
  vb.set_value("fuzzed");
  pdu += vb;
  return pdu;
}

inline void check_outcome(snmp::Incoming incoming, const Pdu& answer) {
  Pdu pdu = set_request();
  Vb vb;
  pdu.get_vb(vb, 0);
  snmp::Status status = snmp::Status::kTimeout;  // a dropped datagram: the wait goes on and ends
  const bool taken = incoming == snmp::Incoming::kAnswer || incoming == snmp::Incoming::kReport;
  if (taken) {
    snmp::take_answer(pdu, answer);
    status = snmp::Status::kSuccess;
  }
  const bool confirmed = incoming == snmp::Incoming::kAnswer && answer.get_error_status() == 0 &&
                         answer.get_type() == pdu_type::kResponse;
  const int exit_code = ReportSetOutcome(status, pdu, vb, false);
  require((exit_code == exit_code::kSuccess) == confirmed,
          "the tool confirms exactly the matching Response without error");
}

}  // namespace fuzz
