#include "snmp/session/snmp_session.h"

#include "platform/secure_memory.h"
#include "platform/socket_layer.h"

#include "snmp/message/answer.h"
#include "snmp/message/community_request.h"
#include "snmp/transport/exchange.h"
#include "snmp/crypto/random.h"
#include "snmp/value/smi.h"
#include "snmp/status.h"
#include "snmp/message/v3_message.h"
#include "snmp/session/v3_session.h"

Snmp::Snmp(snmp::Status& status, uint16_t port, bool ipv6) {
  m_socket_error = m_transport.open(ipv6, port);
  status = m_socket_error == 0 ? snmp::Status::kSuccess : snmp::Status::kSessionSocketFailed;
}

Snmp::~Snmp() { platform::SecureZero(m_message.data(), m_message.size()); }

// The socket layer counts its start-ups: the engine takes its own share,
// beside the one of the run around it.
int Snmp::socket_startup() { return platform::StartSocketLayer(); }

void Snmp::socket_cleanup() { platform::StopSocketLayer(); }

snmp::Status Snmp::set(Pdu& pdu, const SnmpTarget& target) {
  return request(pdu_type::kSet, pdu, target);
}

snmp::Status Snmp::get(Pdu& pdu, const SnmpTarget& target) {
  return request(pdu_type::kGet, pdu, target);
}

snmp::Status Snmp::request(uint8_t type, Pdu& pdu, const SnmpTarget& target) {
  const snmp::Status status = dispatch(type, pdu, target);
  if (status == snmp::Status::kSendFailed) m_socket_error = m_transport.send_error();
  return status;
}

snmp::Status Snmp::dispatch(uint8_t type, Pdu& pdu, const SnmpTarget& target) {
  if (!m_transport.is_open()) return snmp::Status::kSessionNotOpen;
  const UdpAddress& address = target.get_address();
  if (!target.valid() || (address.get_ip_version() == version_ipv6) != m_transport.ipv6()) {
    return snmp::Status::kInvalidTarget;
  }
  const int version = target.get_version();
  if (version == version3) {
    const auto* user_target = dynamic_cast<const UTarget*>(&target);
    if (user_target == nullptr) return snmp::Status::kInvalidTarget;
    return snmp::run_v3_request(m_transport, m_receive_buffer, *user_target, type, pdu);
  }
  if (version != version1 && version != version2c) return snmp::Status::kInvalidVersion;
  const auto* community_target = dynamic_cast<const CTarget*>(&target);
  if (community_target == nullptr) return snmp::Status::kInvalidTarget;
  return request_community(type, pdu, *community_target);
}

snmp::Status Snmp::request_community(uint8_t type, Pdu& pdu, const CTarget& target) {
  snmp::CommunityRequest request;
  request.version = target.get_version();
  request.community =
      type == pdu_type::kSet ? target.get_writecommunity() : target.get_readcommunity();
  if (!snmp::random_id(request.request_id)) return snmp::Status::kNoRandomness;
  pdu.set_type(type);
  if (!snmp::encode_community_request(request, pdu, m_message)) return snmp::Status::kInvalidPdu;
  if (m_message.size() > static_cast<size_t>(snmp::kMaxUdpMessageSize)) {
    return snmp::Status::kMessageTooBig;
  }
  Pdu answer;
  auto match = [&](const uint8_t* data, size_t length, snmp::Clock::time_point) {
    return snmp::match_community_response(request, data, length, answer);
  };
  snmp::Incoming outcome = snmp::Incoming::kDrop;
  const snmp::Status status =
      snmp::exchange(m_transport, m_receive_buffer, target.get_address(), m_message,
                     snmp::hundredths(target.get_timeout()), target.get_retry(), match, outcome);
  if (status != snmp::Status::kSuccess) return status;
  snmp::take_answer(pdu, answer);
  return snmp::Status::kSuccess;
}
