// A v1/v2c request: its encoding, and the matching of incoming datagrams to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "snmp/message/incoming.h"
#include "snmp/value/octet_str.h"
#include "snmp/value/pdu.h"

namespace snmp {

struct CommunityRequest {
  int32_t version = 0;  // 0 v1, 1 v2c
  OctetStr community;
  int32_t request_id = 0;
};

// Gives `pdu` the request's id and a zero error-status and index, and encodes
// it (its type and bindings) with the request's version and community. False
// when the PDU cannot be encoded.
bool encode_community_request(const CommunityRequest& request, Pdu& pdu, std::vector<uint8_t>& out);

// Decides what a datagram from the target means for the request. The answer
// is a Response of the same version and community carrying the request-id,
// with any error-status; then `answer` holds it and kAnswer is returned.
// Anything else is kDrop.
Incoming match_community_response(const CommunityRequest& request, const uint8_t* data,
                                  size_t length, Pdu& answer);

}  // namespace snmp
