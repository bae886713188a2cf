/*
 * Checks how the text of a value becomes an SNMP value. Two tables cover the strict number
 * parsers, then a third sends text through SetBindingValue by type number and reads the binding
 * back. The last two tests cover what a table row can't show well: the change made to the caller's
 * text, and a host name given as an address.
 */
#include "settool/value_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// These numbers are passed straight to SetBindingValue, so they must agree with its own numbering.
// The table also tries 10, the first number past them, and expects a refusal.
constexpr int kStr = 0, kHex = 1, kInt = 2, kUint = 3, kOid = 4, kIp = 5, kTicks = 6, kBits = 7,
              kDec = 8, kIp6 = 9;

struct IntCase {
  const char* text;
  bool accepted;
  int32_t value;
};

// One sign and then decimal digits are accepted, with nothing before or after. The limits are
// tried on both sides: 2147483647 passes and 2147483648 is refused, not wrapped or clamped.
TEST(ValueConversion, Int32TextIsStrict) {
  const IntCase cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"+42", true, 42},
      {"-1", true, -1},
      {"007", true, 7},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"abc", false, 0},
      {"12abc", false, 0},
      {"0x10", false, 0},
      {"+-1", false, 0},
      {"1.5", false, 0},
  };
  for (const IntCase& c : cases) {
    // No row expects 12345, so a parser that returns true without storing a value is caught. What
    // the variable holds after a refusal is not checked.
    int32_t value = 12345;
    EXPECT_EQ(ParseInt32Text(c.text, value), c.accepted) << '"' << c.text << '"';
    if (c.accepted) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

struct UintCase {
  const char* text;
  bool accepted;
  uint32_t value;
};

// A minus sign is refused even in "-0", whose value would fit, while a plus sign is allowed.
TEST(ValueConversion, UInt32TextIsStrict) {
  const UintCase cases[] = {
      {"0", true, 0},
      {"+7", true, 7},
      {"2147483648", true, 2147483648U},
      {"4294967295", true, 4294967295U},
      {"4294967296", false, 0},
      {"-1", false, 0},
      {"-0", false, 0},
      {"", false, 0},
      {" 5", false, 0},
      {"5x", false, 0},
  };
  for (const UintCase& c : cases) {
    uint32_t value = 12345;
    EXPECT_EQ(ParseUInt32Text(c.text, value), c.accepted) << '"' << c.text << '"';
    if (c.accepted) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

struct BindingCase {
  int type;
  const char* text;
  bool accepted;
  // The SMI type the binding must end up with. Hex, bits, dotted decimal and IPv6 text all become
  // an OctetString. It and printable are ignored in rows that expect a refusal.
  uint8_t syntax;
  const char* printable;
};

// Bits count from the top bit of the first octet: in "0,3,9", bits 0 and 3 give 80 + 10 = 90 hex,
// and bit 9 is the second bit of the next octet, 40. In dotted decimal each part is one octet, so
// 17 becomes 11 hex and 256 is refused.
TEST(ValueConversion, BindingValueByType) {
  const BindingCase cases[] = {
      {kStr, "a1B2", true, smi::kOctetString, "a1B2"},
      {kStr, "", true, smi::kOctetString, ""},
      {kHex, "a1B2", true, smi::kOctetString, "A1 B2"},
      {kHex, "a1 b2", true, smi::kOctetString, "A1 B2"},
      {kHex, "", true, smi::kOctetString, ""},
      {kHex, "a1b", false, 0, ""},
      {kHex, "zz", false, 0, ""},
      {kInt, "-5", true, smi::kInteger, "-5"},
      {kInt, "abc", false, 0, ""},
      {kUint, "4294967295", true, smi::kGauge32, "4294967295"},
      {kUint, "-1", false, 0, ""},
      {kOid, ".1.3.6.1.4.1", true, smi::kOid, "1.3.6.1.4.1"},
      {kOid, "1.3.6.1.4.1", true, smi::kOid, "1.3.6.1.4.1"},
      {kOid, "abc", false, 0, ""},
      {kIp, "10.1.2.3", true, smi::kIpAddress, "10.1.2.3"},
      {kIp, "::1", false, 0, ""},
      {kIp, "", false, 0, ""},
      {kTicks, "4294967295", true, smi::kTimeTicks, "4294967295"},
      {kTicks, "0", true, smi::kTimeTicks, "0"},
      {kTicks, "4294967296", false, 0, ""},
      {kTicks, "1:00:00", false, 0, ""},
      {kBits, "0,3,9", true, smi::kOctetString, "90 40"},
      {kBits, "", true, smi::kOctetString, ""},
      {kBits, "0,,3", false, 0, ""},
      {kDec, "0.17.34.51.68.85", true, smi::kOctetString, "00 11 22 33 44 55"},
      {kDec, "256", false, 0, ""},
      {kIp6, "2001:db8::1", true, smi::kOctetString,
       "20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 01"},
      {kIp6, "10.1.2.3", false, 0, ""},
      {10, "1", false, 0, ""},
  };
  for (const BindingCase& c : cases) {
    Vb vb(Oid("1.3.6.1.2.1.1.5.0"));
    // SetBindingValue may change the text it is given, so each row works on its own copy.
    std::string text = c.text;
    const bool accepted = SetBindingValue(vb, c.type, text);
    EXPECT_EQ(accepted, c.accepted) << "type " << c.type << " text \"" << c.text << '"';
    // After a refusal there is no value to compare. A row with the wrong verdict has already been
    // reported above.
    if (!accepted || !c.accepted) continue;
    EXPECT_TRUE(vb.valid()) << c.text;
    EXPECT_EQ(vb.get_syntax(), c.syntax) << c.text;
    EXPECT_EQ(vb.get_printable_value(), c.printable) << c.text;
  }
}

// The dot is removed from the caller's string itself, so code that uses the text after the call
// sees it without the dot.
TEST(ValueConversion, OidLosesOneLeadingDotFromTheText) {
  Vb vb(Oid("1.3.6.1.2.1.1.5.0"));
  std::string text = ".1.3.6.1";
  ASSERT_TRUE(SetBindingValue(vb, kOid, text));
  EXPECT_EQ(text, "1.3.6.1");
}

// Needs a machine where localhost gives 127.0.0.1. The binding holds the address found, not the
// name.
TEST(ValueConversion, IpAcceptsAHostNameWithAnIpv4Address) {
  Vb vb(Oid("1.3.6.1.2.1.1.5.0"));
  std::string text = "localhost";
  ASSERT_TRUE(SetBindingValue(vb, kIp, text));
  EXPECT_EQ(vb.get_syntax(), smi::kIpAddress);
  EXPECT_EQ(vb.get_printable_value(), "127.0.0.1");
}

}  // namespace
