/*
 * Turns a Pdu into BER and back, and wraps it in the community message. Encoding nests elements
 * with begin() and end(), decoding gives each nested element its own Reader, and the two walk the
 * same layout of header integers followed by a list of bindings. Failure is passed straight up as
 * false and may leave the output partly written, so callers must look at the result before using
 * it.
 */
#include "snmp/codec/pdu_codec.h"

#include <cassert>
#include <utility>

#include "platform/secure_memory.h"
#include "snmp/value/smi.h"

namespace snmp {
namespace {

bool is_pdu_tag(uint8_t tag) {
  switch (tag) {
    case pdu_type::kGet:
    case pdu_type::kGetNext:
    case pdu_type::kResponse:
    case pdu_type::kSet:
    case pdu_type::kGetBulk:
    case pdu_type::kInform:
    case pdu_type::kTrapV2:
    case pdu_type::kReport:
      return true;
    default:
      return false;
  }
}

bool is_octets_tag(uint8_t tag) {
  return tag == smi::kOctetString || tag == smi::kOpaque || tag == smi::kBits;
}

// Primitive tags of the application and context-specific classes: types of
// other SMI versions or of a vendor (NsapAddress, UInteger32...) that an
// answer may carry, kept as their raw octets.
bool is_raw_value_tag(uint8_t tag) {
  constexpr uint8_t kClassBits = 0xC0;
  constexpr uint8_t kConstructed = 0x20;
  // Tag 0x44 has class 0x40 and no constructed bit, so it passes; 0xA2 has class 0x80 but also
  // 0x20, so it is refused, as is the universal tag 0x30 with class 0.
  const uint8_t tag_class = tag & kClassBits;
  return (tag_class == 0x40 || tag_class == 0x80) && (tag & kConstructed) == 0;
}

bool encode_value(ber::Writer& writer, const Vb& vb) {
  // A binding without a value, as in a Get request, still needs a value element, so it goes out as
  // NULL.
  if (!vb.has_value()) {
    writer.null();
    return true;
  }
  const SmiValue& value = vb.value();
  switch (value.syntax) {
    case smi::kInteger:
      writer.integer(value.integer);
      return true;
    case smi::kCounter32:
    case smi::kGauge32:
    case smi::kTimeTicks:
      // The field is a signed 64-bit integer, but these types are unsigned 32-bit: 4294967295 is
      // written as 00 FF FF FF FF, the leading zero keeping it from reading as negative.
      writer.unsigned_integer(static_cast<uint32_t>(value.integer), value.syntax);
      return true;
    case smi::kCounter64:
      writer.unsigned_integer(value.counter64, value.syntax);
      return true;
    case smi::kIpAddress:
      if (value.octets.len() != 4) return false;
      writer.octets(value.octets, value.syntax);
      return true;
    case smi::kOid:
      writer.oid(value.oid);
      return true;
    case smi::kNull:
    case smi::kNoSuchObject:
    case smi::kNoSuchInstance:
    case smi::kEndOfMibView:
      writer.null(value.syntax);
      return true;
    default:
      // Values kept raw by decode_value go out again under their own tag; any other unlisted tag
      // is refused.
      if (!is_octets_tag(value.syntax) && !is_raw_value_tag(value.syntax)) return false;
      writer.octets(value.octets, value.syntax);
      return true;
  }
}

// Reads one value of any tag SNMP allows in a binding. A tag it does not
// model, of the application or context class, comes as its raw octets.
bool decode_value(ber::Reader& reader, SmiValue& value) {
  // Peeking stores the tag without consuming it, so the typed reads below still start at the tag
  // and check it themselves.
  if (!reader.peek_tag(value.syntax)) return false;
  const uint8_t tag = value.syntax;
  const uint8_t* content = nullptr;
  size_t length = 0;
  switch (tag) {
    case smi::kInteger:
      return reader.integer64(value.integer);
    case smi::kCounter32:
    case smi::kGauge32:
    case smi::kTimeTicks: {
      // Read through an unsigned temporary, so that values above 2147483647 stay positive in the
      // wider signed field.
      uint32_t integer = 0;
      if (!reader.unsigned32(integer, tag)) return false;
      value.integer = integer;
      return true;
    }
    case smi::kCounter64:
      return reader.unsigned64(value.counter64, tag);
    case smi::kIpAddress:
      return reader.octets(value.octets, tag) && value.octets.len() == 4;
    case smi::kOid:
      return reader.oid(value.oid);
    case smi::kNull:
      return reader.null(tag);
    case smi::kNoSuchObject:
    case smi::kNoSuchInstance:
    case smi::kEndOfMibView:
      return reader.any(value.syntax, content, length);  // content, if any, means nothing
    default:
      if (is_octets_tag(tag)) return reader.octets(value.octets, tag);
      if (!is_raw_value_tag(tag) || !reader.any(value.syntax, content, length)) {
        return false;
      }
      value.octets = OctetStr(content, length);
      return true;
  }
}

bool decode_binding(ber::Reader& list, Vb& vb) {
  // An empty range serves as a placeholder until enter() points the reader at the binding's
  // content.
  ber::Reader binding(nullptr, 0);
  Oid oid;
  SmiValue value;
  if (!list.enter(smi::kSequence, binding) || !binding.oid(oid) || !decode_value(binding, value) ||
      !binding.at_end())
    return false;
  // Reached only once the whole binding has been read, so a malformed one leaves vb as it was.
  vb.set_oid(oid);
  // Only a plain NULL becomes an empty binding; the exception markers such as kNoSuchObject stay
  // values, so the caller can tell them apart.
  if (value.syntax == smi::kNull)
    vb.set_null();
  else
    vb.set_value(value);
  return true;
}

}  // namespace

bool encode_pdu(ber::Writer& writer, const Pdu& pdu) {
  if (!is_pdu_tag(pdu.get_type())) return false;
  const size_t pdu_mark = writer.begin(pdu.get_type());
  writer.integer(pdu.get_request_id());
  writer.integer(pdu.get_error_status());
  writer.integer(pdu.get_error_index());
  const size_t list_mark = writer.begin(smi::kSequence);
  for (const Vb& vb : pdu.vbs()) {
    // Checked before writing because Writer::oid() requires a valid Oid.
    if (!vb.valid()) return false;
    const size_t binding_mark = writer.begin(smi::kSequence);
    writer.oid(vb.get_oid());
    if (!encode_value(writer, vb)) return false;
    writer.end(binding_mark);
  }
  // Inner elements close first: the list's own length field is part of the PDU's content and must
  // be in place before the PDU's length is counted.
  writer.end(list_mark);
  writer.end(pdu_mark);
  return true;
}

bool decode_pdu(ber::Reader& reader, Pdu& pdu) {
  uint8_t type = 0;
  if (!reader.peek_tag(type) || !is_pdu_tag(type)) return false;
  ber::Reader body(nullptr, 0);
  ber::Reader list(nullptr, 0);
  int32_t request_id = 0;
  int32_t error_status = 0;
  int32_t error_index = 0;
  // Entering the list moves body past it, so body.at_end() here means that nothing follows the
  // list inside the PDU, although the list itself is still unread.
  if (!reader.enter(type, body) || !body.integer32(request_id) || !body.integer32(error_status) ||
      !body.integer32(error_index) || !body.enter(smi::kSequence, list) || !body.at_end())
    return false;
  // Up to here pdu is untouched; a bad binding further on leaves it with the new header and the
  // bindings read so far.
  pdu.clear_vbs();
  pdu.set_type(type);
  pdu.set_request_id(request_id);
  pdu.set_error_status(error_status);
  pdu.set_error_index(error_index);
  Vb vb;
  while (!list.at_end()) {
    if (!decode_binding(list, vb)) return false;
    pdu += vb;
  }
  return true;
}

bool encode_community_message(int32_t version, const OctetStr& community, const Pdu& pdu,
                              std::vector<uint8_t>& out) {
  if (version != 0 && version != 1) return false;
  // Encoded on its own first, so that its size is known before the message buffer is reserved.
  ber::Writer encoded_pdu;
  if (!encode_pdu(encoded_pdu, pdu)) {
    out.clear();
    return false;
  }
  // The community is a secret: the caller's buffer gets room for the whole
  // message before it is written, so that no copy of it is given back
  // unwiped while the message grows. Its capacity is reused next time.
  constexpr size_t kMostHeaders = 32;  // sequence, version, community headers
  // A tag and a length field of at most 9 octets make 10 for the sequence and 10 for the
  // community; the version takes 3, so 23 of the 32 are enough.
  const size_t most = encoded_pdu.size() + community.len() + kMostHeaders;
  // The old message is wiped while size() still covers it, before clear() forgets the length and
  // reserve() may release the block.
  platform::SecureZero(out.data(), out.size());
  out.clear();
  if (out.capacity() < most) out.reserve(most);
  ber::Writer writer;
  // Lends the reserved buffer to the writer; the second swap hands it back with the message in it.
  writer.bytes().swap(out);
  const size_t message_mark = writer.begin(smi::kSequence);
  writer.integer(version);
  writer.octets(community);
  writer.raw(encoded_pdu.bytes().data(), encoded_pdu.size());
  writer.end(message_mark);
  writer.bytes().swap(out);
  assert(out.size() <= most);
  return true;
}

bool decode_community_message(const uint8_t* data, size_t length, CommunityMessage& out) {
  ber::Reader datagram(data, length);
  ber::Reader message(nullptr, 0);
  // Octets after the outer sequence are refused here, those after the PDU inside it by the last
  // at_end() below.
  if (!datagram.enter(smi::kSequence, message) || !datagram.at_end()) return false;
  // An SNMPv3 message also starts with a sequence and a version, so this stops it before its next
  // field is taken for a community.
  if (!message.integer32(out.version) || (out.version != 0 && out.version != 1)) return false;
  return message.octets(out.community) && decode_pdu(message, out.pdu) && message.at_end();
}

}  // namespace snmp
