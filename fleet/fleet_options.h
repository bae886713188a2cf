// The fleet mode's own options, taken out of the command line before the SET
// tool's options are checked: -hosts:FILE, -j:N, -rate:N, -json and -q.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fleet {

inline constexpr size_t kDefaultInFlight = 256;
inline constexpr size_t kMaxInFlight = 65536;
inline constexpr uint64_t kMaxRate = 10000000;

// The fleet options as the documents and the completion write them; -q is
// also the single run's.
inline constexpr const char* kFleetOptionWords[] = {"-hosts:", "-j:", "-rate:", "-json", "-q"};

struct FleetOptions {
  std::string hosts;                    // -hosts: the target file, "-" for standard input
  size_t in_flight = kDefaultInFlight;  // -j
  uint64_t rate = 0;                    // -rate, new requests per second; 0 no limit
  bool json = false;                    // -json
  bool quiet = false;                   // -q: only the targets that failed, and the summary
  std::vector<std::string> base;        // every other argument, for the SET tool's checks
};

// Whether the command line asks for the fleet mode (-hosts among the arguments).
bool IsFleetCommandLine(int argc, const char* const* argv);

// The fleet options out of argv (argv[0] skipped). False with the message
// line (ending in a line feed) in `error` for a bad one.
bool ParseFleetOptions(int argc, const char* const* argv, FleetOptions& options,
                       std::string& error);

}  // namespace fleet
