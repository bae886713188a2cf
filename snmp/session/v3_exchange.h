// An SNMPv3 request under the user-based security model as an Exchange:
// engine-ID discovery when the engine is not known, the request, and one
// resend after the agent's authenticated not-in-time-window Report - at most
// three transmissions, plus the retries after time-outs: the discovery has
// the timing's retries to itself, and the request has them again, shared with
// its resend (with N retries, at most 2N + 3 transmissions). What the answers
// teach about the engine goes into the engine table.
//
// A retry follows RFC 3412: the scoped PDU keeps its request-id, the message
// gets a new msgID, boots and time taken afresh and a new salt; an answer to
// any send still outstanding is taken. The time-sync resend retires the
// sends before it (they carried the clock the agent refused).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "snmp/message/engine_table.h"
#include "snmp/message/v3_request.h"
#include "snmp/security_level.h"
#include "snmp/session/exchange.h"
#include "snmp/session/key_source.h"

namespace snmp {

struct V3Setup {
  ExchangeTiming timing;
  OctetStr user_name;
  OctetStr engine_id;  // the authoritative engine; empty: the table's for the peer, else discovered
  SecurityLevel level = kNoAuthNoPriv;
  EngineTable* engines = nullptr;       // shared by the exchanges of the process
  std::function<uint64_t()> next_salt;  // the salt of each encryption, never twice the same
  KeySource* keys = nullptr;            // needed from authNoPriv on
};

class V3Exchange : public Exchange {
 public:
  // `request` has its type, bindings, security level and scope.
  V3Exchange(const V3Setup& setup, const Pdu& request);

 private:
  void begin(Clock::time_point now) override;
  void receive(const uint8_t* data, size_t length, Clock::time_point now) override;
  Status rebuild_for_retry(Clock::time_point now) override;
  void idle_work() override;

  void discover(Clock::time_point now);
  void request(const OctetStr& engine_id, Clock::time_point now);
  // The pending message once more, with a new msgID (and clock and salt).
  Status build(Clock::time_point now);
  void record_engine(const V3Received& received, Clock::time_point now);
  void discovered(Incoming outcome, Clock::time_point now);
  void answered(Incoming outcome, V3Received& received, Clock::time_point now);
  bool outstanding(int32_t msg_id) const;

  V3Setup m_setup;
  PendingV3Request m_pending;
  std::vector<int32_t> m_outstanding;  // msgIDs of the sends whose answer is still taken
  bool m_keys_prepared = false;
};

}  // namespace snmp
