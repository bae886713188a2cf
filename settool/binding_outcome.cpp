/*
 * Reports how a SET request ended, adding to the common report a -vb message for an oversized
 * request and, when there were several bindings, a line on the one the agent blamed.
 */
#include "settool/binding_outcome.h"
#include "framework/output_sink.h"

#include <cstdio>

#include "framework/exit_codes.h"
#include "settool/outcome_report.h"
#include "settool/set_outcome.h"

namespace {

void PrintFailedBinding(const Pdu& answer, const std::vector<Vb>& bindings) {
  const int index = static_cast<int>(answer.get_error_index());
  const int count = static_cast<int>(bindings.size());
  // The error-index comes from the agent, so it is checked before it picks an element. It counts
  // from 1: 2 of 3 reads bindings[1], and 0 names none.
  if (index < 1 || index > count) {
    framework::Print("%%Failed binding: none named by the agent (error-index %d of %d)\n", index,
                     count);
    return;
  }
  framework::Print("%%Failed binding: %d of %d, OID=%s\n", index, count,
                   bindings[static_cast<size_t>(index) - 1].get_printable_oid().c_str());
}

}  // namespace

int ReportRequestOutcome(snmp::Status status, const Pdu& answer, Vb& vb,
                         const RequestBindings& request, bool quiet) {
  const SetOutcome outcome = ClassifySet(status, answer);
  if (outcome == SetOutcome::kTooLong && request.from_vb_option) {
    // Nothing was sent: all the bindings together exceed one datagram.
    framework::Print(
        "%%Invalid parameter: variable bindings (-vb). Too long for one SNMP message.\n");
    return exit_code::kBadArguments;
  }
  // This result is returned as it is; the extra line below changes only what is printed.
  const int result = ReportSetOutcome(status, answer, vb, quiet);
  const bool several = request.bindings.size() > 1;
  if (several && outcome == SetOutcome::kErrorStatus) {
    PrintFailedBinding(answer, request.bindings);
  }
  return result;
}
