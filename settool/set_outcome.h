// What one SET came to, decided once from the engine's status and the answer,
// with the exit code that tells it. A single run prints it; a run over many
// devices reports every one the same way.
#pragma once

#include "snmp/snmp.h"

enum class SetOutcome {
  kConfirmed,      // a Response with error-status 0
  kErrorStatus,    // a Response with the agent's error-status (1..18: a named one)
  kReport,         // a Report: the agent's refusal, never a confirmation
  kTimeout,        // no answer within the time-out
  kNotSent,        // the request could not be sent (no route, an unreachable address)
  kTooLong,        // the request does not fit one datagram; nothing sent
  kNoRandomness,   // no ids or salts from the system; nothing sent
  kEngineFailure,  // any other failure of the engine, shown by its code
};

SetOutcome ClassifySet(snmp::Status status, const Pdu& answer);

// The exit code of an outcome (exit_code:: of framework/exit_codes.h).
int ExitCodeOf(SetOutcome outcome);
