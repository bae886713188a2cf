// One request and its answer as a state machine without sockets or clocks:
// the driver hands in events (start, a datagram arrived from an address, the
// wake-up time came) with the time they happened, and reads back what to do
// (send these octets there, wake me at T, finished with this outcome). The
// single run drives it with a blocking wait on one socket
// (blocking_driver.h); a loop over many sockets can drive thousands at once
// and keep the same rules of acceptance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "snmp/clock.h"
#include "snmp/status.h"
#include "snmp/value/address.h"
#include "snmp/value/pdu.h"

namespace snmp {

// Where a request goes and how long it waits.
struct ExchangeTiming {
  UdpAddress peer;            // answers are taken from this address and port only
  Clock::duration timeout{};  // the wait after each transmission
  int retries = 0;            // resends of each request after a time-out
};

class Exchange {
 public:
  // What the driver does after an event, in this order.
  struct Actions {
    bool send = false;            // send datagram() to destination()
    bool idle_work = false;       // then run_idle_work() and idle_work_done(now)
    bool finished = false;        // status() and pdu() hold the outcome; nothing more to do
    Clock::time_point wake_at{};  // while not finished: on_timer() at or after this time
  };

  virtual ~Exchange();
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  // Builds and sends the first datagram, or finishes at once with a local
  // failure (nothing to send).
  const Actions& start(Clock::time_point now);
  // A datagram read from `source`. Anything that is not from the peer or not
  // the answer is dropped and the exchange goes on waiting.
  const Actions& on_datagram(const UdpAddress& source, const uint8_t* data, size_t length,
                             Clock::time_point now);
  // The wake-up time came: the request goes again while retries are left,
  // else the exchange ends with kTimeout. Earlier than wake_at, nothing happens.
  // Each request of the exchange (an SNMPv3 discovery, then the request
  // itself) has the retries of the timing to itself.
  const Actions& on_timer(Clock::time_point now);
  // The driver could not send or receive: ends with that status
  // (kSendFailed, kReceiveFailed).
  const Actions& fail(Status status);

  // Work the exchange can do while its datagram travels (turning passwords
  // into keys); offered once, right after a send. The time-out then counts
  // from `now`, the moment the work ended.
  void run_idle_work();
  const Actions& idle_work_done(Clock::time_point now);

  const Actions& actions() const { return m_actions; }
  const std::vector<uint8_t>& datagram() const { return m_message; }
  const UdpAddress& destination() const { return m_timing.peer; }
  // Datagrams sent so far: discovery, requests, resends and retries.
  int transmissions() const { return m_transmissions; }

  bool finished() const { return m_actions.finished; }
  // Once finished: a status of snmp/status.h, as Snmp::set returns it.
  Status status() const { return m_status; }
  // The request; once answered, the answer in its place (snmp/message/answer.h).
  Pdu& pdu() { return m_pdu; }
  const Pdu& pdu() const { return m_pdu; }

 protected:
  Exchange(const ExchangeTiming& timing, const Pdu& request);

  // The first datagram into message(), then transmit(); or finish().
  virtual void begin(Clock::time_point now) = 0;
  // A datagram from the peer: drop it, finish(), or transmit() the next one.
  virtual void receive(const uint8_t* data, size_t length, Clock::time_point now) = 0;
  // The request once more after a time-out, into message(): a status of
  // snmp/status.h, kSuccess when it is ready to go.
  virtual Status rebuild_for_retry(Clock::time_point now) = 0;
  virtual void idle_work() {}

  std::vector<uint8_t>& message() { return m_message; }
  const ExchangeTiming& timing() const { return m_timing; }
  // Asks the driver to send message() now, and to wake the exchange one
  // time-out later; with `idle_work`, to offer the idle work first.
  void transmit(Clock::time_point now, bool idle_work = false);
  void finish(Status status);
  // A new request begins (the one after a discovery): it gets the timing's
  // retries afresh, whatever the one before it used.
  void renew_retries();

 private:
  Actions& next_actions();

  ExchangeTiming m_timing;
  Pdu m_pdu;
  std::vector<uint8_t> m_message;
  Actions m_actions;
  Status m_status = Status::kSuccess;
  int m_transmissions = 0;
  int m_retries_left = 0;
};

}  // namespace snmp
