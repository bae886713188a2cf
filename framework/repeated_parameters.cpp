// Repeatable parameters: every occurrence kept in order, checked as a list.
#include "framework/dovrel.h"

void CDovrel::StoreParsed(const std::string& name, const std::string& value) {
  if (m_repeatable.count(name) != 0) {
    m_repeated[name].push_back(value);
  } else {
    m_parsed[name] = value;
  }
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
