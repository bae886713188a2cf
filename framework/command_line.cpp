// ParseCommandLine: arguments of the form -name, /name or -name:value.

#include "framework/dovrel.h"

namespace {

bool IsPrefix(char c) { return c == '-' || c == '/'; }

// ASCII capitals only; every other byte stays as it is, whatever the locale.
std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

void CDovrel::ParseCommandLine(int argc, const char* const* argv) {
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    if (argument.size() < 2 || !IsPrefix(argument[0])) {
      m_wrong.push_back(argument);
      continue;
    }
    const size_t colon = argument.find(':');
    const size_t name_end = colon == std::string::npos ? argument.size() : colon;
    const std::string name = LowerAscii(argument.substr(1, name_end - 1));
    const auto known = m_known.find(name);
    if (name.empty() || known == m_known.end()) {
      m_wrong.push_back(argument);
      continue;
    }
    const bool takes_value = known->second;
    const bool has_colon = colon != std::string::npos;
    if (!has_colon) {
      StoreParsed(name, "");  // -name alone: the empty value, value or flag
    } else if (takes_value && colon + 1 < argument.size()) {
      StoreParsed(name, argument.substr(colon + 1));
    } else {
      m_wrong.push_back(argument);  // "-name:" or a flag written with ":"
    }
  }
}
