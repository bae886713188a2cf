/*
 * Converts between SNMPv3 message structures and their BER octets. To send, encode_scoped_pdu
 * makes the payload, which the caller may encrypt, and encode_v3_message wraps it and reports
 * where the authentication parameters landed, so that the caller can sign in place. To receive,
 * decode_v3_message takes the outer layers apart but leaves the payload as a view into the
 * datagram, which must therefore outlive the V3Message. decode_scoped_pdu then reads that payload
 * once it is plaintext.
 */
#include "snmp/message/v3_message.h"

#include "snmp/codec/pdu_codec.h"

namespace snmp {
namespace {

constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kOctetString = 0x04;
// Decrypted data may end in padding: DES-style ciphers pad to 8 octets, and
// some agents pad AES plaintext to its 16-octet block although CFB needs none.
constexpr size_t kMaxBlockPadding = 15;

// The parameters are a SEQUENCE inside an OCTET STRING, so two elements are open at once and the
// inner one has to be closed first.
void encode_security_parameters(const UsmSecurityParameters& security, ber::Writer& writer) {
  const size_t wrapper = writer.begin(kOctetString);
  const size_t sequence = writer.begin(kSequence);
  writer.octets(security.engine_id);
  writer.integer(security.engine_boots);
  writer.integer(security.engine_time);
  writer.octets(security.user_name);
  writer.octets(security.auth_parameters);
  writer.octets(security.privacy_parameters);
  writer.end(sequence);
  writer.end(wrapper);
}

bool decode_header(ber::Reader& message, V3Header& header) {
  ber::Reader global(nullptr, 0);
  const uint8_t* flags = nullptr;
  size_t flags_length = 0;
  if (!message.enter(kSequence, global) || !global.integer32(header.msg_id) ||
      !global.integer32(header.max_size) || !global.octets_view(flags, flags_length) ||
      !global.integer32(header.security_model) || !global.at_end()) {
    return false;
  }
  // msgFlags must be exactly one octet, which is checked before flags[0] is read. A maximum size
  // of 483 or a security model of 0 fails here too.
  if (flags_length != 1 || header.msg_id < 0 || header.max_size < kMinMessageSize ||
      header.security_model < 1) {
    return false;
  }
  header.flags = flags[0];
  return true;
}

// Reads UsmSecurityParameters from the content of msgSecurityParameters and
// notes where the authentication parameters start (relative to `content`).
bool decode_security_parameters(const uint8_t* content, size_t length,
                                UsmSecurityParameters& security, size_t& auth_offset) {
  ber::Reader wrapper(content, length);
  ber::Reader fields(nullptr, 0);
  const uint8_t* auth = nullptr;
  size_t auth_length = 0;
  if (!wrapper.enter(kSequence, fields) || !wrapper.at_end() ||
      !fields.octets(security.engine_id) || !fields.integer32(security.engine_boots) ||
      !fields.integer32(security.engine_time) || !fields.octets(security.user_name) ||
      !fields.octets_view(auth, auth_length) || !fields.octets(security.privacy_parameters) ||
      !fields.at_end()) {
    return false;
  }
  const size_t engine_id_length = security.engine_id.len();
  // An empty engine ID passes, because discovery messages carry none; otherwise a length of 4 or
  // 33 fails. Refusing negative boots and time here lets later code cast them to uint32_t without
  // changing their value.
  if ((engine_id_length != 0 && engine_id_length < kMinEngineIdLength) ||
      engine_id_length > kMaxEngineIdLength || security.engine_boots < 0 ||
      security.engine_time < 0 || security.user_name.len() > kMaxUserNameLength) {
    return false;
  }
  security.auth_parameters = OctetStr(auth, auth_length);
  auth_offset = static_cast<size_t>(auth - content);
  return true;
}

// Walks a finished message to the authentication parameters' content,
// reading views only.
bool locate_auth_parameters(const std::vector<uint8_t>& message_bytes, size_t& offset) {
  ber::Reader datagram(message_bytes);
  ber::Reader message(nullptr, 0), global(nullptr, 0), fields(nullptr, 0);
  int32_t number = 0;
  const uint8_t* view = nullptr;
  size_t view_length = 0;
  if (!datagram.enter(kSequence, message) || !message.integer32(number) ||
      !message.enter(kSequence, global) || !message.octets_view(view, view_length)) {
    return false;
  }
  ber::Reader security(view, view_length);
  // `view` is reused for the engine ID, the user name and last the authentication parameters, so
  // the order of these reads decides which field the offset describes.
  if (!security.enter(kSequence, fields) || !fields.octets_view(view, view_length) ||
      !fields.integer32(number) || !fields.integer32(number) ||
      !fields.octets_view(view, view_length) || !fields.octets_view(view, view_length)) {
    return false;
  }
  offset = static_cast<size_t>(view - message_bytes.data());
  return true;
}

}  // namespace

// The privacy bit counts only together with the authentication bit: flags 0x02 give kNoAuthNoPriv,
// 0x03 give kAuthPriv.
SecurityLevel security_level_of(uint8_t flags) {
  if ((flags & msg_flags::kAuth) == 0) return kNoAuthNoPriv;
  return (flags & msg_flags::kPriv) ? kAuthPriv : kAuthNoPriv;
}

uint8_t request_flags(SecurityLevel level) {
  uint8_t flags = msg_flags::kReportable;
  // The comparisons rely on the levels being ordered, so kAuthPriv sets both bits and gives 0x07.
  if (level >= kAuthNoPriv) flags |= msg_flags::kAuth;
  if (level >= kAuthPriv) flags |= msg_flags::kPriv;
  return flags;
}

bool encode_scoped_pdu(const OctetStr& context_engine_id, const OctetStr& context_name,
                       const Pdu& pdu, ber::Writer& writer) {
  const size_t sequence = writer.begin(kSequence);
  writer.octets(context_engine_id);
  writer.octets(context_name);
  // A failure leaves the SEQUENCE open, so the writer's content is then unusable.
  if (!encode_pdu(writer, pdu)) return false;
  writer.end(sequence);
  return true;
}

bool encode_v3_message(const V3Header& header, const UsmSecurityParameters& security,
                       const uint8_t* msg_data, size_t msg_data_length, bool encrypted,
                       std::vector<uint8_t>& out, size_t& auth_offset) {
  ber::Writer writer;
  // Reuses the storage of `out`; its old content is lost, so msg_data must not point into it.
  writer.bytes().swap(out);
  writer.clear();
  const size_t message = writer.begin(kSequence);
  writer.integer(kSnmpVersion3);
  const size_t global = writer.begin(kSequence);
  writer.integer(header.msg_id);
  writer.integer(header.max_size);
  writer.octets(&header.flags, 1);
  writer.integer(header.security_model);
  writer.end(global);
  encode_security_parameters(security, writer);
  // A plain ScopedPDU is already a complete SEQUENCE element and goes in as it is. Ciphertext
  // needs an OCTET STRING header, and the decoder tells the two apart by that tag.
  if (encrypted) {
    writer.octets(msg_data, msg_data_length);
  } else {
    writer.raw(msg_data, msg_data_length);
  }
  writer.end(message);
  writer.bytes().swap(out);
  // The writer inserts lengths as it closes elements, so the offset is
  // looked up in the finished message.
  return locate_auth_parameters(out, auth_offset);
}

bool decode_v3_message(const uint8_t* data, size_t length, V3Message& out) {
  ber::Reader datagram(data, length);
  ber::Reader message(nullptr, 0);
  int32_t version = 0;
  const uint8_t* security = nullptr;
  size_t security_length = 0;
  if (!datagram.enter(kSequence, message) || !datagram.at_end() || !message.integer32(version) ||
      version != kSnmpVersion3 || !decode_header(message, out.header) ||
      !message.octets_view(security, security_length)) {
    return false;
  }
  size_t auth_in_security = 0;
  if (!decode_security_parameters(security, security_length, out.security, auth_in_security)) {
    return false;
  }
  // Turns an offset within the security parameters into one within the datagram: content starting
  // at octet 30 and a field 20 octets into it give 50.
  out.auth_offset = static_cast<size_t>(security - data) + auth_in_security;

  uint8_t tag = 0;
  if (!message.peek_tag(tag)) return false;
  out.encrypted = tag == kOctetString;
  if (out.encrypted) {
    if (!message.octets_view(out.msg_data, out.msg_data_length)) return false;
  } else {
    // Taken before any() moves on, so the view includes the element's tag and length, which
    // decode_scoped_pdu expects.
    const uint8_t* start = message.position();
    const uint8_t* content = nullptr;
    size_t content_length = 0;
    if (tag != kSequence || !message.any(tag, content, content_length)) return false;
    out.msg_data = start;
    out.msg_data_length = static_cast<size_t>(message.position() - start);
  }
  return message.at_end();
}

bool decode_scoped_pdu(const uint8_t* data, size_t length, bool padded, ScopedPdu& out) {
  ber::Reader reader(data, length);
  ber::Reader scoped(nullptr, 0);
  if (!reader.enter(kSequence, scoped) || !scoped.octets(out.context_engine_id) ||
      !scoped.octets(out.context_name) || !decode_pdu(scoped, out.pdu) || !scoped.at_end()) {
    return false;
  }
  // With `padded`, 15 leftover octets pass and 16 fail; their values are not looked at.
  return reader.at_end() || (padded && reader.remaining() <= kMaxBlockPadding);
}

}  // namespace snmp
