// The remote SNMPv3 engines this process has learnt: for each agent address
// the authoritative engine ID that discovery found there, and for each
// engine ID the boots and time that an authenticated message showed, with
// the moment they were learnt (the engine's time now is that time plus the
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

// An engine found at an address by discovery, with the unauthenticated
// clock its discovery Report claimed.
struct RemoteEngine {
  UdpAddress address;
  OctetStr engine_id;
  EngineClock discovered_clock;
};

class EngineTable {
 public:
  const RemoteEngine* find_by_address(const UdpAddress& address) const;
  // The clock learnt for an engine ID from authenticated messages; an
  // unknown clock when there is none.
  EngineClock clock_of(const OctetStr& engine_id) const;
  // For a request that is not authenticated: the authenticated clock when
  // known, else the one discovery at that address claimed.
  EngineClock clock_for_unauthenticated(const UdpAddress& address, const OctetStr& engine_id) const;

  // Records the engine that discovery found at an address (replacing what
  // that address had), with the clock its Report claimed.
  void store_discovered(const UdpAddress& address, const OctetStr& engine_id, uint32_t boots,
                        uint32_t time, Clock::time_point now);
  // Records the clock of an engine ID that an authenticated message showed.
  void update_clock(const OctetStr& engine_id, uint32_t boots, uint32_t time,
                    Clock::time_point now);
  // Forgets every engine.
  void clear() {
    m_engines.clear();
    m_clocks.clear();
  }

 private:
  struct AuthenticatedClock {
    OctetStr engine_id;
    EngineClock clock;
  };
  std::vector<RemoteEngine> m_engines;
  std::vector<AuthenticatedClock> m_clocks;
};

}  // namespace snmp
