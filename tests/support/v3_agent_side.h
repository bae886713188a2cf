// The agent's side of SNMPv3 for the engine's tests: fixed keys, reading a
// request the way an agent does, and building Responses and Reports with
// any field set as a test wants - authenticated, encrypted or tampered.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/usm/priv/privacy_protocol.h"
#include "snmp/value/smi.h"
#include "snmp/usm/usm_user.h"
#include "snmp/message/v3_message.h"

namespace engine_test {

using Datagram = std::vector<uint8_t>;

// The hex text is parsed once, on the first call, into 13 octets; later calls return a reference
// to that same object, so it can be a default argument and a field default below.
inline const OctetStr& agent_engine_id() {
  static const OctetStr id = OctetStr::from_hex_string("80001f8880aabbccddeeff0011");
  return id;
}

// Keys of a user localised for the agent's engine, from fixed passwords.
inline std::unique_ptr<snmp::LocalizedKeys> fixed_keys(
    int auth_code, int privacy_code, const OctetStr& engine_id = agent_engine_id()) {
  snmp::UsmUser user("tester", snmp::find_auth_protocol(auth_code),
                     snmp::find_privacy_protocol(privacy_code), "auth-password-1",
                     "priv-password-2");
  const snmp::LocalizedKeys& keys = user.keys_for(engine_id);
  // The user is a local that ends with this function, so the key set behind the reference is
  // copied field by field into an object the caller owns.
  auto copy = std::make_unique<snmp::LocalizedKeys>();
  copy->engine_id = keys.engine_id;
  copy->auth = keys.auth;
  copy->privacy = keys.privacy;
  copy->auth_key = keys.auth_key;
  copy->privacy_key = keys.privacy_key;
  return copy;
}

// A request as the agent reads it.
struct ReadRequest {
  // Set by the last step alone, so it stays false when decoding or decryption stops early. It says
  // nothing of the signature: a message with a wrong digest can still have ok true and digest_ok
  // false.
  bool ok = false;
  snmp::V3Message message;
  bool digest_ok = false;
  snmp::ScopedPdu scoped;
};

inline ReadRequest read_request(const Datagram& datagram, const snmp::LocalizedKeys* keys) {
  ReadRequest read;
  if (!snmp::decode_v3_message(datagram.data(), datagram.size(), read.message)) return read;
  const snmp::V3Message& m = read.message;
  // Without keys, or on an unsigned message, digest_ok keeps its false. A failed check does not
  // end the reading either, so a test can look at both results.
  if ((m.header.flags & snmp::msg_flags::kAuth) && keys != nullptr) {
    read.digest_ok =
        keys->auth->verify(keys->auth_key, datagram.data(), datagram.size(), m.auth_offset);
  }
  snmp::Bytes plaintext;
  const uint8_t* data = m.msg_data;
  size_t length = m.msg_data_length;
  if (m.encrypted) {
    if (keys == nullptr || keys->privacy == nullptr) return read;
    // Boots and time are taken from the message itself, the same pair encode gives the cipher, so
    // decryption does not depend on any clock.
    snmp::PrivacyContext context{static_cast<uint32_t>(m.security.engine_boots),
                                 static_cast<uint32_t>(m.security.engine_time)};
    if (!keys->privacy->decrypt(keys->privacy_key, context, m.security.privacy_parameters.data(),
                                m.security.privacy_parameters.len(), data, length, plaintext)) {
      return read;
    }
    data = plaintext.data();
    length = plaintext.size();
  }
  read.ok = snmp::decode_scoped_pdu(data, length, m.encrypted, read.scoped);
  return read;
}

// Everything an agent's message carries; each field can be set to taste.
struct AgentMessage {
  int32_t msg_id = 0;
  uint8_t flags = 0;  // kAuth / kPriv: signed / encrypted with `keys`
  int32_t security_model = 3;
  // Separate from the context engine ID, which travels inside the scoped PDU, so a test can make
  // one differ from the other.
  OctetStr engine_id = agent_engine_id();
  OctetStr context_engine_id = agent_engine_id();
  OctetStr context_name;
  int32_t boots = 7;
  int32_t time = 1000;
  OctetStr user_name = "tester";
  uint8_t pdu_type = pdu_type::kResponse;
  int32_t request_id = 0;
  int32_t error_status = 0;
  std::vector<Vb> bindings;
  // Borrowed, not owned. Must be set when flags has kAuth or kPriv, since encode uses it then
  // without a null check.
  const snmp::LocalizedKeys* keys = nullptr;
};

inline Vb binding(const char* oid, const char* text) {
  Vb vb{Oid(oid)};
  vb.set_value(text);
  return vb;
}

inline Vb counter(const char* oid, uint32_t count) {
  Vb vb{Oid(oid)};
  SmiValue value;
  value.syntax = smi::kCounter32;
  value.integer = count;
  vb.set_value(value);
  return vb;
}

// Builds from the inside out: scoped PDU, encryption, outer message, signature. A failed step is
// recorded as a test failure, but the function still goes on and returns a datagram.
inline Datagram encode(const AgentMessage& a) {
  Pdu pdu;
  pdu.set_type(a.pdu_type);
  pdu.set_request_id(a.request_id);
  pdu.set_error_status(a.error_status);
  for (const Vb& vb : a.bindings) pdu += vb;
  ber::Writer scoped;
  EXPECT_TRUE(snmp::encode_scoped_pdu(a.context_engine_id, a.context_name, pdu, scoped));

  snmp::UsmSecurityParameters security;
  security.engine_id = a.engine_id;
  security.engine_boots = a.boots;
  security.engine_time = a.time;
  security.user_name = a.user_name;
  if (a.flags & snmp::msg_flags::kAuth) {
    // Zero octets hold the place of the digest at its full length, so signing can later fill it in
    // without shifting any length or offset in the encoded message.
    security.auth_parameters = OctetStr(std::string(a.keys->auth->mac_length(), '\0'));
  }
  // Starts as the plain scoped PDU, which is sent as it is without kPriv; otherwise the ciphertext
  // replaces it.
  snmp::Bytes data = scoped.bytes();
  const bool encrypt = (a.flags & snmp::msg_flags::kPriv) != 0;
  if (encrypt) {
    uint8_t parameters[snmp::kPrivParamsLength];
    snmp::PrivacyContext context{static_cast<uint32_t>(a.boots), static_cast<uint32_t>(a.time)};
    EXPECT_TRUE(a.keys->privacy->encrypt(a.keys->privacy_key, context, 0x0102030405060708ull,
                                         scoped.bytes().data(), scoped.size(), data, parameters));
    security.privacy_parameters = OctetStr(parameters, sizeof parameters);
  }
  snmp::V3Header header;
  header.msg_id = a.msg_id;
  header.flags = a.flags;
  header.security_model = a.security_model;
  Datagram out;
  size_t auth_offset = 0;
  EXPECT_TRUE(snmp::encode_v3_message(header, security, data.data(), data.size(), encrypt, out,
                                      auth_offset));
  if (a.flags & snmp::msg_flags::kAuth) {
    // Signing comes last because the digest covers the whole encoded message, ciphertext included.
    // A test that alters an octet of the result afterwards gets a message whose digest no longer
    // matches.
    a.keys->auth->sign(a.keys->auth_key, out.data(), out.size(), auth_offset);
  }
  return out;
}

}  // namespace engine_test
