/*
 * Sorts the words of the command line into the fleet's own options and the rest.
 * IsFleetCommandLine decides on the mode, and ParseFleetOptions then fills FleetOptions, stopping
 * at the first bad option with a message in error. A word it does not take goes to base unchanged
 * and in order, to be judged by the SET tool's checks.
 */
#include "fleet/fleet_options.h"

#include <cstdlib>

#include "fleet/fleet_line.h"

namespace fleet {
namespace {

std::string ValueOf(const std::string& word) {
  // Cuts at the first colon only, so -hosts:a:b names a:b.
  const size_t colon = word.find(':');
  return colon == std::string::npos ? std::string() : word.substr(colon + 1);
}

bool HasValue(const std::string& word) { return word.find(':') != std::string::npos; }

// Canonical decimal text of lower..upper.
bool ParseNumber(const std::string& text, uint64_t lower, uint64_t upper, uint64_t& number) {
  // Nine digits cannot overflow and are enough for both limits. 0 passes when lower is 0; 007, +5
  // and the empty text of a bare -j are refused.
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  number = std::strtoull(text.c_str(), nullptr, 10);
  return number >= lower && number <= upper;
}

}  // namespace

bool IsFleetCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    // A bare -hosts counts too, so ParseFleetOptions gets to report the missing file.
    if (OptionName(argv[i]) == "hosts") return true;
  }
  return false;
}

bool ParseFleetOptions(int argc, const char* const* argv, FleetOptions& options,
                       std::string& error) {
  bool hosts_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    const std::string name = OptionName(word);
    uint64_t number = 0;
    if (name == "hosts") {
      if (!HasValue(word) || ValueOf(word).empty()) {
        error =
            "%Invalid parameter: target file (-hosts). Write -hosts:FILE, or -hosts:- for "
            "standard input.\n";
        return false;
      }
      options.hosts = ValueOf(word);
      hosts_given = true;
    } else if (name == "j") {
      if (!ParseNumber(ValueOf(word), 1, kMaxInFlight, number)) {
        error = "%Invalid parameter: targets in flight (-j). Must be a number from 1 to 65536.\n";
        return false;
      }
      options.in_flight = static_cast<size_t>(number);
    } else if (name == "rate") {
      if (!ParseNumber(ValueOf(word), 0, kMaxRate, number)) {
        error =
            "%Invalid parameter: requests per second (-rate). Must be a number from 0 "
            "(no limit) to 10000000.\n";
        return false;
      }
      options.rate = number;
    } else if (name == "json" && !HasValue(word)) {
      // Only the bare word lands here; -json:x goes to base.
      options.json = true;
    } else if (name == "q" && !HasValue(word)) {
      options.quiet = true;
    } else {
      options.base.push_back(word);
    }
  }
  if (!hosts_given) {
    error = "%Obligatory parameter 'hosts' is missed. (Target file)\n";
    return false;
  }
  return true;
}

}  // namespace fleet
