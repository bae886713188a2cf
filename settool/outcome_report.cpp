#include "settool/outcome_report.h"
#include "framework/output_sink.h"

#include <cstdio>

#include "settool/exit_codes.h"
#include "settool/outcome_texts.h"
#include "snmp/snmp.h"

namespace {

void PrintReport(const Pdu& answer, Vb& vb) {
  answer.get_vb(vb, 0);  // without a binding the request's stays
  const char* reason = vb.valid() ? ReportOidText(vb.get_oid()) : "";
  if (*reason == '\0') {
    framework::Print("%%Received a report pdu from remote host\n");
  } else {
    framework::Print("%%Received a report pdu from remote host: %s\n", reason);
  }
  framework::Print("OID=%s\nType=%s\nValue=%s\n", vb.get_printable_oid().c_str(),
         SyntaxName(vb.get_syntax()), vb.get_printable_value().c_str());
}

}  // namespace

int ReportSetOutcome(int status, const Pdu& answer, Vb& vb, bool quiet) {
  if (status == snmp_status::kTimeout) {
    framework::Print("%%Failed to set value to SNMP variable. Timeout.\n");
    return exit_code::kTimeout;
  }
  if (status >= 1 && status <= 18) {
    framework::Print("%%Failed to set value to SNMP variable. %s\n", ErrorStatusText(status));
    return exit_code::kRefused;
  }
  if (status == snmp_status::kNegativeErrorStatus) {
    framework::Print("%%Failed to set value to SNMP variable, code=%d\n", answer.get_error_status());
    return exit_code::kRefused;
  }
  if (status == snmp_status::kNoRandomness) {
    // Nothing was sent: ids and salts need the system's random source.
    framework::Print("%%Protocol initialization failed\n");
    return exit_code::kStartupFailed;
  }
  if (status == snmp_status::kMessageTooBig) {
    // Nothing was sent: the value is too long for what one datagram carries.
    framework::Print("%%Invalid parameter: variable value (-val). Too long for one SNMP message.\n");
    return exit_code::kInvalidValue;
  }
  if (status != snmp_status::kSuccess) {
    framework::Print("%%Failed to set value to SNMP variable, code=%d\n", status);
    return exit_code::kRefused;
  }
  if (answer.get_type() == pdu_type::kReport) {
    // A Report is the agent's refusal, never a confirmation.
    PrintReport(answer, vb);
    return exit_code::kRefused;
  }
  if (vb.valid() && !quiet) framework::Print("OK\n");
  return exit_code::kConfirmed;
}
