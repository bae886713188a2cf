// The tool's words for what an agent answered: error-status texts, report
// reasons by counter OID, and SNMP type names.
#pragma once

#include <cstdint>

#include "snmp/snmp.h"

// The text for an error status 0..18, or nullptr outside that range.
const char* ErrorStatusText(int status);
// The reason for a Report's counter OID, or the empty text for any other OID.
const char* ReportOidText(const Oid& oid);
// The name of an SNMP type tag, or "<Unknown>".
const char* SyntaxName(uint8_t syntax);
