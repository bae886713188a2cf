// One datagram from the agent's address while a v1/v2c SET waits. The first
// octet picks the pending request, the rest is the datagram. Only the
// Response of the request's version, community and request-id with a valid
// error-status may be taken, and the tool confirms only one with noError.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "outcome_check.h"
#include "snmp/message/community_request.h"
#include "snmp/codec/pdu_codec.h"

namespace {

using fuzz::require;

const std::vector<snmp::CommunityRequest>& pending_requests() {
  static const std::vector<snmp::CommunityRequest> requests = [] {
    std::vector<snmp::CommunityRequest> table(4);
    table[0] = {0, OctetStr("public"), 0x1234};
    table[1] = {1, OctetStr("writeme"), 7};
    table[2] = {1, OctetStr(""), -2147483647 - 1};
    table[3] = {0, OctetStr(std::string("c\0m\xff", 4)), 2147483647};
    return table;
  }();
  return requests;
}

void require_matching(const snmp::CommunityRequest& request, const uint8_t* data, size_t size,
                      const Pdu& answer) {
  snmp::CommunityMessage message;
  require(snmp::decode_community_message(data, size, message), "an answer is a whole message");
  require(message.version == request.version && message.community == request.community,
          "an answer has the request's version and community");
  require(answer.get_type() == pdu_type::kResponse, "an answer is a Response");
  require(answer.get_request_id() == request.request_id, "an answer has the request-id");
  require(fuzz::same_pdu(answer, message.pdu), "the answer is the datagram's PDU");
  fuzz::require_printable_bindings(answer);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silence_standard_output();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto& requests = pending_requests();
  const snmp::CommunityRequest& request = requests[data[0] % requests.size()];
  const uint8_t* datagram = data + 1;
  const size_t length = size - 1;

  Pdu answer;
  const snmp::Incoming incoming = snmp::match_community_response(request, datagram, length, answer);
  require(incoming == snmp::Incoming::kDrop || incoming == snmp::Incoming::kAnswer,
          "a community request is answered or the datagram dropped");
  if (incoming == snmp::Incoming::kAnswer) require_matching(request, datagram, length, answer);
  fuzz::check_outcome(incoming, answer);
  return 0;
}
