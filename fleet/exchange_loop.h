// The fleet's engine: many SET exchanges driven by one event loop over
// non-blocking sockets (one per address family), with a timer heap for their
// wake-ups. Each exchange is the state machine a single run drives, with its
// rules of acceptance; the loop adds what many of them need:
//   - a window of targets in flight and an optional pace of new requests;
//   - SNMPv3 discovery once per agent address: a target whose engine is not
//     known yet waits while another target to that address discovers it;
//   - the user's keys shared (SharedKeys);
//   - each datagram offered to the exchanges of its source address and port.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "fleet/prepared_target.h"
#include "fleet/shared_keys.h"
#include "fleet/timer_heap.h"
#include "fleet/token_bucket.h"
#include "platform/udp_socket.h"
#include "snmp/message/engine_table.h"
#include "snmp/session/exchange.h"

namespace fleet {

// One target's end: what a single run would print and exit with.
struct FinishedTarget {
  std::unique_ptr<PreparedTarget> target;
  int exit_code = 0;
  std::string text;          // the outcome lines, each ending in a line feed
  int64_t microseconds = 0;  // from its first send to its outcome
};

class ExchangeLoop {
 public:
  using ResultSink = std::function<void(FinishedTarget& finished)>;

  // `in_flight` of at least 1; `rate` new requests per second, 0 for no limit.
  ExchangeLoop(size_t in_flight, uint64_t rate, std::function<uint64_t()> next_salt,
               ResultSink sink);
  ~ExchangeLoop();
  ExchangeLoop(const ExchangeLoop&) = delete;
  ExchangeLoop& operator=(const ExchangeLoop&) = delete;

  // Whether a new target may start now (window and pace).
  bool HasRoom() const { return m_flights_in_use < m_window; }
  bool PaceAllows(int64_t now);
  // Starts a ready target (takes a token of the pace).
  void Admit(std::unique_ptr<PreparedTarget> target, int64_t now);
  size_t InFlight() const { return m_flights_in_use; }
  // Sends what waits, waits at most `max_wait_us` (less when a timer is due
  // earlier) for datagrams, and hands over what came and what expired.
  void Step(int64_t max_wait_us);
  // The earliest time a new target may start under the pace.
  int64_t NextStartAt(int64_t now) { return m_pace.NextTokenAt(now); }
  size_t KeyDerivations() const { return m_keys.derivations(); }

  static int64_t Now();

 private:
  struct Flight;
  struct Outgoing {
    platform::Endpoint to;
    std::vector<uint8_t> data;
    size_t flight = 0;
    uint64_t serial = 0;
  };
  struct Family {
    platform::UdpSocket socket;
    bool opened = false;
    int open_error = 0;
    std::vector<Outgoing> queue;
  };

  size_t TakeFlight();
  void StartOrHold(size_t flight, int64_t now);
  void Start(size_t flight, int64_t now);
  void Follow(size_t flight, const snmp::Exchange::Actions& actions, int64_t now);
  void Finish(size_t flight, int64_t now);
  void ReleaseHeld(const std::string& peer, int64_t now);
  Family* FamilyFor(bool ipv6);
  void Flush(Family& family);
  void ReceiveFrom(Family& family);
  void Deliver(const platform::Endpoint& source, const uint8_t* data, size_t length);
  void FireTimers();
  std::unique_ptr<snmp::Exchange> MakeExchange(Flight& flight);

  size_t m_window;
  TokenBucket m_pace;
  std::function<uint64_t()> m_next_salt;
  ResultSink m_sink;
  SharedKeys m_keys;
  snmp::EngineTable m_engines;
  TimerHeap m_timers;
  Family m_v4;
  Family m_v6;
  std::vector<std::unique_ptr<Flight>> m_flights;
  std::vector<size_t> m_free_flights;
  size_t m_flights_in_use = 0;
  uint64_t m_next_serial = 1;
  // Exchanges waiting for a datagram, by peer (address and port).
  std::unordered_map<std::string, std::vector<size_t>> m_by_peer;
  // Agent addresses whose discovery runs, and the targets held for it.
  std::unordered_map<std::string, std::vector<size_t>> m_discovering;
  std::vector<uint8_t> m_receive_buffer;
};

// An endpoint as a key: family, octets, zone and port.
std::string PeerKey(const platform::Endpoint& endpoint);

}  // namespace fleet
