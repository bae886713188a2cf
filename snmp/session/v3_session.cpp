#include "snmp/session/v3_session.h"

#include <cassert>

#include "snmp/message/answer.h"
#include "snmp/transport/exchange.h"
#include "snmp/crypto/random.h"
#include "snmp/value/smi.h"
#include "snmp/status.h"
#include "snmp/message/v3_message.h"
#include "snmp/message/v3_request.h"
#include "snmp/message/v3mp.h"
#include "snmp/usm/key_derivation.h"

namespace snmp {
namespace {

struct V3Call {
  DatagramChannel& transport;
  ReceiveBuffer& buffer;
  const UTarget& target;
  v3MP& engine;
  UsmUser* user;  // whose keys are derived while the discovery travels; nullptr: none needed
  std::vector<uint8_t> message;
};

// One transmission (with the target's retries) and its outcome. What the
// answer taught about the engine goes into the engine table. `meanwhile`
// runs while the first transmission travels.
template <typename Meanwhile = NothingMeanwhile>
Status transmit(V3Call& call, const PendingV3Request& pending, Incoming& outcome,
                V3Received& received, Meanwhile&& meanwhile = Meanwhile{}) {
  auto match = [&](const uint8_t* data, size_t length, Clock::time_point now) {
    received = V3Received{};
    return process_v3_response(pending, data, length, now, received);
  };
  const Status status = exchange(call.transport, call.buffer, call.target.get_address(),
                                 call.message, hundredths(call.target.get_timeout()),
                                 call.target.get_retry(), match, outcome, meanwhile);
  if (status == Status::kSuccess && received.engine_learnt) {
    EngineTable& engines = call.engine.engine_table();
    if (received.clock_authenticated) {
      engines.update_clock(received.engine_id, received.engine_boots, received.engine_time,
                           Clock::now());
    } else {
      engines.store_discovered(call.target.get_address(), received.engine_id, received.engine_boots,
                               received.engine_time, Clock::now());
    }
  }
  return status;
}

Status discover_engine(V3Call& call) {
  int32_t msg_id = 0;
  int32_t request_id = 0;
  if (!random_id(msg_id) || !random_id(request_id)) return Status::kNoRandomness;
  const PendingV3Request pending = discovery_request(msg_id, request_id);
  Pdu probe;
  probe.set_type(pdu_type::kGet);
  Status status = build_v3_request(pending, probe, 0, Clock::now(), call.message);
  if (status != Status::kSuccess) return status;
  Incoming outcome = Incoming::kDrop;
  V3Received received;
  // Turning the passwords into keys takes milliseconds and needs no engine
  // ID: it is done while the discovery and its answer travel.
  auto derive_keys = [&call] {
    if (call.user != nullptr) call.user->derive_master_keys();
  };
  status = transmit(call, pending, outcome, received, derive_keys);
  if (status != Status::kSuccess) return status;
  return outcome == Incoming::kDiscovered ? Status::kSuccess : Status::kDiscoveryFailed;
}

// The authoritative engine ID: the target's, else the one learnt for the
// address, else discovered now.
Status find_engine_id(V3Call& call, OctetStr& engine_id) {
  engine_id = call.target.get_engine_id();
  if (!engine_id.empty()) return Status::kSuccess;
  const RemoteEngine* known = call.engine.engine_table().find_by_address(call.target.get_address());
  if (known == nullptr) {
    const Status status = discover_engine(call);
    if (status != Status::kSuccess) return status;
    known = call.engine.engine_table().find_by_address(call.target.get_address());
  }
  if (known == nullptr || known->engine_id.empty()) return Status::kDiscoveryFailed;
  engine_id = known->engine_id;
  return Status::kSuccess;
}

}  // namespace

Status run_v3_request(DatagramChannel& transport, ReceiveBuffer& buffer, const UTarget& target,
                      uint8_t type, Pdu& pdu) {
  v3MP* engine = v3MP::I;
  if (engine == nullptr) return Status::kNoV3Engine;
  if (target.get_security_model() != kUsmSecurityModel) {
    return Status::kUnsupportedSecurityModel;
  }
  UsmUser* user = engine->get_usm()->find_user(target.get_security_name());
  if (user == nullptr) return Status::kUnknownUser;
  if (!is_security_level(pdu.get_security_level()) ||
      pdu.get_security_level() > user->max_security_level()) {
    return Status::kSecurityLevelNotAvailable;
  }
  pdu.set_type(type);
  const Status fits = check_v3_request_fits(pdu);
  if (fits != Status::kSuccess) return fits;
  // The keys take milliseconds and need no engine ID: one password is hashed
  // here while the discovery travels, two on threads of their own meanwhile.
  const auto level = static_cast<SecurityLevel>(pdu.get_security_level());
  const bool needs_keys = level >= kAuthNoPriv;
  const bool two_passwords = needs_keys && user->hashes_two_passwords();
  V3Call call{transport, buffer, target, *engine, needs_keys && !two_passwords ? user : nullptr,
              {}};
  PendingV3Request pending;
  Status status;
  {
    KeysDerivedMeanwhile deriving(two_passwords ? user : nullptr);
    status = find_engine_id(call, pending.engine_id);
  }
  if (status != Status::kSuccess) return status;
  assert(!pending.engine_id.empty());  // the keys are localised to it

  if (!random_id(pending.msg_id) || !random_id(pending.request_id)) {
    return Status::kNoRandomness;
  }
  pending.security_level = level;
  pending.user_name = target.get_security_name();
  pending.keys = needs_keys ? &user->keys_for(pending.engine_id) : nullptr;
  set_scope(pending, pdu);
  for (;;) {
    // Boots and time only ever from an authenticated message: unknown, the
    // request goes with 0 and 0, and the agent's authenticated
    // not-in-time-window Report tells them for the one resend. Only a
    // request that is not authenticated takes discovery's.
    pending.clock = needs_keys ? engine->engine_table().clock_of(pending.engine_id)
                               : engine->engine_table().clock_for_unauthenticated(
                                     call.target.get_address(), pending.engine_id);
    status = build_v3_request(pending, pdu, engine->next_salt(), Clock::now(), call.message);
    if (status != Status::kSuccess) return status;
    Incoming outcome = Incoming::kDrop;
    V3Received received;
    status = transmit(call, pending, outcome, received);
    if (status != Status::kSuccess) return status;
    if (outcome != Incoming::kResend) {
      take_answer(pdu, received.pdu);
      return Status::kSuccess;
    }
    pending.may_resync = false;
    if (!random_id(pending.msg_id)) return Status::kNoRandomness;
  }
}

}  // namespace snmp
