/*
 * Runs one request at a time over the session's socket and blocks until it ends. A request is
 * checked for an open socket, a usable address and a known version, then goes to run_v3_request or
 * to a CommunityExchange driven by run_blocking. Requests share the transport and the receive
 * buffer, so they must not overlap.
 */
#include "snmp/session/snmp_session.h"

#include "platform/socket_layer.h"

#include "snmp/session/blocking_driver.h"
#include "snmp/session/community_exchange.h"
#include "snmp/value/smi.h"
#include "snmp/status.h"
#include "snmp/session/v3_session.h"

// A failed open still leaves an object, so the caller has to look at `status`.
Snmp::Snmp(snmp::Status& status, uint16_t port, bool ipv6) {
  m_socket_error = m_transport.open(ipv6, port);
  status = m_socket_error == 0 ? snmp::Status::kSuccess : snmp::Status::kSessionSocketFailed;
}

// The exchange wipes its message and the receive buffer what answers filled.
Snmp::~Snmp() = default;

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
  // Other outcomes leave the stored code as it was, so after a success it may still tell of an
  // earlier failure.
  if (status == snmp::Status::kSendFailed) m_socket_error = m_transport.send_error();
  return status;
}

snmp::Status Snmp::dispatch(uint8_t type, Pdu& pdu, const SnmpTarget& target) {
  if (!m_transport.is_open()) return snmp::Status::kSessionNotOpen;
  const UdpAddress& address = target.get_address();
  // The socket serves one address family: an IPv6 target on an IPv4 session is refused, and the
  // reverse.
  if (!target.valid() || (address.get_ip_version() == version_ipv6) != m_transport.ipv6()) {
    return snmp::Status::kInvalidTarget;
  }
  const int version = target.get_version();
  if (version == version3) {
    // set_version() works on any target, so the number does not prove the class: a CTarget set to
    // version3 ends here as kInvalidTarget.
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
  snmp::CommunitySetup setup;
  setup.timing = {target.get_address(), snmp::hundredths(target.get_timeout()), target.get_retry()};
  setup.version = target.get_version();
  setup.community =
      type == pdu_type::kSet ? target.get_writecommunity() : target.get_readcommunity();
  // Must come before the exchange is made, which takes its own copy of the PDU.
  pdu.set_type(type);
  snmp::CommunityExchange exchange(setup, pdu);
  const snmp::Status status = snmp::run_blocking(exchange, m_transport, m_receive_buffer);
  // Copied back on failure too; `pdu` then holds the request with its type set.
  pdu = exchange.pdu();
  return status;
}
