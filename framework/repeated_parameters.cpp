// Repeatable parameters: every occurrence kept in order, checked as a list.
#include "framework/dovrel.h"

// Where an accepted value goes: a new entry of a repeatable parameter's list,
// else the one value of the name, which a later occurrence replaces.
std::string& CDovrel::StorageFor(const std::string& name) {
  if (m_repeatable.count(name) != 0) return m_repeated[name].emplace_back();
  return m_parsed[name];
}

bool CDovrel::IsGiven(const std::string& name) const {
  return m_parsed.count(name) != 0 || m_repeated.count(name) != 0;
}

bool CDovrel::CheckRepeatedParameter(const std::string&, const std::vector<std::string>&) {
  return true;
}

bool CDovrel::CheckRepeatedParameters() {
  for (const auto& [name, values] : m_repeated) {
    if (!CheckRepeatedParameter(name, values)) return false;
  }
  return true;
}
