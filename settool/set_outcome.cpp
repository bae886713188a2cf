/*
 * Sorts the result of a SET into one outcome and gives that outcome its exit code. ClassifySet
 * looks at the answer only when the exchange itself succeeded; ExitCodeOf then works from the
 * outcome alone.
 */
#include "settool/set_outcome.h"

#include "framework/exit_codes.h"

SetOutcome ClassifySet(snmp::Status status, const Pdu& answer) {
  switch (status) {
    case snmp::Status::kSuccess:
      // Tested before the error status, since a Report may carry error status 0 and would then
      // count as confirmed.
      if (answer.get_type() == pdu_type::kReport) return SetOutcome::kReport;
      return answer.get_error_status() == 0 ? SetOutcome::kConfirmed : SetOutcome::kErrorStatus;
    case snmp::Status::kTimeout:
      return SetOutcome::kTimeout;
    case snmp::Status::kSendFailed:
      return SetOutcome::kNotSent;
    case snmp::Status::kMessageTooBig:
      return SetOutcome::kTooLong;
    case snmp::Status::kNoRandomness:
      return SetOutcome::kNoRandomness;
    default:
      return SetOutcome::kEngineFailure;
  }
}

int ExitCodeOf(SetOutcome outcome) {
  switch (outcome) {
    case SetOutcome::kConfirmed:
      return exit_code::kSuccess;
    case SetOutcome::kErrorStatus:
    case SetOutcome::kReport:
    case SetOutcome::kEngineFailure:
      return exit_code::kRefused;
    case SetOutcome::kTimeout:
      return exit_code::kTimeout;
    case SetOutcome::kNotSent:
    case SetOutcome::kNoRandomness:
      return exit_code::kLocalFailure;
    case SetOutcome::kTooLong:
      return exit_code::kBadArguments;
  }
  // An outcome without a case above counts as refused, not as success.
  return exit_code::kRefused;
}
