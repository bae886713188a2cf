/*
 * Finds options written without a colon whose value stands in the next argument, reading the
 * argument vector without changing it.
 */
#include "framework/detached_values.h"

#include <cstring>

#include "framework/dovrel.h"
#include "framework/lower_ascii.h"

namespace {

bool IsPrefix(char c) { return c == '-' || c == '/'; }

}  // namespace

bool IsNoOption(const char* argument) {
  return std::strlen(argument) < 2 || !IsPrefix(argument[0]);
}

std::vector<DetachedValue> FindDetachedValues(
    int argc, const char* const* argv, const std::function<bool(const std::string&)>& wanted) {
  std::vector<DetachedValue> found;
  // Stops one short of the end, because the last argument has no follower to be its value.
  for (int index = 1; index + 1 < argc; ++index) {
    const char* argument = argv[index];
    if (IsNoOption(argument) || std::strchr(argument, ':') != nullptr) continue;
    const std::string name = LowerAscii(argument + 1);
    if (!wanted(name) || !IsNoOption(argv[index + 1])) continue;
    found.push_back({index, index + 1, name});
    ++index;  // the value is taken; it cannot be an option written bare
  }
  return found;
}

void CDovrel::NoteArguments(int argc, const char* const* argv) {
  // Only the pointer is kept, so the vector must outlive every use of m_argv.
  m_argc = argc;
  m_argv = argv;
}
