// Turns the value text of -val into the SNMP value of the type chosen by -tp.
#pragma once

#include <cstdint>
#include <string>

#include "snmp/snmp.h"

// Strict decimal texts: an optional sign and digits only, within the type's
// range. Anything else (empty, blanks, letters, out of range) is refused, so
// that a number other than the one typed is never sent.
bool ParseInt32Text(const std::string& text, int32_t& value);
// An optional "+" and digits, 0..4294967295.
bool ParseUInt32Text(const std::string& text, uint32_t& value);

// Gives the binding the value of `text` read as type `value_type` (0 str,
// 1 hex, 2 int, 3 uint, 4 oid, 5 ip, 6 ticks, 7 bits, 8 dec, 9 ip6; the last
// three as settool/octet_formats.h reads them). For oid one leading "." is removed from
// `text` itself. Returns false when the text is no value of that type; the
// binding must then not be sent. An ip value is an IPv4 address or a host
// name that resolves to one.
bool SetBindingValue(Vb& vb, int value_type, std::string& text);
