// Vb: one variable binding, an object identifier and its value.
#pragma once

#include <cstdint>
#include <string>

#include "snmp/value/address.h"
#include "snmp/value/octet_str.h"
#include "snmp/value/oid.h"
#include "snmp/value/smi.h"

// The value part of a binding. `syntax` is the BER tag (smi::k...); `integer`
// holds INTEGER (as signed), Counter32, Gauge32 and TimeTicks; `counter64`
// holds Counter64; `octets` holds OCTET STRING, Opaque, BITS, IpAddress (4 octets) and
// the raw content of a type the engine does not model; `oid` holds OBJECT
// IDENTIFIER. Null and the exceptions carry nothing.
struct SmiValue {
  uint8_t syntax = smi::kNull;
  int64_t integer = 0;
  uint64_t counter64 = 0;
  OctetStr octets;
  Oid oid;
  bool valid = true;
};

class Vb {
 public:
  Vb() = default;
  explicit Vb(const Oid& oid) : m_oid(oid) {}

  void set_oid(const Oid& oid) { m_oid = oid; }
  const Oid& get_oid() const { return m_oid; }

  void set_value(const OctetStr& value);
  void set_value(const char* text);  // OCTET STRING of the text's bytes
  void set_value(const SnmpInt32& value);
  void set_value(const SnmpUInt32& value);  // Gauge32 / Unsigned32
  void set_value(const Oid& value);         // invalid value when the Oid is invalid
  void set_value(const IpAddress& value);   // invalid value unless a valid IPv4 address
  void set_value(const SmiValue& value) {
    m_value = value;
    m_has_value = true;
  }
  void set_null();                        // no value (encodes as NULL)
  void set_exception(uint8_t exception);  // smi::kNoSuchObject ...

  bool has_value() const { return m_has_value; }
  const SmiValue& value() const { return m_value; }

  // The exception when one is set, else the value's tag, else 5 (Null).
  uint8_t get_syntax() const;
  // The Oid is valid and the value is absent or valid.
  bool valid() const;

  std::string get_printable_oid() const { return m_oid.get_printable(); }
  // Integers in decimal, OCTET STRING as OctetStr::get_printable, OIDs dotted,
  // IpAddress dotted; the empty text when there is no value or an exception.
  std::string get_printable_value() const;

 private:
  Oid m_oid;
  SmiValue m_value;
  bool m_has_value = false;
};
