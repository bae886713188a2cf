/*
 * Turns a Status into a short English phrase for display. The phrases are string literals, so the
 * pointer stays valid for the life of the process and the caller frees nothing.
 */
#include "snmp/status.h"

namespace snmp {

const char* status_text(Status status) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a Status added without a text.
  switch (status) {
    case Status::kSuccess:
      return "success";
    case Status::kGeneralError:
      return "internal failure";
    case Status::kInvalidPdu:
      return "the request cannot be encoded";
    case Status::kInvalidTarget:
      return "invalid target address";
    case Status::kTimeout:
      return "no answer within the time-out";
    case Status::kSendFailed:
      return "the request could not be sent";
    case Status::kReceiveFailed:
      return "the socket failed while waiting for the answer";
    case Status::kMessageTooBig:
      return "the request is too long for one datagram";
    case Status::kSessionNotOpen:
      return "the session has no socket";
    case Status::kInvalidVersion:
      return "unsupported SNMP version";
    // Kept apart from kRandomSourceFailed below, which concerns the salts of the v3MP rather than
    // a single request.
    case Status::kNoRandomness:
      return "no randomness from the system";
    case Status::kNoV3Engine:
      return "no SNMPv3 engine";
    case Status::kUnknownUser:
      return "unknown SNMPv3 user";
    case Status::kUnsupportedAuthProtocol:
      return "unsupported authentication protocol";
    case Status::kUnsupportedPrivProtocol:
      return "unsupported privacy protocol";
    case Status::kSecurityLevelNotAvailable:
      return "security level not available for the user";
    case Status::kDiscoveryFailed:
      return "engine ID discovery failed";
    case Status::kEncryptionFailed:
      return "encryption failed";
    case Status::kEngineAlreadyExists:
      return "an SNMPv3 engine exists already";
    case Status::kUnsupportedSecurityModel:
      return "unsupported security model";
    case Status::kRandomSourceFailed:
      return "no randomness for the SNMPv3 engine";
    case Status::kSessionSocketFailed:
      return "the session's socket could not be opened";
  }
  // Reached only by a value that is no enumerator, for instance -2 cast to Status; the result is
  // therefore never null.
  return "unknown status";
}

}  // namespace snmp
