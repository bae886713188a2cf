// Snmp: a session with one UDP socket, sending synchronous requests.
#pragma once

#include <cstdint>
#include <vector>

#include "snmp/value/pdu.h"
#include "snmp/session/target.h"
#include "snmp/status.h"
#include "snmp/transport/receive_buffer.h"
#include "snmp/transport/udp_transport.h"

class Snmp {
 public:
  // Opens one UDP socket of the family (IPv6 when ipv6 is true), bound to the
  // unspecified address and `port` (0: the system chooses). status is
  // kSuccess, or kSessionSocketFailed with the error code kept for
  // get_socket_error().
  Snmp(snmp::Status& status, uint16_t port = 0, bool ipv6 = false);
  ~Snmp();  // wipes the last message and answer (a v1/v2c one holds the community)
  Snmp(const Snmp&) = delete;
  Snmp& operator=(const Snmp&) = delete;

  // Socket-layer start-up and release (Windows Sockets counts them; nothing
  // to do on POSIX systems). The result of the start-up is its error code.
  static int socket_startup();
  static void socket_cleanup();

  // Synchronous requests: set the PDU's type, send it to the target (a CTarget
  // for versions 1 and 2c, a UTarget for version 3), wait for the matching
  // answer within the target's time-out (plus its retries) and leave the
  // answer in `pdu`, whose error-status and error-index are the agent's.
  // kSuccess when an answer arrived, else the engine's failure.
  snmp::Status set(Pdu& pdu, const SnmpTarget& target);
  snmp::Status get(Pdu& pdu, const SnmpTarget& target);

  // The system's error code of the last socket failure: creating or binding
  // the socket, or a send that failed (kSendFailed); else 0.
  int get_socket_error() const { return m_socket_error; }
  // The local UDP port of the session's socket (0 when it is not open).
  uint16_t get_local_port() const { return m_transport.local_port(); }

 private:
  snmp::Status request(uint8_t type, Pdu& pdu, const SnmpTarget& target);
  snmp::Status dispatch(uint8_t type, Pdu& pdu, const SnmpTarget& target);
  snmp::Status request_community(uint8_t type, Pdu& pdu, const CTarget& target);

  snmp::UdpTransport m_transport;
  snmp::ReceiveBuffer m_receive_buffer;
  int m_socket_error = 0;
};
