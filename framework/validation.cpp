// ValidateParameters: defaults, obligatory parameters, then the tool's checks.
#include <cstdio>

#include "framework/dovrel.h"
#include "framework/output_sink.h"

bool CDovrel::ValidateParameters() {
  for (const auto& [name, value] : m_defaults) {
    m_parsed.emplace(name, value);  // a given value, even an empty one, stays
  }
  bool all_present = true;
  for (const auto& [name, description] : m_obligatory) {
    if (IsGiven(name)) continue;
    framework::Print("%%Obligatory parameter '%s' is missed. (%s)\n", name.c_str(),
                     description.c_str());
    all_present = false;
  }
  if (!all_present || !PreCheck()) return false;
  for (const auto& [name, value] : m_parsed) {
    if (!CheckParameter(name, value)) return false;
  }
  return CheckRepeatedParameters() && PostCheck();
}
