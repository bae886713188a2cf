/*
 * Turns the result of one SET into a console message and an exit code. ReportSetOutcome has
 * ClassifySet sort the status and answer into one outcome, prints the text for it, and takes the
 * exit code from ExitCodeOf, so message and code rest on the same classification. The wording for
 * error statuses, Report OIDs and types comes from the lookups in outcome_texts.
 */
#include "settool/outcome_report.h"
#include "framework/output_sink.h"

#include <cstdio>

#include "settool/outcome_texts.h"
#include "snmp/snmp.h"

namespace {

void PrintReport(const Pdu& answer, Vb& vb) {
  answer.get_vb(vb, 0);  // without a binding the request's stays
  const char* reason = vb.valid() ? ReportOidText(vb.get_oid()) : "";
  // ReportOidText gives an empty text, not nullptr, for an unlisted OID, so reading the first
  // character is enough to choose the message.
  if (*reason == '\0') {
    framework::Print("%%Received a report pdu from remote host\n");
  } else {
    framework::Print("%%Received a report pdu from remote host: %s\n", reason);
  }
  framework::Print("OID=%s\nType=%s\nValue=%s\n", vb.get_printable_oid().c_str(),
                   SyntaxName(vb.get_syntax()), vb.get_printable_value().c_str());
}

// An error-status with a name prints its text; any other (above 18, or
// negative) its number.
void PrintErrorStatus(int32_t error_status) {
  // Status 0 has the text "Success", which must not end a failure message, so only positive codes
  // are looked up.
  const char* text = error_status > 0 ? ErrorStatusText(error_status) : nullptr;
  if (text != nullptr) {
    framework::Print("%%Failed to set value to SNMP variable. %s\n", text);
  } else {
    framework::Print("%%Failed to set value to SNMP variable, code=%d\n", error_status);
  }
}

}  // namespace

int ReportSetOutcome(snmp::Status status, const Pdu& answer, Vb& vb, bool quiet) {
  const SetOutcome outcome = ClassifySet(status, answer);
  switch (outcome) {
    case SetOutcome::kConfirmed:
      if (vb.valid() && !quiet) framework::Print("OK\n");
      break;
    case SetOutcome::kErrorStatus:
      PrintErrorStatus(answer.get_error_status());
      break;
    case SetOutcome::kReport:
      PrintReport(answer, vb);
      break;
    case SetOutcome::kTimeout:
      framework::Print("%%Failed to set value to SNMP variable. Timeout.\n");
      break;
    case SetOutcome::kNotSent:
      break;
    case SetOutcome::kTooLong:
      framework::Print(
          "%%Invalid parameter: variable value (-val). Too long for one SNMP message.\n");
      break;
    case SetOutcome::kNoRandomness:
      framework::Print("%%Protocol initialization failed\n");
      break;
    case SetOutcome::kEngineFailure:
      framework::Print("%%Failed to set value to SNMP variable, code=%d\n", snmp::code_of(status));
      break;
  }
  return ExitCodeOf(outcome);
}
