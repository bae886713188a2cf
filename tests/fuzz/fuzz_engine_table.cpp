// The table of remote engines under any sequence of what the engine records
// and asks. Each step is 4 octets: the operation, an address (one of 4), an
// engine ID (one of 4) and a clock value. Checked: the clock of an engine ID
// is only ever one that update_clock recorded for it (never discovery's);
// an address names the engine last stored for it; a request that is not
// authenticated gets an authenticated clock when there is one.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "fuzz_support.h"
#include "snmp/message/engine_table.h"

namespace {

using fuzz::require;
using snmp::Clock;

const Clock::time_point kNow = Clock::time_point(std::chrono::hours(10));

UdpAddress address(uint8_t index) {
  return UdpAddress("127.0.0." + std::to_string(1 + (index & 0x03)) + ":161");
}

OctetStr engine_id(uint8_t index) {
  return OctetStr(std::string("engine-") + static_cast<char>('a' + (index & 0x03)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  snmp::EngineTable table;
  std::map<std::string, uint32_t> authenticated;  // engine ID -> time recorded
  std::map<uint8_t, std::string> stored;          // address -> engine ID
  for (size_t at = 0; at + 4 <= size; at += 4) {
    const uint8_t operation = data[at] % 4;
    const uint8_t where = data[at + 1] & 0x03;
    const OctetStr id = engine_id(data[at + 2]);
    const uint32_t value = data[at + 3];
    switch (operation) {
      case 0:  // discovery found an engine (unauthenticated clock)
        table.store_discovered(address(where), id, value + 1000, value + 1000, kNow);
        stored[where] = id.to_string();
        break;
      case 1:  // an authenticated message showed a clock
        table.update_clock(id, 1, value, kNow);
        authenticated[id.to_string()] = value;
        break;
      case 2: {
        const snmp::EngineClock clock = table.clock_of(id);
        const auto known = authenticated.find(id.to_string());
        require(clock.known == (known != authenticated.end()), "a clock only once authenticated");
        if (clock.known) {
          require(clock.boots == 1 && clock.time == known->second,
                  "the clock is the authenticated one");
        }
        const snmp::EngineClock unauthenticated =
            table.clock_for_unauthenticated(address(where), id);
        if (clock.known) require(unauthenticated.time == clock.time, "authenticated first");
        break;
      }
      case 3: {
        const snmp::RemoteEngine* engine = table.find_by_address(address(where));
        const auto known = stored.find(where);
        require((engine != nullptr) == (known != stored.end()), "an address is known once stored");
        if (engine != nullptr) {
          require(engine->engine_id.to_string() == known->second, "the engine last stored");
        }
        break;
      }
    }
  }
  return 0;
}
