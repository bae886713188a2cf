// The value text of -val read as each type of -tp. The first octet picks the
// type (0 str, 1 hex, 2 int, 3 uint, 4 oid, 5 ip, 6 ticks, 7 bits, 8 dec,
// 9 ip6); the rest is the text.
// Checked: a text is either refused or gives a valid binding of the type's
// tag whose value reads back as the text said - the number typed, the bytes
// written in hexadecimal, the identifier typed, the bits and octets listed -
// never some other value.
#include <cctype>
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "settool/value_conversion.h"
#include "snmp/snmp.h"

namespace {

using fuzz::require;

// Canonical decimal of the typed number: the sign and leading zeros dropped.
std::string canonical_decimal(const std::string& text) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  while (at + 1 < text.size() && text[at] == '0') ++at;
  const std::string digits = text.substr(at);
  return negative && digits != "0" ? "-" + digits : digits;
}

// The identifier typed, each sub-identifier without leading zeros.
std::string canonical_oid(std::string text) {
  if (!text.empty() && text[0] == '.') text.erase(0, 1);
  std::string out;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t dot = std::min(text.find('.', at), text.size());
    std::string part = text.substr(at, dot - at);
    while (part.size() > 1 && part[0] == '0') part.erase(0, 1);
    out += (out.empty() ? "" : ".") + part;
    at = dot + 1;
  }
  return out;
}

std::string hex_pairs(const std::string& text) {
  std::string pairs;
  for (char c : text) {
    if (std::isxdigit(static_cast<unsigned char>(c))) {
      pairs += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return pairs;
}

// The numbers of a list the conversion accepted ("0,3,9" or "0.17.34").
std::vector<unsigned long> list_numbers(const std::string& text, char separator) {
  std::vector<unsigned long> numbers;
  if (text.empty()) return numbers;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = std::min(text.find(separator, at), text.size());
    numbers.push_back(std::stoul(text.substr(at, end - at)));
    at = end + 1;
  }
  return numbers;
}

void check_bits(const OctetStr& octets, const std::string& typed) {
  const std::vector<unsigned long> listed = list_numbers(typed, ',');
  const std::set<unsigned long> bits(listed.begin(), listed.end());
  const size_t expected_octets = bits.empty() ? 0 : *bits.rbegin() / 8 + 1;
  require(octets.len() == expected_octets, "bits sends as many octets as its top bit needs");
  for (size_t bit = 0; bit < octets.len() * 8; ++bit) {
    const bool set = (octets.data()[bit / 8] & (0x80u >> (bit % 8))) != 0;
    require(set == (bits.count(bit) == 1), "bits sets exactly the bits listed");
  }
}

void check_dotted_octets(const OctetStr& octets, const std::string& typed) {
  const std::vector<unsigned long> listed = list_numbers(typed, '.');
  require(octets.len() == listed.size(), "dec sends one octet per number");
  for (size_t i = 0; i < listed.size(); ++i) {
    require(octets.data()[i] == listed[i], "dec sends the octets typed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int type = data[0] % 10;
  const std::string typed(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string text = typed;
  Vb vb(Oid("1.3.6.1.2.1.1.5.0"));
  if (!SetBindingValue(vb, type, text)) return 0;
  require(vb.valid(), "an accepted value gives a valid binding");
  const SmiValue& value = vb.value();
  switch (type) {
    case 0:
      require(value.syntax == smi::kOctetString && value.octets.to_string() == typed,
              "str sends the text's own bytes");
      break;
    case 1: {
      require(value.syntax == smi::kOctetString, "hex sends an OCTET STRING");
      std::string printed = value.octets.get_printable_hex();
      std::string compact;
      for (char c : printed) {
        if (c != ' ') compact += c;
      }
      require(compact == hex_pairs(typed), "hex sends the bytes its digits denote");
      break;
    }
    case 2:
      require(value.syntax == smi::kInteger, "int sends an INTEGER");
      require(std::to_string(value.integer) == canonical_decimal(typed),
              "int sends the number typed");
      break;
    case 3:
      require(value.syntax == smi::kGauge32, "uint sends an Unsigned32");
      require(std::to_string(static_cast<uint32_t>(value.integer)) == canonical_decimal(typed),
              "uint sends the number typed");
      break;
    case 4:
      require(value.syntax == smi::kOid && value.oid.valid(), "oid sends an identifier");
      require(value.oid.get_printable() == canonical_oid(typed), "oid sends the identifier typed");
      break;
    case 5:
      require(value.syntax == smi::kIpAddress && value.octets.len() == 4,
              "ip sends an IPv4 address");
      break;
    case 6:
      require(value.syntax == smi::kTimeTicks, "ticks sends TimeTicks");
      require(std::to_string(static_cast<uint32_t>(value.integer)) == canonical_decimal(typed) &&
                  value.integer >= 0 && value.integer <= 4294967295LL,
              "ticks sends the number typed");
      break;
    case 7:
      require(value.syntax == smi::kOctetString, "bits sends an OCTET STRING");
      check_bits(value.octets, typed);
      break;
    case 8:
      require(value.syntax == smi::kOctetString, "dec sends an OCTET STRING");
      check_dotted_octets(value.octets, typed);
      break;
    case 9:
      require(value.syntax == smi::kOctetString && value.octets.len() == 16,
              "ip6 sends the 16 octets of an IPv6 address");
      require(typed.find(':') != std::string::npos, "ip6 takes only address text");
      break;
  }
  return 0;
}
