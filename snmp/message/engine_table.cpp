/*
 * Keeps what is known of remote engines in two tables: the engine found at each address, and the
 * authenticated clock of each engine ID. Discovery fills only the first, so a clock that was
 * merely claimed never replaces an authenticated one.
 */
#include "snmp/message/engine_table.h"

namespace snmp {
namespace {

constexpr uint32_t kMaxEngineValue = 2147483647;

EngineClock make_clock(uint32_t boots, uint32_t time, Clock::time_point now) {
  EngineClock clock;
  clock.known = true;
  clock.boots = boots;
  clock.time = time;
  clock.learnt_at = now;
  return clock;
}

}  // namespace

uint32_t EngineClock::time_at(Clock::time_point now) const {
  if (!known) return 0;
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - learnt_at).count();
  // A `now` earlier than learnt_at counts as no time passed. The sum is made in 64 bits and then
  // capped: 2147483640 learnt 10 seconds ago gives 2147483647.
  const long long estimate = static_cast<long long>(time) + (elapsed > 0 ? elapsed : 0);
  return estimate > kMaxEngineValue ? kMaxEngineValue : static_cast<uint32_t>(estimate);
}

std::string EngineTable::key_of(const UdpAddress& address) {
  if (!address.valid()) return std::string();
  std::string key(1, static_cast<char>(address.get_ip_version()));
  key.append(reinterpret_cast<const char*>(address.octets()), address.octet_count());
  // With the port in the key, two agents on one host have separate entries.
  key.push_back(static_cast<char>(address.get_port() >> 8));
  key.push_back(static_cast<char>(address.get_port() & 0xFF));
  return key;
}

std::string EngineTable::key_of(const OctetStr& engine_id) {
  return std::string(reinterpret_cast<const char*>(engine_id.data()), engine_id.len());
}

const RemoteEngine* EngineTable::find_by_address(const UdpAddress& address) const {
  const auto found = m_engines.find(key_of(address));
  return found == m_engines.end() ? nullptr : &found->second;
}

EngineClock EngineTable::clock_of(const OctetStr& engine_id) const {
  const auto found = m_clocks.find(key_of(engine_id));
  return found == m_clocks.end() ? EngineClock{} : found->second;
}

EngineClock EngineTable::clock_for_unauthenticated(const UdpAddress& address,
                                                   const OctetStr& engine_id) const {
  const EngineClock authenticated = clock_of(engine_id);
  if (authenticated.known) return authenticated;
  const RemoteEngine* discovered = find_by_address(address);
  // The entry may name another engine than the one asked for, and its claimed clock says nothing
  // about this ID.
  if (discovered != nullptr && discovered->engine_id == engine_id) {
    return discovered->discovered_clock;
  }
  return EngineClock{};
}

void EngineTable::store_discovered(const UdpAddress& address, const OctetStr& engine_id,
                                   uint32_t boots, uint32_t time, Clock::time_point now) {
  // The clock is stored with the engine, so rediscovery at an address replaces both together.
  m_engines[key_of(address)] = RemoteEngine{address, engine_id, make_clock(boots, time, now)};
}

void EngineTable::update_clock(const OctetStr& engine_id, uint32_t boots, uint32_t time,
                               Clock::time_point now) {
  m_clocks[key_of(engine_id)] = make_clock(boots, time, now);
}

}  // namespace snmp
