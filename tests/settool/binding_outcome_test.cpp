// The outcome of a request with several bindings: the single binding's lines
// unchanged, then the binding the agent's error-index names.
#include "settool/binding_outcome.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/exit_codes.h"
#include "support/stdout_capture.h"

namespace {

using test_support::CaptureStdout;

// Runs ReportRequestOutcome on made-up answers and compares the text it prints and the exit code
// it returns. Each table row combines a local status, the error-status and error-index of a
// response, and one of three shared requests. A failure reported by the agent adds a line about
// the failed binding when the request has several; a local failure does not.
Vb Binding(const char* oid) {
  Vb vb{Oid(oid)};
  vb.set_value(OctetStr("x"));
  return vb;
}

// Only the type and the two error fields are set; the response carries no bindings, so the OIDs in
// the expected lines have to come from the request.
Pdu Response(int32_t error_status, int32_t error_index) {
  Pdu pdu;
  pdu.set_type(pdu_type::kResponse);
  pdu.set_error_status(error_status);
  pdu.set_error_index(error_index);
  return pdu;
}

// The second member tells whether the bindings came from -vb. It decides which option the "Too
// long" line blames: kOneFromVb and kOneFromVal hold the same binding but get different texts.
const RequestBindings kThree{
    {Binding("1.3.6.1.2.1.1.5.0"), Binding("1.3.6.1.2.1.1.1.0"), Binding("1.3.6.1.2.1.1.6.0")},
    true};
const RequestBindings kOneFromVal{{Binding("1.3.6.1.2.1.1.5.0")}, false};
const RequestBindings kOneFromVb{{Binding("1.3.6.1.2.1.1.5.0")}, true};

struct Case {
  const char* label;
  snmp::Status status;
  int32_t error_status;
  int32_t error_index;
  // A reference, so the request must outlive the row; the constants above do.
  const RequestBindings& request;
  const char* printed;
  int exit_code;
};

// The error-index counts from 1: with index 2 of kThree the line names the second OID, ending in
// 1.1.0. Index 0 and index 4 of 3 point at no binding, and the line then repeats the number
// received. An unknown status such as 40 changes only the first line, and the binding is still
// named.
TEST(BindingOutcome, ErrorIndexNamesTheBindingAfterTheStatusLine) {
  const Case cases[] = {
      {"confirmed", snmp::Status::kSuccess, 0, 0, kThree, "OK\n", exit_code::kSuccess},
      {"second named", snmp::Status::kSuccess, 17, 2, kThree,
       "%Failed to set value to SNMP variable. Not Writable (notWritable(17))\n"
       "%Failed binding: 2 of 3, OID=1.3.6.1.2.1.1.1.0\n",
       exit_code::kRefused},
      {"last named", snmp::Status::kSuccess, 17, 3, kThree,
       "%Failed to set value to SNMP variable. Not Writable (notWritable(17))\n"
       "%Failed binding: 3 of 3, OID=1.3.6.1.2.1.1.6.0\n",
       exit_code::kRefused},
      {"index zero", snmp::Status::kSuccess, 1, 0, kThree,
       "%Failed to set value to SNMP variable. Response PDU Too Big (tooBig(1))\n"
       "%Failed binding: none named by the agent (error-index 0 of 3)\n",
       exit_code::kRefused},
      {"index beyond the request", snmp::Status::kSuccess, 17, 4, kThree,
       "%Failed to set value to SNMP variable. Not Writable (notWritable(17))\n"
       "%Failed binding: none named by the agent (error-index 4 of 3)\n",
       exit_code::kRefused},
      {"status beyond RFC 3416", snmp::Status::kSuccess, 40, 1, kThree,
       "%Failed to set value to SNMP variable, code=40\n"
       "%Failed binding: 1 of 3, OID=1.3.6.1.2.1.1.5.0\n",
       exit_code::kRefused},
      {"one binding: the single line only", snmp::Status::kSuccess, 17, 1, kOneFromVb,
       "%Failed to set value to SNMP variable. Not Writable (notWritable(17))\n",
       exit_code::kRefused},
      {"timeout names no binding", snmp::Status::kTimeout, 0, 0, kThree,
       "%Failed to set value to SNMP variable. Timeout.\n", exit_code::kTimeout},
      {"engine failure names no binding", snmp::Status::kUnknownUser, 0, 0, kThree,
       "%Failed to set value to SNMP variable, code=-1403\n", exit_code::kRefused},
      {"too long with -vb", snmp::Status::kMessageTooBig, 0, 0, kThree,
       "%Invalid parameter: variable bindings (-vb). Too long for one SNMP message.\n",
       exit_code::kBadArguments},
      {"too long with -vb alone", snmp::Status::kMessageTooBig, 0, 0, kOneFromVb,
       "%Invalid parameter: variable bindings (-vb). Too long for one SNMP message.\n",
       exit_code::kBadArguments},
      {"too long with -val alone", snmp::Status::kMessageTooBig, 0, 0, kOneFromVal,
       "%Invalid parameter: variable value (-val). Too long for one SNMP message.\n",
       exit_code::kBadArguments},
  };
  for (const Case& c : cases) {
    // Each row works on its own copy of the first binding, as the shared requests are const.
    Vb first = c.request.bindings.front();
    int result = -100;
    const Pdu answer = Response(c.error_status, c.error_index);
    // The result travels out through the captured reference, because CaptureStdout itself returns
    // the printed text.
    const std::string printed = CaptureStdout(
        [&] { result = ReportRequestOutcome(c.status, answer, first, c.request, false); });
    EXPECT_EQ(printed, c.printed) << c.label;
    EXPECT_EQ(result, c.exit_code) << c.label;
  }
}

}  // namespace
