/*
 * Converts address text and socket addresses into stored IPv4 or IPv6 octets with a port, and back
 * into sockaddr or printable form. Text is tried as a numeric address first, and only what fails
 * that may go on to the resolver, which can block. Each successful path ends in set_octets, which
 * stores version and octets together and marks the address valid; the output methods test that
 * mark before they use the octets.
 */
#include "snmp/address.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstring>

namespace {

// A port in plain decimal digits, 0..65535.
bool parse_port(const char* text, size_t length, uint16_t& port) {
  // Five digits at most keep value within 99999, far from overflow. Leading zeros count too:
  // "00080" is 80, "000080" is refused.
  if (length == 0 || length > 5) return false;
  uint32_t value = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
  }
  if (value > 65535) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

// Text made of digits and dots only: never a host name (the last label of a
// name is not numeric), so it needs no look-up when it is no dotted quad.
bool is_digits_and_dots(const std::string& text) {
  return text.find_first_not_of("0123456789.") == std::string::npos;
}

// Text that the resolver would read as a number of some other form ("10.1",
// "0x7f.1", "fe80::1%lo"); such text is neither a canonical address nor a name.
bool is_other_numeric_form(const char* text) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // AI_NUMERICHOST forbids a name look-up, so this test sends no query; only whether the text
  // parses matters, and the result is freed at once.
  hints.ai_flags = AI_NUMERICHOST;
  addrinfo* results = nullptr;
  if (getaddrinfo(text, nullptr, &hints, &results) != 0) return false;
  freeaddrinfo(results);
  return true;
}

}  // namespace

IpAddress::IpAddress(const char* text) {
  if (text == nullptr || *text == '\0') return;
  const std::string host(text);
  if (!parse_numeric(host)) resolve(host);
}

// inet_pton takes only a full dotted quad for IPv4, so "10.1" fails here. On failure the stored
// address is left unchanged.
bool IpAddress::parse_numeric(const std::string& text) {
  uint8_t octets[16];
  if (inet_pton(AF_INET, text.c_str(), octets) == 1) {
    set_octets(version_ipv4, octets);
    return true;
  }
  if (inet_pton(AF_INET6, text.c_str(), octets) == 1) {
    set_octets(version_ipv6, octets);
    return true;
  }
  return false;
}

bool IpAddress::resolve(const std::string& name) {
  // Cleared first, because after the loop m_valid tells whether this look-up produced an IPv4
  // address.
  m_valid = false;
  // No host name contains a colon, so text with one is a malformed IPv6 address and needs no
  // query.
  if (name.empty() || name.find(':') != std::string::npos) return false;
  if (is_digits_and_dots(name)) return false;
  if (is_other_numeric_form(name.c_str())) return false;
#ifdef VARPOKE_LOOPBACK_NAMES_ONLY
  // Fuzzing builds feed arbitrary names here: none of them may reach a name server.
  if (name != "localhost") return false;
#endif
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // One socket type keeps the resolver from listing each address once per type.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* results = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &results) != 0) return false;
  const addrinfo* first_v6 = nullptr;
  // IPv4 is preferred wherever it stands in the list: IPv6 A, IPv6 B, IPv4 C gives C, and without
  // C the first IPv6, A, is used.
  for (const addrinfo* entry = results; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET) {
      const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
      set_octets(version_ipv4, reinterpret_cast<const uint8_t*>(&address->sin_addr));
      break;
    }
    if (entry->ai_family == AF_INET6 && first_v6 == nullptr) first_v6 = entry;
  }
  if (!m_valid && first_v6 != nullptr) {
    const auto* address = reinterpret_cast<const sockaddr_in6*>(first_v6->ai_addr);
    set_octets(version_ipv6, reinterpret_cast<const uint8_t*>(&address->sin6_addr));
  }
  // first_v6 points into this list, so it is freed only after the octets have been copied.
  freeaddrinfo(results);
  return m_valid;
}

void IpAddress::set_octets(IpVersion version, const uint8_t* octets) {
  // Clears what a longer earlier address may have left; the version is stored before octet_count()
  // is asked how much to copy.
  std::memset(m_octets, 0, sizeof m_octets);
  m_version = version;
  std::memcpy(m_octets, octets, octet_count());
  m_valid = true;
}

std::string IpAddress::get_printable() const {
  if (!m_valid) return std::string();
  char text[INET6_ADDRSTRLEN];
  const int family = m_version == version_ipv6 ? AF_INET6 : AF_INET;
  if (inet_ntop(family, m_octets, text, sizeof text) == nullptr) return std::string();
  return text;
}

bool operator==(const IpAddress& a, const IpAddress& b) {
  if (a.m_valid != b.m_valid) return false;
  if (!a.m_valid) return true;
  return a.m_version == b.m_version &&
         std::memcmp(a.m_octets, b.m_octets, a.octet_count()) == 0;
}

// Address forms: "[v6]", "[v6]:port", "[v6]/port", "addr/port", "host:port"
// (exactly one ':'), a bare IPv6 address (two or more ':'), or an address alone.
// The port is checked first, so that a bad port costs no name look-up.
UdpAddress::UdpAddress(const char* text) {
  if (text == nullptr || *text == '\0') return;
  const std::string whole(text);
  const bool bracketed = whole[0] == '[';
  size_t host_begin = 0;
  size_t host_end = whole.size();
  size_t separator = std::string::npos;
  if (bracketed) {
    host_begin = 1;
    host_end = whole.find(']');
    if (host_end == std::string::npos) return;
    if (host_end + 1 < whole.size()) {
      separator = host_end + 1;
      if (whole[separator] != ':' && whole[separator] != '/') return;
    }
  } else {
    // A slash takes precedence over colons, so "fe80::1/161" splits at the slash. "host:161"
    // splits at its single colon, while "::1" has two and stays whole.
    separator = whole.rfind('/');
    const size_t first_colon = whole.find(':');
    if (separator == std::string::npos && first_colon != std::string::npos &&
        whole.find(':', first_colon + 1) == std::string::npos)
      separator = first_colon;
    if (separator != std::string::npos) host_end = separator;
  }
  // A separator with nothing after it, as in "host:", is refused; without a separator m_port keeps
  // its initial value.
  if (separator != std::string::npos &&
      !parse_port(whole.c_str() + separator + 1, whole.size() - separator - 1, m_port))
    return;
  const std::string host = whole.substr(host_begin, host_end - host_begin);
  if (bracketed) {
    if (!parse_numeric(host) || m_version != version_ipv6) m_valid = false;
  } else if (!host.empty() && !parse_numeric(host)) {
    resolve(host);
  }
}

UdpAddress::UdpAddress(const sockaddr* address, socklen_t length) {
  if (address == nullptr) return;
  // The length is compared with the family's structure before its address and port are read.
  // Another family or a short length sets nothing.
  if (address->sa_family == AF_INET && length >= static_cast<socklen_t>(sizeof(sockaddr_in))) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    set_octets(version_ipv4, reinterpret_cast<const uint8_t*>(&v4->sin_addr));
    // m_port is held in host byte order; to_sockaddr turns it back with htons.
    m_port = ntohs(v4->sin_port);
  } else if (address->sa_family == AF_INET6 &&
             length >= static_cast<socklen_t>(sizeof(sockaddr_in6))) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    set_octets(version_ipv6, reinterpret_cast<const uint8_t*>(&v6->sin6_addr));
    m_port = ntohs(v6->sin6_port);
  }
}

// Leaves out and length untouched when the address is invalid. Otherwise length is the size of the
// family's own structure, not of sockaddr_storage.
bool UdpAddress::to_sockaddr(sockaddr_storage& out, socklen_t& length) const {
  if (!m_valid) return false;
  std::memset(&out, 0, sizeof out);
  if (m_version == version_ipv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(m_port);
    std::memcpy(&v6->sin6_addr, m_octets, 16);
    length = sizeof(sockaddr_in6);
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(m_port);
    std::memcpy(&v4->sin_addr, m_octets, 4);
    length = sizeof(sockaddr_in);
  }
  return true;
}

std::string UdpAddress::get_printable() const {
  if (!m_valid) return std::string();
  std::string text = IpAddress::get_printable();
  // The slash keeps the port apart from IPv6 colons, as in "::1/161", and the text constructor
  // reads this form back.
  text.push_back('/');
  text += std::to_string(m_port);
  return text;
}
