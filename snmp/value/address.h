// IpAddress and UdpAddress: IPv4/IPv6 addresses, and an address with a UDP port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/network_address.h"

enum IpVersion { version_ipv4 = 0, version_ipv6 = 1 };

class IpAddress {
 public:
  IpAddress() = default;  // not valid
  // Numeric IPv4 ("10.0.0.1") or IPv6 ("::1", "fe80::1") text is parsed
  // without any name look-up; an IPv6 address may carry a zone, an interface
  // name or number after "%" ("fe80::1%eth0"), which must exist. Other text is taken as a host name
  // and resolved at once (blocking): its first IPv4 address, else its first IPv6 address. Text that
  // is neither gives an invalid address.
  IpAddress(const char* text);
  IpAddress(const std::string& text) : IpAddress(text.c_str()) {}

  bool valid() const { return m_valid; }
  IpVersion get_ip_version() const { return m_version; }
  const uint8_t* octets() const { return m_octets; }
  size_t octet_count() const { return m_version == version_ipv6 ? 16 : 4; }
  std::string get_printable() const;                    // "10.0.0.1", "::1"
  uint32_t get_scope_id() const { return m_scope_id; }  // IPv6 zone; 0 for none

  friend bool operator==(const IpAddress& a, const IpAddress& b);

 protected:
  // Parses numeric text only (no look-up); false when it is not an address.
  bool parse_numeric(const std::string& text);
  bool resolve(const std::string& name);
  void set_octets(IpVersion version, const uint8_t* octets);
  void set_host(const platform::HostAddress& host);

  uint8_t m_octets[16] = {};
  IpVersion m_version = version_ipv4;
  uint32_t m_scope_id = 0;
  bool m_valid = false;
};

class UdpAddress : public IpAddress {
 public:
  UdpAddress() = default;
  // As IpAddress, plus an optional port: "10.0.0.1:161", "[::1]:161",
  // "10.0.0.1/161", "::1/161", "host:161", "host/161". A bare IPv6 address
  // ("::1") has no port. The port must be decimal 0..65535, else not valid.
  UdpAddress(const char* text);
  UdpAddress(const std::string& text) : UdpAddress(text.c_str()) {}
  explicit UdpAddress(const platform::Endpoint& endpoint);

  void set_port(uint16_t port) {
    m_port = port;
    m_has_port = true;
  }
  uint16_t get_port() const { return m_port; }
  // Whether the text named a port (or set_port gave one).
  bool has_port() const { return m_has_port; }

  // The address as the socket layer takes it; false when not valid.
  bool to_endpoint(platform::Endpoint& out) const;
  std::string get_printable() const;  // "10.0.0.1/161", "::1/161"

  friend bool operator==(const UdpAddress& a, const UdpAddress& b) {
    return static_cast<const IpAddress&>(a) == static_cast<const IpAddress&>(b) &&
           a.m_port == b.m_port;
  }
  friend bool operator!=(const UdpAddress& a, const UdpAddress& b) { return !(a == b); }

 private:
  uint16_t m_port = 0;
  bool m_has_port = false;
};
