#include "settool/binding_outcome.h"
#include "framework/output_sink.h"

#include <cstdio>

#include "settool/exit_codes.h"
#include "settool/outcome_report.h"

namespace {

// The statuses that carry the agent's error-status, and with it an error-index.
bool IsErrorStatus(int status) {
  return status > 0 || status == snmp_status::kNegativeErrorStatus;
}

void PrintFailedBinding(const Pdu& answer, const std::vector<Vb>& bindings) {
  const int index = static_cast<int>(answer.get_error_index());
  const int count = static_cast<int>(bindings.size());
  if (index < 1 || index > count) {
    framework::Print("%%Failed binding: none named by the agent (error-index %d of %d)\n", index, count);
    return;
  }
  framework::Print("%%Failed binding: %d of %d, OID=%s\n", index, count,
         bindings[static_cast<size_t>(index) - 1].get_printable_oid().c_str());
}

}  // namespace

int ReportRequestOutcome(int status, const Pdu& answer, Vb& vb, const RequestBindings& request,
                         bool quiet) {
  if (status == snmp_status::kMessageTooBig && request.from_vb_option) {
    // Nothing was sent: all the bindings together exceed one datagram.
    framework::Print("%%Invalid parameter: variable bindings (-vb). Too long for one SNMP message.\n");
    return exit_code::kInvalidValue;
  }
  const int result = ReportSetOutcome(status, answer, vb, quiet);
  const bool several = request.bindings.size() > 1;
  if (result == exit_code::kRefused && several && IsErrorStatus(status)) {
    PrintFailedBinding(answer, request.bindings);
  }
  return result;
}
