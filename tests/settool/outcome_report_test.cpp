/*
 * Checks how the result of a set becomes printed text and an exit code. Each test builds the
 * agent's answer as a Pdu, runs ReportSetOutcome under CaptureStdout and compares the output with
 * a fixed string. For a Response, the engine's status and the agent's error-status decide. For a
 * Report, the text shows a reason where the counter is known, then the OID, type and value of a
 * binding.
 */
#include "settool/outcome_report.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/exit_codes.h"
#include "snmp/value/smi.h"
#include "support/stdout_capture.h"

namespace {

using test_support::CaptureStdout;

// Stands for the binding the tool asked to set. Its OID and the value Lab differ from those of the
// Reports below, so the output shows which binding was printed.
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

// An SNMP error-index counts bindings from 1 and is 0 when there is no error. The request has one
// binding, so a nonzero status points at 1.
Pdu ResponseWithErrorStatus(int32_t error_status) {
  Pdu pdu = Answer(pdu_type::kResponse);
  pdu.set_error_status(error_status);
  pdu.set_error_index(error_status == 0 ? 0 : 1);
  return pdu;
}

struct OutcomeCase {
  snmp::Status status;
  int32_t error_status;  // of the agent's Response
  // Drops the OK line of a success. The failure rows that set it, such as the timeout, still print
  // their message.
  bool quiet;
  const char* printed;
  int exit_code;
};

// A set succeeds when both numbers are good: kSuccess with error-status 0 gives OK, while kSuccess
// with 17 means that an answer came and it was a refusal.
TEST(OutcomeReport, StatusAndErrorStatusDecideTheLineAndTheExitCode) {
  using snmp::Status;
  const OutcomeCase cases[] = {
      {Status::kSuccess, 0, false, "OK\n", exit_code::kSuccess},
      {Status::kSuccess, 0, true, "", exit_code::kSuccess},
      {Status::kTimeout, 0, false, "%Failed to set value to SNMP variable. Timeout.\n",
       exit_code::kTimeout},
      {Status::kTimeout, 0, true, "%Failed to set value to SNMP variable. Timeout.\n",
       exit_code::kTimeout},
      {Status::kSuccess, 17, false,
       "%Failed to set value to SNMP variable. Not Writable (notWritable(17))\n",
       exit_code::kRefused},
      {Status::kSuccess, 2, true,
       "%Failed to set value to SNMP variable. Variable does not exist (noSuchName(2))\n",
       exit_code::kRefused},
      {Status::kSuccess, 1, false,
       "%Failed to set value to SNMP variable. Response PDU Too Big (tooBig(1))\n",
       exit_code::kRefused},
      // An error-status without a name, and a negative one, show the agent's number.
      {Status::kSuccess, 19, false, "%Failed to set value to SNMP variable, code=19\n",
       exit_code::kRefused},
      {Status::kSuccess, -5, false, "%Failed to set value to SNMP variable, code=-5\n",
       exit_code::kRefused},
      // The engine's failures show the engine's number.
      {Status::kUnknownUser, 0, false, "%Failed to set value to SNMP variable, code=-1403\n",
       exit_code::kRefused},
      {Status::kReceiveFailed, 0, false, "%Failed to set value to SNMP variable, code=-7\n",
       exit_code::kRefused},
      // Nothing was sent for these: the tool's own refusal, not the agent's.
      {Status::kNoRandomness, 0, true, "%Protocol initialization failed\n",
       exit_code::kLocalFailure},
      {Status::kMessageTooBig, 0, false,
       "%Invalid parameter: variable value (-val). Too long for one SNMP message.\n",
       exit_code::kBadArguments},
      // The caller prints this one, with the socket's code.
      {Status::kSendFailed, 0, false, "", exit_code::kLocalFailure},
  };
  for (const OutcomeCase& c : cases) {
    Vb vb = RequestBinding();
    int result = -100;
    const std::string printed = CaptureStdout([&] {
      result = ReportSetOutcome(c.status, ResponseWithErrorStatus(c.error_status), vb, c.quiet);
    });
    EXPECT_EQ(printed, c.printed) << snmp::code_of(c.status) << " " << c.error_status;
    EXPECT_EQ(result, c.exit_code) << snmp::code_of(c.status) << " " << c.error_status;
  }
}

// A Report arrives with Status::kSuccess, because an answer did come, so the Pdu type has to be
// looked at before OK can be printed. The loop shows that quiet hides nothing here.
TEST(OutcomeReport, ReportWithAKnownCounterIsDecodedAndNeverOk) {
  for (const bool quiet : {false, true}) {
    Pdu report = Answer(pdu_type::kReport);
    Vb counter(Oid("1.3.6.1.6.3.15.1.1.3.0"));
    SmiValue seven;
    // The syntax tag makes this a Counter32. The same 7 set as SnmpInt32 would be shown as
    // Type=Integer.
    seven.syntax = smi::kCounter32;
    seven.integer = 7;
    counter.set_value(seven);
    report += counter;
    Vb vb = RequestBinding();
    int result = -100;
    const std::string printed = CaptureStdout(
        [&] { result = ReportSetOutcome(snmp::Status::kSuccess, report, vb, quiet); });
    EXPECT_EQ(printed,
              "%Received a report pdu from remote host: Unknown SecurityName (SNMPv3)\n"
              "OID=1.3.6.1.6.3.15.1.1.3.0\nType=Counter32\nValue=7\n");
    EXPECT_EQ(result, exit_code::kRefused);
  }
}

// An OID outside the known counters leaves the first line without a colon and reason, but its
// three detail lines are still printed.
TEST(OutcomeReport, ReportWithAnUnknownCounterHasNoReason) {
  Pdu report = Answer(pdu_type::kReport);
  Vb other(Oid("1.3.6.1.4.1.99.1.0"));
  other.set_value(SnmpInt32(3));
  report += other;
  Vb vb = RequestBinding();
  const std::string printed =
      CaptureStdout([&] { ReportSetOutcome(snmp::Status::kSuccess, report, vb, false); });
  EXPECT_EQ(printed,
            "%Received a report pdu from remote host\n"
            "OID=1.3.6.1.4.1.99.1.0\nType=Integer\nValue=3\n");
}

// With no binding in the Report, the details come from the vb the caller passed in, so this OID
// and Lab are the request's own. The exit code is still a refusal.
TEST(OutcomeReport, ReportWithoutBindingShowsTheRequestBinding) {
  Vb vb = RequestBinding();
  int result = -100;
  const std::string printed = CaptureStdout([&] {
    result = ReportSetOutcome(snmp::Status::kSuccess, Answer(pdu_type::kReport), vb, false);
  });
  EXPECT_EQ(printed,
            "%Received a report pdu from remote host\n"
            "OID=1.3.6.1.2.1.1.5.0\nType=OctetString\nValue=Lab\n");
  EXPECT_EQ(result, exit_code::kRefused);
}

}  // namespace
