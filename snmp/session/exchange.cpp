/*
 * Keeps the count of sends, time-outs and retries while derived classes supply the messages. An
 * event first clears the send and idle-work flags, then a hook may set them anew through
 * transmit() or end the exchange through finish(). The wake-up time and the finished flag outlast
 * an event, so a dropped datagram leaves the running time-out alone.
 */
#include "snmp/session/exchange.h"

#include "platform/secure_memory.h"
#include "snmp/status.h"

namespace snmp {

Exchange::Exchange(const ExchangeTiming& timing, const Pdu& request)
    : m_timing(timing), m_pdu(request), m_retries_left(timing.retries < 0 ? 0 : timing.retries) {}

// A v1/v2c message holds the community in the clear.
Exchange::~Exchange() { platform::SecureZero(m_message.data(), m_message.size()); }

Exchange::Actions& Exchange::next_actions() {
  m_actions.send = false;
  m_actions.idle_work = false;
  return m_actions;
}

const Exchange::Actions& Exchange::start(Clock::time_point now) {
  next_actions();
  // A second start must not send the first datagram again.
  if (!finished() && m_transmissions == 0) begin(now);
  return m_actions;
}

const Exchange::Actions& Exchange::on_datagram(const UdpAddress& source, const uint8_t* data,
                                               size_t length, Clock::time_point now) {
  next_actions();
  if (!finished() && source == m_timing.peer) receive(data, length, now);
  return m_actions;
}

const Exchange::Actions& Exchange::on_timer(Clock::time_point now) {
  next_actions();
  if (finished() || now < m_actions.wake_at) return m_actions;
  // With 2 retries the request goes out three times, and the third time-out ends the exchange.
  if (m_retries_left == 0) {
    finish(Status::kTimeout);
    return m_actions;
  }
  --m_retries_left;
  const Status status = rebuild_for_retry(now);
  if (status != Status::kSuccess) {
    finish(status);
  } else {
    transmit(now);
  }
  return m_actions;
}

const Exchange::Actions& Exchange::fail(Status status) {
  next_actions();
  // The first outcome stands; a later failure does not replace it.
  if (!finished()) finish(status);
  return m_actions;
}

void Exchange::run_idle_work() {
  if (!finished()) idle_work();
}

const Exchange::Actions& Exchange::idle_work_done(Clock::time_point now) {
  next_actions();
  // Sent at 0 s with a time-out of 1 s and work ending at 0.3 s, the wake-up moves from 1 s to 1.3
  // s.
  if (!finished()) m_actions.wake_at = now + m_timing.timeout;
  return m_actions;
}

void Exchange::transmit(Clock::time_point now, bool idle_work) {
  ++m_transmissions;
  m_actions.send = true;
  m_actions.idle_work = idle_work;
  m_actions.wake_at = now + m_timing.timeout;
}

void Exchange::renew_retries() { m_retries_left = m_timing.retries < 0 ? 0 : m_timing.retries; }

void Exchange::finish(Status status) {
  m_status = status;
  m_actions.send = false;
  m_actions.idle_work = false;
  m_actions.finished = true;
}

}  // namespace snmp
