// One target's result as the fleet writes it: a text line or a JSON Lines
// object. Pure functions; the texts come without a line end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fleet {

struct TargetResult {
  uint64_t line = 0;                       // line number in the file, from 1
  std::string target;                      // the target as written in the line
  int exit_code = 0;                       // what a single run would exit with
  std::vector<std::string> outcome_lines;  // what a single run prints, line by line
  int64_t microseconds = 0;                // from the first send to the outcome
};

// The target, a tab, the outcome lines joined by " | ":
//   10.0.0.1<TAB>OK
//   10.0.0.2<TAB>%Report ... | OID=... | Type=... | Value=...
std::string TextLine(const TargetResult& result);

// {"line":N,"target":"...","exit":N,"text":"...","ms":N.NNN}: the outcome
// lines joined by a line feed in "text", "ms" in milliseconds with three
// decimals.
std::string JsonLine(const TargetResult& result);

}  // namespace fleet
