// An SNMPv3 request under the user-based security model: building it with
// its security, and deciding what one incoming datagram means for it. Both
// are pure: no socket and no clock inside (the time is passed in), so that a
// test or a fuzzer can drive them with fixed keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "snmp/clock.h"
#include "snmp/message/engine_table.h"
#include "snmp/message/incoming.h"
#include "snmp/message/report_oids.h"
#include "snmp/security_level.h"
#include "snmp/status.h"
#include "snmp/value/octet_str.h"
#include "snmp/value/pdu.h"
#include "snmp/usm/usm_user.h"

namespace snmp {

inline constexpr int32_t kMaxEngineBoots = 2147483647;
inline constexpr uint32_t kTimeWindowSeconds = 150;

// What a request went out with, and so what its answer must match.
struct PendingV3Request {
  int32_t msg_id = 0;
  int32_t request_id = 0;
  SecurityLevel security_level = kNoAuthNoPriv;
  bool discovery = false;  // engine-ID discovery: empty engine ID and user name
  bool may_resync = true;  // a not-in-time-window Report may still cause a resend
  OctetStr user_name;
  OctetStr engine_id;          // the authoritative engine ID used
  OctetStr context_engine_id;  // as the caller set it; empty: the engine's (context_engine_id_of)
  OctetStr context_name;
  const LocalizedKeys* keys = nullptr;  // needed from authNoPriv on
  EngineClock clock;  // the engine's boots and time as we know them: from an authenticated
                      // message, except at noAuthNoPriv, where discovery's values serve
};

// Gives `pdu` the request's id and zero error fields, and encodes the whole
// message: in the context of context_engine_id_of and the context name;
// encrypted with `salt` at authPriv; signed from authNoPriv on.
// Returns kSuccess, kInvalidPdu, kEncryptionFailed or kMessageTooBig.
Status build_v3_request(const PendingV3Request& pending, Pdu& pdu, uint64_t salt,
                        Clock::time_point now, std::vector<uint8_t>& out);

// Whether `pdu` (its type set) can go out in one datagram whatever the
// engine, user and keys turn out to be: kSuccess, kInvalidPdu or
// kMessageTooBig. Checked before discovery, so that a request that cannot be
// sent sends nothing at all.
Status check_v3_request_fits(const Pdu& pdu);

// The answer to a discovery request: an empty Get at noAuthNoPriv.
PendingV3Request discovery_request(int32_t msg_id, int32_t request_id);

// Takes the context `pdu` asks for: its context engine ID (empty: the
// authoritative engine's) and its context name.
void set_scope(PendingV3Request& pending, const Pdu& pdu);

// The context engine ID a request goes to, and its answer must carry: the one
// set, else the authoritative engine's ID. The one place of that default.
const OctetStr& context_engine_id_of(const PendingV3Request& pending);

struct V3Received {
  Pdu pdu;                     // the Response or Report (kAnswer, kReport)
  bool engine_learnt = false;  // an engine ID, boots and time to record: from
  OctetStr engine_id;          //   discovery, a resync, or a newer authenticated
  uint32_t engine_boots = 0;   //   message
  uint32_t engine_time = 0;
  bool clock_authenticated = false;  // boots and time came in an authentic message;
                                     // discovery's are only ever used at noAuthNoPriv
};

// Decides what one datagram from the target means for `pending` at `now`.
Incoming process_v3_response(const PendingV3Request& pending, const uint8_t* data, size_t length,
                             Clock::time_point now, V3Received& out);

}  // namespace snmp
