// The counters a Report names (RFC 3414 usmStats, RFC 3412 snmpMPDStats,
// RFC 3413 snmpTargetMIB): the one list of them, for the engine's decisions
// and a tool's texts.
#pragma once

#include "snmp/value/oid.h"

namespace snmp {

inline constexpr const char* kUnsupportedSecLevelsOid = "1.3.6.1.6.3.15.1.1.1.0";
inline constexpr const char* kNotInTimeWindowsOid = "1.3.6.1.6.3.15.1.1.2.0";
inline constexpr const char* kUnknownUserNamesOid = "1.3.6.1.6.3.15.1.1.3.0";
inline constexpr const char* kUnknownEngineIdsOid = "1.3.6.1.6.3.15.1.1.4.0";
inline constexpr const char* kWrongDigestsOid = "1.3.6.1.6.3.15.1.1.5.0";
inline constexpr const char* kDecryptionErrorsOid = "1.3.6.1.6.3.15.1.1.6.0";
inline constexpr const char* kUnknownSecurityModelsOid = "1.3.6.1.6.3.11.2.1.1.0";
inline constexpr const char* kInvalidMsgsOid = "1.3.6.1.6.3.11.2.1.2.0";
inline constexpr const char* kUnknownPduHandlersOid = "1.3.6.1.6.3.11.2.1.3.0";
inline constexpr const char* kUnavailableContextsOid = "1.3.6.1.6.3.12.1.4.0";
inline constexpr const char* kUnknownContextsOid = "1.3.6.1.6.3.12.1.5.0";

// Whether an unauthenticated Report with this counter may end the wait of an
// authenticated request: only where the agent could not authenticate it
// (RFC 3414 3.2 steps 3 to 8), so that it had no key to sign its Report with.
inline bool explains_missing_authentication(const Oid& counter) {
  return counter == kUnknownEngineIdsOid || counter == kUnknownUserNamesOid ||
         counter == kUnsupportedSecLevelsOid || counter == kWrongDigestsOid ||
         counter == kDecryptionErrorsOid;
}

}  // namespace snmp
