#include "settool/octet_formats.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Splits text at every `separator`; "" gives no item, "a," an empty last one.
std::vector<std::string> SplitItems(const std::string& text, char separator) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  std::string::size_type start = 0;
  while (true) {
    const std::string::size_type end = text.find(separator, start);
    items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return items;
    start = end + 1;
  }
}

// One or more decimal digits and nothing else, at most `limit`.
bool ParseDecimalItem(const std::string& item, unsigned limit, unsigned& number) {
  if (item.empty()) return false;
  uint64_t value = 0;
  for (const char c : item) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > limit) return false;
  }
  number = static_cast<unsigned>(value);
  return true;
}

}  // namespace

bool ParseBitsText(const std::string& text, OctetStr& octets) {
  std::vector<unsigned> bits;
  for (const std::string& item : SplitItems(text, ',')) {
    unsigned bit = 0;
    if (!ParseDecimalItem(item, kMaxBitNumber, bit)) return false;
    bits.push_back(bit);
  }
  std::vector<uint8_t> bytes;
  for (const unsigned bit : bits) {
    if (bit / 8 >= bytes.size()) bytes.resize(bit / 8 + 1, 0);
    bytes[bit / 8] = static_cast<uint8_t>(bytes[bit / 8] | (0x80u >> (bit % 8)));
  }
  octets = OctetStr(bytes.data(), bytes.size());
  return true;
}

bool ParseDottedOctetsText(const std::string& text, OctetStr& octets) {
  std::vector<uint8_t> bytes;
  for (const std::string& item : SplitItems(text, '.')) {
    unsigned octet = 0;
    if (!ParseDecimalItem(item, 255, octet)) return false;
    bytes.push_back(static_cast<uint8_t>(octet));
  }
  octets = OctetStr(bytes.data(), bytes.size());
  return true;
}

bool ParseIpv6Text(const std::string& text, OctetStr& octets) {
  // A colon keeps IpAddress from taking the text for a host name to look up;
  // it reads the text only up to a zero byte.
  if (text.find(':') == std::string::npos || text.find('%') != std::string::npos ||
      text.find('\0') != std::string::npos) {
    return false;
  }
  const IpAddress address(text);
  if (!address.valid()) return false;
  if (address.get_ip_version() == version_ipv4) {
    // An IPv4-mapped text (::ffff:a.b.c.d) is read as its IPv4 address:
    // the column takes the sixteen octets written.
    uint8_t mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    std::memcpy(mapped + 12, address.octets(), 4);
    octets = OctetStr(mapped, sizeof mapped);
    return true;
  }
  octets = OctetStr(address.octets(), address.octet_count());
  return true;
}
