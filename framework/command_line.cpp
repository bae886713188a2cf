// ParseCommandLine: arguments of the form -name, /name or -name:value.

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

#include "framework/dovrel.h"
#include "framework/lower_ascii.h"
#include "framework/wipe_text.h"

namespace {

bool IsPrefix(char c) { return c == '-' || c == '/'; }

// An earlier occurrence of a secret option as the warning shows it: the
// prefix and the name as typed, never the value ("-c" alone has none).
std::string HiddenValue(const char* argument) {
  const char* colon = std::strchr(argument, ':');
  if (colon == nullptr) return argument;
  return std::string(argument, colon + 1) + "<hidden>";
}

}  // namespace

void CDovrel::ParseCommandLine(int argc, const char* const* argv) {
  // Argument indexes of what is left out: rejected arguments, and earlier
  // occurrences whose value a later one replaced (true).
  std::vector<std::pair<int, bool>> left_out;
  std::map<std::string, int> holder;  // option -> the occurrence whose value it keeps
  for (int index = 1; index < argc; ++index) {
    std::string argument = argv[index];
    if (!ParseArgument(argument)) {
      left_out.emplace_back(index, false);
    } else if (const std::string name = ValueOptionName(argument); !name.empty()) {
      const auto earlier = holder.find(name);
      if (earlier != holder.end() && m_repeatable.count(name) == 0) {
        left_out.emplace_back(earlier->second, true);
      }
      holder[name] = index;
    }
    WipeText(argument);
  }
  std::sort(left_out.begin(), left_out.end());
  m_wrong.reserve(m_wrong.size() + left_out.size());
  for (const auto& [index, replaced] : left_out) {
    const bool secret = replaced && m_secret.count(ValueOptionName(argv[index])) != 0;
    m_wrong.push_back(secret ? HiddenValue(argv[index]) : argv[index]);
  }
}

// The lower-case name of an accepted option that takes a value, else "".
// A view: the argument may hold a secret, and no copy of it is made.
std::string CDovrel::ValueOptionName(std::string_view argument) const {
  if (argument.size() < 2 || !IsPrefix(argument[0])) return "";
  const size_t colon = argument.find(':');
  const size_t name_end = colon == std::string_view::npos ? argument.size() : colon;
  std::string name = LowerAscii(std::string(argument.substr(1, name_end - 1)));
  const auto known = m_known.find(name);
  if (known == m_known.end() || !known->second) return "";
  return name;
}

// Stores one argument in m_parsed; false when it is rejected.
bool CDovrel::ParseArgument(const std::string& argument) {
  if (argument.size() < 2 || !IsPrefix(argument[0])) return false;
  const size_t colon = argument.find(':');
  const size_t name_end = colon == std::string::npos ? argument.size() : colon;
  const std::string name = LowerAscii(argument.substr(1, name_end - 1));
  const auto known = m_known.find(name);
  if (name.empty() || known == m_known.end()) return false;
  const bool takes_value = known->second;
  const bool has_colon = colon != std::string::npos;
  if (has_colon && (!takes_value || colon + 1 == argument.size())) {
    return false;  // "-name:" or a flag written with ":"
  }
  std::string& value = StorageFor(name);
  WipeText(value);  // the value it replaces may be a secret
  if (has_colon) value.append(argument, colon + 1, std::string::npos);
  return true;
}
