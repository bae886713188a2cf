#include "settool/outcome_report.h"

#include <gtest/gtest.h>

#include <string>

#include "settool/exit_codes.h"
#include "snmp/value/smi.h"
#include "support/stdout_capture.h"

namespace {

using test_support::CaptureStdout;

Vb RequestBinding() {
  Vb vb(Oid("1.3.6.1.2.1.1.5.0"));
  vb.set_value(OctetStr("Lab"));
  return vb;
}

Pdu Answer(uint8_t type) {
  Pdu pdu;
  pdu.set_type(type);
  return pdu;
}

struct OutcomeCase {
  int status;
  bool quiet;
  const char* printed;
  int exit_code;
};

TEST(OutcomeReport, StatusDecidesTheLineAndTheExitCode) {
  const OutcomeCase cases[] = {
      {0, false, "OK\n", exit_code::kConfirmed},
      {0, true, "", exit_code::kConfirmed},
      {-5, false, "%Failed to set value to SNMP variable. Timeout.\n", exit_code::kTimeout},
      {-5, true, "%Failed to set value to SNMP variable. Timeout.\n", exit_code::kTimeout},
      {17, false, "%Failed to set value to SNMP variable. Not Writable (notWritable(17))\n",
       exit_code::kRefused},
      {2, true, "%Failed to set value to SNMP variable. Variable does not exist (noSuchName(2))\n",
       exit_code::kRefused},
      {1, false, "%Failed to set value to SNMP variable. Response PDU Too Big (tooBig(1))\n",
       exit_code::kRefused},
      {19, false, "%Failed to set value to SNMP variable, code=19\n", exit_code::kRefused},
      {-22, false, "%Failed to set value to SNMP variable, code=-22\n", exit_code::kRefused},
      {-1401, false, "%Failed to set value to SNMP variable, code=-1401\n", exit_code::kRefused},
      // Nothing was sent for these two: the tool's own refusal, not the agent's.
      {-12, true, "%Protocol initialization failed\n", exit_code::kStartupFailed},
      {-8, false, "%Invalid parameter: variable value (-val). Too long for one SNMP message.\n",
       exit_code::kInvalidValue},
  };
  for (const OutcomeCase& c : cases) {
    Vb vb = RequestBinding();
    int result = -100;
    const std::string printed = CaptureStdout(
        [&] { result = ReportSetOutcome(c.status, Answer(pdu_type::kResponse), vb, c.quiet); });
    EXPECT_EQ(printed, c.printed) << "status " << c.status;
    EXPECT_EQ(result, c.exit_code) << "status " << c.status;
  }
}

TEST(OutcomeReport, ReportWithAKnownCounterIsDecodedAndNeverOk) {
  for (const bool quiet : {false, true}) {
    Pdu report = Answer(pdu_type::kReport);
    Vb counter(Oid("1.3.6.1.6.3.15.1.1.3.0"));
    SmiValue seven;
    seven.syntax = smi::kCounter32;
    seven.integer = 7;
    counter.set_value(seven);
    report += counter;
    Vb vb = RequestBinding();
    int result = -100;
    const std::string printed =
        CaptureStdout([&] { result = ReportSetOutcome(0, report, vb, quiet); });
    EXPECT_EQ(printed,
              "%Received a report pdu from remote host: Unknown SecurityName (SNMPv3)\n"
              "OID=1.3.6.1.6.3.15.1.1.3.0\nType=Counter32\nValue=7\n");
    EXPECT_EQ(result, exit_code::kRefused);
  }
}

TEST(OutcomeReport, ReportWithAnUnknownCounterHasNoReason) {
  Pdu report = Answer(pdu_type::kReport);
  Vb other(Oid("1.3.6.1.4.1.99.1.0"));
  other.set_value(SnmpInt32(3));
  report += other;
  Vb vb = RequestBinding();
  const std::string printed = CaptureStdout([&] { ReportSetOutcome(0, report, vb, false); });
  EXPECT_EQ(printed,
            "%Received a report pdu from remote host\n"
            "OID=1.3.6.1.4.1.99.1.0\nType=Integer\nValue=3\n");
}

TEST(OutcomeReport, ReportWithoutBindingShowsTheRequestBinding) {
  Vb vb = RequestBinding();
  int result = -100;
  const std::string printed = CaptureStdout(
      [&] { result = ReportSetOutcome(0, Answer(pdu_type::kReport), vb, false); });
  EXPECT_EQ(printed,
            "%Received a report pdu from remote host\n"
            "OID=1.3.6.1.2.1.1.5.0\nType=OctetString\nValue=Lab\n");
  EXPECT_EQ(result, exit_code::kRefused);
}

}  // namespace
