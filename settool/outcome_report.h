// Prints what a SET came to, in one outcome, and gives the exit code.
#pragma once

#include "snmp/snmp.h"

// `status` is what Snmp::set returned, `answer` the Pdu it left, `vb` the
// request's binding (overwritten with the answer's first binding when the
// answer is a Report). "OK" only for a confirmed SET and not in quiet mode.
int ReportSetOutcome(int status, const Pdu& answer, Vb& vb, bool quiet);
