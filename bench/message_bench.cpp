// Encoding one SET request and decoding its answer, as one run does it:
// v2c with a community, and v3 at authPriv (HMAC-SHA-96 and AES-128).
#include <benchmark/benchmark.h>

#include <vector>

#include "snmp/message/community_request.h"
#include "snmp/codec/pdu_codec.h"
#include "snmp/value/smi.h"
#include "snmp/usm/usm_user.h"
#include "snmp/message/v3_request.h"
#include "snmp/value/vb.h"

namespace {

constexpr const char* kSysName = "1.3.6.1.2.1.1.5.0";
// The salt is fixed, so every encoding starts from the same input and the iterations stay
// comparable.
constexpr uint64_t kSalt = 0x0102030405060708;

// One PDU with a single text binding. The encoders get it as a SET and the decoders as a Response,
// so both directions carry the same payload.
Pdu set_pdu(uint8_t type) {
  Vb vb;
  vb.set_oid(Oid(kSysName));
  vb.set_value("bench-value");
  Pdu pdu;
  pdu += vb;
  pdu.set_type(type);
  return pdu;
}

// Version 1 is the number v2c has on the wire. The request ID is a constant that the decoding
// benchmark copies into its response.
snmp::CommunityRequest community_request() {
  snmp::CommunityRequest request;
  request.version = 1;
  request.community = "bench-rw";
  request.request_id = 0x13579bd;
  return request;
}

void BM_EncodeV2cSet(benchmark::State& state) {
  const snmp::CommunityRequest request = community_request();
  std::vector<uint8_t> message;
  for (auto _ : state) {
    // Built inside the loop, so the figure includes making the PDU; the output vector stays
    // outside and can keep its storage between iterations.
    Pdu pdu = set_pdu(pdu_type::kSet);
    benchmark::DoNotOptimize(snmp::encode_community_request(request, pdu, message));
    benchmark::DoNotOptimize(message.data());
  }
}
BENCHMARK(BM_EncodeV2cSet);

void BM_DecodeV2cResponse(benchmark::State& state) {
  const snmp::CommunityRequest request = community_request();
  Pdu response = set_pdu(pdu_type::kResponse);
  // The response must carry the ID of the request, or it would not be matched to it.
  response.set_request_id(request.request_id);
  std::vector<uint8_t> datagram;
  snmp::encode_community_message(request.version, request.community, response, datagram);
  Pdu check;
  // One untimed pass first: if the answer were turned down, the loop would measure the rejection
  // path and still report a plausible figure.
  if (snmp::match_community_response(request, datagram.data(), datagram.size(), check) !=
      snmp::Incoming::kAnswer) {
    state.SkipWithError("the response does not match its request");
    return;
  }
  for (auto _ : state) {
    // A fresh PDU for each pass, so that no bindings of the previous one are left in it.
    Pdu answer;
    benchmark::DoNotOptimize(
        snmp::match_community_response(request, datagram.data(), datagram.size(), answer));
  }
}
BENCHMARK(BM_DecodeV2cResponse);

// A user's keys for one engine, derived once for all iterations.
class V3Fixture {
 public:
  // The pending request points at keys held through m_user, so the fixture has to outlive each use
  // of pending(); the benchmarks keep it as a local for their whole run.
  V3Fixture()
      : m_user("bench-user", snmp::find_auth_protocol(snmp::kAuthSha),
               snmp::find_privacy_protocol(snmp::kPrivAes128), "bench-auth-pass",
               "bench-priv-pass") {
    m_pending.msg_id = 4242;
    m_pending.request_id = 777;
    m_pending.security_level = snmp::kAuthPriv;
    m_pending.user_name = "bench-user";
    m_pending.engine_id = OctetStr::from_hex_string("80001f8880aabbccddeeff0011");
    // Needs the engine ID set just above, because the keys are localised for that engine.
    m_pending.keys = &m_user.keys_for(m_pending.engine_id);
    m_pending.clock.known = true;
    m_pending.clock.boots = 7;
    m_pending.clock.time = 1000;
    // m_now already has its value here: default member initialisers run before the constructor
    // body, although it is declared last.
    m_pending.clock.learnt_at = m_now;
  }

  const snmp::PendingV3Request& pending() const { return m_pending; }
  snmp::Clock::time_point now() const { return m_now; }

 private:
  snmp::UsmUser m_user;
  snmp::PendingV3Request m_pending;
  // A constant instead of the real time: now() equals learnt_at, so no time has passed since the
  // engine's clock was learnt, however long the benchmark runs.
  snmp::Clock::time_point m_now = snmp::Clock::time_point(std::chrono::hours(100));
};

void BM_EncodeV3AuthPrivSet(benchmark::State& state) {
  const V3Fixture fixture;
  std::vector<uint8_t> message;
  for (auto _ : state) {
    Pdu pdu = set_pdu(pdu_type::kSet);
    benchmark::DoNotOptimize(
        snmp::build_v3_request(fixture.pending(), pdu, kSalt, fixture.now(), message));
    benchmark::DoNotOptimize(message.data());
  }
}
BENCHMARK(BM_EncodeV3AuthPrivSet);

// The answer is built by the same encoder with the Response tag: the same
// ids, keys and engine as the request, so that it is taken as the answer.
void BM_DecodeV3AuthPrivResponse(benchmark::State& state) {
  const V3Fixture fixture;
  Pdu response = set_pdu(pdu_type::kResponse);
  std::vector<uint8_t> datagram;
  snmp::build_v3_request(fixture.pending(), response, kSalt, fixture.now(), datagram);
  snmp::V3Received check;
  // The same fixed time is used for building and for checking, so the engine time in the datagram
  // agrees with the pending request's clock.
  if (snmp::process_v3_response(fixture.pending(), datagram.data(), datagram.size(), fixture.now(),
                                check) != snmp::Incoming::kAnswer) {
    state.SkipWithError("the response is not taken as the answer");
    return;
  }
  for (auto _ : state) {
    snmp::V3Received received;
    benchmark::DoNotOptimize(snmp::process_v3_response(fixture.pending(), datagram.data(),
                                                       datagram.size(), fixture.now(), received));
  }
}
BENCHMARK(BM_DecodeV3AuthPrivResponse);

}  // namespace
