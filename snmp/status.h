// Every status code the SNMP engine returns, in one place.
//
// A request (Snmp::get, Snmp::set) returns:
//   0        the agent answered with error-status 0, or with a Report that the
//            engine does not handle itself (the answer Pdu then has type 0xA8);
//   1..18    the error-status of the agent's answer (RFC 3416: tooBig(1) ..
//            inconsistentName(18)); a larger one is the agent's number too;
//   kNegativeErrorStatus: the answer's error-status is negative (the answer
//            Pdu holds the number);
//   -5       no matching answer arrived within the time-out;
//   any other negative value below: a failure of the engine itself.
#pragma once

namespace snmp_status {

inline constexpr int kSuccess = 0;

// Failures of a request, before or after it went on the wire.
inline constexpr int kGeneralError = -1;        // unexpected internal failure
inline constexpr int kInvalidPdu = -3;          // the Pdu cannot be sent (no binding, invalid value)
inline constexpr int kInvalidTarget = -4;       // target address invalid, or wrong family for the session
inline constexpr int kTimeout = -5;             // no matching answer within the time-out
inline constexpr int kSendFailed = -6;          // the datagram could not be sent
inline constexpr int kReceiveFailed = -7;       // the socket failed while waiting for the answer
inline constexpr int kMessageTooBig = -8;       // the encoded request exceeds the largest datagram
inline constexpr int kSessionNotOpen = -9;      // the session's socket was never opened
inline constexpr int kInvalidVersion = -10;     // the target's SNMP version is not 0, 1 or 3
inline constexpr int kNegativeErrorStatus = -11; // the agent answered with a negative error-status
inline constexpr int kNoRandomness = -12;       // the system's random source failed; nothing sent

// SNMPv3 failures (user-based security model, message processing).
inline constexpr int kNoV3Engine = -1402;           // version 3 asked for, no v3MP exists
inline constexpr int kUnknownUser = -1403;          // no USM user with the target's security name
inline constexpr int kUnsupportedAuthProtocol = -1404;
inline constexpr int kUnsupportedPrivProtocol = -1405;
inline constexpr int kSecurityLevelNotAvailable = -1406; // the level needs a protocol the user lacks
inline constexpr int kDiscoveryFailed = -1407;      // the answer to discovery carried no engine ID
inline constexpr int kEncryptionFailed = -1408;
inline constexpr int kEngineAlreadyExists = -1410;  // a second v3MP was constructed in this process
inline constexpr int kRandomSourceFailed = -1412;   // v3MP: no randomness for its salts
inline constexpr int kUnsupportedSecurityModel = -1411; // the UTarget's security model is not 3 (USM)

// Status of the v3MP constructor.
inline constexpr int kMpOk = -1401;

// Status of the Snmp constructor.
inline constexpr int kSessionOk = 0;
inline constexpr int kSessionSocketFailed = -1420; // socket() or bind() failed; see Snmp::get_socket_error

}  // namespace snmp_status
