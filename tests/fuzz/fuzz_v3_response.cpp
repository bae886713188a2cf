// One datagram from the agent's address while an SNMPv3 SET waits, with
// fixed users and keys. The first octet is the control octet:
//   bits 0-2  the user (protocol pair, table below)
//   bit 3     the agent's clock is known (else still unknown)
//   bit 4     the pending request is engine-ID discovery (noAuthNoPriv)
//   bit 5     sealed: the input is not a datagram but the agent's message
//             fields and a plaintext ScopedPDU, which this target encodes,
//             encrypts and signs with the user's keys - so that mutations
//             reach the decrypted path behind the digest
//   bit 6     a not-in-time-window Report may still cause a resend
//   bit 7     the request is at authNoPriv (else authPriv)
// A sealed input goes on with: msgFlags, engineBoots (4 octets, big-endian),
// engineTime (4), then the ScopedPDU.
//
// The security properties checked on every input: a Response is taken only
// when it is authentic at the request's level and matches it; a resend and
// any learnt engine clock come only from an authentic message (or from the
// answer to discovery); the tool confirms only a noError Response.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "outcome_check.h"
#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/message/community_request.h"
#include "snmp/usm/priv/privacy_protocol.h"
#include "snmp/usm/usm_user.h"
#include "snmp/message/v3_message.h"
#include "snmp/message/v3_request.h"

namespace {

using fuzz::require;
using snmp::Clock;
using snmp::Incoming;
namespace flags = snmp::msg_flags;

const Clock::time_point kLearntAt = Clock::time_point(std::chrono::hours(100));
const Clock::time_point kNow = kLearntAt + std::chrono::seconds(10);
constexpr int32_t kMsgId = 0x1234;
constexpr int32_t kRequestId = 0x5678;
constexpr uint32_t kBoots = 7;
constexpr uint32_t kTime = 1000;

const OctetStr& engine_id() {
  static const OctetStr id = OctetStr::from_hex_string("80001f8880aabbccddeeff0011");
  return id;
}

struct FixedUser {
  int auth;
  int privacy;
};

constexpr FixedUser kUsers[] = {
    {snmp::kAuthMd5, snmp::kPrivDes},    {snmp::kAuthSha, snmp::kPrivAes128},
    {snmp::kAuthSha, snmp::kPriv3Des},   {snmp::kAuthMd5, snmp::kPrivIdea},
    {snmp::kAuthSha, snmp::kPrivAes256}, {snmp::kAuthMd5, snmp::kPrivAes192},
    {snmp::kAuthMd5, snmp::kPriv3Des},   {snmp::kAuthSha, snmp::kPrivDes},
};

// Keys derived once for the whole run: a password costs a megabyte of hashing.
const snmp::LocalizedKeys& keys_of(size_t index) {
  static std::vector<std::unique_ptr<snmp::UsmUser>> users;
  if (users.empty()) {
    for (const FixedUser& user : kUsers) {
      users.push_back(std::make_unique<snmp::UsmUser>("fuzzer", snmp::find_auth_protocol(user.auth),
                                                      snmp::find_privacy_protocol(user.privacy),
                                                      "fuzz-auth-password", "fuzz-priv-password"));
      users.back()->keys_for(engine_id());
    }
  }
  return users[index]->keys_for(engine_id());
}

snmp::PendingV3Request pending_for(uint8_t control) {
  if (control & 0x10) return snmp::discovery_request(kMsgId, kRequestId);
  snmp::PendingV3Request pending;
  pending.msg_id = kMsgId;
  pending.request_id = kRequestId;
  pending.security_level = (control & 0x80) ? snmp::kAuthNoPriv : snmp::kAuthPriv;
  pending.may_resync = (control & 0x40) != 0;
  pending.user_name = "fuzzer";
  pending.engine_id = engine_id();
  pending.context_engine_id = engine_id();
  pending.keys = &keys_of(control & 0x07);
  pending.clock.known = (control & 0x08) != 0;
  if (pending.clock.known) {
    pending.clock.boots = kBoots;
    pending.clock.time = kTime;
    pending.clock.learnt_at = kLearntAt;
  }
  return pending;
}

uint32_t big_endian(const uint8_t* octets) {
  return uint32_t{octets[0]} << 24 | uint32_t{octets[1]} << 16 | uint32_t{octets[2]} << 8 |
         octets[3];
}

// The agent's message around a plaintext ScopedPDU, sealed with the keys of
// the user the control octet names. Empty when the input is too short.
std::vector<uint8_t> seal(uint8_t control, const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  if (size < 9) return out;
  const snmp::LocalizedKeys& keys = keys_of(control & 0x07);
  snmp::V3Header header;
  header.msg_id = kMsgId;
  header.flags = data[0];
  snmp::UsmSecurityParameters security;
  security.engine_id = engine_id();
  security.engine_boots = static_cast<int32_t>(big_endian(data + 1) & 0x7FFFFFFF);
  security.engine_time = static_cast<int32_t>(big_endian(data + 5) & 0x7FFFFFFF);
  security.user_name = "fuzzer";
  const bool sign = (header.flags & flags::kAuth) != 0;
  const bool encrypt = (header.flags & flags::kPriv) != 0;
  if (sign) security.auth_parameters = OctetStr(std::string(keys.auth->mac_length(), '\0'));
  snmp::Bytes msg_data(data + 9, data + size);
  if (encrypt) {
    uint8_t parameters[snmp::kPrivParamsLength];
    const snmp::PrivacyContext context{static_cast<uint32_t>(security.engine_boots),
                                       static_cast<uint32_t>(security.engine_time)};
    snmp::Bytes ciphertext;
    require(keys.privacy->encrypt(keys.privacy_key, context, 0x1122334455667788ull, data + 9,
                                  size - 9, ciphertext, parameters),
            "the fixed keys encrypt");
    msg_data.swap(ciphertext);
    security.privacy_parameters = OctetStr(parameters, sizeof parameters);
  }
  size_t auth_offset = 0;
  if (!snmp::encode_v3_message(header, security, msg_data.data(), msg_data.size(), encrypt, out,
                               auth_offset)) {
    out.clear();
    return out;
  }
  if (sign) keys.auth->sign(keys.auth_key, out.data(), out.size(), auth_offset);
  return out;
}

// Is the datagram signed with the pending user's key (checked here on its own)?
bool authentic(const snmp::PendingV3Request& pending, const std::vector<uint8_t>& datagram) {
  snmp::V3Message message;
  if (pending.keys == nullptr ||
      !snmp::decode_v3_message(datagram.data(), datagram.size(), message)) {
    return false;
  }
  return (message.header.flags & flags::kAuth) &&
         pending.keys->auth->verify(pending.keys->auth_key, datagram.data(), datagram.size(),
                                    message.auth_offset);
}

uint8_t flags_of(const std::vector<uint8_t>& datagram) {
  snmp::V3Message message;
  if (!snmp::decode_v3_message(datagram.data(), datagram.size(), message)) return 0;
  return message.header.flags;
}

void check_verdict(const snmp::PendingV3Request& pending, const std::vector<uint8_t>& datagram,
                   Incoming incoming, const snmp::V3Received& received) {
  const bool discovery = pending.discovery;
  switch (incoming) {
    case Incoming::kDrop:
      break;
    case Incoming::kAnswer:
      require(!discovery, "discovery is never answered by a Response");
      require(received.pdu.get_type() == pdu_type::kResponse, "an answer is a Response");
      require(received.pdu.get_request_id() == pending.request_id, "an answer has the request-id");
      require(authentic(pending, datagram), "an answer to an authenticated request is authentic");
      require(pending.security_level < 3 || (flags_of(datagram) & flags::kPriv),
              "an answer to an encrypted request is encrypted");
      fuzz::require_printable_bindings(received.pdu);
      break;
    case Incoming::kReport:
      require(received.pdu.get_type() == pdu_type::kReport, "a report is a Report");
      fuzz::require_printable_bindings(received.pdu);
      break;
    case Incoming::kResend:
      require(!discovery && pending.may_resync, "a resend only while one is allowed");
      require(authentic(pending, datagram), "a resend follows an authentic Report only");
      break;
    case Incoming::kDiscovered:
      require(discovery && received.engine_learnt && !received.engine_id.empty(),
              "discovery learns an engine ID");
      break;
    case Incoming::kDiscoveryFailed:
      require(discovery, "only discovery fails as discovery");
      break;
  }
  if (received.engine_learnt && !discovery) {
    require(authentic(pending, datagram), "an engine clock is learnt from authentic messages only");
  }
  if (received.clock_authenticated) {
    require(authentic(pending, datagram), "a clock counts as authenticated only when it is");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silence_standard_output();
  keys_of(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t control = data[0];
  const snmp::PendingV3Request pending = pending_for(control);
  const std::vector<uint8_t> datagram = (control & 0x20)
                                            ? seal(control, data + 1, size - 1)
                                            : std::vector<uint8_t>(data + 1, data + size);

  snmp::V3Received received;
  const Incoming incoming =
      snmp::process_v3_response(pending, datagram.data(), datagram.size(), kNow, received);
  check_verdict(pending, datagram, incoming, received);
  fuzz::check_outcome(incoming, received.pdu);
  return 0;
}
