// What the SNMP engine itself came to, in one type. The agent's own answer
// (its error-status and error-index, its bindings) travels in the answer
// Pdu, never in a Status.
//
// A request (Snmp::set, Snmp::get) returns kSuccess when an answer arrived: a
// Response, whatever its error-status, or a Report that the engine does not
// handle itself (the answer Pdu then has type 0xA8). Every other value is a
// failure of the engine, before or after the request went on the wire.
#pragma once

namespace snmp {

// The numbers are those a tool shows as a failure code; they never change.
enum class Status : int {
  kSuccess = 0,

  // Failures of a request.
  kGeneralError = -1,     // unexpected internal failure
  kInvalidPdu = -3,       // the Pdu cannot be sent (no binding, invalid value)
  kInvalidTarget = -4,    // target address invalid, or wrong family for the session
  kTimeout = -5,          // no matching answer within the time-out
  kSendFailed = -6,       // the datagram could not be sent; see Snmp::get_socket_error
  kReceiveFailed = -7,    // the socket failed while waiting for the answer
  kMessageTooBig = -8,    // the encoded request exceeds the largest datagram; nothing sent
  kSessionNotOpen = -9,   // the session's socket was never opened
  kInvalidVersion = -10,  // the target's SNMP version is not 0, 1 or 3
  kNoRandomness = -12,    // the system's random source failed; nothing sent

  // SNMPv3 failures (user-based security model, message processing).
  kNoV3Engine = -1402,   // version 3 asked for, no v3MP exists
  kUnknownUser = -1403,  // no USM user with the target's security name
  kUnsupportedAuthProtocol = -1404,
  kUnsupportedPrivProtocol = -1405,
  kSecurityLevelNotAvailable = -1406,  // the level needs a protocol the user lacks
  kDiscoveryFailed = -1407,            // the answer to discovery carried no engine ID
  kEncryptionFailed = -1408,
  kEngineAlreadyExists = -1410,       // a second v3MP was constructed in this process
  kUnsupportedSecurityModel = -1411,  // the UTarget's security model is not 3 (USM)
  kRandomSourceFailed = -1412,        // v3MP: no randomness for its salts

  // The session.
  kSessionSocketFailed = -1420,  // socket() or bind() failed; see Snmp::get_socket_error
};

// The number of a status, as a failure code is shown.
constexpr int code_of(Status status) { return static_cast<int>(status); }

// What a status means, in a few words ("no answer within the time-out").
const char* status_text(Status status);

}  // namespace snmp
