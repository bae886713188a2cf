/*
 * Tests Vb, which pairs an Oid with a typed value, through its syntax code, printed text and
 * validity. Values enter through set_value, set_exception or set_null, and each call must fully
 * replace the value before it. Validity depends on both halves, so the value tests use a fixed
 * good Oid and the last test varies the Oid instead.
 */
#include "snmp/value/vb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const Oid kSysName("1.3.6.1.2.1.1.5.0");

// The 64-bit integer field holds negative values as well as the full unsigned 32-bit range, so
// 4294967295 passes through unchanged.
SmiValue value_of(uint8_t syntax, int64_t integer) {
  SmiValue value;
  value.syntax = syntax;
  value.integer = integer;
  return value;
}

TEST(VbValue, SyntaxPrintableAndValidityPerType) {
  struct Case {
    const char* name;
    Vb vb;
    uint8_t syntax;
    const char* printable;
    bool valid;
  };
  // A generic lambda, so the argument's own type picks the set_value overload; "Lab" arrives as a
  // const char*.
  auto with = [](auto value) {
    Vb vb(kSysName);
    vb.set_value(value);
    return vb;
  };
  SmiValue counter64;
  counter64.syntax = smi::kCounter64;
  // The largest unsigned 64-bit value does not fit the signed integer field, hence the separate
  // counter64 field.
  counter64.counter64 = 18446744073709551615ull;
  // A bad value keeps the syntax of its type but prints as nothing, as "a1b" does. The address ::1
  // parses well, yet its binding is invalid because an SNMP IpAddress holds exactly four octets.
  const Case cases[] = {
      {"text", with("Lab"), smi::kOctetString, "Lab", true},
      {"binary", with(OctetStr(std::string("\xA1\xB2", 2))), smi::kOctetString, "A1 B2", true},
      {"bad hex", with(OctetStr::from_hex_string(OctetStr("a1b"))), smi::kOctetString, "", false},
      {"int min", with(SnmpInt32(INT32_MIN)), smi::kInteger, "-2147483648", true},
      {"int -1", with(SnmpInt32(-1)), smi::kInteger, "-1", true},
      {"uint max", with(SnmpUInt32(4294967295u)), smi::kGauge32, "4294967295", true},
      {"oid", with(Oid(".1.3.6.1.4.1")), smi::kOid, "1.3.6.1.4.1", true},
      {"bad oid", with(Oid("abc")), smi::kOid, "", false},
      {"ipv4", with(IpAddress("10.0.0.1")), smi::kIpAddress, "10.0.0.1", true},
      {"ipv6", with(IpAddress("::1")), smi::kIpAddress, "", false},
      {"bad ip", with(IpAddress("")), smi::kIpAddress, "", false},
      {"counter32", with(value_of(smi::kCounter32, 4294967295u)), smi::kCounter32, "4294967295",
       true},
      {"timeticks", with(value_of(smi::kTimeTicks, 12345)), smi::kTimeTicks, "12345", true},
      {"counter64", with(counter64), smi::kCounter64, "18446744073709551615", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.vb.get_syntax(), c.syntax) << c.name;
    EXPECT_EQ(c.vb.get_printable_value(), c.printable) << c.name;
    EXPECT_EQ(c.vb.valid(), c.valid) << c.name;
    EXPECT_EQ(c.vb.get_printable_oid(), "1.3.6.1.2.1.1.5.0") << c.name;
  }
}

TEST(VbValue, NoValueExceptionsAndReplacement) {
  // A binding without a value is still valid and reads as null, the form used in a request.
  Vb vb(kSysName);
  EXPECT_FALSE(vb.has_value());
  EXPECT_EQ(vb.get_syntax(), smi::kNull);
  EXPECT_EQ(vb.get_printable_value(), "");
  EXPECT_TRUE(vb.valid());

  // The three exception codes carry no value of their own, yet the binding stays valid and reports
  // the code as its syntax.
  for (uint8_t exception : {smi::kNoSuchObject, smi::kNoSuchInstance, smi::kEndOfMibView}) {
    vb.set_exception(exception);
    EXPECT_EQ(vb.get_syntax(), exception);
    EXPECT_EQ(vb.get_printable_value(), "");
    EXPECT_TRUE(vb.valid());
  }
  vb.set_exception(smi::kInteger);  // not an exception value
  EXPECT_FALSE(vb.valid());

  // Begins with an invalid value, so any leftover mark would fail the checks after the integer is
  // set.
  vb.set_value(Oid("bad"));
  vb.set_value(SnmpInt32(7));  // a new value replaces everything of the old one
  EXPECT_TRUE(vb.valid());
  EXPECT_EQ(vb.get_printable_value(), "7");
  vb.set_null();
  EXPECT_EQ(vb.get_syntax(), smi::kNull);
  EXPECT_FALSE(vb.has_value());
}

TEST(VbOid, InvalidOidMakesTheBindingInvalid) {
  Vb vb;
  vb.set_value(SnmpInt32(1));
  // The value is good, but the default Oid is invalid. Setting the Oid afterwards is enough, so
  // the two setters work in either order.
  EXPECT_FALSE(vb.valid());
  vb.set_oid(Oid("1.3"));
  EXPECT_TRUE(vb.valid());
  EXPECT_EQ(vb.get_printable_oid(), "1.3");
}

}  // namespace
