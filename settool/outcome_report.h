// Prints what a SET came to, in one outcome, and gives the exit code.
#pragma once

#include "settool/set_outcome.h"
#include "snmp/snmp.h"

// `status` is what Snmp::set returned, `answer` the Pdu it left (with the
// agent's error-status), `vb` the request's binding (overwritten with the
// answer's first binding when the answer is a Report). "OK" only for a
// confirmed SET and not in quiet mode. A request that could not be sent
// (SetOutcome::kNotSent) is the caller's to report, with the socket's code:
// nothing is printed for it here.
int ReportSetOutcome(snmp::Status status, const Pdu& answer, Vb& vb, bool quiet);
