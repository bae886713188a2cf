/*
 * Drives many SNMP SET exchanges at once, each in a numbered flight slot that is used again once
 * its target ends. Admit puts a target into a slot and starts its exchange or holds it behind
 * another target's discovery. Follow carries out what an exchange asks for, and Finish turns its
 * end into a result for the sink. Step supplies the events, so it must be called again and again
 * while targets are in flight. Nothing here locks: one thread has to make the calls.
 */
#include "fleet/exchange_loop.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "framework/output_sink.h"
#include "platform/datagram_batch.h"
#include "platform/socket_events.h"
#include "settool/binding_outcome.h"
#include "settool/set_outcome.h"
#include "framework/exit_codes.h"
#include "snmp/security_level.h"
#include "snmp/session/community_exchange.h"
#include "snmp/session/v3_exchange.h"
#include "snmp/status.h"

namespace fleet {
namespace {

constexpr size_t kReceiveBatch = 32;
constexpr int kReceiveBufferBytes = 4 << 20;  // the socket's receive buffer asked for
constexpr size_t kLargestDatagram = 65535;

snmp::Clock::time_point TimeOf(int64_t microseconds) {
  return snmp::Clock::time_point(std::chrono::microseconds(microseconds));
}

int64_t MicrosecondsOf(snmp::Clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
}

bool NeedsDiscovery(const SetSettings& settings) {
  return settings.m_snmpVersion == version3 && settings.m_engineId.len() == 0;
}

}  // namespace

// One target from Admit to Finish. Slots are reused, so the serial tells the owner of a queued
// datagram from a later user of the same slot. Serials start at 1 and a cleared slot has 0, so no
// leftover matches it.
struct ExchangeLoop::Flight {
  std::unique_ptr<PreparedTarget> target;
  std::unique_ptr<snmp::Exchange> exchange;
  uint64_t serial = 0;
  std::string peer;  // PeerKey of the destination
  bool ipv6 = false;
  TimerHeap::TimerId timer = TimerHeap::kNoTimer;
  snmp::Clock::time_point wake{};
  int64_t first_send = 0;
  bool discovering = false;  // the discovery of its address is this target's
};

// Byte 0 is the family, 1 to 16 the octets, 17 to 20 the zone, 21 and 22 the port; byte 23 stays
// zero. IPv4 copies all 16 octets too, so equal keys need the unused ones filled alike.
std::string PeerKey(const platform::Endpoint& endpoint) {
  std::string key(24, '\0');
  key[0] = endpoint.host.ipv6 ? '6' : '4';
  std::memcpy(&key[1], endpoint.host.octets, 16);
  std::memcpy(&key[17], &endpoint.host.scope_id, 4);
  std::memcpy(&key[21], &endpoint.port, 2);
  return key;
}

int64_t ExchangeLoop::Now() { return MicrosecondsOf(snmp::Clock::now()); }

// A window of 0 becomes 1, or HasRoom would stay false for good. The pace's second argument is a
// hundredth of the rate, at least 1: a rate of 5000 gives 50, a rate of 50 gives 1. The receive
// buffer holds 32 datagrams of 65535 bytes.
ExchangeLoop::ExchangeLoop(size_t in_flight, uint64_t rate, std::function<uint64_t()> next_salt,
                           ResultSink sink)
    : m_window(std::max<size_t>(in_flight, 1)),
      m_pace(rate, std::max<uint64_t>(rate / 100, 1), Now()),
      m_next_salt(std::move(next_salt)),
      m_sink(std::move(sink)),
      m_receive_buffer(kReceiveBatch * kLargestDatagram) {}

// Defined here because destroying m_flights needs the full Flight, which the header only declares.
ExchangeLoop::~ExchangeLoop() = default;

bool ExchangeLoop::PaceAllows(int64_t now) { return m_pace.NextTokenAt(now) <= now; }

size_t ExchangeLoop::TakeFlight() {
  ++m_flights_in_use;
  if (!m_free_flights.empty()) {
    const size_t index = m_free_flights.back();
    m_free_flights.pop_back();
    return index;
  }
  // Flights sit behind unique_ptr, so a Flight reference stays valid when m_flights grows.
  m_flights.push_back(std::make_unique<Flight>());
  return m_flights.size() - 1;
}

void ExchangeLoop::Admit(std::unique_ptr<PreparedTarget> target, int64_t now) {
  if (target->ready) m_pace.TryTake(now);  // a bad line sends nothing
  const size_t index = TakeFlight();
  Flight& flight = *m_flights[index];
  flight = Flight();
  flight.serial = m_next_serial++;
  flight.target = std::move(target);
  if (!flight.target->ready) {
    Finish(index, now);
    return;
  }
  platform::Endpoint destination;
  const UdpAddress address = TargetAddressOf(flight.target->settings);
  address.to_endpoint(destination);
  flight.peer = PeerKey(destination);
  flight.ipv6 = address.get_ip_version() == version_ipv6;
  StartOrHold(index, now);
}

// One discovery per agent address: while one runs, the other targets whose
// engine is not known yet wait for it.
void ExchangeLoop::StartOrHold(size_t index, int64_t now) {
  Flight& flight = *m_flights[index];
  const SetSettings& settings = flight.target->settings;
  if (NeedsDiscovery(settings) && m_engines.find_by_address(TargetAddressOf(settings)) == nullptr) {
    auto running = m_discovering.find(flight.peer);
    if (running != m_discovering.end()) {
      // A held flight keeps its slot and counts towards the window, but has no exchange and no
      // timer until ReleaseHeld starts it.
      running->second.push_back(index);
      return;
    }
    // Creates the empty list that marks the discovery as running; the next target to this peer
    // looks for it.
    m_discovering[flight.peer];
    flight.discovering = true;
  }
  Start(index, now);
}

std::unique_ptr<snmp::Exchange> ExchangeLoop::MakeExchange(Flight& flight) {
  const SetSettings& settings = flight.target->settings;
  Pdu& pdu = flight.target->pdu;
  pdu.set_type(pdu_type::kSet);
  snmp::ExchangeTiming timing;
  timing.peer = TargetAddressOf(settings);
  timing.timeout = std::chrono::seconds(settings.m_timeout);
  timing.retries = settings.m_retries;
  if (settings.m_snmpVersion != version3) {
    snmp::CommunitySetup setup;
    setup.timing = timing;
    setup.version = settings.m_snmpVersion;
    setup.community = OctetStr(settings.m_community);
    return std::make_unique<snmp::CommunityExchange>(setup, pdu);
  }
  pdu.set_security_level(SecurityLevelOf(settings));
  pdu.set_context_name(OctetStr(settings.m_contextName));
  if (settings.m_contextEngineId.valid()) pdu.set_context_engine_id(settings.m_contextEngineId);
  snmp::V3Setup setup;
  setup.timing = timing;
  setup.user_name = OctetStr(settings.m_securityName);
  if (settings.m_engineId.len() != 0) setup.engine_id = settings.m_engineId;
  setup.level = static_cast<snmp::SecurityLevel>(SecurityLevelOf(settings));
  setup.engines = &m_engines;
  setup.next_salt = m_next_salt;
  if (setup.level >= snmp::kAuthNoPriv) {
    setup.keys =
        m_keys.source_for(setup.user_name, settings.m_authProtocol, settings.m_privProtocol,
                          OctetStr(settings.m_authPassword), OctetStr(settings.m_privPassword));
  }
  return std::make_unique<snmp::V3Exchange>(setup, pdu);
}

void ExchangeLoop::Start(size_t index, int64_t now) {
  Flight& flight = *m_flights[index];
  flight.exchange = MakeExchange(flight);
  // Listed before the first Follow, which may already end the flight when its family has no
  // socket; Finish then finds the entry and removes it.
  m_by_peer[flight.peer].push_back(index);
  Follow(index, flight.exchange->start(TimeOf(now)), now);
}

// Does what the exchange asks: queue its datagram, set its wake-up, or end it.
void ExchangeLoop::Follow(size_t index, const snmp::Exchange::Actions& actions, int64_t now) {
  Flight& flight = *m_flights[index];
  snmp::Exchange& exchange = *flight.exchange;
  if (actions.send) {
    Family* family = FamilyFor(flight.ipv6);
    if (family == nullptr) {
      Follow(index, exchange.fail(snmp::Status::kSendFailed), now);
      return;
    }
    // Set once, so resends count in the reported time: first sent at 1000000, sent again at
    // 3000000 and ended at 3200000 gives 2200000 microseconds.
    if (flight.first_send == 0) flight.first_send = now;
    Outgoing outgoing;
    exchange.destination().to_endpoint(outgoing.to);
    outgoing.data = exchange.datagram();
    outgoing.flight = index;
    outgoing.serial = flight.serial;
    family->queue.push_back(std::move(outgoing));
    // The keys come from the shared cache: the idle work costs nothing, and
    // the wake-up stays one time-out after the send.
    if (actions.idle_work) exchange.run_idle_work();
  }
  if (actions.finished) {
    Finish(index, now);
    return;
  }
  // An unchanged wake-up keeps its timer. FireTimers sets a fired one to kNoTimer first, so a new
  // timer is added even for the same time.
  if (flight.timer == TimerHeap::kNoTimer || actions.wake_at != flight.wake) {
    if (flight.timer != TimerHeap::kNoTimer) m_timers.Cancel(flight.timer);
    flight.wake = actions.wake_at;
    flight.timer = m_timers.Add(MicrosecondsOf(actions.wake_at), index);
  }
}

// Builds the result, clears the slot, then calls the sink. The slot is already free when the sink
// and ReleaseHeld run, so what they need is moved or copied out before the reset.
void ExchangeLoop::Finish(size_t index, int64_t now) {
  Flight& flight = *m_flights[index];
  FinishedTarget finished;
  PreparedTarget& target = *flight.target;
  finished.text = target.text;
  if (!target.ready) {
    finished.exit_code = target.exit_code;
  } else {
    framework::OutputCapture capture;
    const RequestBindings request{target.bindings, target.from_vb_option};
    if (ClassifySet(flight.exchange->status(), flight.exchange->pdu()) == SetOutcome::kNotSent) {
      framework::PrintText("%Failed to send the SET request\n");
    }
    finished.exit_code = ReportRequestOutcome(flight.exchange->status(), flight.exchange->pdu(),
                                              target.first, request, false);
    if (finished.exit_code == exit_code::kSuccess && target.ignored_arguments) {
      finished.exit_code = exit_code::kSuccessButIgnored;
    }
    finished.text += capture.text();
    finished.microseconds = flight.first_send == 0 ? 0 : now - flight.first_send;
  }
  if (flight.timer != TimerHeap::kNoTimer) m_timers.Cancel(flight.timer);
  if (!flight.peer.empty() && flight.exchange) {
    auto peers = m_by_peer.find(flight.peer);
    if (peers != m_by_peer.end()) {
      std::vector<size_t>& list = peers->second;
      list.erase(std::remove(list.begin(), list.end(), index), list.end());
      if (list.empty()) m_by_peer.erase(peers);
    }
  }
  const bool was_discovering = flight.discovering;
  const std::string peer = flight.peer;
  finished.target = std::move(flight.target);
  flight = Flight();
  m_free_flights.push_back(index);
  --m_flights_in_use;
  m_sink(finished);
  // Held targets wait for the whole exchange of the one discovering, not just its discovery, since
  // they are released nowhere else.
  if (was_discovering) ReleaseHeld(peer, now);
}

// The discovery at `peer` ended: its engine is known now, and the targets
// held for it use it. When it is not (no answer), they start side by side,
// each with a discovery of its own, rather than one time-out after another.
void ExchangeLoop::ReleaseHeld(const std::string& peer, int64_t now) {
  auto held = m_discovering.find(peer);
  if (held == m_discovering.end()) return;
  std::vector<size_t> waiting = std::move(held->second);
  // The entry goes first, and Start is used instead of StartOrHold, so no waiting flight is held
  // again. Their discovering flag stays false: their ends release nobody.
  m_discovering.erase(held);
  for (size_t index : waiting) Start(index, now);
}

ExchangeLoop::Family* ExchangeLoop::FamilyFor(bool ipv6) {
  Family& family = ipv6 ? m_v6 : m_v4;
  if (!family.opened) {
    // Marked before the attempt, so a failure is remembered: the socket is not tried again and
    // later targets of this family get null.
    family.opened = true;
    family.open_error = family.socket.Open(ipv6, 0);
    if (family.open_error == 0) family.open_error = platform::SetNonBlocking(family.socket, true);
    // Room for the answers of every target in flight while the loop is busy
    // sending: the system's default holds a few hundred, and a lost answer
    // costs its target a whole time-out. The system caps what it gives.
    if (family.open_error == 0) platform::SetReceiveBufferSize(family.socket, kReceiveBufferBytes);
  }
  return family.open_error == 0 ? &family : nullptr;
}

void ExchangeLoop::Flush(Family& family) {
  if (family.queue.empty()) return;
  std::vector<platform::OutgoingDatagram> batch(family.queue.size());
  for (size_t i = 0; i < batch.size(); ++i) {
    batch[i].to = family.queue[i].to;
    batch[i].data = family.queue[i].data.data();
    batch[i].length = family.queue[i].data.size();
  }
  size_t done = 0;
  while (done < batch.size()) {
    // Of ten queued, say four go out and the fifth is refused: done becomes 4, entry 4 is failed,
    // done becomes 5 and the next call starts at entry 5. If that one blocks, five entries are
    // erased and five wait for the next Flush.
    const platform::SendOutcome outcome =
        platform::SendDatagrams(family.socket, batch.data() + done, batch.size() - done);
    done += outcome.sent;
    if (done == batch.size()) break;
    if (outcome.blocked) break;  // the rest waits for room
    // Refused for good: that target's exchange ends.
    const Outgoing& refused = family.queue[done];
    ++done;
    Flight& flight = *m_flights[refused.flight];
    if (flight.serial == refused.serial && flight.exchange) {
      Follow(refused.flight, flight.exchange->fail(snmp::Status::kSendFailed), Now());
    }
  }
  // Erases from the front only: Follow may have appended datagrams of released targets meanwhile,
  // and those stay.
  family.queue.erase(family.queue.begin(), family.queue.begin() + static_cast<long>(done));
}

void ExchangeLoop::Deliver(const platform::Endpoint& source, const uint8_t* data, size_t length) {
  auto peers = m_by_peer.find(PeerKey(source));
  if (peers == m_by_peer.end()) return;
  const UdpAddress from(source);
  const std::vector<size_t> candidates = peers->second;  // Finish changes the list
  const int64_t now = Now();
  for (size_t index : candidates) {
    Flight& flight = *m_flights[index];
    if (!flight.exchange) continue;
    const snmp::Clock::time_point wake = flight.wake;
    const snmp::Exchange::Actions& actions =
        flight.exchange->on_datagram(from, data, length, TimeOf(now));
    // An exchange shows that it took a datagram only through its actions: an end, a send or a
    // changed wake-up. Without one of these, the next target at the same address is offered it.
    const bool taken = actions.finished || actions.send || actions.wake_at != wake;
    if (!taken) continue;
    Follow(index, actions, now);
    return;
  }
}

void ExchangeLoop::ReceiveFrom(Family& family) {
  platform::IncomingDatagram incoming[kReceiveBatch];
  for (;;) {
    for (size_t i = 0; i < kReceiveBatch; ++i) {
      incoming[i].buffer = m_receive_buffer.data() + i * kLargestDatagram;
      incoming[i].capacity = kLargestDatagram;
    }
    const size_t count = platform::ReceiveDatagrams(family.socket, incoming, kReceiveBatch);
    for (size_t i = 0; i < count; ++i) {
      Deliver(incoming[i].source, incoming[i].buffer, incoming[i].length);
    }
    // A full batch may mean that more is waiting, so another round follows. It overwrites the
    // buffers, which is why Deliver has to be done with the bytes by then.
    if (count < kReceiveBatch) return;
  }
}

void ExchangeLoop::FireTimers() {
  const int64_t now = Now();
  TimerHeap::Expired expired;
  while (m_timers.PopExpired(now, expired)) {
    Flight& flight = *m_flights[expired.payload];
    if (flight.timer != expired.id || !flight.exchange) continue;
    flight.timer = TimerHeap::kNoTimer;
    // The heap holds whole microseconds, so a timer can fire slightly early: a wake-up at 1000.7
    // gets the deadline 1000. The exchange is then told 1000.7, not a time before the one it asked
    // for.
    Follow(expired.payload, flight.exchange->on_timer(std::max(TimeOf(now), flight.wake)), now);
  }
}

void ExchangeLoop::Step(int64_t max_wait_us) {
  Family* families[] = {&m_v4, &m_v6};
  for (Family* family : families) {
    if (family->opened && family->open_error == 0) Flush(*family);
  }
  platform::SocketInterest interest[2];
  size_t watched = 0;
  for (Family* family : families) {
    if (!family->opened || family->open_error != 0) continue;
    interest[watched].socket = &family->socket;
    // Writability is asked for only while datagrams are left over; a socket with room would
    // otherwise end the wait at once.
    interest[watched].want_writable = !family->queue.empty();
    ++watched;
  }
  int64_t wait = max_wait_us;
  if (!m_timers.Empty()) wait = std::min(wait, m_timers.EarliestDeadline() - Now());
  wait = std::max<int64_t>(wait, 0);
  // Rounded up, so 1 microsecond waits 1 millisecond; rounding down would make the caller spin
  // until the timer is due.
  const int milliseconds = static_cast<int>((wait + 999) / 1000);
  if (watched > 0) {
    platform::WaitForSockets(interest, watched, milliseconds);
  }
  for (size_t i = 0; i < watched; ++i) {
    // The array has no gaps: with only IPv6 open its entry is number 0, so the family is found by
    // its socket.
    Family& family = interest[i].socket == &m_v4.socket ? m_v4 : m_v6;
    if (interest[i].readable || interest[i].failed) ReceiveFrom(family);
  }
  FireTimers();
  for (Family* family : families) {
    if (family->opened && family->open_error == 0) Flush(*family);
  }
}

}  // namespace fleet
