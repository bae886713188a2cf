#include "snmp/session/v3_exchange.h"

#include <algorithm>

#include "snmp/crypto/random.h"
#include "snmp/message/answer.h"
#include "snmp/message/v3_message.h"
#include "snmp/status.h"
#include "snmp/value/smi.h"

namespace snmp {

V3Exchange::V3Exchange(const V3Setup& setup, const Pdu& request)
    : Exchange(setup.timing, request), m_setup(setup) {}

void V3Exchange::begin(Clock::time_point now) {
  // A request that cannot go out sends nothing, not even the discovery.
  const Status fits = check_v3_request_fits(pdu());
  if (fits != Status::kSuccess) return finish(fits);
  if (!m_setup.engine_id.empty()) return request(m_setup.engine_id, now);
  const RemoteEngine* known = m_setup.engines->find_by_address(timing().peer);
  if (known == nullptr) return discover(now);
  if (known->engine_id.empty()) return finish(Status::kDiscoveryFailed);
  request(known->engine_id, now);
}

// Turning the passwords into keys takes milliseconds and needs no engine ID:
// it is offered as idle work while the discovery and its answer travel.
void V3Exchange::discover(Clock::time_point now) {
  int32_t request_id = 0;
  if (!random_id(request_id)) return finish(Status::kNoRandomness);
  m_pending = discovery_request(0, request_id);
  const Status status = build(now);
  if (status != Status::kSuccess) return finish(status);
  transmit(now, m_setup.level >= kAuthNoPriv && m_setup.keys != nullptr);
}

void V3Exchange::idle_work() {
  if (m_keys_prepared || !m_pending.discovery || m_setup.keys == nullptr) return;
  m_keys_prepared = true;
  m_setup.keys->prepare();
}

// The discovery's retries are its own: a lost discovery answer does not use
// up those of the request.
void V3Exchange::request(const OctetStr& engine_id, Clock::time_point now) {
  renew_retries();
  PendingV3Request pending;
  if (!random_id(pending.request_id)) return finish(Status::kNoRandomness);
  pending.engine_id = engine_id;
  pending.security_level = m_setup.level;
  pending.user_name = m_setup.user_name;
  if (m_setup.level >= kAuthNoPriv) {
    pending.keys = m_setup.keys != nullptr ? m_setup.keys->keys_for(engine_id) : nullptr;
  }
  set_scope(pending, pdu());
  m_pending = std::move(pending);
  m_outstanding.clear();
  const Status status = build(now);
  if (status != Status::kSuccess) return finish(status);
  transmit(now);
}

// Boots and time only ever from an authenticated message: unknown, the
// request goes with 0 and 0, and the agent's authenticated not-in-time-window
// Report tells them for the one resend. Only a request that is not
// authenticated takes discovery's.
Status V3Exchange::build(Clock::time_point now) {
  if (!random_id(m_pending.msg_id)) return Status::kNoRandomness;
  uint64_t salt = 0;
  if (!m_pending.discovery) {
    const EngineTable& engines = *m_setup.engines;
    m_pending.clock = m_pending.security_level >= kAuthNoPriv
                          ? engines.clock_of(m_pending.engine_id)
                          : engines.clock_for_unauthenticated(timing().peer, m_pending.engine_id);
    if (m_pending.security_level >= kAuthPriv) salt = m_setup.next_salt();
  }
  Pdu probe;  // discovery: an empty Get
  probe.set_type(pdu_type::kGet);
  const Status status =
      build_v3_request(m_pending, m_pending.discovery ? probe : pdu(), salt, now, message());
  if (status == Status::kSuccess) m_outstanding.push_back(m_pending.msg_id);
  return status;
}

Status V3Exchange::rebuild_for_retry(Clock::time_point now) { return build(now); }

bool V3Exchange::outstanding(int32_t msg_id) const {
  return std::find(m_outstanding.begin(), m_outstanding.end(), msg_id) != m_outstanding.end();
}

void V3Exchange::receive(const uint8_t* data, size_t length, Clock::time_point now) {
  V3Message message;
  if (!decode_v3_message(data, length, message) || !outstanding(message.header.msg_id)) return;
  // Matched as the send it answers, with the clock known now.
  PendingV3Request& pending = m_pending;
  const int32_t latest = pending.msg_id;
  pending.msg_id = message.header.msg_id;
  V3Received received;
  const Incoming outcome = process_v3_response(pending, data, length, now, received);
  pending.msg_id = latest;
  if (outcome == Incoming::kDrop) return;
  record_engine(received, now);
  if (pending.discovery) return discovered(outcome, now);
  answered(outcome, received, now);
}

void V3Exchange::record_engine(const V3Received& received, Clock::time_point now) {
  if (!received.engine_learnt) return;
  EngineTable& engines = *m_setup.engines;
  if (received.clock_authenticated) {
    engines.update_clock(received.engine_id, received.engine_boots, received.engine_time, now);
  } else {
    engines.store_discovered(timing().peer, received.engine_id, received.engine_boots,
                             received.engine_time, now);
  }
}

void V3Exchange::discovered(Incoming outcome, Clock::time_point now) {
  if (outcome != Incoming::kDiscovered) return finish(Status::kDiscoveryFailed);
  const RemoteEngine* known = m_setup.engines->find_by_address(timing().peer);
  if (known == nullptr || known->engine_id.empty()) return finish(Status::kDiscoveryFailed);
  request(known->engine_id, now);
}

void V3Exchange::answered(Incoming outcome, V3Received& received, Clock::time_point now) {
  if (outcome != Incoming::kResend) {
    take_answer(pdu(), received.pdu);
    return finish(Status::kSuccess);
  }
  m_pending.may_resync = false;
  m_outstanding.clear();
  const Status status = build(now);
  if (status != Status::kSuccess) return finish(status);
  transmit(now);
}

}  // namespace snmp
