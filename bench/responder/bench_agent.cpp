/*
 * Turns one request datagram into one answer, or into none. answer() tries the v3 decoding first
 * and falls back to the community form; both paths reuse the received PDU as the Response. The v3
 * path checks engine ID, user and signature, then decrypts, then checks the clock, and may end in
 * a Report instead. Its replies go through encode_reply, which encrypts before it signs. The keys,
 * the salt and the counters live in the agent and change without locking, so one thread at a time
 * may use it.
 */
#include "bench/responder/bench_agent.h"

#include <cstdio>
#include <string>

#include "snmp/codec/ber.h"
#include "snmp/codec/pdu_codec.h"
#include "snmp/message/report_oids.h"
#include "snmp/message/v3_message.h"
#include "snmp/message/v3_request.h"
#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/usm/priv/privacy_protocol.h"
#include "snmp/value/pdu.h"
#include "snmp/value/smi.h"
#include "snmp/value/vb.h"

namespace bench {

// What goes into one v3 answer besides the PDU.
struct Reply {
  int32_t msg_id = 0;
  uint8_t flags = 0;  // kAuth, kPriv
  OctetStr user_name;
  // The agent's own engine ID in Reports, the one from the request's scoped PDU in Responses.
  OctetStr context_engine_id;
  OctetStr context_name;
};

namespace {

constexpr int32_t kVersion1 = 0;
constexpr int32_t kVersion2c = 1;

// The value is a constant 1, not a running count: the OID alone tells the receiver which Report it
// got.
Vb counter_binding(const char* oid) {
  Vb vb{Oid(oid)};
  SmiValue value;
  value.syntax = smi::kCounter32;
  value.integer = 1;
  vb.set_value(value);
  return vb;
}

Pdu report(int32_t request_id, const char* counter_oid) {
  Pdu pdu;
  pdu.set_type(pdu_type::kReport);
  pdu.set_request_id(request_id);
  pdu += counter_binding(counter_oid);
  return pdu;
}

}  // namespace

// The prefix is built with an explicit length of 5 because it contains a zero octet that would end
// a C string. Index 7 gives the text "bench-0007", 15 octets in all; the remainder keeps four
// digits, so IDs are distinct for indexes 0 to 9999.
OctetStr bench_engine_id(int index) {
  char text[16];
  std::snprintf(text, sizeof text, "bench-%04d", index % 10000);
  std::string id("\x80\x00\x1f\x88\x04", 5);
  id += text;
  return OctetStr(id);
}

BenchAgent::BenchAgent(const AgentSettings& settings, const OctetStr& engine_id)
    : m_settings(settings),
      m_engine_id(engine_id),
      m_user(settings.user_name, snmp::find_auth_protocol(settings.auth_protocol),
             snmp::find_privacy_protocol(settings.privacy_protocol), settings.auth_password,
             settings.privacy_password) {
  // Points at the keys obtained from m_user, localised for this engine ID; both are members, so
  // the pointer is used only while they exist.
  m_keys = &m_user.keys_for(m_engine_id);
}

bool BenchAgent::answer(const uint8_t* data, size_t length, int32_t engine_time,
                        std::vector<uint8_t>& out) {
  // SEQUENCE { INTEGER version ...: v3 has 3, v1 and v2c 0 and 1.
  snmp::V3Message message;
  // Whatever fails on either path comes back as false and is counted once, here; `out` is to be
  // sent only on true.
  const bool answered = snmp::decode_v3_message(data, length, message)
                            ? answer_v3(message, data, length, engine_time, out)
                            : answer_community(data, length, out);
  if (!answered) ++m_counts.dropped;
  return answered;
}

bool BenchAgent::answer_community(const uint8_t* data, size_t length, std::vector<uint8_t>& out) {
  snmp::CommunityMessage message;
  if (!snmp::decode_community_message(data, length, message) ||
      (message.version != kVersion1 && message.version != kVersion2c) ||
      message.community != m_settings.community || message.pdu.get_type() != pdu_type::kSet) {
    return false;
  }
  // Only the type changes, so the request ID and the bindings go back as they came. The SET is
  // counted after the encoding has succeeded.
  message.pdu.set_type(pdu_type::kResponse);
  out.clear();
  if (!snmp::encode_community_message(message.version, message.community, message.pdu, out)) {
    return false;
  }
  ++m_counts.community_sets;
  return true;
}

// The order of the checks matters: a foreign engine ID is answered before any key is used, and
// nothing is decrypted until the signature has been verified.
bool BenchAgent::answer_v3(const snmp::V3Message& message, const uint8_t* data, size_t length,
                           int32_t engine_time, std::vector<uint8_t>& out) {
  if (message.header.security_model != snmp::kUsmSecurityModel) return false;
  const snmp::LocalizedKeys& keys = *m_keys;
  const uint8_t flags = message.header.flags;
  const bool authenticated = (flags & snmp::msg_flags::kAuth) != 0;
  const snmp::UsmSecurityParameters& security = message.security;

  Reply reply;
  reply.msg_id = message.header.msg_id;
  reply.user_name = security.user_name;
  reply.context_engine_id = m_engine_id;

  // Not our engine (discovery sends none): the unauthenticated Report that
  // tells the engine ID and clock.
  if (security.engine_id != m_engine_id) {
    snmp::ScopedPdu scoped;
    int32_t request_id = 0;
    // The request ID is echoed when the scoped PDU can be read in plain form; an encrypted or
    // undecodable one gets a Report with ID 0.
    if (!message.encrypted &&
        snmp::decode_scoped_pdu(message.msg_data, message.msg_data_length, false, scoped)) {
      request_id = scoped.pdu.get_request_id();
      reply.context_name = scoped.context_name;
    }
    if (!(flags & snmp::msg_flags::kReportable)) return false;
    ++m_counts.reports;
    // reply.flags is still 0 here, so the Report goes out neither signed nor encrypted: the sender
    // may not have keys for this engine yet.
    return encode_reply(reply, report(request_id, snmp::kUnknownEngineIdsOid), engine_time, out);
  }
  // The length of the MAC is compared before verify() runs over the whole datagram, with
  // auth_offset giving the place of the MAC in it.
  if (security.user_name != m_settings.user_name || !authenticated ||
      security.auth_parameters.len() != keys.auth->mac_length() ||
      !keys.auth->verify(keys.auth_key, data, length, message.auth_offset)) {
    return false;
  }

  snmp::ScopedPdu scoped;
  // A failure to read is only remembered, because the clock check below can still answer with a
  // Report using request ID 0.
  bool readable = false;
  if (message.encrypted) {
    if (keys.privacy == nullptr) return false;
    snmp::Bytes plaintext;
    // Boots and time come from the message, not from the agent's clock: they are what the sender
    // encrypted with, even when its clock is wrong.
    snmp::PrivacyContext context{static_cast<uint32_t>(security.engine_boots),
                                 static_cast<uint32_t>(security.engine_time)};
    readable = keys.privacy->decrypt(keys.privacy_key, context, security.privacy_parameters.data(),
                                     security.privacy_parameters.len(), message.msg_data,
                                     message.msg_data_length, plaintext) &&
               snmp::decode_scoped_pdu(plaintext.data(), plaintext.size(), true, scoped);
  } else {
    readable = snmp::decode_scoped_pdu(message.msg_data, message.msg_data_length, false, scoped);
  }

  // Outside the time window: the authenticated Report with the right clock.
  const int64_t drift = static_cast<int64_t>(security.engine_time) - engine_time;
  // Boots must be equal, while the time may differ by exactly the window in either direction. A
  // sender that still has boots 0 gets the Report from an agent with the default boots of 1. The
  // 64-bit drift keeps the subtraction from overflowing.
  if (security.engine_boots != m_settings.engine_boots ||
      drift > static_cast<int64_t>(snmp::kTimeWindowSeconds) ||
      drift < -static_cast<int64_t>(snmp::kTimeWindowSeconds)) {
    reply.flags = snmp::msg_flags::kAuth;
    if (readable) reply.context_name = scoped.context_name;
    ++m_counts.reports;
    return encode_reply(
        reply, report(readable ? scoped.pdu.get_request_id() : 0, snmp::kNotInTimeWindowsOid),
        engine_time, out);
  }
  if (!readable || scoped.pdu.get_type() != pdu_type::kSet) return false;

  // Answers at the security level of the request, with the reportable bit cleared.
  reply.flags = flags & (snmp::msg_flags::kAuth | snmp::msg_flags::kPriv);
  reply.context_engine_id = scoped.context_engine_id;
  reply.context_name = scoped.context_name;
  Pdu& pdu = scoped.pdu;
  pdu.set_type(pdu_type::kResponse);
  pdu.set_error_status(0);
  pdu.set_error_index(0);
  if (!encode_reply(reply, pdu, engine_time, out)) return false;
  ++m_counts.v3_sets;
  return true;
}

bool BenchAgent::encode_reply(const Reply& reply, const Pdu& pdu, int32_t engine_time,
                              std::vector<uint8_t>& out) {
  const snmp::LocalizedKeys& keys = *m_keys;
  ber::Writer scoped;
  if (!snmp::encode_scoped_pdu(reply.context_engine_id, reply.context_name, pdu, scoped)) {
    return false;
  }
  snmp::UsmSecurityParameters security;
  security.engine_id = m_engine_id;
  security.engine_boots = m_settings.engine_boots;
  security.engine_time = engine_time;
  security.user_name = reply.user_name;
  const bool sign = (reply.flags & snmp::msg_flags::kAuth) != 0;
  const bool encrypt = (reply.flags & snmp::msg_flags::kPriv) != 0;
  // Zeros hold the place of the MAC: it is computed over the message with this field zeroed, and
  // the full length now keeps later offsets from moving.
  if (sign) security.auth_parameters = OctetStr(std::string(keys.auth->mac_length(), '\0'));
  snmp::Bytes ciphertext;
  if (encrypt) {
    uint8_t parameters[snmp::kPrivParamsLength];
    snmp::PrivacyContext context{static_cast<uint32_t>(m_settings.engine_boots),
                                 static_cast<uint32_t>(engine_time)};
    // The salt is raised before each use, so successive encryptions differ. The context holds the
    // same boots and time as the security parameters, from which the receiver decrypts.
    if (!keys.privacy->encrypt(keys.privacy_key, context, ++m_salt, scoped.bytes().data(),
                               scoped.size(), ciphertext, parameters)) {
      return false;
    }
    security.privacy_parameters = OctetStr(parameters, sizeof parameters);
  }
  snmp::V3Header header;
  header.msg_id = reply.msg_id;
  header.flags = reply.flags;
  const std::vector<uint8_t>& msg_data = encrypt ? ciphertext : scoped.bytes();
  size_t auth_offset = 0;
  out.clear();
  if (!snmp::encode_v3_message(header, security, msg_data.data(), msg_data.size(), encrypt, out,
                               auth_offset)) {
    return false;
  }
  // Has to come last, since the MAC covers the whole encoded message.
  if (sign) keys.auth->sign(keys.auth_key, out.data(), out.size(), auth_offset);
  return true;
}

}  // namespace bench
