// The security levels of SNMPv3 (RFC 3411), with the numbers the library's
// interface takes (Pdu::set_security_level).
#pragma once

namespace snmp {

enum SecurityLevel : int {
  kNoAuthNoPriv = 1,
  kAuthNoPriv = 2,
  kAuthPriv = 3,
};

// The level a number names; noAuthNoPriv for numbers outside 1..3 is never
// wanted, so callers check the range first.
inline bool is_security_level(int number) { return number >= kNoAuthNoPriv && number <= kAuthPriv; }

}  // namespace snmp
