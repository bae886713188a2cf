/*
 * Tests Oid construction from text and from number arrays, its printed form and its comparison.
 * Both ways of building must enforce the same limits, and a refused input leaves an object with no
 * identifiers that prints as an empty string. dotted_of_length supplies text on either side of the
 * 128-identifier limit.
 */
#include "snmp/value/oid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string dotted_of_length(size_t count) {
  std::string text = "1.3";
  for (size_t i = 2; i < count; ++i) text += "." + std::to_string(i);
  return text;
}

// One leading dot is ignored. The second identifier stops at 39 under 0 or 1, while "2.999" shows
// that no such limit applies under 2.
TEST(OidText, AcceptsDottedDecimalWithinTheLimits) {
  const struct {
    std::string text;
    std::vector<uint32_t> ids;
  } cases[] = {
      {"1.3.6.1.2.1.1.5.0", {1, 3, 6, 1, 2, 1, 1, 5, 0}},
      {".1.3.6.1.2.1.1.5.0", {1, 3, 6, 1, 2, 1, 1, 5, 0}},
      {"0.0", {0, 0}},
      {"1.39", {1, 39}},
      {"2.999", {2, 999}},
      {"1.3.4294967295", {1, 3, 4294967295u}},
      {"1.3.007", {1, 3, 7}},
  };
  for (const auto& c : cases) {
    const Oid oid(c.text);
    EXPECT_TRUE(oid.valid()) << c.text;
    EXPECT_EQ(oid.ids(), c.ids) << c.text;
  }
  EXPECT_TRUE(Oid(dotted_of_length(128)).valid());
  EXPECT_EQ(Oid(dotted_of_length(128)).len(), 128u);
}

// Too large a number must be refused, not wrapped: 4294967296 is one past the 32-bit maximum, and
// the 20-digit case exceeds 64 bits as well.
TEST(OidText, RejectsMalformedText) {
  const std::string cases[] = {
      "",
      ".",
      "1",
      ".1",
      "1..3",
      "1.3.",
      "..1.3",
      "a.b",
      "1.3.-6",
      "1.3.+6",
      "1.3. 6",
      " 1.3",
      "1.3 ",
      "3.1",
      "0.40",
      "1.40",
      "1.3.4294967296",
      "1.3.99999999999999999999",
      "1.3.6x",
      "1,3,6",
      dotted_of_length(129),
  };
  for (const std::string& text : cases) {
    const Oid oid(text);
    EXPECT_FALSE(oid.valid()) << '"' << text << '"';
    EXPECT_EQ(oid.len(), 0u) << text;
    EXPECT_EQ(oid.get_printable(), "") << text;
  }
  EXPECT_FALSE(Oid().valid());
  // The cast selects the const char* constructor, which must turn a null pointer into an invalid
  // Oid.
  EXPECT_FALSE(Oid(static_cast<const char*>(nullptr)).valid());
}

TEST(OidText, PrintableHasNoLeadingDotAndRoundTrips) {
  EXPECT_EQ(Oid(".1.3.6.1.2.1.1.5.0").get_printable(), "1.3.6.1.2.1.1.5.0");
  EXPECT_EQ(Oid("1.3.007").get_printable(), "1.3.7");
  const std::string long_text = dotted_of_length(128) + "";
  EXPECT_EQ(Oid(long_text).get_printable(), long_text);
  EXPECT_EQ(Oid("2.0.4294967295").get_printable(), "2.0.4294967295");
}

TEST(OidFromIds, FollowsTheSameRules) {
  const uint32_t sys_name[] = {1, 3, 6, 1, 2, 1, 1, 5, 0};
  EXPECT_EQ(Oid(sys_name, 9), Oid("1.3.6.1.2.1.1.5.0"));
  const uint32_t bad_second[] = {1, 40};
  EXPECT_FALSE(Oid(bad_second, 2).valid());
  EXPECT_FALSE(Oid(sys_name, 1).valid());
  const std::vector<uint32_t> too_many(129, 1);
  EXPECT_FALSE(Oid(too_many.data(), too_many.size()).valid());
}

TEST(OidCompare, WholeIdentifiersOnly) {
  const Oid unknown_user("1.3.6.1.6.3.15.1.1.3.0");
  EXPECT_TRUE(unknown_user == "1.3.6.1.6.3.15.1.1.3.0");
  EXPECT_TRUE(unknown_user == ".1.3.6.1.6.3.15.1.1.3.0");
  // A missing or extra last identifier makes the two unequal, so a prefix never matches.
  EXPECT_FALSE(unknown_user == "1.3.6.1.6.3.15.1.1.3");
  EXPECT_FALSE(unknown_user == "1.3.6.1.6.3.15.1.1.3.0.1");
  EXPECT_NE(Oid("1.3.6.1"), Oid("1.3.6.2"));
  // Two invalid Oids compare equal, whatever text they came from.
  EXPECT_EQ(Oid("x"), Oid());
}

}  // namespace
