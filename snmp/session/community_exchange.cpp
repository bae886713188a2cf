/*
 * Carries a v1/v2c request from a fresh random request-id through encoding and sending to the
 * matching answer. The request as sent is kept in m_request, against which incoming datagrams are
 * compared; one that does not match is dropped and the wait goes on.
 */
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
  if (!random_id(m_request.request_id)) return finish(Status::kNoRandomness);
  if (!encode_community_request(m_request, pdu(), message())) {
    return finish(Status::kInvalidPdu);
  }
  if (message().size() > static_cast<size_t>(kMaxUdpMessageSize)) {
    return finish(Status::kMessageTooBig);
  }
  transmit(now);
}

void CommunityExchange::receive(const uint8_t* data, size_t length, Clock::time_point) {
  Pdu answer;
  if (match_community_response(m_request, data, length, answer) == Incoming::kDrop) return;
  take_answer(pdu(), answer);
  finish(Status::kSuccess);
}

// message() still holds the octets encoded in begin(), so there is nothing to build.
Status CommunityExchange::rebuild_for_retry(Clock::time_point) { return Status::kSuccess; }

}  // namespace snmp
