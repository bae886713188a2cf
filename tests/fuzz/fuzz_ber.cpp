// The BER reader and the message decoders on arbitrary bytes. Beyond "no
// crash, no read outside the buffer" it checks that the reader stays inside
// its range and within its nesting bound, and that whatever decodes encodes
// again to something that decodes to the same message.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "snmp/codec/ber.h"
#include "snmp/codec/pdu_codec.h"
#include "snmp/value/smi.h"
#include "snmp/message/v3_message.h"

namespace {

using fuzz::require;

// The PDU tags are taken as one unbroken range from kGet to kReport. Tags outside it, other than
// kSequence, are not descended into.
bool is_constructed(uint8_t tag) {
  return tag == smi::kSequence || (tag >= pdu_type::kGet && tag <= pdu_type::kReport);
}

// Reads one element with the reader call its tag asks for.
bool read_element(ber::Reader& reader, uint8_t tag, int& elements);

// Walks every element, descending into constructed ones.
void walk(ber::Reader& reader, int& elements) {
  const size_t start = reader.remaining();
  // The count is shared by reference with every nested walk, so the limit of 4096 holds for the
  // whole input rather than for each level.
  while (!reader.at_end() && elements < 4096) {
    uint8_t tag = 0;
    require(reader.peek_tag(tag), "a reader that is not at its end and not failed has a tag");
    const size_t before = reader.remaining();
    if (!read_element(reader, tag, elements)) {
      require(reader.failed(), "a failed read leaves the reader failed");
      uint8_t again = 0;
      int32_t number = 0;
      require(!reader.peek_tag(again) && !reader.integer32(number), "a failed reader stays failed");
      return;
    }
    // Strict progress is also what guarantees that this loop ends.
    require(reader.remaining() < before, "a successful read moves forward");
    require(reader.remaining() <= start, "the reader stays inside its range");
  }
}

// Answers false only when this reader refuses the element. The element is counted before it is
// read, so a refused one counts too.
bool read_element(ber::Reader& reader, uint8_t tag, int& elements) {
  ++elements;
  if (is_constructed(tag)) {
    ber::Reader inner(nullptr, 0);
    const size_t before = reader.remaining();
    if (!reader.enter(tag, inner)) return false;
    // Strictly less, because the tag and length bytes belong to neither side. For 30 03 02 01 05,
    // before is 5, the inner reader holds 3 bytes and the parent 0.
    require(inner.remaining() + reader.remaining() < before,
            "an element's content lies inside its parent");
    require(inner.depth() == reader.depth() + 1, "entering goes one level down");
    require(static_cast<size_t>(inner.depth()) <= ber::kMaxNesting, "nesting stays bounded");
    // A failure further down stays with the inner reader. The parent has already moved past the
    // element, so the answer is still true and its walk goes on with the next one.
    walk(inner, elements);
    return true;
  }
  int32_t integer = 0;
  uint32_t unsigned_value = 0;
  uint64_t wide = 0;
  OctetStr octets;
  Oid oid;
  // The decoded values are mostly thrown away; what counts is whether the read succeeds and where
  // it leaves the reader. Tags without a case of their own are read as raw content.
  switch (tag) {
    case smi::kInteger:
      return reader.integer32(integer);
    case smi::kCounter32:
    case smi::kGauge32:
    case smi::kTimeTicks:
      return reader.unsigned32(unsigned_value, tag);
    case smi::kCounter64:
      return reader.unsigned64(wide, tag);
    case smi::kNull:
    case smi::kNoSuchObject:
    case smi::kNoSuchInstance:
    case smi::kEndOfMibView:
      return reader.null(tag);
    case smi::kOid:
      if (!reader.oid(oid)) return false;
      // Two parts is the least possible, because BER packs the first two into one number: the
      // single byte 2B is 43, or 40 * 1 + 3, and reads as 1.3.
      require(oid.valid() && oid.len() >= 2 && oid.len() <= Oid::kMaxLength, "decoded identifier");
      require(Oid(oid.get_printable()) == oid, "an identifier reads back from its text");
      return true;
    default: {
      const uint8_t* content = nullptr;
      size_t length = 0;
      return reader.any(tag, content, length);
    }
  }
}

// Input that does not decode is a normal outcome and ends the check quietly. The comparison is
// between decoded messages, not bytes, because BER allows several encodings of the same length: 05
// and 81 05 both mean five.
void check_community_message(const uint8_t* data, size_t size) {
  snmp::CommunityMessage message;
  if (!snmp::decode_community_message(data, size, message)) return;
  fuzz::require_printable_bindings(message.pdu);
  std::vector<uint8_t> encoded;
  require(snmp::encode_community_message(message.version, message.community, message.pdu, encoded),
          "a decoded community message encodes again");
  snmp::CommunityMessage again;
  require(snmp::decode_community_message(encoded.data(), encoded.size(), again),
          "the re-encoded community message decodes");
  require(again.version == message.version && again.community == message.community &&
              fuzz::same_pdu(again.pdu, message.pdu),
          "the community message survives a round trip");
}

// `padded` applies to the fuzzed bytes only. The second decode passes false, since its input comes
// straight from the writer.
void check_scoped_pdu(const uint8_t* data, size_t size, bool padded) {
  snmp::ScopedPdu scoped;
  if (!snmp::decode_scoped_pdu(data, size, padded, scoped)) return;
  fuzz::require_printable_bindings(scoped.pdu);
  ber::Writer writer;
  require(
      snmp::encode_scoped_pdu(scoped.context_engine_id, scoped.context_name, scoped.pdu, writer),
      "a decoded scoped PDU encodes again");
  snmp::ScopedPdu again;
  require(snmp::decode_scoped_pdu(writer.bytes().data(), writer.size(), false, again),
          "the re-encoded scoped PDU decodes");
  require(again.context_engine_id == scoped.context_engine_id &&
              again.context_name == scoped.context_name && fuzz::same_pdu(again.pdu, scoped.pdu),
          "the scoped PDU survives a round trip");
}

void check_v3_message(const uint8_t* data, size_t size) {
  snmp::V3Message message;
  if (!snmp::decode_v3_message(data, size, message)) return;
  const snmp::UsmSecurityParameters& security = message.security;
  require(message.auth_offset + security.auth_parameters.len() <= size,
          "the authentication parameters lie inside the datagram");
  // Reads the datagram at the decoded offset, so the bounds check above has to come first.
  require(std::equal(security.auth_parameters.bytes().begin(),
                     security.auth_parameters.bytes().end(), data + message.auth_offset),
          "the authentication offset points at the authentication parameters");
  // msg_data points into the caller's buffer and is no copy, so `data` must outlive the message.
  require(message.msg_data >= data && message.msg_data + message.msg_data_length <= data + size,
          "msgData lies inside the datagram");
  require(security.engine_id.len() <= snmp::kMaxEngineIdLength &&
              security.user_name.len() <= snmp::kMaxUserNameLength,
          "engine ID and user name within their bounds");
  // Encrypted msgData is ciphertext, with no readable scoped PDU inside.
  if (!message.encrypted) check_scoped_pdu(message.msg_data, message.msg_data_length, false);
}

}  // namespace

// Every decoder gets the whole input from its first byte, so a rejection by one does not keep the
// others from seeing it. libFuzzer expects 0 as the normal answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ber::Reader reader(data, size);
  int elements = 0;
  walk(reader, elements);

  check_community_message(data, size);
  check_v3_message(data, size);
  // This reaches the padded decoding, which the V3 check above never asks for.
  check_scoped_pdu(data, size, true);

  // A fresh reader is needed because the walk has used up or failed the first one.
  ber::Reader pdu_reader(data, size);
  Pdu pdu;
  if (snmp::decode_pdu(pdu_reader, pdu)) fuzz::require_printable_bindings(pdu);
  return 0;
}
