/*
 * Builds one SNMPv3 request and judges each datagram that arrives while it is pending.
 * build_v3_request encodes the ScopedPDU, encrypts it if the level asks for it, wraps it in the
 * message and signs last. process_v3_response works in a fixed order: decode, authenticate,
 * decrypt, check the clock, and only then let process_report or process_response match the
 * content. Both sides read the same PendingV3Request, so it must keep the IDs, keys and context
 * the request went out with. Nothing is stored here: what was learnt about an engine goes back in
 * V3Received.
 */
#include "snmp/message/v3_request.h"

#include <cassert>

#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/codec/pdu_codec.h"
#include "snmp/message/community_request.h"
#include "snmp/usm/priv/privacy_protocol.h"
#include "snmp/value/smi.h"
#include "snmp/status.h"
#include "snmp/message/v3_message.h"

namespace snmp {
namespace {

// Boots and time stay 0 while the clock is unknown. The authentication parameters get zero octets
// of the MAC's length, because signing fills them in place and must not change the message's size.
UsmSecurityParameters outgoing_security(const PendingV3Request& pending, Clock::time_point now) {
  UsmSecurityParameters security;
  security.engine_id = pending.engine_id;
  if (pending.clock.known) {
    security.engine_boots = static_cast<int32_t>(pending.clock.boots);
    security.engine_time = static_cast<int32_t>(pending.clock.time_at(now));
  }
  security.user_name = pending.user_name;
  if (pending.security_level >= kAuthNoPriv && pending.keys != nullptr &&
      pending.keys->auth != nullptr) {
    security.auth_parameters = OctetStr(std::string(pending.keys->auth->mac_length(), '\0'));
  }
  return security;
}

// build_v3_request uses the keys without further null tests, so it depends on this check: from
// kAuthNoPriv on an auth protocol and key are needed, and at kAuthPriv a privacy protocol and key
// as well.
bool keys_cover_level(const PendingV3Request& pending) {
  if (pending.security_level < kAuthNoPriv) return true;
  if (pending.keys == nullptr || pending.keys->auth == nullptr || pending.keys->auth_key.empty()) {
    return false;
  }
  return pending.security_level < kAuthPriv ||
         (pending.keys->privacy != nullptr && !pending.keys->privacy_key.empty());
}

// RFC 3414 3.2 step 7b, for a receiver that is not the authoritative engine.
bool in_time_window(const EngineClock& clock, const UsmSecurityParameters& security,
                    Clock::time_point now) {
  // At the highest boots value an engine can no longer count its restarts, so its clock proves
  // nothing about freshness.
  if (security.engine_boots == kMaxEngineBoots) return false;
  if (!clock.known) return true;
  const uint32_t boots = static_cast<uint32_t>(security.engine_boots);
  const uint32_t time = static_cast<uint32_t>(security.engine_time);
  if (boots < clock.boots) return false;
  // A higher boots count is accepted whatever the time. With equal boots only lateness matters: if
  // we reckon 1000, a time of 850 passes (850 + 150 >= 1000) and 849 fails, while a time ahead of
  // ours passes. The sum cannot wrap, as the decoder refuses negative times.
  return boots > clock.boots || time + kTimeWindowSeconds >= clock.time_at(now);
}

// Strictly newer, so that a delayed but valid message, say time 900 when we reckon 1000, does not
// set the clock back.
bool newer_than(const EngineClock& clock, const UsmSecurityParameters& security,
                Clock::time_point now) {
  const uint32_t boots = static_cast<uint32_t>(security.engine_boots);
  const uint32_t time = static_cast<uint32_t>(security.engine_time);
  return !clock.known || boots > clock.boots || (boots == clock.boots && time > clock.time_at(now));
}

void learn_engine(const UsmSecurityParameters& security, bool authenticated, V3Received& out) {
  out.engine_learnt = true;
  out.clock_authenticated = authenticated;
  out.engine_id = security.engine_id;
  out.engine_boots = static_cast<uint32_t>(security.engine_boots);
  out.engine_time = static_cast<uint32_t>(security.engine_time);
}

// The authenticated part: the user and engine are ours and the digest holds.
bool authentic(const PendingV3Request& pending, const V3Message& message, const uint8_t* data,
               size_t length) {
  if (pending.security_level < kAuthNoPriv || pending.keys == nullptr ||
      pending.keys->auth == nullptr) {
    return false;
  }
  // Keys are localized to one engine, so the digest means something only for this user and engine.
  // The length test comes before verify() so that a whole MAC is known to lie at auth_offset.
  return message.security.user_name == pending.user_name &&
         message.security.engine_id == pending.engine_id &&
         message.security.auth_parameters.len() == pending.keys->auth->mac_length() &&
         pending.keys->auth->verify(pending.keys->auth_key, data, length, message.auth_offset);
}

bool read_scoped_pdu(const PendingV3Request& pending, const V3Message& message, ScopedPdu& out) {
  const bool private_flag = (message.header.flags & msg_flags::kPriv) != 0;
  if (private_flag != message.encrypted) return false;
  if (!message.encrypted) {
    return decode_scoped_pdu(message.msg_data, message.msg_data_length, false, out);
  }
  if (pending.keys == nullptr || pending.keys->privacy == nullptr) return false;
  PrivacyContext context;
  // These come from the message, not from our own estimate: AES builds its IV from them, so they
  // must equal the values the sender encrypted with.
  context.engine_boots = static_cast<uint32_t>(message.security.engine_boots);
  context.engine_time = static_cast<uint32_t>(message.security.engine_time);
  const OctetStr& parameters = message.security.privacy_parameters;
  Bytes plaintext;
  if (!pending.keys->privacy->decrypt(pending.keys->privacy_key, context, parameters.data(),
                                      parameters.len(), message.msg_data, message.msg_data_length,
                                      plaintext)) {
    return false;
  }
  return decode_scoped_pdu(plaintext.data(), plaintext.size(), true, out);
}

bool names_not_in_time_window(const Pdu& pdu) {
  return pdu.get_vb_count() > 0 && pdu.vbs()[0].get_oid() == kNotInTimeWindowsOid;
}

Incoming process_report(const PendingV3Request& pending, const V3Message& message,
                        bool authenticated, ScopedPdu& scoped, V3Received& out) {
  if (pending.discovery) {
    if (message.security.engine_id.empty()) return Incoming::kDiscoveryFailed;
    // Discovery is unauthenticated: its engine ID is taken (the request that
    // follows is authenticated against it), its clock only for noAuthNoPriv.
    learn_engine(message.security, false, out);
    return Incoming::kDiscovered;
  }
  // For an authenticated request, an unauthenticated Report is the agent's
  // only where it could not authenticate; any other is forged by whoever saw
  // the request, and must not stand in for the answer.
  if (!authenticated && pending.security_level >= kAuthNoPriv &&
      (scoped.pdu.get_vb_count() == 0 ||
       !explains_missing_authentication(scoped.pdu.vbs()[0].get_oid()))) {
    return Incoming::kDrop;
  }
  // The check above lets an unauthenticated Report through to a noAuthNoPriv request, but this
  // counter would change our clock, so here it must be authenticated.
  if (names_not_in_time_window(scoped.pdu)) {
    if (!authenticated) return Incoming::kDrop;
    learn_engine(message.security, true, out);
    // When no resend is allowed any more, the Report goes to the caller instead, though its clock
    // is still learnt.
    if (pending.may_resync) {
      out.pdu = std::move(scoped.pdu);
      return Incoming::kResend;
    }
  }
  out.pdu = std::move(scoped.pdu);
  return Incoming::kReport;
}

Incoming process_response(const PendingV3Request& pending, const V3Message& message,
                          ScopedPdu& scoped, V3Received& out) {
  const Pdu& pdu = scoped.pdu;
  // The level test is what keeps an unsigned Response from answering an authenticated request,
  // since the digest is checked only when the message claims to have one.
  if (pending.discovery || pdu.get_request_id() != pending.request_id ||
      security_level_of(message.header.flags) < pending.security_level ||
      message.security.user_name != pending.user_name ||
      message.security.engine_id != pending.engine_id ||
      scoped.context_engine_id != context_engine_id_of(pending) ||
      scoped.context_name != pending.context_name) {
    return Incoming::kDrop;
  }
  out.pdu = std::move(scoped.pdu);
  return Incoming::kAnswer;
}

}  // namespace

Status check_v3_request_fits(const Pdu& pdu) {
  ber::Writer writer;
  if (!encode_pdu(writer, pdu)) return Status::kInvalidPdu;
  // The most that the message adds around the PDU: headers and lengths,
  // msgGlobalData, the security parameters with the longest engine ID, user
  // name, MAC and salt, the ScopedPDU with the longest context engine ID, the
  // encryptedPDU header and a cipher block of padding.
  constexpr size_t kMostAroundThePdu = 320;
  // This is an upper bound, so it may refuse a request that would just have fitted: with an empty
  // context name the encoded PDU may take 65507 - 320 = 65187 octets.
  const size_t most = writer.size() + pdu.get_context_name().len() + kMostAroundThePdu;
  return most > static_cast<size_t>(kMaxUdpMessageSize) ? Status::kMessageTooBig : Status::kSuccess;
}

// An empty context engine ID is kept empty, so that context_engine_id_of still follows an engine
// ID that is filled in later.
void set_scope(PendingV3Request& pending, const Pdu& pdu) {
  pending.context_engine_id = pdu.get_context_engine_id();
  pending.context_name = pdu.get_context_name();
}

const OctetStr& context_engine_id_of(const PendingV3Request& pending) {
  return pending.context_engine_id.empty() ? pending.engine_id : pending.context_engine_id;
}

PendingV3Request discovery_request(int32_t msg_id, int32_t request_id) {
  PendingV3Request pending;
  pending.msg_id = msg_id;
  pending.request_id = request_id;
  pending.security_level = kNoAuthNoPriv;
  pending.discovery = true;
  pending.may_resync = false;
  return pending;
}

Status build_v3_request(const PendingV3Request& pending, Pdu& pdu, uint64_t salt,
                        Clock::time_point now, std::vector<uint8_t>& out) {
  if (!keys_cover_level(pending)) return Status::kSecurityLevelNotAvailable;
  // Discovery goes unauthenticated, with no engine ID and no user name.
  assert(!pending.discovery || (pending.security_level == kNoAuthNoPriv &&
                                pending.engine_id.empty() && pending.user_name.empty()));
  pdu.set_request_id(pending.request_id);
  pdu.set_error_status(0);
  pdu.set_error_index(0);
  ber::Writer scoped;
  if (!encode_scoped_pdu(context_engine_id_of(pending), pending.context_name, pdu, scoped)) {
    return Status::kInvalidPdu;
  }
  // One reading of the clock serves both the header and the encryption below. The receiver
  // decrypts with the boots and time it finds in the message, so the two must match.
  UsmSecurityParameters security = outgoing_security(pending, now);
  V3Header header;
  header.msg_id = pending.msg_id;
  header.flags = request_flags(pending.security_level);

  Bytes ciphertext;
  const bool encrypt = pending.security_level >= kAuthPriv;
  if (encrypt) {
    PrivacyContext context;
    context.engine_boots = static_cast<uint32_t>(security.engine_boots);
    context.engine_time = static_cast<uint32_t>(security.engine_time);
    uint8_t parameters[kPrivParamsLength] = {};
    if (!pending.keys->privacy->encrypt(pending.keys->privacy_key, context, salt,
                                        scoped.bytes().data(), scoped.size(), ciphertext,
                                        parameters)) {
      return Status::kEncryptionFailed;
    }
    security.privacy_parameters = OctetStr(parameters, kPrivParamsLength);
  }
  const std::vector<uint8_t>& msg_data = encrypt ? ciphertext : scoped.bytes();
  size_t auth_offset = 0;
  if (!encode_v3_message(header, security, msg_data.data(), msg_data.size(), encrypt, out,
                         auth_offset)) {
    return Status::kGeneralError;
  }
  if (out.size() > static_cast<size_t>(kMaxUdpMessageSize)) return Status::kMessageTooBig;
  // Signing is last because the MAC covers the whole finished message, with zeros where it will be
  // written; any later change to `out` would break it.
  if (pending.security_level >= kAuthNoPriv) {
    pending.keys->auth->sign(pending.keys->auth_key, out.data(), out.size(), auth_offset);
  }
  return Status::kSuccess;
}

Incoming process_v3_response(const PendingV3Request& pending, const uint8_t* data, size_t length,
                             Clock::time_point now, V3Received& out) {
  V3Message message;
  if (!decode_v3_message(data, length, message) || message.header.msg_id != pending.msg_id ||
      message.header.security_model != kUsmSecurityModel) {
    return Incoming::kDrop;
  }
  const uint8_t flags = message.header.flags;
  if ((flags & msg_flags::kPriv) && !(flags & msg_flags::kAuth)) return Incoming::kDrop;
  const bool authenticated = (flags & msg_flags::kAuth) != 0;
  // An unsigned message goes on from here, because a Report may rightly come unsigned;
  // process_report and process_response apply the stricter rules.
  if (authenticated && !authentic(pending, message, data, length)) return Incoming::kDrop;

  ScopedPdu scoped;
  // Only authenticated data gets decrypted: ciphertext is refused without the privacy flag, that
  // flag needs the auth flag, and the digest has just been checked.
  if (!read_scoped_pdu(pending, message, scoped)) return Incoming::kDrop;
  const uint8_t type = scoped.pdu.get_type();
  if (type != pdu_type::kReport && type != pdu_type::kResponse) return Incoming::kDrop;

  // The clock of an authenticated message must be in the window, except in
  // the Report that tells us the right clock.
  const bool clock_report = type == pdu_type::kReport && names_not_in_time_window(scoped.pdu);
  if (authenticated && !clock_report) {
    if (!in_time_window(pending.clock, message.security, now)) return Incoming::kDrop;
    // This runs before the Response is matched, so `out` can hold a newer clock even when the
    // result is kDrop.
    if (newer_than(pending.clock, message.security, now)) learn_engine(message.security, true, out);
  }
  if (type == pdu_type::kReport)
    return process_report(pending, message, authenticated, scoped, out);
  return process_response(pending, message, scoped, out);
}

}  // namespace snmp
