#include "snmp/session/community_exchange.h"

#include "snmp/crypto/random.h"
#include "snmp/message/answer.h"
#include "snmp/message/v3_message.h"
#include "snmp/status.h"

namespace snmp {

CommunityExchange::CommunityExchange(const CommunitySetup& setup, const Pdu& request)
    : Exchange(setup.timing, request) {
  m_request.version = setup.version;
  m_request.community = setup.community;
}

void CommunityExchange::begin(Clock::time_point now) {
  if (!random_id(m_request.request_id)) return finish(snmp_status::kNoRandomness);
  if (!encode_community_request(m_request, pdu(), message())) {
    return finish(snmp_status::kInvalidPdu);
  }
  if (message().size() > static_cast<size_t>(kMaxUdpMessageSize)) {
    return finish(snmp_status::kMessageTooBig);
  }
  transmit(now);
}

void CommunityExchange::receive(const uint8_t* data, size_t length, Clock::time_point) {
  Pdu answer;
  if (match_community_response(m_request, data, length, answer) == Incoming::kDrop) return;
  finish(take_answer(pdu(), answer));
}

int CommunityExchange::rebuild_for_retry(Clock::time_point) { return snmp_status::kSuccess; }

}  // namespace snmp
