/*
 * Ties a community request to its answer: encoding stamps the request's id on the PDU, and
 * matching looks for that id in what comes back.
 */
#include "snmp/message/community_request.h"

#include "snmp/codec/pdu_codec.h"
#include "snmp/value/smi.h"

namespace snmp {

bool encode_community_request(const CommunityRequest& request, Pdu& pdu,
                              std::vector<uint8_t>& out) {
  pdu.set_request_id(request.request_id);
  pdu.set_error_status(0);
  pdu.set_error_index(0);
  return encode_community_message(request.version, request.community, pdu, out);
}

Incoming match_community_response(const CommunityRequest& request, const uint8_t* data,
                                  size_t length, Pdu& answer) {
  CommunityMessage message;
  if (!decode_community_message(data, length, message)) return Incoming::kDrop;
  const Pdu& pdu = message.pdu;
  // Checked on a local message, so a late, foreign or mismatched datagram is dropped without
  // touching the caller's answer.
  if (message.version != request.version || message.community != request.community ||
      pdu.get_type() != pdu_type::kResponse || pdu.get_request_id() != request.request_id) {
    return Incoming::kDrop;
  }
  answer = pdu;
  return Incoming::kAnswer;
}

}  // namespace snmp
