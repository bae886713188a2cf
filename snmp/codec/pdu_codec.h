// Encoding and decoding of a PDU (request-id, error-status, error-index and
// the variable bindings), and of the v1/v2c community message around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "snmp/codec/ber.h"
#include "snmp/value/octet_str.h"
#include "snmp/value/pdu.h"

namespace snmp {

// Appends the PDU, tagged with pdu.get_type(). False when a binding cannot be
// encoded (invalid Oid or value); the writer is then left unspecified.
bool encode_pdu(ber::Writer& writer, const Pdu& pdu);
// Reads one PDU element of any PDU tag into pdu (type, ids, bindings). Strict:
// false on any malformed or unexpected content.
bool decode_pdu(ber::Reader& reader, Pdu& pdu);

// SEQUENCE { version, community, PDU } for version 0 (v1) or 1 (v2c).
bool encode_community_message(int32_t version, const OctetStr& community, const Pdu& pdu,
                              std::vector<uint8_t>& out);

struct CommunityMessage {
  int32_t version = 0;
  OctetStr community;
  Pdu pdu;
};
// Decodes a whole datagram; false on anything malformed or trailing bytes.
bool decode_community_message(const uint8_t* data, size_t length, CommunityMessage& out);

}  // namespace snmp
