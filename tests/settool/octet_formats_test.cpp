// BITS, dotted decimal and IPv6 texts into octets: what each accepts, and a
// table of malformed texts per type, each refused.
#include "settool/octet_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Parser = bool (*)(const std::string& text, OctetStr& octets);

// Runs three text parsers, for BITS, dotted decimal and IPv6, through the same two helpers.
// ExpectAccepted compares the resulting octets in hexadecimal, and ExpectRefused requires a false
// return for each malformed text. The parsers share one signature, so a test is little more than a
// parser and its table.
struct Accepted {
  const char* text;
  const char* hex;  // the octets, as OctetStr::get_printable_hex writes them
};

void ExpectAccepted(Parser parse, const std::vector<Accepted>& cases) {
  for (const Accepted& c : cases) {
    OctetStr octets;
    ASSERT_TRUE(parse(c.text, octets)) << '"' << c.text << '"';
    EXPECT_EQ(octets.get_printable_hex(), c.hex) << '"' << c.text << '"';
  }
}

// The texts are std::string rather than char pointers so that a zero byte inside one reaches the
// parser: std::string("1\0", 2) has two characters.
void ExpectRefused(Parser parse, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    OctetStr octets(std::string("kept"));
    EXPECT_FALSE(parse(text, octets)) << '"' << text << '"';
  }
}

// Bit n sits in octet n / 8 under the mask 0x80 >> (n % 8). For "0,3,9" the first octet is 0x80 |
// 0x10 = 0x90 and bit 9 gives 0x40 in the second. The highest bit sets the length, so "23" makes
// three octets; order and repeats change nothing.
TEST(BitsText, BitZeroIsTheFirstOctetsTopBit) {
  ExpectAccepted(ParseBitsText, {
                                    {"", ""},
                                    {"0", "80"},
                                    {"7", "01"},
                                    {"8", "00 80"},
                                    {"0,3,9", "90 40"},
                                    {"9,3,0", "90 40"},
                                    {"3,3", "10"},
                                    {"007", "01"},
                                    {"23", "00 00 01"},
                                });
  OctetStr widest;
  // The largest number allowed passes here, and the next one up is among the refused texts below.
  ASSERT_TRUE(ParseBitsText(std::to_string(kMaxBitNumber), widest));
  EXPECT_EQ(widest.len(), kMaxBitNumber / 8 + 1);
}

TEST(BitsText, MalformedRefused) {
  ExpectRefused(ParseBitsText,
                {",", "0,", ",0", "0,,3", "0 3", " 0", "0 ", "-1", "+1", "a", "0x1", "1.5", "0;3",
                 std::to_string(kMaxBitNumber + 1), "99999999999999999999", std::string("1\0", 2)});
}

// Leading zeros do not mean octal: "010" is ten, 0A. The empty text is accepted and gives no
// octets.
TEST(DottedOctetsText, EachNumberIsOneOctet) {
  ExpectAccepted(ParseDottedOctetsText, {
                                            {"", ""},
                                            {"0", "00"},
                                            {"255", "FF"},
                                            {"0.17.34.51.68.85", "00 11 22 33 44 55"},
                                            {"127.0.0.1.0.162", "7F 00 00 01 00 A2"},
                                            {"010", "0A"},
                                        });
}

// 255 is the last number that fits an octet, so "256" is refused rather than cut down to 0.
TEST(DottedOctetsText, MalformedRefused) {
  ExpectRefused(ParseDottedOctetsText,
                {".", "1.", ".1", "1..2", "256", "1.256", "-1", "+1", "1 .2", " 1", "1,2", "0x10",
                 "a.b", "1:2", "99999999999999999999", std::string("1\0", 2)});
}

TEST(Ipv6Text, SixteenOctets) {
  ExpectAccepted(ParseIpv6Text,
                 {
                     {"::", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
                     {"::1", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01"},
                     {"2001:DB8::a:1", "20 01 0D B8 00 00 00 00 00 00 00 00 00 0A 00 01"},
                     {"::ffff:192.0.2.1", "00 00 00 00 00 00 00 00 00 00 FF FF C0 00 02 01"},
                 });
}

TEST(Ipv6Text, MalformedRefused) {
  // Host names and IPv4 are refused without any look-up; a zone has no place
  // in 16 octets.
  ExpectRefused(ParseIpv6Text, {"", "10.0.0.1", "localhost", "ip6-localhost", "[::1]", "::1%lo",
                                "fe80::1%1", ":", ":::", "1::2::3", "12345::", "g::1", "::1 ",
                                " ::1", "1:2:3:4:5:6:7:8:9", "::1/64", std::string("::1\0", 4)});
}

}  // namespace
