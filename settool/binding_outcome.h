// The outcome of a request with -vb bindings or several bindings: the lines a
// single binding's run prints, and after them which binding the agent named.
#pragma once

#include <vector>

#include "snmp/snmp.h"

struct RequestBindings {
  std::vector<Vb> bindings;  // as sent, in order
  bool from_vb_option;       // at least one came from -vb
};

// As ReportSetOutcome; a request too long for one message is named by the
// option that made it when -vb was given, and an error status of a request
// with several bindings is followed by the line that names the binding the
// error-index points at (its position and OID), or says that it names none.
int ReportRequestOutcome(snmp::Status status, const Pdu& answer, Vb& vb,
                         const RequestBindings& request, bool quiet);
