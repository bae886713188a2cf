// Value texts that become the octets of an OCTET STRING: BITS written as bit
// numbers, octets written in dotted decimal, and an IPv6 address.
#pragma once

#include <string>

#include "snmp/snmp.h"

// The largest bit number a BITS text may name (the value then has 8192 octets).
inline constexpr unsigned kMaxBitNumber = 65535;

// "0,3,9": bit numbers in decimal digits separated by single commas, each
// 0..kMaxBitNumber, in any order, repeats allowed. The octets per RFC 2578
// 7.1.4: bit 0 is the most significant bit of the first octet, and the value
// has as many octets as its highest bit needs. The empty text is the value
// with no bit set (no octet).
bool ParseBitsText(const std::string& text, OctetStr& octets);

// "0.17.34.51.68.85": octets in decimal digits (0..255) separated by single
// dots. The empty text is the empty string.
bool ParseDottedOctetsText(const std::string& text, OctetStr& octets);

// A numeric IPv6 address ("2001:db8::1", "::ffff:192.0.2.1") into its 16
// octets; no zone, no brackets, no host name.
bool ParseIpv6Text(const std::string& text, OctetStr& octets);
