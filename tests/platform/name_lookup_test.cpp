// Address text through the platform's own parser and printer: what the
// engine's address classes rely on, on every platform.
#include "platform/name_lookup.h"

#include <gtest/gtest.h>

namespace {

// The printed text is the canonical form, not an echo of the input: "FE80:0:0:0:0:0:0:1" comes
// back in lower case with its zeros folded into "::". An IPv4-mapped address stays IPv6 and keeps
// its dotted tail.
TEST(PlatformNameLookup, NumericTextRoundTrips) {
  const struct {
    const char* text;
    bool ipv6;
    const char* printed;
  } cases[] = {
      {"10.0.0.1", false, "10.0.0.1"},
      {"255.255.255.255", false, "255.255.255.255"},
      {"::1", true, "::1"},
      {"FE80:0:0:0:0:0:0:1", true, "fe80::1"},
      {"::ffff:10.0.0.1", true, "::ffff:10.0.0.1"},
  };
  for (const auto& c : cases) {
    platform::HostAddress address;
    ASSERT_TRUE(platform::ParseNumericAddress(c.text, address)) << c.text;
    EXPECT_EQ(address.ipv6, c.ipv6) << c.text;
    EXPECT_EQ(platform::FormatAddress(address), c.printed) << c.text;
  }
}

TEST(PlatformNameLookup, OtherNumericFormsAreNeitherCanonicalNorNames) {
  for (const char* text : {"10.1", "0x7f.1", "010.0.0.1", "4294967295"}) {
    platform::HostAddress address;
    EXPECT_FALSE(platform::ParseNumericAddress(text, address)) << text;
    EXPECT_TRUE(platform::IsOtherNumericForm(text)) << text;
  }
  for (const char* text : {"router", "localhost", "a.b"}) {
    EXPECT_FALSE(platform::IsOtherNumericForm(text)) << text;
  }
}

// Which family localhost gives depends on the machine's set-up, so either loopback address passes.
TEST(PlatformNameLookup, LocalhostResolves) {
  platform::HostAddress address;
  ASSERT_TRUE(platform::ResolveHostName("localhost", address));
  const std::string printed = platform::FormatAddress(address);
  EXPECT_TRUE(printed == "127.0.0.1" || printed == "::1") << printed;
}

}  // namespace
