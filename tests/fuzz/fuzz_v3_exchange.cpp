// A whole SNMPv3 SET through the engine's own request sequence
// (run_v3_request: discovery, the request, the one resend), with the network
// played by the input: every datagram the engine waits for comes from it.
//
// The first octet chooses the request:
//   bits 0-2  the user (protocol pair, table below)
//   bit 3     the engine ID is given (no discovery)
//   bit 4     the request is at authNoPriv (else authPriv)
// Then answers, each a kind octet, a length octet and that many octets:
//   kind bit 7   raw: the octets are the datagram as they stand
//   otherwise an answer to the last datagram sent, sealed here with the
//   user's keys (so that mutations reach what lies behind the digest):
//     bits 0-1   0 discovery Report, 1 not-in-time-window Report,
//                2 Response, 3 unknown-user-name Report
//     bit 2      signed         bit 3  encrypted
//     bit 4      another msgID  bit 5  from another port
//     octets     boots (4), time (4), error-status (1), then a value text
// When the input runs out, the engine's wait ends as a time-out.
//
// Checked on every input: at most three datagrams go out; a Response is
// taken only from an authentic datagram at the request's level; an
// unauthenticated Report ends the wait only when it tells that the agent
// could not authenticate; no request carries a clock that did not come in
// an authentic datagram; the tool confirms only a noError Response.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "framework/exit_codes.h"
#include "settool/outcome_report.h"
#include "snmp/message/report_oids.h"
#include "snmp/message/v3_message.h"
#include "snmp/message/v3mp.h"
#include "snmp/session/target.h"
#include "snmp/session/v3_session.h"
#include "snmp/status.h"
#include "snmp/transport/datagram_channel.h"
#include "snmp/usm/auth/auth_protocol.h"
#include "snmp/usm/priv/privacy_protocol.h"
#include "snmp/usm/usm.h"

namespace {

using fuzz::require;
using snmp::Bytes;
namespace flags = snmp::msg_flags;

const char kAgent[] = "127.0.0.1:161";
const char kOtherPort[] = "127.0.0.1:162";
const char kSysName[] = "1.3.6.1.2.1.1.5.0";

const OctetStr& engine_id() {
  static const OctetStr id = OctetStr::from_hex_string("80001f8880aabbccddeeff0011");
  return id;
}

struct FixedUser {
  const char* name;
  int auth;
  int privacy;
};

constexpr FixedUser kUsers[] = {
    {"u0", snmp::kAuthMd5, snmp::kPrivDes},    {"u1", snmp::kAuthSha, snmp::kPrivAes128},
    {"u2", snmp::kAuthSha, snmp::kPriv3Des},   {"u3", snmp::kAuthMd5, snmp::kPrivIdea},
    {"u4", snmp::kAuthSha, snmp::kPrivAes256}, {"u5", snmp::kAuthMd5, snmp::kPrivAes192},
    {"u6", snmp::kAuthMd5, snmp::kPriv3Des},   {"u7", snmp::kAuthSha, snmp::kPrivDes},
};

v3MP& engine() {
  static std::unique_ptr<v3MP> instance = [] {
    snmp::Status status = snmp::Status::kGeneralError;
    auto made = std::make_unique<v3MP>(OctetStr("fuzzer"), 0, status);
    require(status == snmp::Status::kSuccess, "the engine starts");
    for (const FixedUser& user : kUsers) {
      made->get_usm()->add_usm_user(user.name, user.auth, user.privacy, "fuzz-auth-password",
                                    "fuzz-priv-password");
    }
    return made;
  }();
  return *instance;
}

const snmp::LocalizedKeys& keys_of(size_t user) {
  return engine().get_usm()->find_user(kUsers[user].name)->keys_for(engine_id());
}

uint32_t big_endian(const uint8_t* octets) {
  return uint32_t{octets[0]} << 24 | uint32_t{octets[1]} << 16 | uint32_t{octets[2]} << 8 |
         octets[3];
}

struct Answer {
  bool raw = false;
  uint8_t kind = 0;
  std::vector<uint8_t> octets;
};

// What the engine sent, as the agent reads it.
struct Sent {
  snmp::V3Message message;
  int32_t request_id = 0;
  bool readable = false;
};

// The network: records what the engine sends, answers from the input.
class PlayedNetwork final : public snmp::DatagramChannel {
 public:
  PlayedNetwork(size_t user, std::deque<Answer> answers)
      : m_user(user), m_answers(std::move(answers)) {}

  bool send_to(const UdpAddress& to, const uint8_t* data, size_t length) override {
    require(to == UdpAddress(kAgent), "requests go to the agent");
    m_sent.emplace_back(data, data + length);
    m_events.push_back({true, m_sent.size() - 1});
    return true;
  }
  Wait wait_until(snmp::Clock::time_point) override {
    return m_answers.empty() ? Wait::kDeadline : Wait::kReadable;
  }
  std::ptrdiff_t receive(uint8_t* buffer, size_t capacity, UdpAddress& source) override {
    prepare();
    const size_t length = std::min(capacity, m_next.size());
    std::copy(m_next.begin(), m_next.begin() + static_cast<std::ptrdiff_t>(length), buffer);
    source = UdpAddress(m_next_from_other_port ? kOtherPort : kAgent);
    m_delivered.push_back(m_next);
    m_delivered_from_agent.push_back(!m_next_from_other_port);
    m_events.push_back({false, m_delivered.size() - 1});
    m_prepared = false;
    return static_cast<std::ptrdiff_t>(length);
  }

  const std::vector<std::vector<uint8_t>>& sent() const { return m_sent; }
  const std::vector<std::vector<uint8_t>>& delivered() const { return m_delivered; }
  bool delivered_from_agent(size_t index) const { return m_delivered_from_agent[index]; }
  // In the order they happened: a datagram sent, or one read.
  struct Event {
    bool sent;
    size_t index;
  };
  const std::vector<Event>& events() const { return m_events; }

 private:
  // The next datagram, built once from the next answer of the input.
  void prepare() {
    if (m_prepared) return;
    m_prepared = true;
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    m_next_from_other_port = !answer.raw && (answer.kind & 0x20);
    m_next = answer.raw ? answer.octets : seal(answer);
  }

  Sent last_sent() const {
    Sent sent;
    if (m_sent.empty()) return sent;
    const std::vector<uint8_t>& datagram = m_sent.back();
    require(snmp::decode_v3_message(datagram.data(), datagram.size(), sent.message),
            "the engine sends what it can read");
    const snmp::V3Message& m = sent.message;
    Bytes plain(m.msg_data, m.msg_data + m.msg_data_length);
    if (m.encrypted) {
      const snmp::LocalizedKeys& keys = keys_of(m_user);
      const snmp::PrivacyContext context{static_cast<uint32_t>(m.security.engine_boots),
                                         static_cast<uint32_t>(m.security.engine_time)};
      Bytes decrypted;
      if (!keys.privacy->decrypt(keys.privacy_key, context, m.security.privacy_parameters.data(),
                                 m.security.privacy_parameters.len(), m.msg_data, m.msg_data_length,
                                 decrypted)) {
        return sent;
      }
      plain.swap(decrypted);
    }
    snmp::ScopedPdu scoped;
    sent.readable = snmp::decode_scoped_pdu(plain.data(), plain.size(), m.encrypted, scoped);
    sent.request_id = scoped.pdu.get_request_id();
    return sent;
  }

  std::vector<uint8_t> seal(const Answer& answer) const {
    std::vector<uint8_t> out;
    if (answer.octets.size() < 9) return out;
    const Sent request = last_sent();
    const snmp::LocalizedKeys& keys = keys_of(m_user);
    const uint8_t what = answer.kind & 0x03;
    snmp::V3Header header;
    header.msg_id = (answer.kind & 0x10) ? static_cast<int32_t>(big_endian(answer.octets.data()))
                                         : request.message.header.msg_id;
    header.flags = static_cast<uint8_t>(((answer.kind & 0x04) ? flags::kAuth : 0) |
                                        ((answer.kind & 0x08) ? flags::kPriv : 0));
    snmp::UsmSecurityParameters security;
    security.engine_id = engine_id();
    security.engine_boots = static_cast<int32_t>(big_endian(answer.octets.data()) & 0x7FFFFFFF);
    security.engine_time = static_cast<int32_t>(big_endian(answer.octets.data() + 4) & 0x7FFFFFFF);
    security.user_name = what == 0 ? OctetStr() : OctetStr(kUsers[m_user].name);
    const bool sign = (header.flags & flags::kAuth) != 0;
    const bool encrypt = (header.flags & flags::kPriv) != 0;
    if (sign) security.auth_parameters = OctetStr(std::string(keys.auth->mac_length(), '\0'));

    Pdu pdu;
    pdu.set_request_id(request.request_id);
    Vb vb{Oid(kSysName)};
    static const char* const kCounters[] = {snmp::kUnknownEngineIdsOid, snmp::kNotInTimeWindowsOid,
                                            kSysName, snmp::kUnknownUserNamesOid};
    if (what == 2) {
      pdu.set_type(pdu_type::kResponse);
      pdu.set_error_status(answer.octets[8]);
      vb.set_value(OctetStr(answer.octets.data() + 9, answer.octets.size() - 9));
    } else {
      pdu.set_type(pdu_type::kReport);
      vb.set_oid(Oid(kCounters[what]));
      vb.set_value(SnmpUInt32(1));
    }
    pdu += vb;
    ber::Writer scoped;
    if (!snmp::encode_scoped_pdu(engine_id(), OctetStr(), pdu, scoped)) return out;
    Bytes msg_data = scoped.bytes();
    if (encrypt) {
      uint8_t parameters[snmp::kPrivParamsLength];
      const snmp::PrivacyContext context{static_cast<uint32_t>(security.engine_boots),
                                         static_cast<uint32_t>(security.engine_time)};
      Bytes ciphertext;
      require(keys.privacy->encrypt(keys.privacy_key, context, 0x1122334455667788ull,
                                    msg_data.data(), msg_data.size(), ciphertext, parameters),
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

  size_t m_user;
  std::deque<Answer> m_answers;
  bool m_prepared = false;
  std::vector<uint8_t> m_next;
  bool m_next_from_other_port = false;
  std::vector<std::vector<uint8_t>> m_sent;
  std::vector<std::vector<uint8_t>> m_delivered;
  std::vector<bool> m_delivered_from_agent;
  std::vector<Event> m_events;
};

std::deque<Answer> read_answers(const uint8_t* data, size_t size) {
  std::deque<Answer> answers;
  size_t at = 0;
  while (at + 2 <= size) {
    Answer answer;
    answer.raw = (data[at] & 0x80) != 0;
    answer.kind = data[at];
    const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
    answer.octets.assign(data + at + 2, data + at + 2 + length);
    answers.push_back(std::move(answer));
    at += 2 + length;
  }
  return answers;
}

bool authentic(size_t user, const std::vector<uint8_t>& datagram, snmp::V3Message& message) {
  if (!snmp::decode_v3_message(datagram.data(), datagram.size(), message)) return false;
  const snmp::LocalizedKeys& keys = keys_of(user);
  return (message.header.flags & flags::kAuth) && message.security.engine_id == engine_id() &&
         keys.auth->verify(keys.auth_key, datagram.data(), datagram.size(), message.auth_offset);
}

void check_run(size_t user, snmp::SecurityLevel level, const PlayedNetwork& network,
               snmp::Status status, const Pdu& answer) {
  require(network.sent().size() <= 3, "at most three transmissions");
  // The clocks that authentic datagrams from the agent showed so far.
  std::vector<std::pair<int32_t, int32_t>> authentic_clocks;
  const auto& delivered = network.delivered();
  for (const PlayedNetwork::Event& event : network.events()) {
    snmp::V3Message message;
    if (!event.sent) {
      if (network.delivered_from_agent(event.index) &&
          authentic(user, delivered[event.index], message)) {
        authentic_clocks.emplace_back(message.security.engine_boots, message.security.engine_time);
      }
      continue;
    }
    const auto& datagram = network.sent()[event.index];
    require(snmp::decode_v3_message(datagram.data(), datagram.size(), message), "sent reads");
    if (!(message.header.flags & flags::kAuth)) continue;  // discovery
    const int32_t boots = message.security.engine_boots;
    const int32_t time = message.security.engine_time;
    bool from_authentic = boots == 0 && time == 0;
    for (const auto& [known_boots, known_time] : authentic_clocks) {
      from_authentic |=
          boots == known_boots && time >= known_time && int64_t{time} <= int64_t{known_time} + 5;
    }
    require(from_authentic, "a request's clock comes from an authentic datagram or is 0");
  }

  const bool taken = status == snmp::Status::kSuccess;
  if (taken && !delivered.empty()) {
    snmp::V3Message message;
    const bool signed_by_agent = authentic(user, delivered.back(), message);
    if (answer.get_type() == pdu_type::kResponse) {
      require(signed_by_agent, "a Response is taken only when authentic");
      require(level < snmp::kAuthPriv || (message.header.flags & flags::kPriv),
              "an answer to an encrypted request is encrypted");
    } else if (answer.get_type() == pdu_type::kReport && !signed_by_agent) {
      require(answer.get_vb_count() > 0 &&
                  snmp::explains_missing_authentication(answer.vbs()[0].get_oid()),
              "an unauthenticated Report ends the wait only when the agent could not authenticate");
    }
  }
  Vb vb{Oid(kSysName)};
  const int exit_code = ReportSetOutcome(status, answer, vb, true);
  const bool confirmed = status == snmp::Status::kSuccess &&
                         answer.get_type() == pdu_type::kResponse && answer.get_error_status() == 0;
  require((exit_code == exit_code::kSuccess) == confirmed,
          "the tool confirms exactly a noError Response");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (freopen("/dev/null", "w", stdout) == nullptr) abort();
  for (size_t user = 0; user < std::size(kUsers); ++user) keys_of(user);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t control = data[0];
  const size_t user = control & 0x07;
  const snmp::SecurityLevel level = (control & 0x10) ? snmp::kAuthNoPriv : snmp::kAuthPriv;
  engine().engine_table().clear();

  UTarget target{UdpAddress(kAgent)};
  target.set_retry(0);
  target.set_timeout(100);
  target.set_security_name(kUsers[user].name);
  if (control & 0x08) target.set_engine_id(engine_id());
  Pdu pdu;
  Vb vb{Oid(kSysName)};
  vb.set_value("fuzzed");
  pdu += vb;
  pdu.set_security_level(level);

  PlayedNetwork network(user, read_answers(data + 1, size - 1));
  snmp::ReceiveBuffer buffer;
  const snmp::Status status = snmp::run_v3_request(network, buffer, target, pdu_type::kSet, pdu);
  check_run(user, level, network, status, pdu);
  return 0;
}
