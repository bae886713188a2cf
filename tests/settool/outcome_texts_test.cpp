/*
 * Checks the texts that explain a failed set. The first two tests call the lookups directly, one
 * by error-status number and one by the OID of a Report's counter. The last goes through
 * ReportSetOutcome and captures stdout, to check how the type and value of the agent's binding are
 * named.
 */
#include "settool/outcome_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settool/outcome_report.h"
#include "support/stdout_capture.h"

namespace {

// The loop guards against a text placed at the wrong number: for 17 it looks for "(17))" in the
// text. It starts at 1 because the text for 0 is plain "Success" without a number.
TEST(OutcomeTexts, ErrorStatusTextsCoverZeroToEighteen) {
  EXPECT_STREQ(ErrorStatusText(0), "Success");
  EXPECT_STREQ(ErrorStatusText(1), "Response PDU Too Big (tooBig(1))");
  EXPECT_STREQ(ErrorStatusText(2), "Variable does not exist (noSuchName(2))");
  EXPECT_STREQ(ErrorStatusText(17), "Not Writable (notWritable(17))");
  EXPECT_STREQ(ErrorStatusText(18), "Inconsistent Name (inconsistentName(18))");
  for (int status = 1; status <= 18; ++status) {
    const std::string text = ErrorStatusText(status);
    EXPECT_NE(text.find("(" + std::to_string(status) + "))"), std::string::npos) << text;
  }
  // The numbers just outside 0 to 18 give a null pointer, not an empty string, so a caller has to
  // test the result before printing it.
  EXPECT_EQ(ErrorStatusText(19), nullptr);
  EXPECT_EQ(ErrorStatusText(-1), nullptr);
}

// An identifier that is one part short (no final .0) or one part too long gets no text, so
// comparing by prefix would fail here. No match gives an empty string, unlike the null of
// ErrorStatusText.
TEST(OutcomeTexts, ReportOidTextMatchesWholeIdentifiersOnly) {
  const struct {
    const char* oid;
    const char* text;
  } cases[] = {
      {"1.3.6.1.6.3.15.1.1.1.0", "Unsupported SecurityLevel (SNMPv3)"},
      {"1.3.6.1.6.3.15.1.1.2.0", "Message not in TimeWindow (SNMPv3)"},
      {"1.3.6.1.6.3.15.1.1.3.0", "Unknown SecurityName (SNMPv3)"},
      {"1.3.6.1.6.3.15.1.1.4.0", "Unknown EngineID (SNMPv3)"},
      {"1.3.6.1.6.3.15.1.1.5.0", "Authentication failure (SNMPv3)"},
      {"1.3.6.1.6.3.15.1.1.6.0", "Decryption error (SNMPv3)"},
      {"1.3.6.1.6.3.11.2.1.1.0", "Unsupported Security Model (SNMPv3)"},
      {"1.3.6.1.6.3.11.2.1.2.0", "Invalid Message (SNMPv3)"},
      {"1.3.6.1.6.3.11.2.1.3.0", "Unknown pdu handlers (SNMPv3)"},
      {"1.3.6.1.6.3.12.1.4.0", "Unavailable Context (SNMPv3)"},
      {"1.3.6.1.6.3.12.1.5.0", "Unknown Context (SNMPv3)"},
      {"1.3.6.1.6.3.15.1.1.1", ""},
      {"1.3.6.1.6.3.15.1.1.1.0.1", ""},
      {"1.3.6.1.6.3.15.1.1.7.0", ""},
      {"1.3.6.1.2.1.1.5.0", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(ReportOidText(Oid(c.oid)), c.text) << c.oid;
  EXPECT_STREQ(ReportOidText(Oid()), "");
}

// Builds a value with a bare syntax tag. The number goes into both integer and counter64, so it is
// found in whichever field is read for that tag. A negative number would wrap to a huge counter64;
// the rows below pass none.
SmiValue Typed(uint8_t syntax, int64_t integer = 0, const char* octets = "") {
  SmiValue value;
  value.syntax = syntax;
  value.integer = integer;
  value.counter64 = static_cast<uint64_t>(integer);
  value.octets = OctetStr(octets);
  return value;
}

// The Type and Value lines of a Report name what the agent's binding holds,
// as the engine reads each type.
TEST(OutcomeTexts, ReportLinesNameTheTypeOfTheAgentsValue) {
  const struct {
    const char* label;
    std::function<void(Vb&)> give_value;
    // Text expected right after the OID line. Rows with no Value= part, such as opaque, leave the
    // printed value unchecked. Rows ending in "Value=\n" require an empty value. The counter64 row
    // uses 2 to the power 40, which would be lost if the number were cut to 32 bits.
    const char* lines;  // Type= and Value=
  } cases[] = {
      {"integer", [](Vb& vb) { vb.set_value(SnmpInt32(-3)); }, "Type=Integer\nValue=-3\n"},
      {"octets", [](Vb& vb) { vb.set_value("abc"); }, "Type=OctetString\nValue=abc\n"},
      {"oid", [](Vb& vb) { vb.set_value(Oid("1.3.6.1")); }, "Type=OID\nValue=1.3.6.1\n"},
      {"ip", [](Vb& vb) { vb.set_value(IpAddress("10.0.0.1")); },
       "Type=IpAddress\nValue=10.0.0.1\n"},
      {"unsigned", [](Vb& vb) { vb.set_value(SnmpUInt32(7)); }, "Type=Gauge32\nValue=7\n"},
      {"counter32", [](Vb& vb) { vb.set_value(Typed(smi::kCounter32, 9)); },
       "Type=Counter32\nValue=9\n"},
      {"timeticks", [](Vb& vb) { vb.set_value(Typed(smi::kTimeTicks, 100)); },
       "Type=TimeTicks\nValue=100\n"},
      {"counter64", [](Vb& vb) { vb.set_value(Typed(smi::kCounter64, 1LL << 40)); },
       "Type=Counter64\nValue=1099511627776\n"},
      {"opaque", [](Vb& vb) { vb.set_value(Typed(smi::kOpaque, 0, "o")); }, "Type=Opaque\n"},
      {"bits", [](Vb& vb) { vb.set_value(Typed(smi::kBits, 0, "b")); }, "Type=Bits\n"},
      {"no_value", [](Vb& vb) { vb.set_null(); }, "Type=Null\nValue=\n"},
      {"no_such_object", [](Vb& vb) { vb.set_exception(smi::kNoSuchObject); },
       "Type=<Unknown>\nValue=\n"},
      {"end_of_mib_view", [](Vb& vb) { vb.set_exception(smi::kEndOfMibView); },
       "Type=<Unknown>\nValue=\n"},
      {"unmodelled_tag", [](Vb& vb) { vb.set_value(Typed(0x45, 0, "x")); }, "Type=<Unknown>\n"},
  };
  for (const auto& c : cases) {
    Pdu report;
    report.set_type(pdu_type::kReport);
    Vb counter(Oid("1.3.6.1.6.3.15.1.1.2.0"));
    c.give_value(counter);
    report += counter;
    // The request binding has another OID and no value, so a row fails if this one is printed in
    // place of the Report's counter.
    Vb vb(Oid("1.3.6.1.2.1.1.5.0"));
    const std::string printed = test_support::CaptureStdout(
        [&] { ReportSetOutcome(snmp::Status::kSuccess, report, vb, false); });
    // Searches from the OID line onwards, so the reason line above it is not compared here.
    EXPECT_NE(printed.find(std::string("OID=1.3.6.1.6.3.15.1.1.2.0\n") + c.lines),
              std::string::npos)
        << c.label << ": " << printed;
  }
}

}  // namespace
