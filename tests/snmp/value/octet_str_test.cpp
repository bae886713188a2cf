/*
 * Tests OctetStr as a parser of hex text, as a holder of raw bytes and as a source of printable
 * text. The hex tests check validity and content separately, because a failed parse and an empty
 * string both hold no bytes. The remaining tests build values directly and check length, text,
 * printed form and the state after wipe.
 */
#include "snmp/value/octet_str.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct HexCase {
  const char* text;
  bool valid;
  std::vector<uint8_t> bytes;
};

// Spaces and tabs may separate whole pairs, but a newline may not. Refused text keeps nothing:
// "a1b" yields no bytes at all, not the A1 that was readable.
TEST(OctetStrHex, ConvertsPairsAndRejectsEverythingElse) {
  const HexCase cases[] = {
      {"", true, {}},
      {"a1b2c3", true, {0xA1, 0xB2, 0xC3}},
      {"A1b2", true, {0xA1, 0xB2}},
      {"00ff", true, {0x00, 0xFF}},
      {"a1 b2", true, {0xA1, 0xB2}},
      {"a1\tb2  c3", true, {0xA1, 0xB2, 0xC3}},
      {"a1b", false, {}},  // odd digit count
      {"a", false, {}},
      {"a 1", false, {}},  // blank inside a pair
      {" a1", false, {}},  // blank before the first pair
      {"a1 ", false, {}},  // blank after the last pair
      {" ", false, {}},
      {"0x12", false, {}},
      {"g0", false, {}},
      {"a1:b2", false, {}},
      {"a1\nb2", false, {}},
  };
  for (const HexCase& c : cases) {
    const OctetStr result = OctetStr::from_hex_string(OctetStr(c.text));
    EXPECT_EQ(result.valid(), c.valid) << '"' << c.text << '"';
    EXPECT_EQ(result.bytes(), c.bytes) << '"' << c.text << '"';
  }
}

TEST(OctetStrHex, EmptyResultIsValidButDiffersFromInvalid) {
  const OctetStr empty = OctetStr::from_hex_string(OctetStr(""));
  const OctetStr bad = OctetStr::from_hex_string(OctetStr("x"));
  EXPECT_TRUE(empty.valid());
  EXPECT_TRUE(empty.empty());
  EXPECT_FALSE(bad.valid());
  // Both hold zero bytes, so validity has to take part in the comparison.
  EXPECT_NE(empty, bad);
}

TEST(OctetStrText, KeepsEmbeddedZerosAndHighBytes) {
  const uint8_t raw[] = {'a', 0x00, 0xFF, 'b'};
  const OctetStr value(raw, sizeof raw);
  EXPECT_EQ(value.len(), 4u);
  // The literal is split because "\xFFb" would read b as another hex digit, and the length 4 keeps
  // the zero byte from ending the string.
  EXPECT_EQ(value.to_string(), std::string("a\0\xFF"
                                           "b",
                                           4));
  EXPECT_EQ(OctetStr(std::string("x\0y", 3)).len(), 3u);
  EXPECT_EQ(OctetStr("Lab").to_string(), "Lab");
}

// A single byte outside 0x20 to 0x7E turns the whole value into hex: the tab in "line\t2" makes
// all six bytes print as pairs.
TEST(OctetStrPrintable, TextWhenPrintableElseHexPairs) {
  struct Case {
    std::string bytes;
    const char* printable;
  };
  const Case cases[] = {
      {"", ""},
      {"Lab", "Lab"},
      {"line 1 ~", "line 1 ~"},
      {"line\t2", "6C 69 6E 65 09 32"},
      {"7\r\nOK\r\n", "37 0D 0A 4F 4B 0D 0A"},  // no line of a device's own
      {"\x1B[2J", "1B 5B 32 4A"},
      {std::string("\xA1\xB2\x03", 3), "A1 B2 03"},
      {std::string("ab\0", 3), "61 62 00"},
      {"caf\xE9", "63 61 66 E9"},
      {"del\x7F", "64 65 6C 7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(OctetStr(c.bytes).get_printable(), c.printable);
  EXPECT_EQ(OctetStr("Lab").get_printable_hex(), "4C 61 62");
}

TEST(OctetStrWipe, LeavesAnEmptyString) {
  OctetStr secret("maplesyrup");
  secret.wipe();
  EXPECT_TRUE(secret.empty());
  // Wiping must not leave the invalid state that a failed hex parse gives.
  EXPECT_TRUE(secret.valid());
}

}  // namespace
