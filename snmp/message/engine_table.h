// The remote SNMPv3 engines this process has learnt: for each agent address
// its authoritative engine ID, and the engine's boots and time with the
// moment they were learnt (the engine's time now is that time plus the
// seconds since).
#pragma once

#include <cstdint>
#include <vector>

#include "snmp/value/address.h"
#include "snmp/clock.h"
#include "snmp/value/octet_str.h"

namespace snmp {

struct EngineClock {
  bool known = false;  // false until boots and time were learnt
  uint32_t boots = 0;
  uint32_t time = 0;
  Clock::time_point learnt_at{};

  // The engine's time at `now` by our reckoning.
  uint32_t time_at(Clock::time_point now) const;
};

struct RemoteEngine {
  UdpAddress address;
  OctetStr engine_id;
  EngineClock clock;
};

class EngineTable {
 public:
  const RemoteEngine* find_by_address(const UdpAddress& address) const;
  // The clock learnt for an engine ID (from any address); an unknown clock
  // when there is none.
  EngineClock clock_of(const OctetStr& engine_id) const;

  // Records the engine at an address (replacing what that address had) and
  // its clock.
  void store(const UdpAddress& address, const OctetStr& engine_id, uint32_t boots,
             uint32_t time, Clock::time_point now);
  // Updates the clock of every entry of an engine ID (after an authenticated
  // message showed a newer one).
  void update_clock(const OctetStr& engine_id, uint32_t boots, uint32_t time,
                    Clock::time_point now);

 private:
  std::vector<RemoteEngine> m_engines;
};

}  // namespace snmp
