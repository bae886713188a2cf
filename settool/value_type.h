// How the value text becomes the SNMP value sent (-tp).
#pragma once

#include <cstdint>

enum ValueType : int32_t {
  kValueStr = 0,    // the text's bytes, OCTET STRING
  kValueHex = 1,    // bytes written in hexadecimal, OCTET STRING
  kValueInt = 2,    // signed 32-bit INTEGER
  kValueUint = 3,   // Unsigned32
  kValueOid = 4,    // OBJECT IDENTIFIER
  kValueIp = 5,     // IpAddress
  kValueTicks = 6,  // TimeTicks, hundredths of a second
  kValueBits = 7,   // bit numbers into BITS octets, OCTET STRING
  kValueDec = 8,    // dotted decimal octets, OCTET STRING
  kValueIp6 = 9,    // an IPv6 address's 16 octets, OCTET STRING
};
