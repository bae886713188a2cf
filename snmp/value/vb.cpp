/*
 * Builds tagged SmiValues from C++ values and prints them as text. The typed set_value overloads
 * start from empty_value, fill the member that their tag uses and end in the SmiValue overload,
 * which stores the result and sets m_has_value. get_printable_value switches on the tag to read
 * the same member back. Bad input is not refused: it is stored with its valid flag false, which
 * Vb::valid then reports.
 */
#include "snmp/value/vb.h"

#include <string>

namespace {

bool is_exception(uint8_t tag) {
  return tag == smi::kNoSuchObject || tag == smi::kNoSuchInstance || tag == smi::kEndOfMibView;
}

// Members that the tag does not use keep their defaults, so nothing of an earlier value is carried
// over.
SmiValue empty_value(uint8_t syntax, bool valid) {
  SmiValue value;
  value.syntax = syntax;
  value.valid = valid;
  return value;
}

// Dotted form of a 4-octet IpAddress value; hexadecimal for any other length.
std::string printable_ip_value(const OctetStr& octets) {
  if (octets.len() != 4) return octets.get_printable_hex();
  std::string text;
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0) text.push_back('.');
    text += std::to_string(octets.data()[i]);
  }
  return text;
}

}  // namespace

void Vb::set_value(const OctetStr& value) {
  SmiValue smi_value = empty_value(smi::kOctetString, value.valid());
  smi_value.octets = value;
  set_value(smi_value);
}

// A null text gives the empty, valid OCTET STRING, as OctetStr takes null as empty.
void Vb::set_value(const char* text) { set_value(OctetStr(text)); }

void Vb::set_value(const SnmpInt32& value) {
  SmiValue smi_value = empty_value(smi::kInteger, true);
  smi_value.integer = value.value();
  set_value(smi_value);
}

void Vb::set_value(const SnmpUInt32& value) {
  SmiValue smi_value = empty_value(smi::kGauge32, true);
  // The 64-bit member holds the full unsigned range, so 4294967295 does not turn negative.
  smi_value.integer = value.value();
  set_value(smi_value);
}

void Vb::set_value(const Oid& value) {
  SmiValue smi_value = empty_value(smi::kOid, value.valid());
  smi_value.oid = value;
  set_value(smi_value);
}

// An SNMP IpAddress holds exactly four octets, so only IPv4 is a valid value.
void Vb::set_value(const IpAddress& value) {
  const bool ipv4 = value.valid() && value.get_ip_version() == version_ipv4;
  SmiValue smi_value = empty_value(smi::kIpAddress, ipv4);
  if (ipv4) smi_value.octets = OctetStr(value.octets(), 4);
  set_value(smi_value);
}

void Vb::set_null() {
  // The old value is reset as well, so value() gives a default Null and not the last value set.
  m_value = SmiValue();
  m_has_value = false;
}

void Vb::set_exception(uint8_t exception) {
  // Any other tag is stored too, but marked invalid, so valid() returns false.
  set_value(empty_value(exception, is_exception(exception)));
}

uint8_t Vb::get_syntax() const { return m_has_value ? m_value.syntax : smi::kNull; }

// A binding without a value counts as valid, as a Get request carries only names.
bool Vb::valid() const { return m_oid.valid() && (!m_has_value || m_value.valid); }

std::string Vb::get_printable_value() const {
  if (!m_has_value) return std::string();
  switch (m_value.syntax) {
    case smi::kInteger:
      return std::to_string(m_value.integer);
    case smi::kCounter32:
    case smi::kGauge32:
    case smi::kTimeTicks:
      // Prints the low 32 bits as unsigned: an integer of -1 would give 4294967295.
      return std::to_string(static_cast<uint32_t>(m_value.integer));
    case smi::kCounter64:
      return std::to_string(m_value.counter64);
    case smi::kOctetString:
    case smi::kOpaque:
    case smi::kBits:
      return m_value.octets.get_printable();
    case smi::kIpAddress:
      return printable_ip_value(m_value.octets);
    case smi::kOid:
      return m_value.oid.get_printable();
    case smi::kNull:
    case smi::kNoSuchObject:
    case smi::kNoSuchInstance:
    case smi::kEndOfMibView:
      return std::string();  // no value
    default:
      return m_value.octets.get_printable();  // a type we do not model: its raw octets
  }
}
