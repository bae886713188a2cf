/*
 * Runs one SNMPv3 request from start to finish on the calling thread. The engine, security model,
 * user and level are checked in that order, each with a status of its own, before an exchange
 * exists. What passes goes into a V3Setup, from which a V3Exchange is driven over the channel
 * until it ends.
 */
#include "snmp/session/v3_session.h"

#include "snmp/message/v3_message.h"
#include "snmp/message/v3mp.h"
#include "snmp/session/blocking_driver.h"
#include "snmp/session/user_key_source.h"
#include "snmp/session/v3_exchange.h"
#include "snmp/status.h"

namespace snmp {

Status run_v3_request(DatagramChannel& transport, ReceiveBuffer& buffer, const UTarget& target,
                      uint8_t type, Pdu& pdu) {
  v3MP* engine = v3MP::I;
  if (engine == nullptr) return Status::kNoV3Engine;
  if (target.get_security_model() != kUsmSecurityModel) {
    return Status::kUnsupportedSecurityModel;
  }
  UsmUser* user = engine->get_usm()->find_user(target.get_security_name());
  if (user == nullptr) return Status::kUnknownUser;
  // The range test comes first, so the cast to SecurityLevel below only meets a valid level.
  if (!is_security_level(pdu.get_security_level()) ||
      pdu.get_security_level() > user->max_security_level()) {
    return Status::kSecurityLevelNotAvailable;
  }
  // Set after the checks: a request refused above leaves the caller's Pdu unchanged.
  pdu.set_type(type);
  // The setup keeps only a pointer to this object, so it is declared before the exchange and
  // outlives it.
  UserKeySource keys(*user);
  V3Setup setup;
  setup.timing = {target.get_address(), hundredths(target.get_timeout()), target.get_retry()};
  setup.user_name = target.get_security_name();
  setup.engine_id = target.get_engine_id();
  setup.level = static_cast<SecurityLevel>(pdu.get_security_level());
  setup.engines = &engine->engine_table();
  setup.next_salt = [engine] { return engine->next_salt(); };
  setup.keys = &keys;
  V3Exchange exchange(setup, pdu);
  const Status status = run_blocking(exchange, transport, buffer);
  // Copied back whatever the status, so after a failure too the caller holds the exchange's Pdu,
  // not its own.
  pdu = exchange.pdu();
  return status;
}

}  // namespace snmp
