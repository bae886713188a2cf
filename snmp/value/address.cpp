#include "snmp/value/address.h"

#include <cstring>

#include "platform/name_lookup.h"

namespace {

// A port in plain decimal digits, 0..65535.
bool parse_port(const char* text, size_t length, uint16_t& port) {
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

}  // namespace

IpAddress::IpAddress(const char* text) {
  if (text == nullptr || *text == '\0') return;
  const std::string host(text);
  if (!parse_numeric(host)) resolve(host);
}

bool IpAddress::parse_numeric(const std::string& text) {
  const size_t percent = text.find('%');
  platform::HostAddress host;
  if (!platform::ParseNumericAddress(text.substr(0, percent).c_str(), host)) return false;
  if (percent != std::string::npos) {
    // A zone belongs to an IPv6 address only, and names an interface there is.
    const std::string zone = text.substr(percent + 1);
    if (!host.ipv6 || zone.empty() || !platform::FindInterface(zone.c_str(), host.scope_id)) {
      m_valid = false;
      return true;  // numeric text all the same: no name look-up for it
    }
  }
  set_host(host);
  return true;
}

bool IpAddress::resolve(const std::string& name) {
  m_valid = false;
  if (name.empty() || name.find(':') != std::string::npos) return false;
  if (is_digits_and_dots(name)) return false;
  if (platform::IsOtherNumericForm(name.c_str())) return false;
  platform::HostAddress host;
  if (!platform::ResolveHostName(name.c_str(), host)) return false;
  set_host(host);
  return true;
}

void IpAddress::set_octets(IpVersion version, const uint8_t* octets) {
  std::memset(m_octets, 0, sizeof m_octets);
  m_version = version;
  m_scope_id = 0;
  std::memcpy(m_octets, octets, octet_count());
  m_valid = true;
}

// ::ffff:a.b.c.d (RFC 4291 2.5.5.2) is the IPv4 address a.b.c.d: it goes
// out over IPv4, as an IPv6-only socket cannot reach it.
static bool is_ipv4_mapped(const platform::HostAddress& host) {
  static const uint8_t kPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  return host.ipv6 && std::memcmp(host.octets, kPrefix, sizeof kPrefix) == 0;
}

void IpAddress::set_host(const platform::HostAddress& host) {
  if (is_ipv4_mapped(host)) {
    set_octets(version_ipv4, host.octets + 12);
    return;
  }
  set_octets(host.ipv6 ? version_ipv6 : version_ipv4, host.octets);
  m_scope_id = host.scope_id;
}

std::string IpAddress::get_printable() const {
  if (!m_valid) return std::string();
  platform::HostAddress host;
  host.ipv6 = m_version == version_ipv6;
  std::memcpy(host.octets, m_octets, sizeof host.octets);
  return platform::FormatAddress(host);
}

bool operator==(const IpAddress& a, const IpAddress& b) {
  if (a.m_valid != b.m_valid) return false;
  if (!a.m_valid) return true;
  return a.m_version == b.m_version && std::memcmp(a.m_octets, b.m_octets, a.octet_count()) == 0;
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
    separator = whole.rfind('/');
    const size_t first_colon = whole.find(':');
    if (separator == std::string::npos && first_colon != std::string::npos &&
        whole.find(':', first_colon + 1) == std::string::npos)
      separator = first_colon;
    if (separator != std::string::npos) host_end = separator;
  }
  if (separator != std::string::npos &&
      !parse_port(whole.c_str() + separator + 1, whole.size() - separator - 1, m_port))
    return;
  m_has_port = separator != std::string::npos;
  const std::string host = whole.substr(host_begin, host_end - host_begin);
  if (bracketed) {
    // Brackets hold IPv6 text only (an IPv4-mapped one among them).
    if (!parse_numeric(host) || host.find(':') == std::string::npos) m_valid = false;
  } else if (!host.empty() && !parse_numeric(host)) {
    resolve(host);
  }
}

UdpAddress::UdpAddress(const platform::Endpoint& endpoint)
    : m_port(endpoint.port), m_has_port(true) {
  set_host(endpoint.host);
}

bool UdpAddress::to_endpoint(platform::Endpoint& out) const {
  if (!m_valid) return false;
  out = platform::Endpoint{};
  out.host.ipv6 = m_version == version_ipv6;
  out.host.scope_id = m_scope_id;
  std::memcpy(out.host.octets, m_octets, sizeof out.host.octets);
  out.port = m_port;
  return true;
}

std::string UdpAddress::get_printable() const {
  if (!m_valid) return std::string();
  std::string text = IpAddress::get_printable();
  text.push_back('/');
  text += std::to_string(m_port);
  return text;
}
