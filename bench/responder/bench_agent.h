// The answers of a SET agent for the fleet benchmark, as fast as the engine
// can build them: a v1/v2c SET with the right community gets its Response
// (the bindings as sent, no error); an SNMPv3 SET of the one user gets the
// agent's side of discovery (an unknown-engine Report carrying the engine ID
// and clock), of time synchronisation (an authenticated not-in-time-window
// Report) and an authenticated, encrypted Response. Nothing is stored: every
// SET is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "snmp/message/v3_message.h"
#include "snmp/usm/usm_user.h"
#include "snmp/value/octet_str.h"

class Pdu;

namespace bench {

struct Reply;

struct AgentSettings {
  OctetStr community = "fleet-rw";
  OctetStr user_name = "fleet_a";
  int auth_protocol = 3;     // snmp::kAuthSha
  int privacy_protocol = 4;  // snmp::kPrivAes128
  OctetStr auth_password = "fleet-auth-a";
  OctetStr privacy_password = "fleet-priv-a";
  int32_t engine_boots = 1;
};

// What one agent answered so far.
struct AnswerCounts {
  uint64_t community_sets = 0;  // v1/v2c Responses
  uint64_t v3_sets = 0;         // v3 Responses
  uint64_t reports = 0;         // discovery and time-window Reports
  uint64_t dropped = 0;         // datagrams left without an answer
};

// One agent: one engine ID, one user with its keys localised for it. Not
// shared between threads.
class BenchAgent {
 public:
  BenchAgent(const AgentSettings& settings, const OctetStr& engine_id);

  // The answer to one datagram into `out`; false when it gets none.
  // `engine_time` is the agent's clock in seconds.
  bool answer(const uint8_t* data, size_t length, int32_t engine_time, std::vector<uint8_t>& out);

  const OctetStr& engine_id() const { return m_engine_id; }
  const AnswerCounts& counts() const { return m_counts; }

 private:
  bool answer_community(const uint8_t* data, size_t length, std::vector<uint8_t>& out);
  bool answer_v3(const snmp::V3Message& message, const uint8_t* data, size_t length,
                 int32_t engine_time, std::vector<uint8_t>& out);
  bool encode_reply(const Reply& reply, const Pdu& pdu, int32_t engine_time,
                    std::vector<uint8_t>& out);

  AgentSettings m_settings;
  OctetStr m_engine_id;
  snmp::UsmUser m_user;
  const snmp::LocalizedKeys* m_keys = nullptr;
  uint64_t m_salt = 0x5a5a000000000000ull;
  AnswerCounts m_counts;
};

// A text engine ID unlike any other agent's: 80001f88 04 "bench-NNNN".
OctetStr bench_engine_id(int index);

}  // namespace bench
