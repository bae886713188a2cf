/*
 * Turns typed text into a binding's SNMP value. SetBindingValue picks the conversion by type code,
 * and those that can refuse parse the whole text before they call set_value, so a refused text
 * leaves the binding as it was. The signed and unsigned parsers share ParseDigits and differ in
 * the signs they take and the limit they pass; TimeTicks reuses the unsigned one.
 */
#include "settool/value_conversion.h"

#include "settool/octet_formats.h"
#include "snmp/snmp.h"

namespace {

// Reads the digits of text[pos..] into magnitude; false when there are none,
// when anything else follows, or when the value passes `limit`.
bool ParseDigits(const std::string& text, size_t pos, uint64_t limit, uint64_t& magnitude) {
  // A sign alone, such as "-", leaves pos at the end of the text and is refused here, as empty
  // text is.
  if (pos >= text.size()) return false;
  magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    // Checked after each digit, so magnitude never exceeds limit before the next multiplication
    // and cannot wrap in 64 bits. With limit 2147483647, "2147483648" passes at 214748364 and is
    // refused on its last 8.
    if (magnitude > limit) return false;
  }
  return true;
}

bool SetHexValue(Vb& vb, const std::string& text) {
  const OctetStr bytes = OctetStr::from_hex_string(OctetStr(text));
  if (!bytes.valid()) return false;
  vb.set_value(bytes);
  return true;
}

bool SetOidValue(Vb& vb, std::string& text) {
  // Only one dot goes, and it stays removed from the caller's string even when the OID is then
  // refused.
  if (!text.empty() && text[0] == '.') text.erase(0, 1);
  const Oid oid(text);
  if (!oid.valid()) return false;
  vb.set_value(oid);
  return true;
}

bool SetIpValue(Vb& vb, const std::string& text) {
  const IpAddress address(text);
  // IpAddress also accepts IPv6 and looks names up, so this may wait on the resolver; a name with
  // only IPv6 addresses is refused.
  if (!address.valid() || address.get_ip_version() != version_ipv4) return false;
  vb.set_value(address);
  return true;
}

// TimeTicks, read as strictly as an unsigned number.
bool SetTicksValue(Vb& vb, const std::string& text) {
  uint32_t ticks = 0;
  if (!ParseUInt32Text(text, ticks)) return false;
  SmiValue value;
  value.syntax = smi::kTimeTicks;
  value.integer = ticks;
  vb.set_value(value);
  return true;
}

// BITS, dotted decimal octets and IPv6 addresses all travel as OCTET STRING.
bool SetOctetsValue(Vb& vb, const std::string& text,
                    bool (*parse)(const std::string& text, OctetStr& octets)) {
  OctetStr octets;
  if (!parse(text, octets)) return false;
  vb.set_value(octets);
  return true;
}

}  // namespace

bool ParseInt32Text(const std::string& text, int32_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  const size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // The negative side reaches one further: "-2147483648" is accepted, "+2147483648" is not.
  const uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
  uint64_t magnitude = 0;
  if (!ParseDigits(text, start, limit, magnitude)) return false;
  // Negated in 64 bits, because a magnitude of 2147483648 has no positive int32_t form.
  value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                   : static_cast<int32_t>(magnitude);
  return true;
}

bool ParseUInt32Text(const std::string& text, uint32_t& value) {
  const size_t start = !text.empty() && text[0] == '+' ? 1 : 0;
  uint64_t magnitude = 0;
  if (!ParseDigits(text, start, 4294967295ULL, magnitude)) return false;
  value = static_cast<uint32_t>(magnitude);
  return true;
}

bool SetBindingValue(Vb& vb, int value_type, std::string& text) {
  switch (value_type) {
    case 0:
      vb.set_value(OctetStr(text));
      return true;
    case 1:
      return SetHexValue(vb, text);
    case 2: {
      int32_t number = 0;
      if (!ParseInt32Text(text, number)) return false;
      vb.set_value(SnmpInt32(number));
      return true;
    }
    case 3: {
      uint32_t number = 0;
      if (!ParseUInt32Text(text, number)) return false;
      vb.set_value(SnmpUInt32(number));
      return true;
    }
    case 4:
      return SetOidValue(vb, text);
    case 5:
      return SetIpValue(vb, text);
    case 6:
      return SetTicksValue(vb, text);
    case 7:
      return SetOctetsValue(vb, text, ParseBitsText);
    case 8:
      return SetOctetsValue(vb, text, ParseDottedOctetsText);
    case 9:
      return SetOctetsValue(vb, text, ParseIpv6Text);
    default:
      return false;
  }
}
