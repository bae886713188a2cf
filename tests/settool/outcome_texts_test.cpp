#include "settool/outcome_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
  EXPECT_EQ(ErrorStatusText(19), nullptr);
  EXPECT_EQ(ErrorStatusText(-1), nullptr);
}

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

TEST(OutcomeTexts, SyntaxNames) {
  const struct {
    uint8_t syntax;
    const char* name;
  } cases[] = {
      {0x02, "Integer"},   {0x03, "Bits"},      {0x04, "OctetString"}, {0x05, "Null"},
      {0x06, "OID"},       {0x40, "IpAddress"}, {0x41, "Counter32"},   {0x42, "Gauge32"},
      {0x43, "TimeTicks"}, {0x44, "Opaque"},    {0x46, "Counter64"},   {0x45, "<Unknown>"},
      {0x80, "<Unknown>"}, {0x81, "<Unknown>"}, {0x82, "<Unknown>"},   {0x00, "<Unknown>"},
  };
  for (const auto& c : cases) EXPECT_STREQ(SyntaxName(c.syntax), c.name) << int(c.syntax);
}

}  // namespace
