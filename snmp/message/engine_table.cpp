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
  const long long estimate = static_cast<long long>(time) + (elapsed > 0 ? elapsed : 0);
  return estimate > kMaxEngineValue ? kMaxEngineValue : static_cast<uint32_t>(estimate);
}

const RemoteEngine* EngineTable::find_by_address(const UdpAddress& address) const {
  for (const auto& engine : m_engines) {
    if (engine.address == address) return &engine;
  }
  return nullptr;
}

EngineClock EngineTable::clock_of(const OctetStr& engine_id) const {
  for (const auto& entry : m_clocks) {
    if (entry.engine_id == engine_id) return entry.clock;
  }
  return EngineClock{};
}

EngineClock EngineTable::clock_for_unauthenticated(const UdpAddress& address,
                                                   const OctetStr& engine_id) const {
  const EngineClock authenticated = clock_of(engine_id);
  if (authenticated.known) return authenticated;
  const RemoteEngine* discovered = find_by_address(address);
  if (discovered != nullptr && discovered->engine_id == engine_id) {
    return discovered->discovered_clock;
  }
  return EngineClock{};
}

void EngineTable::store_discovered(const UdpAddress& address, const OctetStr& engine_id,
                                   uint32_t boots, uint32_t time, Clock::time_point now) {
  for (auto& engine : m_engines) {
    if (engine.address == address) {
      engine.engine_id = engine_id;
      engine.discovered_clock = make_clock(boots, time, now);
      return;
    }
  }
  m_engines.push_back(RemoteEngine{address, engine_id, make_clock(boots, time, now)});
}

void EngineTable::update_clock(const OctetStr& engine_id, uint32_t boots, uint32_t time,
                               Clock::time_point now) {
  for (auto& entry : m_clocks) {
    if (entry.engine_id == engine_id) {
      entry.clock = make_clock(boots, time, now);
      return;
    }
  }
  m_clocks.push_back(AuthenticatedClock{engine_id, make_clock(boots, time, now)});
}

}  // namespace snmp
