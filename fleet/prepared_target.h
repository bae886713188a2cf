// One line of the target file made ready to go: its settings built and
// checked by the SET tool's own checks, its request's bindings, and the
// lines a single run would have printed so far.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settool/varpoke.h"

namespace fleet {

struct PreparedTarget {
  uint64_t sequence = 0;  // 0 for the file's first target, then 1, 2 ...
  uint64_t line = 0;      // line number in the file, from 1
  std::string target;     // the target as written
  // False: the line failed its checks; exit_code and text are its outcome.
  bool ready = false;
  int exit_code = 0;
  std::string text;                // lines printed so far (wrong parameters, ...)
  bool ignored_arguments = false;  // some words were dropped with a warning
  SetSettings settings;
  Pdu pdu;                   // type, bindings, v3 level and scope
  Vb first;                  // the request's first binding
  std::vector<Vb> bindings;  // as sent, in order
  bool from_vb_option = false;

  PreparedTarget() = default;
  ~PreparedTarget();
  PreparedTarget(const PreparedTarget&) = delete;
  PreparedTarget& operator=(const PreparedTarget&) = delete;
};

}  // namespace fleet
