// The SNMPv3 message (RFC 3412) with the user-based security parameters
// (RFC 3414): encoding, and strict decoding that locates the authentication
// parameters in the datagram.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "snmp/codec/ber.h"
#include "snmp/security_level.h"
#include "snmp/value/octet_str.h"
#include "snmp/value/pdu.h"

namespace snmp {

namespace msg_flags {
inline constexpr uint8_t kAuth = 0x01;
inline constexpr uint8_t kPriv = 0x02;
inline constexpr uint8_t kReportable = 0x04;
}  // namespace msg_flags

inline constexpr int32_t kSnmpVersion3 = 3;
inline constexpr int32_t kUsmSecurityModel = 3;
inline constexpr int32_t kMaxUdpMessageSize = 65507;
inline constexpr int32_t kMinMessageSize = 484;
inline constexpr size_t kMinEngineIdLength = 5;  // RFC 3411 SnmpEngineID; empty: none
inline constexpr size_t kMaxEngineIdLength = 32;
inline constexpr size_t kMaxUserNameLength = 32;

struct V3Header {
  int32_t msg_id = 0;
  int32_t max_size = kMaxUdpMessageSize;
  uint8_t flags = 0;
  int32_t security_model = kUsmSecurityModel;
};

struct UsmSecurityParameters {
  OctetStr engine_id;
  int32_t engine_boots = 0;
  int32_t engine_time = 0;
  OctetStr user_name;
  OctetStr auth_parameters;  // outgoing: reserved as this many zero octets
  OctetStr privacy_parameters;
};

// The security level that msgFlags claim.
SecurityLevel security_level_of(uint8_t flags);
// msgFlags for a request at `level`, reportable.
uint8_t request_flags(SecurityLevel level);

// Appends the ScopedPDU SEQUENCE { contextEngineID, contextName, PDU }.
bool encode_scoped_pdu(const OctetStr& context_engine_id, const OctetStr& context_name,
                       const Pdu& pdu, ber::Writer& writer);

// Encodes the whole message. `msg_data` is the encoded ScopedPDU, or the
// ciphertext when `encrypted` (then written as an OCTET STRING).
// `auth_offset` receives the offset of the authentication parameters'
// content in `out`.
bool encode_v3_message(const V3Header& header, const UsmSecurityParameters& security,
                       const uint8_t* msg_data, size_t msg_data_length, bool encrypted,
                       std::vector<uint8_t>& out, size_t& auth_offset);

struct V3Message {
  V3Header header;
  UsmSecurityParameters security;
  size_t auth_offset = 0;             // of the auth parameters' content in the datagram
  bool encrypted = false;             // msgData is an OCTET STRING (encryptedPDU)
  const uint8_t* msg_data = nullptr;  // the ScopedPDU element, or the ciphertext
  size_t msg_data_length = 0;
};

// Decodes a whole datagram; false on anything malformed, out of range or
// trailing. msg_data points into `data`.
bool decode_v3_message(const uint8_t* data, size_t length, V3Message& out);

struct ScopedPdu {
  OctetStr context_engine_id;
  OctetStr context_name;
  Pdu pdu;
};

// Decodes a ScopedPDU. After decryption up to 15 octets of block padding may
// follow it (`padded`); otherwise nothing may.
bool decode_scoped_pdu(const uint8_t* data, size_t length, bool padded, ScopedPdu& out);

}  // namespace snmp
