/*
 * Tests how text becomes an IpAddress or UdpAddress and how a UdpAddress converts to a
 * platform::Endpoint and back. Tables feed each text to a constructor; accepted rows assert
 * valid() before version, text and port are read, and refused rows expect valid() to be false. The
 * endpoint test then carries one IPv4 and one IPv6 address through the full round trip.
 */
#include "snmp/value/address.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The printed form is normalised rather than echoed: "2001:DB8:0:0:0:0:0:1" comes back in lower
// case with its zero groups shortened to "::".
TEST(IpAddressText, NumericForms) {
  const struct {
    const char* text;
    IpVersion version;
    const char* printable;
  } cases[] = {
      {"10.0.0.1", version_ipv4, "10.0.0.1"},
      {"255.255.255.255", version_ipv4, "255.255.255.255"},
      {"::1", version_ipv6, "::1"},
      {"fe80::1", version_ipv6, "fe80::1"},
      {"2001:DB8:0:0:0:0:0:1", version_ipv6, "2001:db8::1"},
      {"::ffff:10.0.0.1", version_ipv4, "10.0.0.1"},  // IPv4-mapped: the IPv4 address
  };
  for (const auto& c : cases) {
    const IpAddress address(c.text);
    ASSERT_TRUE(address.valid()) << c.text;
    EXPECT_EQ(address.get_ip_version(), c.version) << c.text;
    EXPECT_EQ(address.get_printable(), c.printable) << c.text;
  }
  const IpAddress v4("192.0.2.7");
  const uint8_t expected[] = {192, 0, 2, 7};
  // The count is asserted first because memcmp below reads four octets.
  ASSERT_EQ(v4.octet_count(), 4u);
  EXPECT_EQ(0, memcmp(v4.octets(), expected, 4));
}

TEST(IpAddressText, RejectsNonAddresses) {
  // Short or odd numeric forms are neither a dotted quad nor a host name.
  const char* cases[] = {"",          "10.1", "10.0.0",  "10.0.0.256", "0x7f.0.0.1",
                         "1.2.3.4.5", ":::1", "1::2::3", "[::1]"};
  for (const char* text : cases) EXPECT_FALSE(IpAddress(text).valid()) << '"' << text << '"';
  EXPECT_FALSE(IpAddress().valid());
}

TEST(IpAddressText, ResolvesHostNamesPreferringIpv4) {
  const IpAddress address("localhost");
  ASSERT_TRUE(address.valid());
  if (address.get_ip_version() == version_ipv4) {
    EXPECT_EQ(address.octets()[0], 127);
  } else {
    EXPECT_EQ(address.get_printable(), "::1");  // a host with no IPv4 loopback name
  }
}

TEST(IpAddressCompare, VersionAndOctets) {
  EXPECT_EQ(IpAddress("10.0.0.1"), IpAddress("10.0.0.1"));
  EXPECT_FALSE(IpAddress("10.0.0.1") == IpAddress("10.0.0.2"));
  EXPECT_FALSE(IpAddress("::a00:1") == IpAddress("10.0.0.1"));
  EXPECT_EQ(IpAddress("::1"), IpAddress("0:0::1"));
}

// Either ':' or '/' may set off the port, and a missing port reads as 0. An IPv6 address needs
// brackets or '/' for a port, because its own colons would be ambiguous.
TEST(UdpAddressText, AddressAndPortForms) {
  const struct {
    const char* text;
    IpVersion version;
    const char* address;
    uint16_t port;
  } cases[] = {
      {"10.0.0.1", version_ipv4, "10.0.0.1", 0},
      {"10.0.0.1:161", version_ipv4, "10.0.0.1", 161},
      {"10.0.0.1/1161", version_ipv4, "10.0.0.1", 1161},
      {"10.0.0.1:65535", version_ipv4, "10.0.0.1", 65535},
      {"10.0.0.1:0", version_ipv4, "10.0.0.1", 0},
      {"::1", version_ipv6, "::1", 0},
      {"fe80::1:2", version_ipv6, "fe80::1:2", 0},  // bare IPv6: the last group is no port
      {"[::1]", version_ipv6, "::1", 0},
      {"[::1]:161", version_ipv6, "::1", 161},
      {"[::1]/161", version_ipv6, "::1", 161},
      {"::1/161", version_ipv6, "::1", 161},
      {"2001:db8::5/16100", version_ipv6, "2001:db8::5", 16100},
  };
  for (const auto& c : cases) {
    const UdpAddress address(c.text);
    ASSERT_TRUE(address.valid()) << c.text;
    EXPECT_EQ(address.get_ip_version(), c.version) << c.text;
    // The qualified call prints the address alone; UdpAddress's own get_printable appends the
    // port, as in "::1/162".
    EXPECT_EQ(address.IpAddress::get_printable(), c.address) << c.text;
    EXPECT_EQ(address.get_port(), c.port) << c.text;
  }
}

TEST(UdpAddressText, HostNamesWithPort) {
  for (const char* text : {"localhost:1161", "localhost/1161"}) {
    const UdpAddress address(text);
    ASSERT_TRUE(address.valid()) << text;
    EXPECT_EQ(address.get_port(), 1161) << text;
  }
}

// A separator must be followed by plain decimal digits up to 65535, so 65536, signs, blanks and an
// empty port all fail. Brackets are accepted around IPv6 only.
TEST(UdpAddressText, RejectsBadPortsAndBrackets) {
  const char* cases[] = {
      "",
      "10.0.0.1:",
      "10.0.0.1:65536",
      "10.0.0.1:-1",
      "10.0.0.1:+1",
      "10.0.0.1:16 ",
      "10.0.0.1:0x10",
      "10.0.0.1:1000000",
      "10.0.0.1/",
      ":161",
      "/161",
      "[::1",
      "[::1]:",
      "[::1]x",
      "[::1]:abc",
      "[10.0.0.1]:161",
      "[]",
      "::1/99999",
      "10.1:161",
      "localhost:",
  };
  for (const char* text : cases) EXPECT_FALSE(UdpAddress(text).valid()) << '"' << text << '"';
}

TEST(UdpAddressEndpoint, ConvertsBothWays) {
  UdpAddress v4("192.0.2.7:161");
  // Changing the port after parsing shows that the endpoint takes the current port, 1161, and not
  // the 161 from the text.
  v4.set_port(1161);
  platform::Endpoint endpoint;
  ASSERT_TRUE(v4.to_endpoint(endpoint));
  EXPECT_FALSE(endpoint.host.ipv6);
  EXPECT_EQ(endpoint.port, 1161);
  const uint8_t expected_v4[4] = {192, 0, 2, 7};
  EXPECT_EQ(std::memcmp(endpoint.host.octets, expected_v4, 4), 0);
  EXPECT_EQ(UdpAddress(endpoint), v4);
  EXPECT_EQ(v4.get_printable(), "192.0.2.7/1161");

  const UdpAddress v6("[::1]:162");
  // Reuses the endpoint that still holds the IPv4 result, so family, port and octets must all be
  // overwritten.
  ASSERT_TRUE(v6.to_endpoint(endpoint));
  EXPECT_TRUE(endpoint.host.ipv6);
  EXPECT_EQ(endpoint.port, 162);
  EXPECT_EQ(endpoint.host.octets[15], 1);
  EXPECT_EQ(UdpAddress(endpoint), v6);
  EXPECT_EQ(v6.get_printable(), "::1/162");

  // An address that failed to parse yields no endpoint, and to_endpoint reports that by returning
  // false.
  EXPECT_FALSE(UdpAddress("bad:port").to_endpoint(endpoint));
  EXPECT_NE(UdpAddress("10.0.0.1:161"), UdpAddress("10.0.0.1:162"));
}

}  // namespace
